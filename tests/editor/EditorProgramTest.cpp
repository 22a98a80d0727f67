// The person editor used through the real main window: File, New into the first person,
// quick entry, a second person, moving between them, saving and reopening; the cancel paths;
// the plausibility hook while entering.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/PersSuche1Form.h"
#include "editor/PersSuche2Form.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "common/QtPrinters.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QListView>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using editortest::WhenShown;

namespace
{
// A file that cannot be opened gives the same empty array as an empty file, so the callers assert
// that the save succeeded before they read it back.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Moves the focus before typing, so the field typed into before loses it as it would for a user,
// and can act on its text.
void typeInto(QWidget *edit, const QString &text)
{
    edit->setFocus();
    editortest::TypeText(edit, text);
}

// InputmodeQuestion tells that the question has been answered, so false makes the editor ask.
// Tests that want the editor straight away set it to true first. The settings are made before the
// main window is shown, and the base class puts the earlier ones back.
class EditorProgramTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        AnswerSubmitter();
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = false;
        s.InputMode = 2;
        s.NewPersonInfo = true;
        s.PlausiBeiEingabe = true;
        ShowMainWindow();
    }
    // The plausibility test installs a lambda that refers to its own local variables. They are
    // gone by the time TearDown runs, so the hook is taken out before the base class closes the
    // window.
    void TearDown() override
    {
        SetEntryPlausibilityCheck(nullptr);
        EditorProgram::TearDown();
    }
    // Answers the new-person dialog.
    static void answerNewPerson(TPersSuche1Form *d, const QString &surname, const QString &given, int sexItem)
    {
        typeInto(d->EditNachnamen, surname);
        typeInto(d->EditVornamen, given);
        d->GeschlechtCB->setCurrentIndex(sexItem);
        // The program goes on from the dialog once the callback that called this has returned. A
        // waiter for the next dialog may therefore still be registered after this click, as the
        // tests below do.
        QTest::mouseClick(d->OK, Qt::LeftButton);
    }
};
} // namespace

