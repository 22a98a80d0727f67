// The check, the merge and the two-person choice meeting the person editor through the real
// main window, wired as the program wires them: a finding's "Gehe zu...", the check while the
// editor stores, the merge report's "Gehe zu..." and the "..." buttons of the two-person choice.
#include "tools/ToolEditorLinks.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/PersSuche3Form.h"
#include "editor/PersonPickList.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/DuplicateMergeHook.h"
#include "mainwindow/EigenschaftenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/GVAuswahlForm.h"
#include "tools/MergeCommands.h"
#include "tools/PlausiForm.h"
#include "tools/PlausiRun.h"
#include "tools/VerschmelzerForm.h"
#include "tools/VerschmelzlisteForm.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wzhtest
{
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines);
}

namespace
{

/// Calls `act` with the modal window each time a window of type T is up modally, until the
/// returned timer is deleted; `act` closes the window.
template <typename T> std::unique_ptr<QTimer> EveryTimeShown(std::function<void(T *)> act)
{
    // exec() blocks its caller, so the answer has to come from a timer that the dialog's own event
    // loop keeps serving. The caller arms it before opening the window and holds the returned
    // pointer for as long as answers are wanted. If `act` left the window open, the next tick
    // would call it again on the same window.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(15);
    QObject::connect(timer.get(), &QTimer::timeout, [act] {
        // The cast gives null when no modal window is up or when it is of another type, so several
        // of these pollers can run side by side, waiting for different windows.
        T *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (window && window->isVisible())
            act(window);
    });
    timer->start();
    return timer;
}

/// Calls `act` once, when a window of type T is up modally.
template <typename T> void OnceShown(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(15);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        T *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        // Stopped before `act` runs: `act` may open further modal windows, whose event loops would
        // otherwise let this timer fire again while the first call is still under way.
        timer->stop();
        timer->deleteLater();
        act(window);
    });
    timer->start();
}

// Installs the editor, the check, the merge and the links between them around a real main window,
// and takes them down after each test. The tests arm their pollers first and open the window last,
// because that call returns only when its dialogs have closed.
class ToolEditorLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallQuietProgram();
        InstallEditor();
        InstallPlausiCommands();
        InstallMergeCommands();
        InstallToolEditorLinks();
        TGeneralSettings &s = Settings().Allgemein;
        // Copied before the first change, since `s` refers to the live settings; TearDown writes
        // this copy back.
        kept = s;
        s.InputmodeQuestion = true;
        s.InputMode = 2;
        s.PlausiBeiEingabe = true;
        savedKeys = PlausiModifierKeys();
        // The check asks this function for the held modifier keys. Answering with none keeps a key
        // pressed on the test machine from changing what the check command does.
        PlausiModifierKeys() = [] { return Qt::KeyboardModifiers(); };
        form = ShowQuietMainForm();
        // The main window reads the settings: the editor's are set afterwards.
        s.InputmodeQuestion = true;
        s.InputMode = 2;
        s.PlausiBeiEingabe = true;
    }
    void TearDown() override
    {
        PlausiModifierKeys() = savedKeys;
        // The findings refer to persons of this test's family and the findings window is shared,
        // so the list is emptied before the next test opens another family.
        PlausiForm().ClearProblems();
        SetFamilyDataChanged(false);
        form.reset();
        ReleaseToolEditorLinks();
        DuplicateMergeHook() = {};
        ClearWindowCommands();
        ReleaseEditor();
        ReleaseQuietProgram();
        Settings().Allgemein = kept;
    }
    /// Opens a GEDCOM file written from the lines.
    void Open(const char *lines) { wzhtest::OpenGedcomLines(*form, folder.path(), lines); }
    TPerson *Person(const char *xref) { return CurrentFamily().Database->FindPerson(QByteArrayView(xref)); }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    TGeneralSettings kept;
    std::function<Qt::KeyboardModifiers()> savedKeys;
};

// Two siblings born 50 years apart: each has a finding of the parents page.
const char *const kToolEditorLinksTestSiblings = "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE 1800\n1 FAMC @F1@\n"
                              "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMC @F1@\n"
                              "0 @I3@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                              "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n1 CHIL @I2@";

