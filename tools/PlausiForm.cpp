/*
 * Shows plausibility findings line by line, explains the selected one and turns the user's choice
 * into a dialog result with a row number. Findings enter through AddProblemAt, which fills a list
 * line and four parallel lists; the row index ties them together for the other methods. Showing
 * runs FormShow, which fits the window to one of two uses: the editor's question while a person is
 * stored, or the list of a whole run. Closing runs FormClose, which ends the editor use and saves
 * the check box. New options and the repair can refill the lists, so a row number holds only until
 * then.
 */
#include "tools/PlausiForm.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FileBackups.h"
#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Progress.h"
#include "foundation/ui/Protokoll.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/TaskFromText.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/GeschlechterForm.h"
#include "tools/PlausiRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
constexpr int kHelpTopic = 426;

QPushButton *Button(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

/// The repair's closing line: the problems fixed and the cases left to the user, each counted
/// in its own words for one and for more.
QString repairClosing(int fixed, int left)
{
    // First index 1: exactly one fixed; second index 1: exactly one left. Fixed 1 and left 3 gives
    // keys[1][0], OneProblemFixedYLeft; zero takes the wording for many.
    static const char *const keys[2][2] = {{"XProblemsFixedYLeft", "XProblemsFixedOneLeft"},
                                           {"OneProblemFixedYLeft", "OneProblemFixedOneLeft"}};
    return FormatLangTextCountCount(keys[fixed == 1 ? 1 : 0][left == 1 ? 1 : 0], fixed, left);
}
} // namespace

TPlausiForm::TPlausiForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("PlausiForm"));
    setWindowTitle(QStringLiteral("Plausibilitätsprüfung"));
    SetHelpContext(kHelpTopic);
    resize(520, 480);

    auto *layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *headerLayout = new QVBoxLayout(GroupBox1);
    _Header = new QLabel(QStringLiteral("5 Person(en) gefunden"), GroupBox1);
    _Header->setObjectName(QStringLiteral("_Header"));
    _Header->setAlignment(Qt::AlignCenter);
    headerLayout->addWidget(_Header);
    layout->addWidget(GroupBox1);

    Person = new QGroupBox(QStringLiteral("Person(en)"), this);
    Person->setObjectName(QStringLiteral("Person"));
    auto *personLayout = new QVBoxLayout(Person);
    LBPersonen = new QListWidget(Person);
    LBPersonen->setObjectName(QStringLiteral("LBPersonen"));
    PersonenMemo = new QPlainTextEdit(Person);
    PersonenMemo->setObjectName(QStringLiteral("PersonenMemo"));
    PersonenMemo->setReadOnly(true);
    PersonenMemo->setFocusPolicy(Qt::NoFocus);
    PersonenMemo->setMaximumHeight(110);
    personLayout->addWidget(LBPersonen, 1);
    personLayout->addWidget(PersonenMemo);
    layout->addWidget(Person, 1);

    PlausiOption = new QCheckBox(QStringLiteral("während der Eingabe prüfen"), this);
    PlausiOption->setObjectName(QStringLiteral("PlausiOption"));
    layout->addWidget(PlausiOption);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(HelpButton());
    Optionen = Button(this, "Optionen", QStringLiteral("Optionen..."));
    Speichern = Button(this, "Speichern", QStringLiteral("Mehr..."));
    Reparatur = Button(this, "Reparatur", QStringLiteral("Reparatur"));
    Reparatur->hide();
    _OK = Button(this, "_OK", QStringLiteral("Gehe zu..."));
    _OK->setDefault(true);
    _Abbruch = Button(this, "_Abbruch", QStringLiteral("Schließen"));
    for (QPushButton *b : {Optionen, Speichern, Reparatur})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(_OK);
    buttons->addWidget(_Abbruch);
    layout->addLayout(buttons);

    MehrFunktionen = new QMenu(this);
    MehrFunktionen->setObjectName(QStringLiteral("MehrFunktionen"));
    SaveProtocol = MehrFunktionen->addAction(QStringLiteral("Protokoll speichern..."));
    SaveProtocol->setObjectName(QStringLiteral("SaveProtocol"));
    MakeTasks = MehrFunktionen->addAction(QStringLiteral("als Aufgaben bei Personen eintragen"));
    MakeTasks->setObjectName(QStringLiteral("MakeTasks"));

    ReportSaveDialog = NewReportSaveDialog(this, "ReportSaveDialog", QStringLiteral("Bericht speichern"));

    // The signal also follows row changes made by code, so setCurrentRow brings the memo up to
    // date as a click does. It is silent when the row stays the same.
    connect(LBPersonen, &QListWidget::currentRowChanged, this, [this] { LBPersonenClick(); });
    connect(LBPersonen, &QListWidget::itemDoubleClicked, this, [this] { _OKClick(); });
    connect(_OK, &QPushButton::clicked, this, &TPlausiForm::_OKClick);
    connect(_Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(Optionen, &QPushButton::clicked, this, &TPlausiForm::OptionenClick);
    connect(Speichern, &QPushButton::clicked, this, &TPlausiForm::SpeichernClick);
    connect(Reparatur, &QPushButton::clicked, this, &TPlausiForm::ReparaturClick);
    connect(SaveProtocol, &QAction::triggered, this, &TPlausiForm::SaveProtocolClick);
    connect(MakeTasks, &QAction::triggered, this, &TPlausiForm::MakeTasksClick);
    PrepareForm(this);
}

