// The plausibility result window: one line per finding of the check, the chosen finding's
// message, the way back to the person editor on the finding's page, the findings saved as
// text or entered as research tasks, and (opened with Ctrl) the family-link repair.
//
// Ownership: the window holds pointers to persons and nodes of the open family without
// owning them; the repair empties the findings before it changes the data.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QList>
#include <QStringList>

class QAction;
class QCheckBox;
class QFileDialog;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TMyData;
class TPerson;

class TPlausiForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TPlausiForm(QWidget *parent = nullptr);

    QGroupBox *Person = nullptr;
    QListWidget *LBPersonen = nullptr;
    QPlainTextEdit *PersonenMemo = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    QLabel *_Header = nullptr;
    QPushButton *_OK = nullptr;
    QPushButton *_Abbruch = nullptr;
    QPushButton *Optionen = nullptr;
    QCheckBox *PlausiOption = nullptr;
    QPushButton *Speichern = nullptr;
    QMenu *MehrFunktionen = nullptr;
    QAction *SaveProtocol = nullptr;
    QAction *MakeTasks = nullptr;
    QPushButton *Reparatur = nullptr;
    QFileDialog *ReportSaveDialog = nullptr;

    /// Set by the person editor before it shows the window; cleared when the window closes.
    bool EditorMode = false;

    // ---- the findings, index-parallel to the lines of LBPersonen
    QList<TPerson *> Persons;
    QStringList Messages;    ///< line feeds widened to CR LF
    QStringList EditorPages; ///< page codes as decimal text
    QList<TMyData *> ProblemNodes;

    void ClearProblems();
    void AddProblem(TPerson *person, const QString &text, int page);
    void AddProblemAt(TPerson *person, TMyData *node, const QString &text, int page);
    int ProblemCount() const { return int(Persons.size()); }
    /// The finding chosen with _OKClick (-1 when none).
    int ChosenIndex() const { return m_chosen; }
    int PageOf(int index) const { return EditorPages.value(index).toInt(); }

    /// Header with the count; the first line selected (its message shown) or the memo emptied.
    void UpdateProblemView();
    void FormShow();
    void FormClose();
    void _OKClick();
    void LBPersonenClick();
    void OptionenClick();
    void SpeichernClick();
    /// Asks for a file and writes the findings; a failed write is shown.
    void SaveProtocolClick();
    /// Writes the findings text to the path; false with the reason in error.
    bool SaveFindings(const QString &path, QString *error) const;
    /// The findings as the text file holds them (CR LF line ends).
    QString FindingsText() const;
    void MakeTasksClick();
    /// The family-link repair of the whole file with its log.
    void ReparaturClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    int m_chosen = -1;
};

/// The program's result window, made on first use.
TPlausiForm &PlausiForm();
