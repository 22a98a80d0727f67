// The result window and the check as the user runs it from the real main window: findings
// listed and saved, tasks entered once, the repair asked for before it starts, and a chosen
// finding handed to the person editor with its page.
#include "tools/PlausiForm.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/Protokoll.h"
#include "localisation/LangTexts.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/DuplicatePersons.h"
#include "model/FactCaptions.h"
#include "model/ShownDates.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/PlausiCheck.h"
#include "tools/PlausiRun.h"
#include "tools/VerschmelzerForm.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/PersonFixture.h"
#include "PlausiProgramFixture.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace wzhtest
{
// Declared by hand, without a header, so a change to either signature where the helper is defined
// must be repeated here or the test program no longer links.
void LoadNamedPersons(TAllData &db, const std::string &gedcom);
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines);
} // namespace wzhtest

namespace
{

// Opened without the Text flag, so CR LF pairs arrive unchanged and the line-end checks below see
// the real bytes. A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These tests call the form's methods directly, without a main window. The persons come from the
// inherited database by their id, as in p("@I1@").
class PlausiFormTest : public wzhtest::PersonTestBase
{
protected:
    PlausiFormTest()
    {
        // The tests compare with English wording such as "3 problems found", so the language has
        // to be loaded before any of them runs.
        SetCurrentLangId(1033);
        LoadLangConstants(QStringLiteral("English"));
        // The two names differ in what Windows-1252 can hold: it has the ü of Müller but not the Ō
        // of Ōtomo. The findings file test uses letters of both kinds to reach both encodings.
        wzhtest::LoadNamedPersons(db,
                                  "0 @I1@ INDI\n1 NAME Jürgen /Müller/\n2 GIVN Jürgen\n2 SURN Müller\n"
                                  "0 @I2@ INDI\n1 NAME Ōtomo /Yakamochi/\n2 GIVN Ōtomo\n2 SURN Yakamochi\n");
    }
    ~PlausiFormTest() override
    {
        // The body of the destructor runs before members and base are destroyed, so the findings
        // are dropped while the persons they point to still exist. The loaded texts are shared by
        // the whole program and must not reach the next test.
        form.ClearProblems();
        ClearLangConstants();
    }
    // As a member of the derived class the form is destroyed before the base, so it never outlives
    // what it takes from there.
    TPlausiForm form;
};

TEST_F(PlausiFormTest, FindingsAreCountedAndTheirMessagesShownWithLineBreaks)
{
    // Three findings with the same person, text and page must stay three rows; equal findings are
    // not merged when they are added.
    for (int i = 0; i < 3; ++i)
        form.AddProblem(p("@I1@"), QStringLiteral("first line\nsecond line"), 2);
    form.UpdateProblemView();
    EXPECT_EQ(form.LBPersonen->count(), 3);
    // Rows for equal findings read the same, so the text of a row cannot tell them apart; only its
    // index can.
    EXPECT_EQ(form.LBPersonen->item(2)->text(), form.LBPersonen->item(0)->text());
    EXPECT_EQ(form._Header->text(), QStringLiteral("3 problems found"));
    // The stored message has its line break turned into CR LF, while the memo hands its text back
    // with a plain LF. Code that compares the two must convert one of them first.
    EXPECT_EQ(form.Messages[0], QStringLiteral("first line\r\nsecond line"));
    // No row is chosen by the test, so after UpdateProblemView the memo must already show a
    // message by itself.
    EXPECT_EQ(form.PersonenMemo->toPlainText(), QStringLiteral("first line\nsecond line"));
    EXPECT_EQ(form.PageOf(1), 2);
    // One finding is counted in the singular.
    form.ClearProblems();
    form.AddProblem(p("@I1@"), QStringLiteral("one line"), 2);
    form.UpdateProblemView();
    EXPECT_EQ(form._Header->text(), QStringLiteral("1 problem found"));
}

TEST_F(PlausiFormTest, TheFindingsFileKeepsCrLfAndTheStoredTextRule)
{
    QTemporaryDir dir;
    // Each character of this message exists in Windows-1252, so the file must come out with one
    // byte per letter: ü as FC, ß as DF, ö as F6.
    form.AddProblem(p("@I1@"), QStringLiteral("Grüße\naus Köln"), 1);
    form.UpdateProblemView();
    const QString ansi = dir.filePath(QStringLiteral("ansi.txt"));
    ASSERT_TRUE(form.SaveFindings(ansi, nullptr));
    const QByteArray bytes = ReadAll(ansi);
    // The literal is split after \xdf because a hex escape takes in all hex digits that follow,
    // and the "e" of "Grüße" would become part of it. The end of the pattern shows that a finding
    // is followed by an empty line, also written as CR LF.
    EXPECT_TRUE(bytes.contains("Gr\xfc\xdf"
                               "e\r\naus K\xf6ln\r\n\r\n"))
        << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("\n\n"));

