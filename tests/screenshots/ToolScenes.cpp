// The bulk tools' windows, the plausibility check's result window, gender dialog and repair
// log, and the merge windows: the pair list, the report's three tabs and the two-person choice.
#include "Screenshots.h"

#include "BulkToolsFixture.h"

#include "common/TestSupport.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/AppMessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/Protokoll.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramTestSupport.h"
#include "mainwindow/WindowCommands.h"
#include "localisation/FormTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/MsgBoxForm.h"
#include "localisation/ui/FormTranslation.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/AllData.h"
#include "model/DuplicateMerge.h"
#include "model/Islands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"
#include "model/PersonRelations.h"
#include "tools/DatenangleicherForm.h"
#include "tools/FamilyLinkRepair.h"
#include "tools/FamilySortForm.h"
#include "tools/GLoeschenForm.h"
#include "tools/GVAuswahlForm.h"
#include "tools/GemVorfahrForm.h"
#include "tools/GeschlechterForm.h"
#include "tools/GruppenLoeschFrage.h"
#include "tools/HistorieForm.h"
#include "tools/InselnForm.h"
#include "tools/PlausiForm.h"
#include "tools/PlausiRun.h"
#include "tools/VerschmelzerForm.h"
#include "tools/VerschmelzlisteForm.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace wzhtest
{
void LoadNamedPersons(TAllData &db, const std::string &gedcom);
}

namespace
{

using BulkToolScenes = BulkToolsTest;

// Adds nothing to the base fixture; the name of its own lets --gtest_filter pick these scenes.
class PlausiScenes : public wzhtest::PersonTestBase
{
};

// Most windows pictured through this are shared instances, reached again in the next round through
// functions such as InselnForm(), so each is hidden before the next one is shown.
void expectPictureAndHide(QWidget &window, const QString &name)
{
    shots::ExpectSnap(window, name);
    window.hide();
}

// Puts five sample persons into a database of its own and makes it the current family's for the
// length of the test.
class MergeScenes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CloseFamilyData(CurrentFamily());
        // The current family works on the fixture's database from here on. TearDown attaches
        // nullptr before the fixture goes, so that the program-wide family is not left with a
        // pointer to a destroyed member.
        AttachDatabase(CurrentFamily(), &db);
        // The first two rows agree in name, but one birth date is exact and the other only the
        // year 1850; rows three and four agree in everything; the fifth has no counterpart and no
        // date. Sex and occupation are set alike for the five, so within a pair only the dates can
        // differ.
        const char *const names[][3] = {{"Johann Friedrich", "Müller", "12.3.1850"},
                                        {"Johann Friedrich", "Müller", "1850"},
                                        {"Anna Maria", "Schneider", "2.2.1855"},
                                        {"Anna Maria", "Schneider", "2.2.1855"},
                                        {"Karl", "Weber", ""}};
        for (const auto &n : names) {
            auto *p = new TPerson(CurrentFamily().Database);
            p->SetGivenNames(QString::fromUtf8(n[0]));
            p->SetSurname(QString::fromUtf8(n[1]));
            p->SetSex(SexMale);
            p->SetBirthDate(QString::fromUtf8(n[2]));
            p->SetOccupation(QStringLiteral("Bauer"));
            AppendPersonToChain(CurrentFamily(), p);
        }
    }
    void TearDown() override
    {
        // The language is program-wide and the scene may have ended in English, so it goes back to
        // German for the tests that follow.
        SwitchLanguage(QStringLiteral("German"));
        CloseFamilyData(CurrentFamily());
        AttachDatabase(CurrentFamily(), nullptr);
    }
    // Translates with the member `language`, which the scene has to set at the start of each
    // round; a stale value would label the picture's window in the previous language.
    void expectPicture(QWidget *window, const QString &name)
    {
        TranslateFormWith(TLangFilePair(language), window);
        shots::ExpectSnap(*window, name);
    }
    TProgramDatabase db;
    QString language;
};

