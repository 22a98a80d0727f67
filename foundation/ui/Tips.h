// The tip of the day: a component that holds a list of tips and shows them one at a time in a
// small modal dialog.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TTntTips;

/// The dialog that TTntTips builds; it has no behaviour of its own.
class TTipDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TTipDialog(TTntTips *tips, QWidget *parent = nullptr);

    QWidget *PaintBox = nullptr;
    QLabel *TipLabel = nullptr;
    QCheckBox *CheckBox = nullptr;
    QPushButton *NextButton = nullptr;
    QPushButton *CloseButton = nullptr;

    /// Escape and the title bar's close box act as the close button.
    void reject() override;

private:
    TTntTips *m_tips;
};

/// Holds the tips and shows them in TTipDialog with a headline, a check box for tips at start-up
/// and the buttons next and close. Storing the current tip and the start-up flag between runs
/// is the owner's business.
class TTntTips : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ GetCaption WRITE SetCaption)
    Q_PROPERTY(QString Headline READ GetHeadline WRITE SetHeadline)
    Q_PROPERTY(QString Startinfo READ GetStartinfo WRITE SetStartinfo)
    Q_PROPERTY(QString Next READ GetNext WRITE SetNext)
    Q_PROPERTY(QString Close READ GetClose WRITE SetClose)
    Q_PROPERTY(int CurrentTip READ GetCurrentTip WRITE SetCurrentTip)
    Q_PROPERTY(bool ShowOnStartup READ GetShowOnStartup WRITE SetShowOnStartUp)
public:
    explicit TTntTips(QObject *parent = nullptr);
    ~TTntTips() override;

    QString GetCaption() const { return m_caption; }
    /// Also rebuilds the caption of an open dialog.
    void SetCaption(const QString &caption);
    QString GetHeadline() const { return m_headline; }
    void SetHeadline(const QString &text) { m_headline = text; }
    QString GetStartinfo() const { return m_startinfo; }
    void SetStartinfo(const QString &text) { m_startinfo = text; }
    QString GetNext() const { return m_next; }
    void SetNext(const QString &text) { m_next = text; }
    QString GetClose() const { return m_close; }
    void SetClose(const QString &text) { m_close = text; }

    /// Index of the tip shown (-1 for none). An index beyond the last tip wraps to 0 (-1 when
    /// there are no tips); an open dialog shows the new tip at once.
    int GetCurrentTip() const { return m_currentTip; }
    void SetCurrentTip(int index);

    bool GetShowOnStartup() const { return m_showOnStartup; }
    void SetShowOnStartUp(bool show) { m_showOnStartup = show; }

    QStringList GetTips() const { return m_tips; }
    /// Takes a copy of the tips; a current tip beyond the new last one becomes the last.
    void SetTips(const QStringList &tips);

    /// Shows the dialog modally, centred on the screen's work area.
    void ShowTip();
    /// Shows the dialog modally, centred on the rectangle (screen coordinates) and kept inside
    /// the work area.
    void ShowTipRect(const QRect &rect);

    /// The dialog's caption: Caption, and with tips " [current/count]".
    QString DialogCaption() const;
    /// The open dialog; null when none is shown.
    TTipDialog *Dialog() const { return m_dialog; }

    /// Builds the dialog (or returns the open one) placed for the rectangle, without showing
    /// it; (-1, -1, -1, -1) centres it in the work area. Picks a random first tip when none
    /// is current.
    TTipDialog *CreateDialog(const QRect &rect);

    /// Where a dialog of the size goes: centred in the work area for an invalid rectangle,
    /// else centred on the rectangle and kept inside the work area.
    static QPoint DialogPosition(const QRect &workArea, const QSize &dialog, const QRect &target);

    /// Next tip (after the last the first), then OnNextTip.
    void NextClick();
    /// OnCloseDialog, then the dialog is closed and released.
    void CloseClick();

signals:
    void OnNextTip();
    void OnCloseDialog();

protected:
    virtual void DoShowTip(const QRect &rect);

private:
    void ShowCurrentTip();

    QString m_caption = QStringLiteral("Tipp des Tages");
    QString m_headline = QStringLiteral("Wussten Sie eigentlich ...");
    QString m_startinfo = QStringLiteral("Tipps beim Programmstart");
    QString m_next = QStringLiteral("Nächster Tipp");
    QString m_close = QStringLiteral("Schließen");
    int m_currentTip = -1;
    bool m_showOnStartup = true;
    QStringList m_tips;
    QPointer<TTipDialog> m_dialog;
};