    // One letter outside Windows-1252 switches the whole file to UTF-8, the first finding
    // included. UpdateProblemView is not called again before saving, so the new finding has to be
    // in the file without it.
    form.AddProblem(p("@I2@"), QStringLiteral("Ōtomo"), 1);
    const QString utf8 = dir.filePath(QStringLiteral("utf8.txt"));
    ASSERT_TRUE(form.SaveFindings(utf8, nullptr));
    EXPECT_EQ(QString::fromUtf8(ReadAll(utf8)), form.FindingsText());

    QString error;
    // A folder that does not exist makes the write fail: the result is false and the reason goes
    // into the string. The calls above pass nullptr, so a caller who does not want the reason may
    // leave it out.
    EXPECT_FALSE(form.SaveFindings(dir.filePath(QStringLiteral("missing/folder/x.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PlausiFormTest, AFailedWriteIsShown)
{
    QTemporaryDir dir;
    form.AddProblem(p("@I1@"), QStringLiteral("x"), 1);
    // The scripted dialog answers with this path in place of a real file dialog, and the scripted
    // boxes do the same for messages. Both must be in place before the click, or a real window
    // would wait for a user.
    TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("missing/folder/x.txt"))};
    TScriptedMessageBoxes boxes;
    form.SaveProtocolClick();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("missing/folder")))
        << boxes.LastText().toStdString();
    // value(0) gives an empty string when no name was proposed, so a dialog that never came up
    // fails this check and does not read past the end of the list.
    EXPECT_TRUE(dialogs.Proposed().value(0).endsWith(QStringLiteral(" - Problems.txt")));
}

TEST_F(PlausiFormTest, TasksAreEnteredOnceEvenFromMessagesWithLineBreaks)
{
    // Both findings have the same person and text, so they stand for one task. Its description is
    // a single line, with the line break replaced by a space.
    form.AddProblem(p("@I1@"), QStringLiteral("Check\nthe birth"), 1);
    form.AddProblem(p("@I1@"), QStringLiteral("Check\nthe birth"), 1);
    TScriptedMessageBoxes boxes;
    form.MakeTasksClick();
    EXPECT_EQ(p("@I1@")->GetTagCount("_TODO"), 1);
    EXPECT_EQ(p("@I1@")->GetValueAt("_TODO.DESC"), QStringLiteral("Check the birth"));
    EXPECT_EQ(p("@I1@")->GetValueAt("_TODO.PRTY"), QStringLiteral("5"));
    EXPECT_EQ(p("@I1@")->GetValueAt("_TODO.STAT"), QStringLiteral("open"));
    // The first click enters the first finding and meets the second as already there, which counts
    // 1. The next click finds both there, which counts 2, and the person still has one _TODO.
    EXPECT_TRUE(boxes.LastText().contains(FormatLangTextInt("XAlreadyExisting", 1)));
    form.MakeTasksClick();
    EXPECT_EQ(p("@I1@")->GetTagCount("_TODO"), 1);
    EXPECT_TRUE(boxes.LastText().contains(FormatLangTextInt("XAlreadyExisting", 2)));
}

TEST_F(PlausiFormTest, ChoosingNeedsALineAndTheRepairButtonNeedsCtrl)
{
    TScriptedMessageBoxes boxes;
    form.AddProblem(p("@I1@"), QStringLiteral("x"), 2);
    // Row -1 removes any selection that adding the finding may have made. OK must then show the
    // message and leave ChosenIndex at -1, the value for no choice.
    form.LBPersonen->setCurrentRow(-1);
    form._OKClick();
    EXPECT_EQ(boxes.LastText(), GetLangText("NoPersonChoosen"));
    EXPECT_EQ(form.ChosenIndex(), -1);

    // PlausiModifierKeys returns a reference to the function that reports the held keys, so a test
    // can swap it. The old one is kept and put back at the end because the function is shared with
    // other tests.
    auto keys = PlausiModifierKeys();
    PlausiModifierKeys() = [] { return Qt::KeyboardModifiers(Qt::ControlModifier); };
    // exec() does not return until the dialog closes, so its closing is queued first. The zero
    // timer fires once the dialog's event loop runs.
    QTimer::singleShot(0, &form, [this] { form.reject(); });
    form.exec();
    PlausiModifierKeys() = [] { return Qt::KeyboardModifiers(); };
    // The same form object is shown a second time, now without Ctrl. Whatever the run with Ctrl
    // did to the button must be undone on each showing, not only set up once.
    QTimer::singleShot(0, &form, [this] {
        EXPECT_TRUE(form.Reparatur->isHidden());
        EXPECT_FALSE(form.Speichern->isHidden());
        form.reject();
    });
    form.exec();
    PlausiModifierKeys() = keys;
}

// ---- through the real main window ------------------------------------------------------------

const char *const kSiblings = "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1800\n1 FAMC @F1@\n"
                              "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 BIRT\n2 DATE 1850\n1 FAMC @F1@\n"
                              "0 @I3@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                              "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n1 CHIL @I2@";

/// Runs the action once the modal window (found by `shown`) is up: the walk before it lets
/// timers run, so a plain zero timer could fire too early.
void WhenShown(std::function<bool()> shown, std::function<void()> action)
{
    // The timer has no parent and deletes itself after the action has run. Both functions are
    // captured by value because WhenShown returns long before they are called.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, shown, action] {
        if (!shown())
            return;
        // Stopped before the action runs: the action may open a window with its own event loop, in
        // which the next tick would start it a second time. deleteLater leaves the timer, and with
        // it this running lambda, alive until control is back in the event loop.
        timer->stop();
        timer->deleteLater();
        action();
    });
    // Asks every 20 milliseconds whether the window is up.
    timer->start(20);
}