// ---- findings ------------------------------------------------------------------------------

void TPlausiForm::ClearProblems()
{
    LBPersonen->clear();
    Persons.clear();
    Messages.clear();
    EditorPages.clear();
    ProblemNodes.clear();
    PersonenMemo->clear();
    m_chosen = -1;
}

void TPlausiForm::AddProblem(TPerson *person, const QString &text, int page)
{
    AddProblemAt(person, nullptr, text, page);
}

void TPlausiForm::AddProblemAt(TPerson *person, TMyData *node, const QString &text, int page)
{
    // A person's findings come one after another: the line of the finding before serves again
    // (the summary of a person in many families takes long to make).
    const int lines = LBPersonen->count();
    // Reusing the last line needs Persons and the list widget to be equally long, and the test for
    // empty rules out row -1. For findings of A, A, B the second A copies row 0 and B has its
    // summary made.
    const bool again = !Persons.isEmpty() && Persons.last() == person && lines == int(Persons.size());
    LBPersonen->addItem(again ? LBPersonen->item(lines - 1)->text() : GetPersonNameWithLifeSummary(person));
    EditorPages.append(QString::number(page));
    Persons.append(person);
    ProblemNodes.append(node);
    QString message = text;
    // Narrowing first keeps a CR LF that is already there from becoming CR CR LF: "a CR LF b LF c"
    // becomes LF throughout, then CR LF throughout.
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    message.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    Messages.append(message);
}

void TPlausiForm::UpdateProblemView()
{
    _Header->setText(ProblemCount() == 1 ? GetLangText("OneProblemFound")
                                         : FormatLangTextCount("XProblemsFound", ProblemCount()));
    if (ProblemCount() == 0) {
        LBPersonen->setCurrentRow(-1);
        PersonenMemo->clear();
        return;
    }
    LBPersonen->setCurrentRow(0);
    // Filled directly as well, because setCurrentRow sends no signal when row 0 is already
    // current.
    PersonenMemo->setPlainText(QString(Messages[0]).remove(u'\r'));
    LBPersonen->setFocus();
}

void TPlausiForm::LBPersonenClick()
{
    const int row = LBPersonen->currentRow();
    // Row -1 means no current line and empties the memo. value() gives an empty text for a row
    // that has no message yet, as between addItem and the append to Messages in AddProblemAt.
    PersonenMemo->setPlainText(row >= 0 ? QString(Messages.value(row)).remove(u'\r') : QString());
}

// ---- showing and closing -------------------------------------------------------------------

void TPlausiForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    // exec() leads here after the caller has set EditorMode. For a window already open no show
    // event comes, so RunPlausibilityCheck calls FormShow itself.
    FormShow();
}

