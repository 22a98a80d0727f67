// The log window: a title line and the lines written by a repair or check run,
// with OK and a button that saves the log as a text file.
#pragma once

#include "foundation/ui/TntForm.h"

#include <QStringList>

#include <functional>

class QBoxLayout;
class QFileDialog;
class QLabel;
class QListWidget;
class QPushButton;

/// Use: ClearList; optionally SetSorted(true); AddLine for each line; SetTitle;
/// Execute; SetSorted(false).
/// The Save button of the report windows (log, plausibility findings, merge report): the
/// dialog opens in the output folder with `proposedName`, `write` writes the chosen file, a
/// failure is shown with the message `failureKey` (path, reason), a success offers to open it.
void SaveReportThroughDialog(QFileDialog &dialog, const QString &proposedName, const char *failureKey,
                             const std::function<bool(const QString &path, QString *error)> &write);
/// The save dialog of a report window: a text file ("Textdatei (*.txt)", extension "txt"),
/// asking before it replaces one.
QFileDialog *NewReportSaveDialog(QWidget *parent, const char *objectName, const QString &title);
/// Ends a report window's button row with "Speichern..." (object name "Speichern") and the
/// default button "&OK" (object name "OK").
void AddSaveAndOkButtons(QWidget *form, QBoxLayout *row, QPushButton *&save, QPushButton *&ok);

class TProtokollForm : public TTntForm
{
    Q_OBJECT
public:
    explicit TProtokollForm(QWidget *parent = nullptr);

    void ClearList();
    void AddLine(const QString &line);
    void AddLines(const QStringList &lines);
    QStringList Lines() const;
    /// Keeps the lines sorted as they are added.
    void SetSorted(bool sorted);
    void SetTitle(const QString &title);
    QString Title() const;

    /// Shows the window modally.
    int Execute();

    /// The file name the save dialog proposes: the open family file's name with
    /// its extension replaced by " - " + the language text of "Protocol" + ".txt".
    QString ProposedFileName() const;
    /// Writes the log as UTF-8 text with a byte-order mark and CR LF line ends:
    /// the title, an empty line, each line indented by two blanks, and one more
    /// line end when there are lines. The old file stays when writing fails;
    /// `error` then says why.
    bool SaveToFile(const QString &path, QString *error = nullptr) const;

    void OKClick();
    /// Asks for a file, saves the log there, reports a failure, and offers to
    /// open the written file.
    void SpeichernClick();
    /// What showing does: centre, list scroll range, focus on OK.
    void FormShow();

    QLabel *_ProtokollTitelLabel = nullptr;
    QListWidget *ProtokollList = nullptr;
    QPushButton *OK = nullptr;
    QPushButton *Speichern = nullptr;
    QFileDialog *ProtokollSaveDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

/// The program's log window, made on first use.
TProtokollForm &ProtokollForm();