bool ModalNamed(const char *name)
{
    // Null when no modal window is open, which counts as not yet shown. The log window is
    // recognised by its object name, so renaming it would leave the waiting tests without their
    // action.
    QWidget *modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == QLatin1String(name);
}

TEST_F(PlausiProgramTest, TheRepairIsAskedForAndNoChangesNothing)
{
    // F1 lists a child @I9@ for which there is no record, so there is something to repair and "No"
    // really has to hold it back.
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I9@");
    const QString path = folder.filePath(QStringLiteral("family.ged"));
    const QByteArray before = ReadAll(path);
    TMyData *family = CurrentFamily().Database->FindRecord("FAM", QByteArrayView("@F1@"));
    ASSERT_NE(family, nullptr);
    const int entries = family->GetChildCount();
    QAction *item = mainForm->Item("BearbeitenFehlendeVerbindungen");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    // The same menu item does three things, depending on the keys held: without keys it opens the
    // result window, with Ctrl it asks and then repairs, with Ctrl and Alt it only lists the
    // broken links.
    Hold(Qt::ControlModifier);
    {
        TScriptedMessageBoxes boxes{IDNO};
        item->trigger();
        ASSERT_EQ(boxes.Count(), 1);
        // MB_DEFMASK cuts out the bits that name the default button. It must be the second one, so
        // that pressing Enter without reading does not start the repair.
        EXPECT_EQ(boxes.Shown()[0].flags & MB_DEFMASK, MB_DEFBUTTON2);
    }
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // The same pointer shows that the record was not replaced, the same number of children that no
    // entry was removed or added, and the same bytes that the file was not written.
    EXPECT_EQ(CurrentFamily().Database->FindRecord("FAM", QByteArrayView("@F1@")), family);
    EXPECT_EQ(family->GetChildCount(), entries);
    EXPECT_EQ(ReadAll(path), before);
}

TEST_F(PlausiProgramTest, AFindingOfPageTwoOpensTheEditorOnTheParentsPage)
{
    Open(kSiblings);
    QList<std::tuple<TPerson *, TMyData *, int>> opened;
    // The hook stands in for the person editor and notes what would have been opened. It holds the
    // local list by reference, so it may be called only while this test's body is running.
    PlausiOpenEditorHook() = [&opened](TPerson *person, TMyData *node, int page) {
        opened.append({person, node, page});
    };
    Hold(Qt::KeyboardModifiers());
    TPerson *chosen = nullptr;
    // Set up before the menu item is triggered, because trigger() comes back only after the result
    // window has been closed. The births of 1800 and 1850 give one finding for each of the two
    // siblings.
    WhenShown([] { return PlausiForm().isVisible(); },
              [&chosen] {
                  TPlausiForm &form = PlausiForm();
                  ASSERT_EQ(form.LBPersonen->count(), 2);
                  EXPECT_TRUE(form._OK->isEnabled());
                  // The second row is taken, not the first, so a handler that ignores the
                  // selection would be noticed. Row number and index in Persons must match.
                  form.LBPersonen->setCurrentRow(1);
                  chosen = form.Persons[1];
                  form._OK->click();
              });
    // Takes the TBPlausi item where the main window has one, else the item of the Edit menu.
    mainForm->Item("TBPlausi") ? mainForm->Item("TBPlausi")->trigger()
                               : mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(std::get<0>(opened[0]), chosen);
    // This finding has no node of its own, so the page number alone tells the editor where to go.
    // The chosen person also becomes the current person of the family.
    EXPECT_EQ(std::get<1>(opened[0]), nullptr);
    EXPECT_EQ(std::get<2>(opened[0]), 2);
    EXPECT_EQ(CurrentFamily().CurrentPerson, chosen);
}