// Fits the window to its use, then shows the findings from the first. In editor mode _OK goes back
// to the editor and _Abbruch ignores the findings; otherwise _OK opens the chosen finding.
void TPlausiForm::FormShow()
{
    // Loaded in both uses, even while the box is hidden, because FormClose writes the box back to
    // the settings whatever the mode.
    PlausiOption->setChecked(Settings().Allgemein.PlausiBeiEingabe);
    if (EditorMode) {
        _OK->setText(GetLangText("Back"));
        _Abbruch->setText(GetLangText("Ignore"));
        _OK->setEnabled(true);
    } else {
        _OK->setText(GetLangText("OK"));
        _Abbruch->setText(GetLangText("Cancel"));
        // Without the person editor a finding cannot be opened.
        _OK->setEnabled(bool(PlausiOpenEditorHook()));
        if (PlausiModifierKeys()() & Qt::ControlModifier)
            Reparatur->show();
    }
    Speichern->setVisible(!EditorMode);
    PlausiOption->setVisible(EditorMode);
    _OK->setFocus();
    UpdateProblemView();
}

// accept() and reject() both end here, so the closing work is done either way. FormClose must run
// before the base class hides the window: it asks whether Reparatur is visible, and a child of a
// hidden window is not.
void TPlausiForm::done(int result)
{
    FormClose();
    TTntForm::done(result);
}

void TPlausiForm::FormClose()
{
    EditorMode = false;
    Settings().Allgemein.PlausiBeiEingabe = PlausiOption->isChecked();
    WriteIniInteger("Allgemein", "PlausiBeiEingabe", PlausiOption->isChecked() ? 1 : 0);
    if (Reparatur->isVisible()) {
        if (auto *main = qobject_cast<TMainForm *>(MainForm()))
            main->ShowPerson(CurrentFamily().CurrentPerson);
        QApplication::processEvents();
    }
    Reparatur->hide();
}

// Turns the selected row into the dialog's result. Without findings OK closes as reject(), so the
// caller opens nothing; with findings but no row the window stays open after a message.
void TPlausiForm::_OKClick()
{
    _OK->setFocus();
    if (ProblemCount() == 0) {
        reject();
        return;
    }
    const int row = LBPersonen->currentRow();
    if (row < 0) {
        ShowAppMessage(GetLangText("NoPersonChoosen"));
        return;
    }
    // Set before accept(), because the caller reads ChosenIndex once exec() returns. A later
    // reject() does not reset it, so the result of exec() has to be asked first.
    m_chosen = row;
    CurrentFamily().MoveCurrentPerson(Persons[row]);
    CurrentFamily().CurrentPerson->WorkNumber = row;
    accept();
}

// ---- options, more ---------------------------------------------------------------------------

void TPlausiForm::OptionenClick()
{
    TOptionenForm options(this);
    options.StartPageIndex = int(TOptionenPage::Plausi);
    if (options.exec() != QDialog::Accepted)
        return;
    if (EditorMode) {
        // Taken before ClearProblems empties Persons.
        TPerson *edited = Persons.value(0, CurrentFamily().CurrentPerson);
        ClearProblems();
        // When the new limits leave nothing to report, reject() makes CheckPersonWhileStoring
        // return true, just as Ignore does.
        if (CheckPersonPlausibility(edited, true, true) < 1) {
            reject();
            return;
        }
    } else {
        RunPlausibilityCheck(true);
    }
    // The editor branch has only refilled the lists, and a run without findings leaves an open
    // window as it is, so the view is brought up to date here.
    UpdateProblemView();
}

void TPlausiForm::SpeichernClick()
{
    MehrFunktionen->popup(Speichern->mapToGlobal(QPoint(0, Speichern->height())));
}

QString TPlausiForm::FindingsText() const
{
    const QString crlf = QStringLiteral("\r\n");
    // Messages already hold CR LF, so they go in unchanged; the person line comes from the list
    // widget at the same index.
    QString text = windowTitle() + crlf + crlf + _Header->text() + crlf + crlf;
    for (int i = 0; i < ProblemCount(); ++i)
        text += QStringLiteral("* ") + LBPersonen->item(i)->text() + crlf + Messages[i] + crlf + crlf;
    return text;
}

bool TPlausiForm::SaveFindings(const QString &path, QString *error) const
{
    const QByteArray bytes = WideToAnsiOrUtf8(FindingsText());
    return WriteBytesSafely(path, bytes, 0, error);
}