TEST_F(BulkToolScenes, CleanUpSortIslandsHistoryAncestorSelectionAndGroupDeletion)
{
    // Karl and Berta have the children Otto and Emma, Otto has the son Paul, and Irene belongs to
    // no family. This gives two islands, of five persons and of one; the two CHAN records supply
    // dates for the change history.
    Open(
        "0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1850\n1 FAMS @F1@\n1 CHAN\n2 DATE 3 MAR "
        "2024\n3 TIME 10:11:12\n"
        "0 @I2@ INDI\n1 NAME Berta /Berg/\n1 SEX F\n1 FAMS @F1@\n1 CHAN\n2 DATE 4 MAR 2024\n3 TIME 09:00:00\n"
        "0 @I3@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1880\n1 FAMC @F1@\n1 FAMS @F2@\n"
        "0 @I4@ INDI\n1 NAME Emma /Alt/\n1 SEX F\n1 FAMC @F1@\n"
        "0 @I5@ INDI\n1 NAME Paul /Alt/\n1 SEX M\n1 FAMC @F2@\n"
        "0 @I6@ INDI\n1 NAME Irene /Insel/\n1 SEX F\n"
        "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
        "0 @F2@ FAM\n1 HUSB @I3@\n1 CHIL @I5@");
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        const TLangFilePair texts(lang);
        // The shared windows live through both rounds, so each one is translated again explicitly;
        // one built in the first round would otherwise keep that round's language.
        TranslateFormWith(texts, &DatenangleicherForm());
        expectPictureAndHide(DatenangleicherForm(), QStringLiteral("cleanup-") + lang);
        TranslateFormWith(texts, &FamilySortForm());
        expectPictureAndHide(FamilySortForm(), QStringLiteral("familysort-") + lang);
        // A local box, new in each round. It is only shown and never run as a modal dialog, so
        // nothing waits for its OK button.
        TMsgBoxForm sorted;
        TranslateFormWith(texts, &sorted);
        sorted.PrepareInfo(true, GetLangText("SortFinished")); // the sort's closing notice
        expectPictureAndHide(sorted, QStringLiteral("familysort-finished-") + lang);
        TranslateFormWith(texts, &InselnForm());
        // Filled again in each round, because the list lines are made from language constants such
        // as "xPersonen" and would otherwise stay in the first language.
        InselnForm().Fill(FindIslands(CurrentFamily()));
        expectPictureAndHide(InselnForm(), QStringLiteral("islands-") + lang);
        TranslateFormWith(texts, &HistorieForm());
        expectPictureAndHide(HistorieForm(), QStringLiteral("history-") + lang);
        // Paul and his aunt Emma: the couple Karl and Berta is two generations above Paul, through
        // Otto, and one above Emma, so the two lines in the window differ in length.
        TPerson *a = Person("@I5@");
        TPerson *b = Person("@I4@");
        const TCommonAncestor common = SearchNearestCommonAncestor(a, b);
        TranslateFormWith(texts, &GemVorfahrForm());
        GemVorfahrForm().SetPersons(a, b, common.Ancestor, common.Generations[0], common.Generations[1]);
        expectPictureAndHide(GemVorfahrForm(), QStringLiteral("commonancestor-") + lang);
        TranslateFormWith(texts, &GLoeschenForm());
        // The title depends on the caller: opened by the delete-group command the window carries
        // the "DeleteGroup" text, here it gets the general one.
        GLoeschenForm().setWindowTitle(GetLangText("SelectPersons"));
        expectPictureAndHide(GLoeschenForm(), QStringLiteral("selection-") + lang);
        // The selection window above is only pictured and never answered, so the group is built by
        // hand from the six persons of the chain. `last` is the tail that each call extends. The
        // head is set only while it is null, that is for the first node; were an old head still
        // there, the new list would not be reachable from the family.
        TPersonGroupNode *last = nullptr;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            last = AppendToPersonGroup(last, p);
            if (!CurrentFamily().PersonGroupHead)
                CurrentFamily().PersonGroupHead = last;
        }
        TranslateFormWith(texts, &GruppenLoeschFrage());
        GruppenLoeschFrage().Fill(SelDirectAncestors | SelNotInverted, Person("@I5@"));
        expectPictureAndHide(GruppenLoeschFrage(), QStringLiteral("groupdelete-") + lang);
        // Empties the group for the next language, whose loop needs a null head to hook its first
        // node in.
        ClearPersonGroup(CurrentFamily());
    }
}