TEST_F(PlausiProgramTest, NextErrorStopsAtTheFirstFaultyPerson)
{
    Open(kSiblings);
    QList<int> pages;
    PlausiOpenEditorHook() = [&pages](TPerson *, TMyData *, int page) { pages.append(page); };
    TScriptedMessageBoxes boxes;
    // This command shows the finding in a message box, with the person's name as caption, and then
    // opens the editor on its page. The result window stays closed.
    mainForm->Item("zumnchstenFehler1")->trigger();
    ASSERT_EQ(boxes.Count(), 1);
    TPerson *anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_NE(anna, nullptr);
    EXPECT_EQ(boxes.Shown()[0].caption, anna->GetFullNameSurnameFirst());
    EXPECT_EQ(pages, QList<int>{2});
    EXPECT_FALSE(PlausiForm().isVisible());
}

TEST_F(PlausiProgramTest, NextErrorMovesOnToEachFindingAndGoesRound)
{
    // Anna has several findings (her sibling's age, a death date to come, her age), Bernd one.
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1800\n1 DEAT\n2 DATE 2999\n1 FAMC @F1@\n"
         "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 BIRT\n2 DATE 1850\n1 FAMC @F1@\n"
         "0 @I3@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I3@\n1 CHIL @I1@\n1 CHIL @I2@");
    // Every press of the command opens the editor at the person found; the empty hook keeps it
    // from coming up.
    PlausiOpenEditorHook() = [](TPerson *, TMyData *, int) {};
    Hold(Qt::KeyboardModifiers());
    // The loop below changes the texts for the whole program, so the language loaded before is
    // remembered and restored at the end.
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        LoadLangConstants(QString::fromLatin1(language));
        // Every finding in the order of the check, as the result window lists them.
        QStringList findings;
        // Collects the expected order from the window itself, as "name|message", and then cancels
        // so that no finding is chosen.
        WhenShown([] { return PlausiForm().isVisible(); },
                  [&findings] {
                      TPlausiForm &form = PlausiForm();
                      for (int i = 0; i < form.ProblemCount(); ++i)
                          findings << form.Persons[i]->GetFullNameSurnameFirst() + u'|' + form.Messages[i];
                      form._Abbruch->click();
                  });
        mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
        ASSERT_GE(findings.size(), 3) << findings.join(u'\n').toStdString();
        TScriptedMessageBoxes boxes;
        // Two presses more than there are findings: with four findings the six presses must show
        // 1, 2, 3, 4, 1, 2. In the second language the presses begin at the first finding again,
        // although the first round ended on the second.
        for (qsizetype press = 0; press < findings.size() + 2; ++press)
            mainForm->Item("zumnchstenFehler1")->trigger();
        QStringList shown;
        // The boxes break lines with LF and the stored messages with CR LF, so the box text is
        // converted before the two are compared.
        for (const TMessageBoxRequest &box : boxes.Shown())
            shown << box.caption + u'|' + QString(box.text).replace(u'\n', QStringLiteral("\r\n"));
        // After the last finding the first comes again.
        EXPECT_EQ(shown, findings + findings.mid(0, 2));
    }
    // An empty name means that no texts were loaded before; then they are unloaded again, since
    // there is no language to go back to.
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}

TEST_F(PlausiProgramTest, AFileWithoutProblemsSaysSo)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/");
    TScriptedMessageBoxes boxes;
    mainForm->Item("zumnchstenFehler1")->trigger();
    // Comparing the whole list also shows that exactly one box appeared.
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoProblems")});
}

// A death date typed as eight digits that read as no date is no date in the future.
TEST_F(PlausiProgramTest, DigitsThatAreNoDateAreNoFutureDate)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1890\n1 DEAT\n2 DATE 12345678");
    TScriptedMessageBoxes boxes;
    mainForm->Item("zumnchstenFehler1")->trigger();
    // Takes the wording up to the first placeholder, because the rest of a real message holds
    // values filled in. The text must have words before its first "%": an empty part would be
    // found in every message.
    const QString future = GetLangText("EventDateInFuture").section(u'%', 0, 0);
    for (const QString &text : boxes.Texts())
        EXPECT_FALSE(text.contains(future)) << text.toStdString();
}