void TPlausiForm::SaveProtocolClick()
{
    const QString base = CurrentFamily().CurrentFileName.isEmpty()
                             ? QString()
                             : QFileInfo(CurrentFamily().CurrentFileName).completeBaseName();
    SaveReportThroughDialog(
        *ReportSaveDialog, base + QStringLiteral(" - ") + GetLangText("Problems") + QStringLiteral(".txt"),
        "ProtocolNotSaved",
        [this](const QString &path, QString *error) { return SaveFindings(path, error); });
}

void TPlausiForm::MakeTasksClick()
{
    int added = 0;
    // A finding whose task is not added counts as already existing: 5 findings with 3 added are
    // reported as 3 inserted and 2 existing. The lines of a message are joined by blanks.
    for (int i = 0; i < ProblemCount(); ++i)
        if (AddResearchTaskFromText(CurrentFamily(), Persons[i], JoinLines(Messages[i], QStringLiteral(" "))))
            ++added;
    QString text = GetLangText("NewTasks") + QStringLiteral("\r\n") + FormatLangTextInt("XInserted", added);
    if (ProblemCount() - added > 0)
        text += QStringLiteral("\r\n") + FormatLangTextInt("XAlreadyExisting", ProblemCount() - added);
    ShowAppMessageBox(text, MB_ICONINFORMATION);
}

// ---- the repair ----------------------------------------------------------------------------

void TPlausiForm::ReparaturClick()
{
    // The findings point into records the repair may merge away.
    ClearProblems();
    // The menu command calls this without the window being open; then there is no view to refresh,
    // here or at the end.
    if (isVisible())
        UpdateProblemView();
    TAllData *db = CurrentFamily().Database;
    if (!db)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TProtokollForm &log = ProtokollForm();
    log.ClearList();
    TProgressForm &progress = ProgressForm();
    TFamilyRepairHooks hooks;
    hooks.ShowProgress = [&progress](const QString &caption) {
        progress.setWindowTitle(caption);
        if (!progress.isVisible())
            progress.show();
    };
    hooks.SetTotal = [&progress](int total) { progress.SetTotal(total); };
    hooks.SetProgress = [&progress](int position, int phase, int phases) {
        progress.SetProgress(position, phase, phases);
    };
    hooks.CloseProgress = [&progress] { progress.close(); };
    // The wait cursor comes off while the user answers and goes back on for the rest of the run.
    // Override cursors are stacked, so this pair must balance for the final restore to remove the
    // one set above.
    hooks.AskGenders = [](TGenderQuestion &question, int index, int count) {
        QApplication::restoreOverrideCursor();
        const bool ok = AskGendersInDialog(question, index, count);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        return ok;
    };
    QStringList lines;
    TFamilyLinkRepair repair(*db, lines, hooks);
    // Run() counts the unresolved cases too, so total - left is the number repaired: 7 and 2 give
    // a closing line of 5 fixed and 2 left.
    const int total = repair.Run();
    const int left = repair.Unresolved();
    progress.close();
    QApplication::restoreOverrideCursor();
    log.AddLines(lines);
    // Cases left for the user count as well: the log shows them with their persons.
    const QString closing = left > 0     ? repairClosing(total - left, left)
                            : total == 1 ? GetLangText("OneProblemFixed")
                                         : FormatLangTextCount("XProblemsFixed", total);
    if (total < 1) {
        ShowAppMessage(closing);
    } else {
        log.SetTitle(closing);
        log.Execute();
        // Set only if something was repaired; a run that merely found cases for the user leaves
        // the flag alone.
        if (total > left)
            db->WriteProtected = true;
    }
    if (total > left) {
        // The navigator and the caption show the family as the repair left it.
        if (TMainForm *main = MainWindow()) {
            main->ShowPerson(CurrentFamily().CurrentPerson);
            main->UpdateCaptionAndStatusBar();
            main->UpdateMenuStates();
        }
    }
    // The findings were emptied at the start, so an open window gets a new run over the repaired
    // data. UpdateProblemView covers a run that ends without findings.
    if (isVisible()) {
        RunPlausibilityCheck(true);
        UpdateProblemView();
    }
}

// The window is a child of the main window and is deleted with it; QPointer then turns null and
// the next call makes a new one. One object serves all uses, so earlier findings stay in it until
// ClearProblems.
TPlausiForm &PlausiForm()
{
    static QPointer<TPlausiForm> form;
    if (!form)
        form = new TPlausiForm(MainForm());
    return *form;
}