// One trigger of the menu item runs through several dialogs. Each callback answers its own dialog
// and registers the waiter for the next, so the nesting follows the order in which they appear:
// new person, input mode, editor. The test then adds a second person, saves in the program's own
// format, reopens that file and exports it as GEDCOM, so what was typed is checked after each
// change of form.
TEST_F(EditorProgramTest, FromFileNewToASavedFamilyOfTwo)
{
    TScriptedMessageBoxes boxes;
    int modeQuestions = 0;
    WhenShown<TPersSuche1Form>([&](TPersSuche1Form *d) {
        // The user's dates are written day, month, year with periods.
        SetFamilyDateFormat({QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")});
        answerNewPerson(d, QStringLiteral("Berger"), QStringLiteral("Anna"), 1);
        // The editor asks for the input mode once.
        WhenShown<TInputmodeForm>([&](TInputmodeForm *mode) {
            EXPECT_TRUE(mode->rb_readonly->isHidden());
            ++modeQuestions;
            // SetUp stored mode 2, so finding 1 in the settings afterwards shows that this answer
            // was taken over.
            mode->rb_simple->setChecked(true);
            QTest::mouseClick(mode->OK, Qt::LeftButton);
            WhenShown<TEingabeForm>([&](TEingabeForm *e) {
                EXPECT_EQ(e->GeburtsnameEdit->text(), QStringLiteral("Berger"));
                typeInto(e->GeburtDatumEdit, QStringLiteral("05.05.1900"));
                typeInto(e->GeburtOrtEdit, QStringLiteral("Köln"));
                typeInto(e->TaufDatumEdit, QStringLiteral("07.05.1900"));
                typeInto(e->TodDatumEdit, QStringLiteral("1970"));
                typeInto(e->JobEdit, QStringLiteral("Lehrerin"));
                QTabBar *tabs = e->PageControlMain->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(PageNotes).center());
                EXPECT_EQ(e->PageControlMain->currentWidget(), e->TSAnmerkungen);
                typeInto(e->NoteMemo, QStringLiteral("Erste Notiz"));
                // Escape is pressed in the memo itself, with no other control visited first. The
                // note checked below must therefore be stored by leaving the editor.
                QTest::keyClick(e->NoteMemo, Qt::Key_Escape);
            });
        });
    });
    // The trigger comes back after the nested dialogs have closed, so their results can be checked
    // right here.
    form->Item("DateiNeu")->trigger();
    EXPECT_EQ(modeQuestions, 1);
    EXPECT_EQ(Settings().Allgemein.InputMode, 1);
    ASSERT_TRUE(CurrentFamily().CurrentPerson);
    TPerson *anna = CurrentFamily().CurrentPerson;
    EXPECT_EQ(anna->GetBirthPlace(), QStringLiteral("Köln"));
    EXPECT_EQ(anna->GetNote(), QStringLiteral("Erste Notiz"));
    EXPECT_TRUE(form->NavigatorPanel->isVisible());

    // Ctrl+P: a second person after the question whether to add an unconnected one.
    SetMsgBoxFormHandler([](TMsgBoxForm &box) {
        EXPECT_EQ(box.MessageText(), GetLangText("AlreadyPersonsEntered"));
        return IDYES;
    });
    TPerson *carl = nullptr;
    WhenShown<TPersSuche1Form>([&](TPersSuche1Form *d) {
        answerNewPerson(d, QStringLiteral("Albers"), QStringLiteral("Carl"), 0);
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            // The editor's person is taken from the family, since the new-person dialog gives the
            // test no pointer to it.
            carl = CurrentFamily().CurrentPerson;
            typeInto(e->GeburtDatumEdit, QStringLiteral("1899"));
            // Carl Albers stands before Anna Berger in the chain, so Page Down leads from Carl to
            // Anna and Page Up back again. Carl's birth date is read after both moves, which shows
            // that moving on stored the 1899 typed before.
            QTest::keyClick(e->GeburtDatumEdit, Qt::Key_PageDown);
            EXPECT_EQ(CurrentFamily().CurrentPerson, anna) << "Albers sorts before Berger";
            QTest::keyClick(e->GeburtsnameEdit, Qt::Key_PageUp);
            EXPECT_EQ(CurrentFamily().CurrentPerson, carl);
            EXPECT_EQ(carl->GetBirthDate(), QStringLiteral("1899"));
            QTest::mouseClick(e->findChild<QToolButton *>(QStringLiteral("SBtnPersonUndo")), Qt::LeftButton);
            QMenu *last = e->PopupMenuLastPersons;
            // The persons were shown in the order Carl, Anna, Carl, so the first entry has to lead
            // back to Anna.
            QAction *p1 = last->findChild<QAction *>(QStringLiteral("_P1"));
            ASSERT_TRUE(p1 && p1->isVisible());
            // The menu is closed and its action triggered directly, so the test does not depend on
            // where the menu is drawn.
            last->close();
            p1->trigger();
            EXPECT_EQ(CurrentFamily().CurrentPerson, anna);
            QTest::keyClick(e, Qt::Key_Escape);
        });
    });
    QAction *newPerson = form->Item("BearbeitenPersoneingeben");
    ASSERT_EQ(newPerson->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    ASSERT_TRUE(newPerson->isEnabled());
    newPerson->trigger();
    // The handler stays installed until it is replaced. Left in place, it would go on answering
    // Yes to later questions.
    SetMsgBoxFormHandler(nullptr);
    // carl is set inside the editor's callback, so null here means that the second editor never
    // came up.
    ASSERT_TRUE(carl);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 2);

    const QString own = folder.filePath(QStringLiteral("zwei.wzh"));
    {
        // The scripted dialog supplies the path in place of the user, and the block ends the
        // script with the save.
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    // The family in memory is dropped first, so the two persons counted after opening can come
    // only from the file.
    form->ResetToNewFamily();
    boxes.Clear();
    boxes.Answer(IDNO); // the family keeps its own date format
    ASSERT_TRUE(form->OpenFileByName(own));
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 2);

    // The navigator's Edit button opens the editor on the same values.
    bool seen = false;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        seen = true;
        EXPECT_EQ(e->GeburtOrtEdit->text(), QStringLiteral("Köln"));
        EXPECT_EQ(e->JobEdit->text(), QStringLiteral("Lehrerin"));
        EXPECT_FALSE(e->TaufDatumEdit->text().isEmpty());
        e->accept();
    });
    // The pointers from before belong to the family that was reset, so Anna is looked up by her
    // given name in the reopened chain. ShowPerson makes her the person that the Edit button
    // opens.
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        if (p->GetGivenNames() == QStringLiteral("Anna"))
            form->ShowPerson(p);
    }
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    ASSERT_TRUE(edit && edit->isEnabled());
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(seen);

    const QString ged = folder.filePath(QStringLiteral("zwei.ged"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    const QByteArray text = readAll(ged);
    // The date typed as 05.05.1900 in the day, month, year format has to come out in GEDCOM's own
    // form, with the month as an English abbreviation and no leading zero.
    EXPECT_TRUE(text.contains("2 DATE 5 MAY 1900")) << text.toStdString();
    // No fact is left empty: every level-1 fact line has a value or lines below it.
    const QList<QByteArray> lines = text.split('\n');
    // A line such as "1 BIRT" has two words and so no value, and the line after it must be of
    // level 2 or deeper. "1 SEX F" has three words and is passed over. The loop stops one line
    // short of the end, so lines[i + 1] always exists.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> words = lines[i].trimmed().split(' ');
        if (words.size() == 2 && words[0] == "1" && !words[1].startsWith('@')) {
            EXPECT_FALSE(lines[i + 1].startsWith("0 ") || lines[i + 1].startsWith("1 ")) << lines[i].data();
        }
    }
}