TEST_F(PlausiProgramTest, CtrlAltListsTheLinksThatLeadNowhere)
{
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I9@");
    Hold(Qt::ControlModifier | Qt::AltModifier);
    QString title;
    QStringList lines;
    // The log is modal too, so its title and lines are read from inside its own event loop, and
    // the click on OK lets the menu command go on.
    WhenShown([] { return ModalNamed("ProtokollForm"); },
              [&] {
                  TProtokollForm &log = ProtokollForm();
                  title = log.Title();
                  for (int i = 0; i < log.ProtokollList->count(); ++i)
                      lines.append(log.ProtokollList->item(i)->text());
                  log.OK->click();
              });
    TScriptedMessageBoxes boxes;
    mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
    EXPECT_EQ(boxes.Count(), 0) << "listing asks nothing";
    // The title begins with the number of broken links, here the one to @I9@.
    EXPECT_TRUE(title.startsWith(QStringLiteral("1 "))) << title.toStdString();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("@I9@"))) << lines[0].toStdString();
    EXPECT_FALSE(CurrentFamily().DataChanged) << "listing changes nothing";
}

TEST_F(PlausiProgramTest, YesRunsTheRepairAndShowsItsLog)
{
    // F1 names two children: Emil, who exists and names F1 in return, and @I9@, who has no record.
    // The repair has to remove the second link without touching the first.
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Erna /Alt/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Emil /Alt/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I9@\n1 CHIL @I2@");
    Hold(Qt::ControlModifier);
    QStringList lines;
    WhenShown([] { return ModalNamed("ProtokollForm"); },
              [&lines] {
                  TProtokollForm &log = ProtokollForm();
                  for (int i = 0; i < log.ProtokollList->count(); ++i)
                      lines.append(log.ProtokollList->item(i)->text());
                  log.OK->click();
              });
    TScriptedMessageBoxes boxes{IDYES};
    mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Shown()[0].text, GetLangText("AskFamilyRepair"));
    EXPECT_FALSE(lines.isEmpty());
    TPerson *karl = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    TPerson *emil = CurrentFamily().Database->FindPerson(QByteArrayView("@I2@"));
    ASSERT_TRUE(karl && emil);
    // The child that exists is Karl's child now; the one that does not is gone.
    EXPECT_EQ(emil->GetFather(), karl) << lines.join(u'\n').toStdString();
    QList<TPerson *> children;
    // Read from the father's side as well, since a link may be right in one direction and missing
    // in the other. The exact list also rules out that Emil is entered twice.
    karl->CollectChildren(children);
    EXPECT_EQ(children, QList<TPerson *>{emil});
    EXPECT_TRUE(wzhtest::CheckLinks(*CurrentFamily().Database).isEmpty());
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

/// What one repair run from the Edit menu (Ctrl held, Yes to the question) showed.
struct TRepairShown {
    // Holds the counts of the run, for example "0 Probleme behoben, 1 Fall von Hand zu prüfen".
    QString title;
    QStringList lines;
    QStringList boxes;
};

// The caller must hold Ctrl before the call, since the keys decide what the menu item does. If no
// log window comes up, title and lines stay empty.
TRepairShown RunRepairFromMenu(TMainForm &mainForm)
{
    TRepairShown shown;
    WhenShown([] { return ModalNamed("ProtokollForm"); },
              [&shown] {
                  TProtokollForm &log = ProtokollForm();
                  shown.title = log.Title();
                  for (int i = 0; i < log.ProtokollList->count(); ++i)
                      shown.lines.append(log.ProtokollList->item(i)->text());
                  log.OK->click();
              });
    // The first answer is for the question before the repair, the second for a message that may
    // follow it. A run that needs only one box leaves the second unused.
    TScriptedMessageBoxes boxes{IDYES, IDOK};
    mainForm.Item("BearbeitenFehlendeVerbindungen")->trigger();
    shown.boxes = boxes.Texts();
    return shown;
}

// The log lists what the repair did in the order it did it: the lines of the walks over the
// records first, then each pass under its heading, the last pass (which found nothing more) at
// the end.
TEST_F(PlausiProgramTest, TheRepairLogListsItsStepsInTheOrderTheyRan)
{
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Erna /Alt/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Emil /Alt/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I3@\n1 CHIL @I9@\n1 CHIL @I2@");
    Hold(Qt::ControlModifier);
    const TRepairShown shown = RunRepairFromMenu(*mainForm);
    const std::string log = shown.lines.join(u'\n').toStdString();
    const QStringList expected = {QStringLiteral("Familienverbindung gelöscht (@F1@: CHIL @I9@)"),
                                  QStringLiteral("=== Durchlauf Nr. 1 ===")};
    // The whole list is compared, so an extra line fails as well as a wrong order. The link to
    // @I9@ goes in the walk over the records, therefore its line stands above the heading of pass
    // 1.
    EXPECT_EQ(shown.lines, expected) << log;
}