// Each round opens the family afresh, picks the second finding, follows it into the editor and
// rejects the editor. The finding is of the parents page in both rounds, yet in mode 1 the editor
// has to come up on its basics page.
TEST_F(ToolEditorLinks, AFindingsGoToOpensTheEditorOnItsPersonAndPage)
{
    // The parents page exists in the complete input mode; the simple one opens quick entry.
    const std::pair<int, int> modes[] = {{2, PageParents}, {1, PageBasics}};
    Settings().Allgemein.PlausiBeiEingabe = false; // closing the editor stores without a check
    for (const auto &[mode, page] : modes) {
        SCOPED_TRACE(mode);
        Settings().Allgemein.InputMode = mode;
        Open(kToolEditorLinksTestSiblings);
        TPerson *chosen = nullptr;
        OnceShown<TPlausiForm>([&chosen](TPlausiForm *plausi) {
            ASSERT_GE(plausi->LBPersonen->count(), 2);
            // The second row, so that an editor opened merely on the first finding does not pass.
            plausi->LBPersonen->setCurrentRow(1);
            chosen = plausi->Persons[1];
            ASSERT_EQ(plausi->PageOf(1), 2);
            plausi->_OK->click();
        });
        TPerson *shown = nullptr;
        int shownPage = -1;
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            shown = CurrentFamily().CurrentPerson;
            shownPage = editor->PageControlMain->currentIndex();
            editor->reject();
        });
        form->Item("BearbeitenFehlendeVerbindungen")->trigger();
        // Stays null when the findings window never came up; two nulls would otherwise compare
        // equal below.
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(shown, chosen);
        EXPECT_EQ(shownPage, page);
        EXPECT_FALSE(FamilyDataChanged());
    }
}

// Page Down stores the person and steps to the next one. The first press is answered with Back,
// the second with Ignore, and `goBack` tells the shared answerer which is due.
TEST_F(ToolEditorLinks, TheEditorsStoreRunsTheCheckAndBackKeepsThePerson)
{
    Settings().Allgemein.InputMode = 1;
    Open(kToolEditorLinksTestSiblings);
    TPerson *anna = Person("@I1@");
    ASSERT_NE(anna, nullptr);
    bool goBack = true;
    int asked = 0;
    auto answers = EveryTimeShown<TPlausiForm>([&](TPlausiForm *plausi) {
        ++asked;
        EXPECT_TRUE(plausi->EditorMode);
        EXPECT_GE(plausi->LBPersonen->count(), 1);
        (goBack ? plausi->_OK : plausi->_Abbruch)->click();
    });
    bool stayed = false;
    TPerson *afterIgnore = nullptr;
    OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
        // Returns only after the check window has been answered, since that window runs inside the
        // key handling; the outcome can therefore be read on the next line.
        QTest::keyClick(editor->GeburtsnameEdit, Qt::Key_PageDown);
        stayed = CurrentFamily().CurrentPerson == anna && editor->isVisible();
        goBack = false;
        QTest::keyClick(editor->GeburtsnameEdit, Qt::Key_PageDown);
        afterIgnore = CurrentFamily().CurrentPerson;
        // `goBack` is still false, so a check raised by this last store is answered with Ignore
        // and the editor can close.
        editor->accept();
    });
    EditPersonCommand(form.get(), anna, StartPageNone);
    answers.reset();
    EXPECT_TRUE(stayed) << "Back keeps the editor on the person";
    EXPECT_NE(afterIgnore, anna) << "Ignore goes on";
    // One check for each Page Down; the closing accept may add another, hence no exact count.
    EXPECT_GE(asked, 2);
}

// The two Hans agree in name, sex and birth date and differ in the place, which one of them lacks,
// so they form the one pair offered. Merging them takes three persons down to two.
TEST_F(ToolEditorLinks, TheMergeReportsGoToOpensTheEditorOnTheMergedPerson)
{
    Open("0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 12 MAY 1900\n"
         "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 12 MAY 1900\n2 PLAC Bonn\n"
         "0 @I3@ INDI\n1 NAME Eva /Ott/\n1 SEX F");
    TScriptedMessageBoxes boxes;
    OnceShown<TVerschmelzlisteForm>([](TVerschmelzlisteForm *pairs) {
        EXPECT_EQ(pairs->VerschmelzPersonen->count(), 1);
        pairs->OK->click();
    });
    TPerson *edited = nullptr;
    TPerson *merged = nullptr;
    OnceShown<TVerschmelzerForm>([&](TVerschmelzerForm *report) {
        ASSERT_EQ(report->VerschmolzenList->count(), 1);
        merged = report->Report().MergedPersons.value(0);
        report->VerschmolzenList->setCurrentRow(0);
        EXPECT_TRUE(report->GoToButton->isEnabled());
        // Armed inside the report's own answer and before the click, because the click does not
        // return until the editor has closed. The report is then still open and needs its OK.
        OnceShown<TEingabeForm>([&edited](TEingabeForm *editor) {
            edited = CurrentFamily().CurrentPerson;
            editor->reject();
        });
        report->GoToButton->click();
        report->OK->click();
    });
    form->Item("Verschmelzen")->trigger();
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(edited, merged);
    EXPECT_EQ(CurrentFamily().Database->GetPersonCount(), 2);
}