// Rejecting the dialog stands for the user's Cancel. Afterwards the person chain must still be
// empty and the family must not count as changed.
TEST_F(EditorProgramTest, CancelledNewPersonCreatesNobody)
{
    WhenShown<TPersSuche1Form>([](TPersSuche1Form *d) { d->reject(); });
    form->Item("DateiNeu")->trigger();
    EXPECT_EQ(CurrentFamily().PersonChainHead, nullptr);
    EXPECT_FALSE(FamilyDataChanged());
}

// Saves the family as GEDCOM, opens the editor twice on one person without typing, leaves it once
// with Escape and once by closing the window, and saves again. A value that the editor rewrote on
// the way would show as a difference between the two files.
TEST_F(EditorProgramTest, ShowingAPersonOfARealFileChangesNothing)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/royal92/royal92.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no public GEDCOM samples";
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 1;
    TScriptedMessageBoxes boxes{IDYES, IDNO}; // open a file of no stated version; keep its dates
    ASSERT_TRUE(form->OpenFileByName(sample)) << boxes.Texts().join(u'|').toStdString();
    // The flag is cleared after loading, so an asterisk in the window title later on can come only
    // from the editor.
    SetFamilyDataChanged(false);
    const QString before = folder.filePath(QStringLiteral("before.ged"));
    const QString after = folder.filePath(QStringLiteral("after.ged"));
    ASSERT_TRUE(
        SaveFamilyToFile(CurrentFamily(), before, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    TPerson *person = CurrentFamily().PersonChainHead;
    // Goes 100 persons down the chain, or to the last one if the chain is shorter. Testing GetNext
    // before each step keeps person from becoming null, provided the file holds at least one
    // person.
    for (int i = 0; i < 100 && person->GetNext(); ++i)
        person = person->GetNext();
    for (bool closeBox : {false, true}) {
        WhenShown<TEingabeForm>([closeBox](TEingabeForm *e) {
            if (closeBox)
                e->close();
            else
                QTest::keyClick(e->GeburtsnameEdit, Qt::Key_Escape);
        });
        EditPersonCommand(form.get(), person, StartPageNone);
        EXPECT_FALSE(form->windowTitle().contains(u'*')) << closeBox;
    }
    ASSERT_TRUE(
        SaveFamilyToFile(CurrentFamily(), after, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    // Apart from the moment of writing in the header, the two saves are the same bytes.
    const QList<QByteArray> a = readAll(before).split('\n');
    const QList<QByteArray> b = readAll(after).split('\n');
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        // The FILE line is left out along with the date and time, since the two saves go to files
        // of different names.
        if (a[i].startsWith("1 DATE") || a[i].startsWith("2 TIME") || a[i].startsWith("1 FILE"))
            continue;
        EXPECT_EQ(a[i], b[i]) << "line " << i;
    }
}

// Each round opens the editor on the notes page in simple mode, chooses a mode from the main menu
// and opens the editor again without naming a page. Complete is expected on the notes page asked
// for before, while simple and read only have to show the basics and the timeline instead.
TEST_F(EditorProgramTest, TheInputModeChosenFromTheMainMenuSetsTheEditorsPage)
{
    const QString path = folder.filePath(QStringLiteral("family.ged"));
    {
        // The file object ends with this block, which closes the file and writes it out before the
        // program opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n0 TRLR\n");
    }
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO}; // keep the file's dates as they are
        ASSERT_TRUE(form->OpenFileByName(path));
    }
    TPerson *anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_NE(anna, nullptr);
    Settings().Allgemein.InputmodeQuestion = true; // asked once already
    struct Row {
        int chosen;
        int page;
    };
    for (const Row row : {Row{1, PageBasics}, Row{2, PageNotes}, Row{0, PageTimeline}}) {
        SCOPED_TRACE(row.chosen);
        // The round before left its own choice in the settings, so every round starts again from
        // simple.
        Settings().Allgemein.InputMode = 1;
        WhenShown<TEingabeForm>([](TEingabeForm *e) { e->reject(); });
        EditPersonCommand(form.get(), anna, StartPageNotes);
        WhenShown<TInputmodeForm>([row](TInputmodeForm *d) {
            (row.chosen == 0 ? d->rb_readonly : row.chosen == 1 ? d->rb_simple : d->rb_complete)->setChecked(true);
            d->OK->click();
        });
        form->Item("inputmode")->trigger();
        // No page has the index -1, so an editor that never appears fails the comparison.
        int page = -1;
        WhenShown<TEingabeForm>([&page](TEingabeForm *e) {
            page = e->PageControlMain->currentIndex();
            e->reject();
        });
        EditPersonCommand(form.get(), anna, StartPageNone);
        EXPECT_EQ(page, row.page);
    }
}