TEST_F(PlausiProgramTest, ALinkTheRepairCannotMendIsCountedAndListedWithItsPersonsEveryRun)
{
    // Karl names F1 as his family, but F1 has its husband (Udo) and wife already.
    Open("0 @I1@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Udo /Neu/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Eva /Neu/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@");
    Hold(Qt::ControlModifier);
    // The second run must report the same as the first: an open case is neither forgotten nor
    // counted as mended after it has been shown once.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const TRepairShown shown = RunRepairFromMenu(*mainForm);
        // Only the question may appear. The open case is told by the log, so a box saying that
        // nothing was fixed would contradict it.
        EXPECT_EQ(shown.boxes, QStringList{GetLangText("AskFamilyRepair")}) << "no plain 'nothing fixed' box";
        EXPECT_EQ(shown.title, QString::fromUtf8("0 Probleme behoben, 1 Fall von Hand zu prüfen"));
        const QStringList cases = shown.lines.filter(QStringLiteral("von Hand"));
        ASSERT_EQ(cases.size(), 1) << shown.lines.join(u'\n').toStdString();
        // The line begins with the person whose link is open, then names the husband who holds the
        // place and the link itself, so that a user can find all of them in the file.
        EXPECT_TRUE(cases[0].startsWith(QStringLiteral("Karl Alt (@I1@): "))) << cases[0].toStdString();
        EXPECT_TRUE(cases[0].contains(QStringLiteral("Udo Neu (@I2@)"))) << cases[0].toStdString();
        EXPECT_TRUE(cases[0].contains(QStringLiteral("FAMS @F1@"))) << cases[0].toStdString();
    }
    EXPECT_FALSE(CurrentFamily().DataChanged) << "nothing was changed";
    // The family must be open for changes again after a run, even one that mended nothing.
    EXPECT_FALSE(CurrentFamily().Database->WriteProtected);
}