// Both Hans have the same name and differ in the birth year. Picking the second shows whether the
// dialog takes over the chosen person itself or merely finds someone of that name.
TEST_F(ToolEditorLinks, TheTwoPersonChoicesDotsTakeThePersonChoicesPerson)
{
    Open("0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 1900\n"
         "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 1930\n"
         "0 @I3@ INDI\n1 NAME Eva /Ott/\n1 SEX F");
    TPerson *hansB = Person("@I2@");
    TPerson *eva = Person("@I3@");
    ASSERT_TRUE(hansB && eva);
    // The person choice answers with its list of every person: a person, or Cancel.
    TPerson *pick = nullptr;
    // `pick` is read at the time the choice comes up, so one answerer serves all three clicks: the
    // second Hans, then null for Cancel, then Eva.
    auto choice = EveryTimeShown<TPersSuche3Form>([&pick](TPersSuche3Form *dialog) {
        if (!pick) {
            dialog->Abbruch->click();
            return;
        }
        dialog->PageControl->setCurrentIndex(1);
        TPersonListModel &model = dialog->PickList().Model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.PersonAt(row) == pick)
                dialog->PickList().SelectRow(row, true);
        dialog->OK->click();
    });
    TGVAuswahlForm &two = GVAuswahlForm();
    QString firstText;
    OnceShown<TGVAuswahlForm>([&](TGVAuswahlForm *dialog) {
        EXPECT_TRUE(dialog->SelectAhnPath->isVisible());
        pick = hansB;
        dialog->SelectAhnPath->click();
        // Taken after the first choice and compared once the dialog has closed: the cancelled
        // second click must not have altered it.
        firstText = dialog->LEPerson1->text();
        pick = nullptr; // cancelled: the person chosen before stays
        dialog->SelectAhnPath->click();
        pick = eva;
        dialog->Button1->click();
        dialog->OK->click();
    });
    ASSERT_EQ(two.Execute(QStringLiteral("test"), 429, false), QDialog::Accepted);
    choice.reset();
    EXPECT_FALSE(firstText.isEmpty());
    EXPECT_EQ(two.LEPerson1->text(), firstText);
    EXPECT_EQ(two.FirstPerson, hansB) << "not the first Hans of the chain";
    EXPECT_EQ(two.SecondPerson, eva);
}

// The person choice behind the two-person dialog's "..." is titled for the command that asks:
// adding a pair to the merge by hand asks with the merge's own title, not "Common ancestor".
TEST_F(ToolEditorLinks, ThePersonChoiceIsTitledForTheCommandThatAsks)
{
    Open("0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 12 MAY 1900\n"
         "0 @I2@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n1 BIRT\n2 DATE 12 MAY 1900\n");
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        LoadLangConstants(QString::fromLatin1(language));
        QStringList titles;
        auto choice = EveryTimeShown<TPersSuche3Form>([&titles](TPersSuche3Form *dialog) {
            titles << dialog->windowTitle();
            dialog->Abbruch->click();
        });
        TScriptedMessageBoxes boxes;
        // Three windows are stacked here: the pair list, the two-person choice opened by its add
        // button, and the person choice behind the "..." buttons. Each poller is armed before the
        // click that opens its window.
        OnceShown<TVerschmelzlisteForm>([](TVerschmelzlisteForm *pairs) {
            OnceShown<TGVAuswahlForm>([](TGVAuswahlForm *dialog) {
                dialog->SelectAhnPath->click();
                dialog->Button1->click();
                dialog->Abbruch->click();
            });
            pairs->Hinzufuegen->click();
            pairs->Abbruch->click();
        });
        form->Item("Verschmelzen")->trigger();
        choice.reset();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        const QString merge = GetLangText("MergePersonChoice");
        // Should the lookup merely echo the key, the titles below could match without a translated
        // text; this rules that out.
        EXPECT_NE(merge, QStringLiteral("MergePersonChoice"));
        EXPECT_EQ(titles, (QStringList{merge, merge}));
    }
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}

// Choosing a person in the file properties also selects the option for a fixed start person, so
// the test clicks no option itself; after OK the family holds mode 2 and the chosen Eva.
TEST_F(ToolEditorLinks, FilePropertiesChooseTheFixedStartPersonInThePersonChoice)
{
    Open("0 @I1@ INDI\n1 NAME Hans /Ott/\n1 SEX M\n0 @I2@ INDI\n1 NAME Eva /Ott/\n1 SEX F");
    TPerson *eva = Person("@I2@");
    ASSERT_TRUE(eva);
    QString caption;
    auto choice = EveryTimeShown<TPersSuche3Form>([&](TPersSuche3Form *dialog) {
        caption = dialog->windowTitle();
        dialog->PageControl->setCurrentIndex(1);
        TPersonListModel &model = dialog->PickList().Model();
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.PersonAt(row) == eva)
                dialog->PickList().SelectRow(row, true);
        dialog->OK->click();
    });
    OnceShown<TEigenschaftenForm>([](TEigenschaftenForm *dialog) {
        ASSERT_TRUE(dialog->Personenwahl->isEnabled());
        dialog->Personenwahl->click();
        EXPECT_TRUE(dialog->StartPersonOption2->isChecked());
        dialog->OK->click();
    });
    form->Item("Eigenschaften")->trigger();
    choice.reset();
    EXPECT_EQ(caption, GetLangText("SelectStartPerson"));
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().StartPerson, eva);
}

} // namespace