// Names whose first given name opens a bracket ("(NN; Sir) progenitor of LAMONT family") are
// titled whole, with the count after them; others by their call name as before.
TEST_F(EditorProgramTest, TheTitleShowsANameWithBracketsWholeAndTheCount)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no Queen.ged among the shared samples";
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 1;
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(sample));
    }
    const int persons = CurrentFamily().Database->GetPersonCount();
    struct TCase {
        const char *xref, *name;
    };
    const TCase cases[] = {
        {"@I5734@", "(NN; Sir) progenitor of LAMONT family"},
        {"@I5439@", "(of ORCODES), (NN; Princess) of NORGE"},
    };
    for (const TCase &c : cases) {
        TPerson *person = CurrentFamily().Database->FindPerson(QByteArrayView(c.xref));
        ASSERT_NE(person, nullptr) << c.xref;
        QString title;
        WhenShown<TEingabeForm>([&title](TEingabeForm *e) {
            title = e->windowTitle();
            e->reject();
        });
        EditPersonCommand(form.get(), person, StartPageNone);
        int position = 0;
        // The title counts from 1, so position is raised before the comparison: the first person
        // in the chain gets 1, not 0. The walk takes the chain's order, which is the order the
        // editor's title has to follow.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            ++position;
            if (p == person)
                break;
        }
        EXPECT_EQ(title, QString::fromUtf8(c.name) + u' ' + FormatLangTextIntInt("XOfY", position, persons));
    }
    SetFamilyDataChanged(false);
}