TEST_F(PlausiProgramTest, TheRepairLogsWhereItKeepsALinkInsteadOfDroppingIt)
{
    // Kim (no sex) names F2, which has a wife only; Lena is listed as child of F3 too,
    // though her parents are F1; F4 loses the child that does not exist, but Mia names it.
    Open("0 @I1@ INDI\n1 NAME Kim /Alt/\n1 FAMS @F2@\n"
         "0 @I2@ INDI\n1 NAME Ida /Alt/\n1 SEX F\n1 FAMS @F2@\n"
         "0 @I3@ INDI\n1 NAME Lena /Alt/\n1 SEX F\n1 FAMC @F1@\n"
         "0 @I4@ INDI\n1 NAME Paul /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I5@ INDI\n1 NAME Otto /Pflege/\n1 SEX M\n1 FAMS @F3@\n"
         "0 @F1@ FAM\n1 HUSB @I4@\n1 CHIL @I3@\n"
         "0 @F2@ FAM\n1 WIFE @I2@\n"
         "0 @F3@ FAM\n1 HUSB @I5@\n1 CHIL @I3@\n"
         "0 @I6@ INDI\n1 NAME Max /Neu/\n1 SEX M\n1 FAMS @F4@\n"
         "0 @I7@ INDI\n1 NAME Mia /Neu/\n1 SEX F\n1 FAMC @F4@\n"
         "0 @F4@ FAM\n1 HUSB @I6@\n1 CHIL @I9@");
    Hold(Qt::ControlModifier);
    const TRepairShown shown = RunRepairFromMenu(*mainForm);
    const QString log = shown.lines.join(u'\n');
    const QStringList expected = {
        QStringLiteral("Kim Alt (@I1@): Fehlender Familieneintrag HUSB wiederhergestellt, Geschlecht unbekannt, "
                       "Verbindung behalten (FAMS @F2@)"),
        QStringLiteral("Lena Alt (@I3@): schon Kind einer anderen Familie, (FAMC @F3@) als weitere Elternfamilie "
                       "behalten, von Hand prüfen (FAMC @F1@)"),
        QStringLiteral("Mia Neu (@I7@): verweist noch auf die Familie, Familie mit höchstens einem Eintrag "
                       "behalten (FAM @F4@)"),
    };
    // Only these three lines are looked for; the log may hold others, such as the one for the
    // removed child @I9@.
    for (const QString &line : expected)
        EXPECT_TRUE(shown.lines.contains(line)) << line.toStdString() << "\n" << log.toStdString();
    TPerson *lena = CurrentFamily().Database->FindPerson(QByteArrayView("@I3@"));
    ASSERT_NE(lena, nullptr);
    // Her own link to F1 stays, and one to F3, which lists her as a child, is added: two in all.
    EXPECT_EQ(lena->CountTagChildren("FAMC"), 2);
    TPerson *mia = CurrentFamily().Database->FindPerson(QByteArrayView("@I7@"));
    ASSERT_NE(mia, nullptr);
    // F4 is left with its husband alone once @I9@ is gone. Had the repair dropped it as nearly
    // empty, Mia would have lost the way to her father Max.
    EXPECT_EQ(mia->GetFather(), CurrentFamily().Database->FindPerson(QByteArrayView("@I6@")));
    // F2 had a wife only, so Kim, whose sex is unknown, can take only the free place of the
    // husband.
    EXPECT_EQ(CurrentFamily().Database->FindRecord("FAM", QByteArrayView("@F2@"))->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_TRUE(wzhtest::CheckLinks(*CurrentFamily().Database).isEmpty()) << log.toStdString();
}

TEST_F(PlausiProgramTest, TheMergeReportsCheckSearchesWithTheUsersOwnOptions)
{
    // Values a merge could not make one are joined by " ; ".
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 OCCU Bäckerin ; Müllerin\n0 @I2@ INDI\n1 NAME Bernd /Alt/");
    // The search options belong to the whole program, so they are copied here and put back at the
    // end.
    const TSearchSettings kept = Settings().Search;
    QList<TPerson *> opened;
    OpenPersonEditorHook() = [&opened](TPerson *person) { opened.append(person); };
    // With CompleteField on, Anna's occupation "Bäckerin ; Müllerin" as a whole is no match; with
    // it off the joined part is found inside it and her editor opens. Bernd has no such value and
    // is never opened.
    for (const bool completeField : {true, false}) {
        SCOPED_TRACE(completeField);
        // Starts from default options in each round, so CompleteField is the only difference
        // between the two.
        Settings().Search = TSearchSettings();
        Settings().Search.CompleteField = completeField;
        opened.clear();
        TScriptedMessageBoxes boxes{IDOK};
        VerschmelzerForm().PruefenClick();
        EXPECT_EQ(Settings().Search.CompleteField, completeField) << "the user's options stay";
        if (completeField) {
            EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("NoMatchFound")});
            EXPECT_TRUE(opened.isEmpty());
        } else {
            EXPECT_EQ(boxes.Count(), 0);
            EXPECT_EQ(opened, QList<TPerson *>{CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"))});
        }
    }
    // The hook refers to the local list, so it must be removed before the list goes out of scope.
    OpenPersonEditorHook() = nullptr;
    Settings().Search = kept;
}

// The Edit menu's check lists the royal family's findings as a check of one person after the
// other along the sorted chain finds them, though it takes the persons in another order.
TEST_F(PlausiProgramTest, TheWindowListsTheFindingsPersonAfterPersonInChainOrder)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/royal92/royal92.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no royal92.ged among the shared samples";
    {
        // Answers the questions that may come up while the file is opened. The block ends their
        // scope, so that the later check starts with boxes of its own.
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(mainForm->OpenFileByName(sample));
    }
    Hold(Qt::KeyboardModifiers());
    QList<TPerson *> persons;
    QList<TMyData *> nodes;
    QStringList messages, pages;
    WhenShown([] { return PlausiForm().isVisible(); },
              [&] {
                  // The lists are copied while the window is up, because the same form is emptied
                  // and filled again below for the comparison.
                  TPlausiForm &plausi = PlausiForm();
                  persons = plausi.Persons;
                  nodes = plausi.ProblemNodes;
                  messages = plausi.Messages;
                  pages = plausi.EditorPages;
                  plausi._Abbruch->click();
              });
    TScriptedMessageBoxes none;
    mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
    EXPECT_EQ(none.Count(), 0);
    // The form now serves as a container: findings added through AddProblemAt get the same
    // treatment of text and page as those of the window, so the lists can be compared directly.
    PlausiForm().ClearProblems();
    TPlausiEnvironment environment = TPlausiEnvironment::FromSettings();
    const TSameNameRuns namesakes(CurrentFamily());
    // The environment keeps only a pointer, so the table of namesakes must live as long as the
    // environment is used. It is built once for the family, not anew for each person.
    environment.SameNameRuns = &namesakes;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        CollectPersonFindings(p, false, false, environment, [&](const TPlausiFinding &f) {
            PlausiForm().AddProblemAt(f.Person, f.Node, f.Text, f.PageCode);
        });
    // Guards against a comparison of two empty or tiny lists, which would say nothing about the
    // order.
    ASSERT_GT(persons.size(), 100);
    // The four lists run in parallel, one entry per finding at the same index, so all of them must
    // agree.
    EXPECT_EQ(persons, PlausiForm().Persons);
    EXPECT_EQ(nodes, PlausiForm().ProblemNodes);
    EXPECT_EQ(messages, PlausiForm().Messages);
    EXPECT_EQ(pages, PlausiForm().EditorPages);
}

