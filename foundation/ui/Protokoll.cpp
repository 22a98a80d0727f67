/*
 * Collects text lines under a title, shows them in a modal window and saves them as a text file.
 * One window serves the whole program, so its lines, title and sort setting last from one use to
 * the next until the caller changes them. Saving runs from the button through
 * SaveReportThroughDialog, which finds the path and reports the outcome, to SaveToFile, which
 * builds the bytes. The dialog, the button row and the save sequence are free functions that take
 * their window or dialog as a parameter, so other report windows can use them.
 */
#include "foundation/ui/Protokoll.h"

#include "foundation/AppFolders.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/UserSortedItems.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "platform/SaveFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TProtokollForm::TProtokollForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("ProtokollForm"));
    setWindowTitle(QStringLiteral("Protokoll"));
    setModal(true);
    resize(560, 420);

    auto *layout = new QVBoxLayout(this);
    _ProtokollTitelLabel = new QLabel(QStringLiteral("x Personen ..."), this);
    _ProtokollTitelLabel->setObjectName(QStringLiteral("_ProtokollTitelLabel"));
    _ProtokollTitelLabel->setTextFormat(Qt::PlainText);
    _ProtokollTitelLabel->setWordWrap(true);
    layout->addWidget(_ProtokollTitelLabel);

    ProtokollList = new QListWidget(this);
    ProtokollList->setObjectName(QStringLiteral("ProtokollList"));
    ProtokollList->setUniformItemSizes(true);
    layout->addWidget(ProtokollList, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton());
    buttons->addStretch();
    // This fills the Speichern and OK members, so it must come before the connections below.
    AddSaveAndOkButtons(this, buttons, Speichern, OK);
    layout->addLayout(buttons);
    connect(OK, &QPushButton::clicked, this, &TProtokollForm::OKClick);
    connect(Speichern, &QPushButton::clicked, this, &TProtokollForm::SpeichernClick);

    ProtokollSaveDialog =
        NewReportSaveDialog(this, "ProtokollSaveDialog", QStringLiteral("Protokoll speichern"));

    PrepareForm(this);
}

void TProtokollForm::ClearList()
{
    ProtokollList->clear();
}

void TProtokollForm::AddLine(const QString &line)
{
    ProtokollList->addItem(new TUserSortedListItem(line));
}

void TProtokollForm::AddLines(const QStringList &lines)
{
    // A sorted log is sorted once, after all its lines are in.
    const bool sorted = ProtokollList->isSortingEnabled();
    ProtokollList->setSortingEnabled(false);
    for (const QString &line : lines)
        ProtokollList->addItem(new TUserSortedListItem(line));
    ProtokollList->setSortingEnabled(sorted);
    if (sorted)
        ProtokollList->sortItems();
}

// Returns the lines in the order the list shows them, so a sorted log is also saved sorted.
QStringList TProtokollForm::Lines() const
{
    QStringList lines;
    lines.reserve(ProtokollList->count());
    for (int i = 0; i < ProtokollList->count(); ++i)
        lines.append(ProtokollList->item(i)->text());
    return lines;
}

// The flag only affects lines added later; those already in the list need sortItems. Switching it
// off leaves the present order as it is.
void TProtokollForm::SetSorted(bool sorted)
{
    ProtokollList->setSortingEnabled(sorted);
    if (sorted)
        ProtokollList->sortItems();
}

void TProtokollForm::SetTitle(const QString &title)
{
    _ProtokollTitelLabel->setText(title);
}

QString TProtokollForm::Title() const
{
    return _ProtokollTitelLabel->text();
}

// Blocks until the window closes, so the list must be filled before the call.
int TProtokollForm::Execute()
{
    return exec();
}

// Only the last extension is cut: for "a.b.ged" 7 - 3 - 1 = 3 characters stay, giving "a.b". A
// name without an extension is kept whole.
QString TProtokollForm::ProposedFileName() const
{
    const QString family = ExtractNamePart(CurrentFamilyFileName());
    const QString suffix = QFileInfo(family).suffix();
    const QString base = suffix.isEmpty() ? family : family.left(family.size() - suffix.size() - 1);
    return base + QStringLiteral(" - ") + GetLangText("Protocol") + QStringLiteral(".txt");
}

// The text is built in memory first and handed over in one call. Title "T" with the single line
// "a" gives 3 + 5 + 5 + 2 = 15 bytes: mark, title with its empty line, indented line, closing line
// end.
bool TProtokollForm::SaveToFile(const QString &path, QString *error) const
{
    QByteArray bytes("\xEF\xBB\xBF");
    bytes += Title().toUtf8() + "\r\n\r\n";
    const QStringList lines = Lines();
    for (const QString &line : lines)
        bytes += "  " + line.toUtf8() + "\r\n";
    if (!lines.isEmpty())
        bytes += "\r\n";

    return SaveWholeFile(path, bytes, error);
}

void TProtokollForm::OKClick()
{
    accept();
}

QFileDialog *NewReportSaveDialog(QWidget *parent, const char *objectName, const QString &title)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilters({QStringLiteral("Textdatei (*.txt)")});
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    return dialog;
}

void AddSaveAndOkButtons(QWidget *form, QBoxLayout *row, QPushButton *&save, QPushButton *&ok)
{
    // The two pointers are passed by reference, so the caller's own members receive the new
    // buttons. The form owns both.
    save = new QPushButton(QStringLiteral("Speichern..."), form);
    save->setObjectName(QStringLiteral("Speichern"));
    // In a dialog a focused push button would otherwise take over the Enter key from OK.
    save->setAutoDefault(false);
    ok = new QPushButton(QStringLiteral("&OK"), form);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    row->addWidget(save);
    row->addWidget(ok);
}

void SaveReportThroughDialog(QFileDialog &dialog, const QString &proposedName, const char *failureKey,
                             const std::function<bool(const QString &, QString *)> &write)
{
    // The dialog is kept between saves, so filter, folder and name are set afresh each time. The
    // folder comes before the name because a bare file name is taken relative to the dialog's
    // folder.
    dialog.selectNameFilter(dialog.nameFilters().value(0));
    const QString folder = GetOutputFolder();
    QDir().mkpath(folder);
    dialog.setDirectory(folder);
    dialog.selectFile(proposedName);
    const QString path = ExecFileDialog(dialog);
    // An empty path ends the save without any message.
    if (path.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool saved = write(path, &error);
    // The wait cursor covers only the writing; it is taken back before the message box or the
    // question about opening the file appears.
    QApplication::restoreOverrideCursor();
    if (!saved) {
        ShowAppMessageBox(FormatLangTextStrStr(failureKey, path, error), MB_OK | MB_ICONERROR);
        return;
    }
    AskAndOpenOutputFile(path);
}

void TProtokollForm::SpeichernClick()
{
    SaveReportThroughDialog(*ProtokollSaveDialog, ProposedFileName(), "ProtocolNotSaved",
                            [this](const QString &path, QString *error) { return SaveToFile(path, error); });
}

// Runs on each opening, not once in the constructor, because the scroll width depends on the lines
// filled in since the last time.
void TProtokollForm::FormShow()
{
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
    UpdateListBoxScrollWidth(ProtokollList);
    OK->setFocus();
}

void TProtokollForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The main window owns the form. If it deletes the form, the QPointer turns null and the next call
// makes a new one, so callers should not keep the reference.
TProtokollForm &ProtokollForm()
{
    static QPointer<TProtokollForm> form;
    if (!form)
        form = new TProtokollForm(MainForm());
    return *form;
}