// A surname changed to one that begins with an umlaut keeps its place by the collation of the
// user's locale, as the sort on opening and the insertion of a new person give it, in either
// language of the program: the caption's place and Go to's order show it.
TEST_F(EditorProgramTest, ANameWithAnUmlautIsResortedByTheCollation)
{
    const QString path = folder.filePath(QStringLiteral("umlaut.ged"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
        // Ayşe is the third person, @I3@, and her surname starts with a small letter that the edit
        // below turns into a capital. By bare character codes both spellings would come after
        // Weiß; by the collation they belong between Ott and Peters.
        const char *names[][2] = {{"Weiß", "Wilhelm"}, {"Adler", "Anna"},  {"öztürk", "Ayşe"}, {"Schulz", "Sara"},
                                  {"Ott", "Olga"},     {"Weiß", "Wanda"}, {"Peters", "Paul"},  {"Becker", "Bernd"}};
        int i = 0;
        for (const auto &name : names) {
            ++i; // odd numbers are men
            text += "0 @I" + QByteArray::number(i) + "@ INDI\n1 NAME " + name[1] + " /" + name[0] + "/\n2 GIVN " +
                    name[1] + "\n2 SURN " + name[0] + "\n1 SEX " + (i % 2 ? "M" : "F") + "\n";
        }
        file.write(text + "0 TRLR\n");
    }
    // Two persons are called Weiß, so the name is listed twice and the list has eight entries, one
    // for each person.
    const QStringList sorted = {QStringLiteral("Adler"),  QStringLiteral("Becker"), QStringLiteral("Ott"),
                                QStringLiteral("Öztürk"), QStringLiteral("Peters"), QStringLiteral("Schulz"),
                                QStringLiteral("Weiß"),   QStringLiteral("Weiß")};
    Settings().Allgemein.InputmodeQuestion = true; // asked once already
    Settings().Allgemein.InputMode = 1;
    // Language, language number and default locale hold for the whole process, so they are kept
    // here and put back after the loop.
    const QString before = QString::fromUtf8(CurrentLanguageName());
    const int beforeId = CurrentLangId();
    const QLocale userLocale;
    const struct {
        const char *language;
        int id;
        QLocale locale;
    } users[] = {{"English", 1033, QLocale(QLocale::English, QLocale::UnitedKingdom)},
                 {"German", 1031, QLocale(QLocale::German, QLocale::Germany)}};
    for (const auto &user : users) {
        SCOPED_TRACE(user.language);
        // The locale has to be in place before the file is opened, since the persons are sorted on
        // opening.
        QLocale::setDefault(user.locale);
        SetCurrentLangId(user.id);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(user.language)));
        {
            TScriptedMessageBoxes boxes{IDNO, IDNO}; // keep the file's dates as they are
            ASSERT_TRUE(form->OpenFileByName(path));
        }
        TPerson *ayse = CurrentFamily().Database->FindPerson(QByteArrayView("@I3@"));
        ASSERT_NE(ayse, nullptr);
        TPerson *next = nullptr;
        QString title;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            // The old surname is selected so that the typed one replaces it instead of being added
            // to it.
            e->GeburtsnameEdit->selectAll();
            typeInto(e->GeburtsnameEdit, QStringLiteral("Öztürk"));
            // Page Down stores the new surname and moves on from its new place, so the person
            // reached is the neighbour there. Page Up returns to Ayşe, and the title is read
            // before Escape closes the editor.
            QTest::keyClick(e->GeburtsnameEdit, Qt::Key_PageDown);
            next = CurrentFamily().CurrentPerson;
            QTest::keyClick(e->GeburtsnameEdit, Qt::Key_PageUp);
            title = e->windowTitle();
            QTest::keyClick(e->GeburtsnameEdit, Qt::Key_Escape);
        });
        EditPersonCommand(form.get(), ayse, StartPageNone);
        EXPECT_EQ(ayse->GetSurname(), QStringLiteral("Öztürk"));
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->GetSurname(), QStringLiteral("Peters")) << "the next person after the stored one";
        // In the sorted list Adler is 1, Becker 2, Ott 3 and Öztürk 4, out of eight persons.
        EXPECT_TRUE(title.endsWith(FormatLangTextIntInt("XOfY", 4, 8))) << title.toStdString();

        QStringList listed;
        WhenShown<TPersSuche2Form>([&listed](TPersSuche2Form *d) {
            const QAbstractItemModel *model = d->LBPersonen->model();
            // The part of each row before its first comma is compared, so the order is checked by
            // surname alone and the rest of the row may change freely.
            for (int row = 0; row < model->rowCount(); ++row)
                listed << model->index(row, 0).data().toString().section(u',', 0, 0).trimmed();
            d->reject();
        });
        form->Item("BearbeitenGehezu")->trigger();
        EXPECT_EQ(listed, sorted);
        // The edit changed the family. The flag is cleared so that the next round opens the file
        // over a family without pending changes.
        SetFamilyDataChanged(false);
    }
    QLocale::setDefault(userLocale);
    SetCurrentLangId(beforeId);
    // Without a language name from before there is nothing to switch back to.
    if (!before.isEmpty())
        SwitchLanguage(before);
}