TEST_F(PlausiProgramTest, TheQueensFindingsAreSavedWithCrLfAndTheirNames)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no Queen.ged among the shared samples";
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    {
        TScriptedMessageBoxes boxes{IDYES, IDNO};
        ASSERT_TRUE(mainForm->OpenFileByName(sample));
    }
    Hold(Qt::KeyboardModifiers());
    const QString target = folder.filePath(QStringLiteral("findings.txt"));
    QStringList names;
    WhenShown([] { return PlausiForm().isVisible(); },
              [&] {
                  TPlausiForm &plausi = PlausiForm();
                  // Notes the surname for every finding, so that each can be looked for in the
                  // saved file. A person with several findings is in the list several times.
                  for (TPerson *p : plausi.Persons)
                      names.append(p->GetSurname());
                  TScriptedFileDialogs dialogs{target};
                  TScriptedMessageBoxes boxes{IDNO}; // do not open the file
                  plausi.SaveProtocol->trigger();
                  plausi._Abbruch->click();
              });
    mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
    ASSERT_FALSE(names.isEmpty());
    const QByteArray bytes = ReadAll(target);
    ASSERT_FALSE(bytes.isEmpty());
    // With every CR LF pair taken out, an LF that is left had no CR before it. The copy is needed
    // because replace() changes the array it is called on.
    EXPECT_FALSE(QByteArray(bytes).replace("\r\n", "").contains('\n')) << "every line ends with CR LF";
    // Decoded by another program as the stored-text rule says: Windows-1252, else UTF-8.
    QProcess python;
    // Python's cp1252 raises an error on the few bytes that have no character, and only then is
    // UTF-8 tried. Reading and writing through the buffers keeps the console encoding out of it.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"), QStringLiteral("import sys\nb=sys.stdin.buffer.read()\n"
                                                       "try: t=b.decode('cp1252')\n"
                                                       "except UnicodeDecodeError: t=b.decode('utf-8')\n"
                                                       "sys.stdout.buffer.write(t.encode('utf-8'))")});
    ASSERT_TRUE(python.waitForStarted());
    python.write(bytes);
    // The script reads until the end of its input, so without closing the channel it would wait on
    // and waitForFinished would run into its time limit.
    python.closeWriteChannel();
    ASSERT_TRUE(python.waitForFinished());
    const QString text = QString::fromUtf8(python.readAllStandardOutput());
    for (const QString &name : names)
        EXPECT_TRUE(text.contains(name)) << name.toStdString();
}

} // namespace

// An impossible day a GEDCOM file gave ("31 FEB 1900") is kept as it was read; the check still
// finds it, for a person's event and for a family's, and names the date as the windows show it.
TEST_F(PlausiProgramTest, AnImpossibleDateReadFromAFileIsFound)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE 31 FEB 1900\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1898\n1 FAMS @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 30 FEB 1925");
    TPerson *anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_NE(anna, nullptr);
    Hold(Qt::KeyboardModifiers());
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        LoadLangConstants(QString::fromLatin1(language));
        QStringList messages;
        WhenShown([] { return PlausiForm().isVisible(); },
                  [&messages] {
                      // The messages are copied out before the window is cancelled.
                      messages = PlausiForm().Messages;
                      PlausiForm()._Abbruch->click();
                  });
        mainForm->Item("BearbeitenFehlendeVerbindungen")->trigger();
        // Asked for after the language has been loaded, since the shown form of the date depends
        // on it. It must not contain the raw "FEB" of the file in either language.
        const QString shown = ShownDateAt(anna->GetIndiNode(), "BIRT.DATE");
        EXPECT_FALSE(shown.contains(QStringLiteral("FEB"))) << shown.toStdString();
        // Builds the whole expected message: the text with the caption of the birth, then the date
        // in brackets and a full stop. It must equal one entry exactly, while the marriage below
        // is looked for as part of a message.
        const QString birth = FormatLangTextStr("InvalidEventDate", GetFactCaption(anna->FindNode("BIRT", 0), false)) +
                              QStringLiteral(" [") + shown + QStringLiteral("].");
        EXPECT_TRUE(messages.contains(birth)) << messages.join(u'\n').toStdString();
        const QString partner = FormatLangTextStrInt("InvalidPartnerDate", GetFactCaption(anna->GetFamily(0)->FindChild("MARR"), false), 1);
        // The one marriage date belongs to both partners, so the check reports it once for Anna
        // and once for Carl.
        EXPECT_EQ(messages.filter(partner).size(), 2) << "seen from each partner: " << messages.join(u'\n').toStdString();
        // Empties the form so that no finding worded in the first language is left for the second.
        PlausiForm().ClearProblems();
    }
    // Puts back the state of the texts from before the loop, with no language loaded if there was
    // none.
    if (before.isEmpty())
        ClearLangConstants();
    else
        LoadLangConstants(before);
}