TEST_F(PlausiScenes, ResultWindowGenderDialogAndLog)
{
    // The two spouses are both SEX M, and the family names a child @I9@ that has no record. The
    // repair further down works on these data.
    wzhtest::LoadNamedPersons(
        db, "0 @I1@ INDI\n1 NAME Johann Georg /Müller/\n2 GIVN Johann Georg\n2 SURN Müller\n"
            "1 SEX M\n1 BIRT\n2 DATE 12.05.1850\n1 FAMS @F1@\n"
            "0 @I2@ INDI\n1 NAME Paul /Müller/\n2 GIVN Paul\n2 SURN Müller\n1 SEX M\n1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I9@");
    for (const QString &lang : shots::Languages()) {
        SetCurrentLangId(shots::LangId(lang));
        LoadLangConstants(lang);
        TPlausiForm form;
        TranslateFormWith(TLangFilePair(lang), &form);
        // The problems are entered by hand, without running the check, so the picture does not
        // depend on what the check would find. The line break puts the spouse's name below the
        // message.
        form.AddProblem(p("@I1@"), GetLangText("SpouseWithSameGender") + u'\n' + p("@I2@")->GetDisplayName(),
                        3);
        form.AddProblem(p("@I1@"), FormatLangTextIntInt("TooOldForChristening", 125, 120), 1);
        form.AddProblem(p("@I2@"), GetLangText("UnknownGender"), 1);
        shots::ExpectSnap(form, QStringLiteral("plausi-check-") + lang);
        form.hide();
        // Switched while the form is hidden; the second picture then shows the same three problems
        // in the editor's mode.
        form.EditorMode = true;
        shots::ExpectSnap(form, QStringLiteral("plausi-editor-") + lang);
        form.hide();

        TGeschlechterForm genders;
        TranslateFormWith(TLangFilePair(lang), &genders);
        genders.Fill(
            TGenderQuestion{p("@I1@")->GetNameText(false), 1, p("@I2@")->GetNameText(false), 1, false});
        // Only one question is filled in; the counter in the title is plain text written for the
        // picture.
        genders.setWindowTitle(GetLangText("AdjustGender") + QStringLiteral(" [1/2]"));
        shots::ExpectSnap(genders, QStringLiteral("genders-") + lang);

        QStringList lines;
        TFamilyRepairHooks hooks;
        // Answers the repair's gender question in code, so that Run() does not stop at a dialog
        // waiting for a click. The couple is marked as same-sex instead of having a gender
        // changed.
        hooks.AskGenders = [](TGenderQuestion &q, int, int) {
            q.SameSex = true;
            return true;
        };
        // Run() writes its log into `lines` and returns the number of repairs. Exactly one has its
        // own text; any other number, zero included, goes into the counted one.
        const int total = TFamilyLinkRepair(db, lines, hooks).Run();
        TProtokollForm log;
        TranslateFormWith(TLangFilePair(lang), &log);
        log.AddLines(lines);
        log.SetTitle(total == 1 ? GetLangText("OneProblemFixed")
                                : FormatLangTextCount("XProblemsFixed", total));
        shots::ExpectSnap(log, QStringLiteral("repair-log-") + lang);
        // The repair has altered the family, so it is closed and loaded afresh; otherwise the
        // second language would start from repaired data and its log would differ. The chain head
        // is reset by hand so that the reloaded persons begin a new chain.
        CloseFamilyData(CurrentFamily());
        CurrentFamily().PersonChainHead = nullptr;
        wzhtest::LoadNamedPersons(
            db, "0 @I1@ INDI\n1 NAME Johann Georg /Müller/\n2 GIVN Johann Georg\n2 SURN Müller\n"
                "1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Paul /Müller/\n2 GIVN Paul\n"
                "2 SURN Müller\n1 SEX M\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
                "1 CHIL @I9@");
    }
    ClearLangConstants();
}

TEST_F(MergeScenes, PairWindowReportAndTwoPersonChoice)
{
    for (const QString &language : shots::Languages()) {
        SwitchLanguage(language);
        // The loop variable hides the member of the same name, hence `this->`; expectPicture reads
        // the member.
        this->language = language;
        const QString &suffix = language;
        TVerschmelzlisteForm pairs;
        // The search writes straight into the window's own list, and ShowPairs turns that list
        // into rows, so the two calls must keep this order.
        FindDuplicatePairs(CurrentFamily(), pairs.Pairs);
        pairs.ShowPairs();
        expectPicture(&pairs, QStringLiteral("pairs-") + suffix);

        TVerschmelzerForm report;
        TDuplicateMergeReport lists = CollectDuplicateMergeReport(CurrentFamily());
        // No merge is run here. The report collected from the current data gets sample entries in
        // place of what a merge would have left.
        lists.Merged = {QStringLiteral("Müller, Johann Friedrich [1]")};
        lists.StillToCheck = {QStringLiteral("Müller, Johann Friedrich"),
                              QStringLiteral(" - Geburt: 12.3.1850 ; 1850")};
        // Counts persons, not lines: the two lines above are one person's name and the indented
        // detail below it, which makes 1.
        lists.StillToCheckPersons = 1;
        lists.BackupFile = QStringLiteral("/home/anna/Familie/mueller.001.bak");
        report.Fill(lists);
        // Gives three pictures, report-0- to report-2-, from one window. It is already visible
        // when expectPicture shows it again, so that second show() changes nothing.
        for (int tab = 0; tab < 3; ++tab) {
            report.show();
            report.PageControl1->setCurrentIndex(tab);
            expectPicture(&report, QStringLiteral("report-%1-").arg(tab) + suffix);
        }

        // The "..." buttons show when the program's person choice is there.
        ChoosePersonHook() = [](const QString &, const QString &) -> TPerson * { return nullptr; };
        TGVAuswahlForm choice;
        choice.setWindowTitle(GetLangText("SelectSamePersons"));
        expectPicture(&choice, QStringLiteral("choice-") + suffix);
        // The hook is program-wide and would outlive the scene, so it is taken away again once the
        // picture is saved.
        ChoosePersonHook() = nullptr;
    }
}

} // namespace