// The Go to dialog widens for long names, but to half the screen at most.
TEST_F(EditorProgramTest, GoToWidensForLongNamesToHalfTheScreen)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no Queen.ged among the shared samples";
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(sample));
    }
    int width = 0, screen = 0;
    WhenShown<TPersSuche2Form>([&](TPersSuche2Form *d) {
        width = d->width();
        screen = d->screen()->availableGeometry().width();
        d->reject();
    });
    form->Item("BearbeitenGehezu")->trigger();
    // screen stays 0 if the dialog never came up, and the width checks below would then mean
    // nothing.
    ASSERT_GT(screen, 0);
    // On a screen 1920 wide the limit is 960. On one 800 wide, half would be 400, less than the
    // dialog's least width of 460, so the limit is then 460.
    EXPECT_LE(width, std::max(460, screen / 2)) << "screen " << screen;
    EXPECT_GE(width, 460);
    SetFamilyDataChanged(false);
}

TEST_F(EditorProgramTest, ThePlausibilityFindingKeepsTheEditorOnThePerson)
{
    Settings().Allgemein.InputmodeQuestion = true;
    Settings().Allgemein.InputMode = 1;
    // Gives the family two persons, so that Page Down from the first has somewhere to go and
    // staying put can be told from moving.
    for (const char *name : {"Albers", "Berger"}) {
        auto *p = new TPerson(CurrentFamily().Database);
        p->SetSurname(QString::fromLatin1(name));
        p->SetSex(SexMale);
        InsertPersonIntoChainSorted(CurrentFamily(), p);
    }
    TPerson *first = GetFirstPersonInChain(CurrentFamily());
    bool goBack = true;
    int checks = 0;
    // The hook returns true to let the editor go on and false to keep it on the person. While
    // goBack is set it therefore refuses, as if the user had answered Back.
    SetEntryPlausibilityCheck([&](TPerson *) {
        ++checks;
        return !goBack;
    });
    // Starts as true, so the check after the command fails as well when the editor never appears.
    bool closed = true;
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        QTest::keyClick(e->GeburtsnameEdit, Qt::Key_PageDown);
        EXPECT_EQ(CurrentFamily().CurrentPerson, first) << "Back keeps the person";
        QTest::keyClick(e->GeburtsnameEdit, Qt::Key_Escape);
        closed = !e->isVisible();
        EXPECT_FALSE(closed) << "closing is refused";
        goBack = false;
        QTest::keyClick(e->GeburtsnameEdit, Qt::Key_PageDown);
        EXPECT_NE(CurrentFamily().CurrentPerson, first) << "Ignore goes on";
        e->accept();
    });
    EditPersonCommand(form.get(), first, StartPageNone);
    EXPECT_FALSE(closed);
    // The refused Page Down, the refused Escape and the allowed Page Down make three checks.
    // Accepting the editor may add another, so the number is only a lower bound.
    EXPECT_GE(checks, 3);
}

