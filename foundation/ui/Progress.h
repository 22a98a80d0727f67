// The one progress window of the program: a small window with a caption line and
// a bar that long operations on the user-interface thread show while they run.
// While it is up, input to every other window is blocked and the cursor is the
// hourglass; its steps let the event loop run now and then, so windows repaint.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QElapsedTimer>

class QLabel;
class TQProgressBar;

/// Use: SetTotal(n); set the caption; show; SetProgress(index, phase, phases)
/// for each item; close. TProgressRun does all of it for a scope.
class TProgressForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TProgressForm(QWidget *parent = nullptr);

    /// The number of items of one phase; 1 for 0 or less.
    void SetTotal(int total);
    int GetTotal() const { return m_total; }

    /// Moves the bar to item `index` (a negative index counts from the end) of
    /// phase `phase` of `phases` equal shares, and lets the event loop run when
    /// it has not run for EventInterval milliseconds.
    void SetProgress(int index, int phase = 1, int phases = 1);

    /// The bar position SetProgress puts for these values with a bar maximum.
    static int ProgressPosition(int maximum, int total, int index, int phase, int phases);

    /// Milliseconds between two runs of the event loop during progress steps.
    static constexpr int EventInterval = 80;

    TQProgressBar *ProgressBar = nullptr;
    /// Shows the caption inside the window too (it is data: the caller's text).
    QLabel *_CaptionLabel = nullptr;

    /// What showing does: centre on the main window, hourglass, bar at 0, repaint.
    void FormShow();
    /// What closing does: the default cursor whatever was left behind, tag 0.
    void FormClose();

protected:
    /// Escape does not close the window (nor has it a close box); the operation does.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void ProcessEvents(bool force);

    int m_total = 1;
    QElapsedTimer m_sinceEvents;
};

/// The program's progress window, made on first use.
TProgressForm &ProgressForm();

/// Shows the progress window for the life of the scope, or, when it is already
/// showing for an outer operation, takes it over and gives back its caption and
/// total at the end.
class TProgressRun
{
public:
    TProgressRun(const QString &caption, int total);
    ~TProgressRun();
    TProgressRun(const TProgressRun &) = delete;
    TProgressRun &operator=(const TProgressRun &) = delete;

    void Step(int index, int phase = 1, int phases = 1) { m_form.SetProgress(index, phase, phases); }
    /// True when this run opened the window (it was not showing before).
    bool Opened() const { return m_opened; }

private:
    TProgressForm &m_form;
    bool m_opened = false;
    QString m_outerCaption;
    int m_outerTotal = 1;
    int m_outerPosition = 0;
};