// The check of the Queen's family through the main window, then "next error" (F5) pressed
// twice: the result window, and the box of each press as the program shows it.
TEST(NextErrorScene, QueenCheckedThenTwoPresses)
{
    const QString queen = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    ASSERT_TRUE(QFile::exists(queen)) << "the public sample Queen.ged is not there";
    InstallQuietProgram();
    InstallPlausiCommands();
    SetLangFileFolder(wzhtest::sourceDir() + QStringLiteral("/data"));
    const TFormTranslator previousTranslator = SetFormTranslator(TranslateForm);
    {
        // The main window has a block of its own, so that it is destroyed before the commands and
        // the quiet program are taken down below.
        TMainForm form;
        form.SetStartArguments({QStringLiteral("wurzelhain")});
        form.FormShow();
        // Stopped so that it cannot fire into the event loops run by the pictures and the modal
        // result window.
        form.TippTimer->stop();
        PlausiOpenEditorHook() = [](TPerson *, TMyData *, int) {};
        // Reports no modifier keys, whatever is held down on the keyboard while the program runs.
        PlausiModifierKeys() = [] { return Qt::KeyboardModifiers(); };
        for (const QString &language : shots::Languages()) {
            SwitchLanguage(language);
            {
                // Answers boxes that come up while the file opens. The block ends the script
                // before the scene installs its own message box handler further down.
                TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
                ASSERT_TRUE(form.OpenFileByName(queen));
            }
            // The command triggered below stays inside the modal result window until that is
            // closed, so the picture must be taken from within its event loop. The timer looks
            // every 20 ms until the window is visible and is the active modal one, saves the
            // picture and clicks the window away, which lets trigger() return.
            auto *timer = new QTimer;
            QObject::connect(timer, &QTimer::timeout, [timer, &language] {
                TPlausiForm &result = PlausiForm();
                if (!result.isVisible() || QApplication::activeModalWidget() != &result)
                    return;
                // Stopped before the picture is taken: ExpectPicture processes events, and a
                // running timer would enter this handler again.
                timer->stop();
                // Deleted later, since the timer's own signal is still being delivered.
                timer->deleteLater();
                shots::ExpectPicture(result, QStringLiteral("plausi-result-") + language);
                result._Abbruch->click();
            });
            timer->start(20);
            form.Item("BearbeitenFehlendeVerbindungen")->trigger();
            int press = 0;
            // Stands in for the real message box: it builds the box the program would show, saves
            // its picture and answers OK without waiting for a click. `press` is captured by
            // reference, so the loop's counter reaches the file name, as in
            // plausi-F5-1-German.png.
            const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest &request) {
                QMessageBox *box = CreateAppMessageBox(request, &form);
                shots::ExpectSnap(*box, QStringLiteral("plausi-F5-%1-%2").arg(press).arg(language));
                delete box;
                return IDOK;
            });
            for (press = 1; press <= 2; ++press)
                form.Item("zumnchstenFehler1")->trigger();
            SetMessageBoxHandler(previous);
            // Clears the changed mark, so that opening the file again or closing the main window
            // meets no unsaved data.
            SetFamilyDataChanged(false);
        }
        PlausiOpenEditorHook() = nullptr;
        // The result window is reached through a function and outlasts the main window, while its
        // entries refer to persons of this family; they are dropped while the family is still
        // open.
        PlausiForm().ClearProblems();
    }
    ClearWindowCommands();
    ReleaseQuietProgram();
    SwitchLanguage(QStringLiteral("German"));
    SetFormTranslator(previousTranslator);
}