// The input mode chosen when the editor first asks is in the settings file at once: a program
// that ends without its shut-down (killed, crashed) does not ask again at the next start.
TEST_F(EditorProgramTest, TheFirstInputModeAnswerOutlivesAProgramThatIsKilled)
{
    // The file is made to say that the question is unanswered and the mode is 2, so the answered
    // question and mode 1 read back later can come only from the answer given in this test.
    WriteIniInteger("Allgemein", "InputmodeQuestion", 0);
    WriteIniInteger("Allgemein", "InputMode", 2);
    auto *anna = new TPerson(CurrentFamily().Database);
    anna->SetGivenNames(QStringLiteral("Anna"));
    anna->SetSurname(QStringLiteral("Berger"));
    AppendPersonToChain(CurrentFamily(), anna);
    form->ShowPerson(anna);
    QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
    ASSERT_TRUE(edit);
    int questions = 0;
    // Registers both waiters every time, although the mode dialog should appear only at the first
    // call. If it came again, it would be answered and counted, and the last check would fail;
    // otherwise the waiter is left over and TearDown cancels it.
    const auto openEditor = [&] {
        WhenShown<TInputmodeForm>([&](TInputmodeForm *mode) {
            ++questions;
            mode->rb_simple->setChecked(true);
            QTest::mouseClick(mode->OK, Qt::LeftButton);
        });
        WhenShown<TEingabeForm>([](TEingabeForm *e) { e->reject(); });
        QTest::mouseClick(edit, Qt::LeftButton);
        QApplication::processEvents();
    };
    openEditor();
    ASSERT_EQ(questions, 1);
    // The next start reads the settings file as the killed program left it.
    LoadSettings();
    // LoadSettings has just filled the settings from the file, so these checks see what was
    // written and not what was still in memory.
    EXPECT_TRUE(Settings().Allgemein.InputmodeQuestion);
    EXPECT_EQ(Settings().Allgemein.InputMode, 1);
    openEditor();
    EXPECT_EQ(questions, 1) << "asked again after the restart";
}

// The first choice of the input mode, and the choice for a new person while the mode is read
// only, cannot be left with Escape, the close box or Cancel: only simple or complete and OK.
TEST_F(EditorProgramTest, TheForcedInputModeChoiceCannotBeLeftWithoutChoosing)
{
    TPerson *anna = OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n"
                                   "1 SEX F\n0 TRLR\n",
                                   "@I1@");
    ASSERT_NE(anna, nullptr);
    form->ShowPerson(anna);
    const struct {
        const char *way;
        bool asked; // the first choice was made before
        int mode;
    } cases[] = {{"Edit", false, 2}, {"BearbeitenPersoneingeben", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.way);
        TGeneralSettings &s = Settings().Allgemein;
        // Set anew for each case, because the case before left the question answered and the mode
        // at simple.
        s.InputmodeQuestion = c.asked;
        s.InputMode = c.mode;
        // Turns off the question about adding an unconnected person, which would otherwise come
        // before the new-person dialog.
        s.NewPersonInfo = false;
        TScriptedMessageBoxes boxes;
        int shown = 0;
        // This waiter serves the Ctrl+P case, in which the new person is named before the mode is
        // asked for.
        WhenShown<TPersSuche1Form>([](TPersSuche1Form *d) { answerNewPerson(d, QStringLiteral("Neu"), QStringLiteral("Nina"), 1); });
        WhenShown<TInputmodeForm>([&shown](TInputmodeForm *d) {
            ++shown;
            EXPECT_TRUE(d->rb_readonly->isHidden());
            EXPECT_FALSE(d->Abbruch->isEnabled());
            QApplication::setActiveWindow(d);
            // The key goes to the control with the focus, as from a keyboard, or to the dialog
            // itself if nothing has it.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : d, Qt::Key_Escape);
            // Lets a close that Escape might have queued take place before the dialog's visibility
            // is checked.
            QApplication::processEvents();
            EXPECT_TRUE(d->isVisible()) << "Escape closed the choice";
            d->close();
            EXPECT_TRUE(d->isVisible()) << "the close box closed the choice";
            QTest::mouseClick(d->rb_simple, Qt::LeftButton);
            QTest::mouseClick(d->OK, Qt::LeftButton);
            WhenShown<TEingabeForm>([](TEingabeForm *e) { e->reject(); });
        });
        // Wrapped in QByteArray so that the text is compared; two plain char pointers would be
        // compared by address.
        if (QByteArray(c.way) == "Edit") {
            QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
            ASSERT_TRUE(edit && edit->isEnabled());
            QTest::mouseClick(edit, Qt::LeftButton);
        } else {
            // The main window is made active first, because Qt matches a window's shortcuts only
            // while that window is active.
            QApplication::setActiveWindow(form.get());
            QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        }
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(s.InputMode, 1);
        EXPECT_TRUE(s.InputmodeQuestion);
        // Read straight from the settings file, with 0 as the default, so an entry that was never
        // written fails the check.
        EXPECT_EQ(ReadIniInteger("Allgemein", "InputmodeQuestion", 0), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
    }
}

// The question before a new person, which offers to show itself again, answers to the letters
// of its buttons as the plain message boxes do.
TEST_F(EditorProgramTest, TheQuestionWithShowAgainAnswersToItsButtonsLetters)
{
    ASSERT_TRUE(OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Alt/\n"
                               "1 SEX F\n0 TRLR\n",
                               "@I1@"));
    const QString before = QString::fromUtf8(CurrentLanguageName());
    // The letter depends on the language of the buttons: Yes is J in German and Y in English,
    // while No is N in both.
    const struct {
        const char *language;
        Qt::Key key;
        bool yes;
    } cases[] = {{"German", Qt::Key_J, true},
                 {"German", Qt::Key_N, false},
                 {"English", Qt::Key_Y, true},
                 {"English", Qt::Key_N, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.language) + ' ' + char(c.key));
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(c.language)));
        Settings().Allgemein.NewPersonInfo = true;
        bool asked = false, named = false;
        WhenShown<TMsgBoxForm>([&](TMsgBoxForm *box) {
            asked = true;
            QApplication::setActiveWindow(box);
            QWidget *focus = QApplication::focusWidget();
            // The focus may still be on a control of another window. The key is sent there only if
            // the control belongs to this box, and otherwise to the box itself.
            QTest::keyClick(focus && focus->window() == box ? focus : box, c.key);
            if (box->isVisible()) {
                // Records the failure without returning, so the box is still rejected below. Left
                // open, it would hold up the key press that brought it up and the test would not
                // go on.
                ADD_FAILURE() << "the letter did not answer";
                box->reject();
            }
        });
        // Yes has to lead on to the new-person dialog, which is rejected so that no round adds a
        // person to the family.
        if (c.yes)
            WhenShown<TPersSuche1Form>([&named](TPersSuche1Form *d) {
                named = true;
                d->reject();
            });
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(asked);
        EXPECT_EQ(named, c.yes);
    }
    // The language holds beyond this test, so the one in use before is restored.
    SwitchLanguage(before);
}
