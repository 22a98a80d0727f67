// Looking at a family through a manager or a dialog and closing it without typing changes
// nothing: for public samples of many programs, each record manager and each dialog with OK,
// opened from the main window's menus and closed with OK and with Cancel, leaves the family
// unmarked, and the own file and the GEDCOM written afterwards hold the bytes they held before.
#include "ProgramWindowTest.h"

#include "common/ModalWindows.h"
#include "common/TestSupport.h"
#include "editor/CopyDataForm.h"
#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "fileformats/FileFormats.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/NavigatorView.h"
#include "managers/Quellenverwaltung.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <functional>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QStandardItemModel>
#include <QTabWidget>

namespace
{

/// One sample of each of many programs (the README of the samples names them).
const char *const kSamples[] = {
    "gramps/sample.ged",
    "famous/bach-PAF.ged",
    "famous/Shakespeare-FTM.ged",
    "famous/bourbon-ancestris.ged",
    "famous/GoT-MyHeritage.ged",
    "famous/washington-FamilyOrigins.ged",
    "famous/shakespeare-webtreeprint.ged",
    "charsets/Kennedy+Family-IBMWINDOWS-EasyTree.ged",
    "charsets/Hawaiian+Kings-IBMPC-TMG.ged",
    "charsets/Lincoln+Family-ANSEL-MyRootsPalm.ged",
    "gedcom555/555SAMPLE.GED",
    "torture55/TGC551.ged",
};

/// The menu commands, and the window each opens.
const struct {
    const char *item;
    const char *window;
} kCommands[] = {
    {"Ortsverwaltung", "TOrtsverwaltungForm"},   {"Quellenverwaltung", "TQuellenverwaltungForm"},
    {"Adressverwaltung", "TAdressenForm"},       {"Aufgabenverwaltung", "TTasksForm"},
    {"Eigenschaften", "TEigenschaftenForm"},     {"Optionen1", "TOptionenForm"},
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The GEDCOM's bytes without the header's writing date and time.
QByteArray withoutWritingTime(QByteArray bytes)
{
    const qsizetype end = bytes.indexOf("\n0 ");
    for (const char *line : {"\n1 DATE ", "\n2 TIME "}) {
        const qsizetype at = bytes.indexOf(line);
        if (at < 0 || at > end)
            continue;
        bytes.remove(at + 1, bytes.indexOf('\n', at + 1) - at);
    }
    return bytes;
}

} // namespace

class LookingChangesNothingTest : public ProgramWindowTest
{
protected:
    void SetUp() override
    {
        m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            return (request.flags & 0x000F) != MB_YESNO ? IDOK : yes ? IDYES : IDNO;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(m_previous);
        if (m_editorSettings) {
            TGeneralSettings &general = Settings().Allgemein;
            general.InputMode = m_kept.InputMode;
            general.InputmodeQuestion = m_kept.InputmodeQuestion;
            general.PlausiBeiEingabe = m_kept.PlausiBeiEingabe;
        }
        ProgramWindowTest::TearDown();
    }

    /// The own file and the GEDCOM of the open family, as the writers write them now.
    std::pair<QByteArray, QByteArray> Written()
    {
        const QString own = folder.filePath(QStringLiteral("now.wzh"));
        const QString ged = folder.filePath(QStringLiteral("now.ged"));
        EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), own, TFileFormat(FileKindOwn)));
        EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom)));
        return {fileBytes(own), withoutWritingTime(fileBytes(ged))};
    }

    /// Opens each sample there is (questions on the way answered Yes: a file that states no
    /// GEDCOM version is opened), saves it as own file, so that it is unchanged, and runs
    /// `look`; questions asked by then are answered with `answerYes`. The number of samples.
    int ForEachSample(bool answerYes, const std::function<void()> &look)
    {
        const QString dir = wzhtest::gedcomDir();
        int samples = 0;
        for (const char *sample : kSamples) {
            const QString path = dir + u'/' + QString::fromLatin1(sample);
            SCOPED_TRACE(sample);
            if (dir.isEmpty() || !QFile::exists(path))
                continue;
            boxes.clear();
            yes = true;
            EXPECT_TRUE(form->OpenFileByName(path)) << boxes.join(u'|').toStdString();
            yes = answerYes;
            EXPECT_TRUE(SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("family.wzh")),
                                         TFileFormat(FileKindOwn)));
            EXPECT_FALSE(FamilyDataChanged());
            m_before = Written();
            ++samples;
            look();
        }
        return samples;
    }
    /// The family as ForEachSample left it to the look: unmarked, and the same bytes written.
    void ExpectAsBefore()
    {
        EXPECT_FALSE(FamilyDataChanged());
        EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral("*]"))) << form->windowTitle().toStdString();
        const auto after = Written();
        EXPECT_TRUE(after.first == m_before.first) << "own file";
        EXPECT_TRUE(after.second == m_before.second) << "GEDCOM";
    }

    /// The person editor in the input mode (1 simple, 2 complete) without questions before it
    /// and without the check of what was entered (a window looked at elsewhere).
    void EditorWithoutQuestions(int inputMode)
    {
        TGeneralSettings &general = Settings().Allgemein;
        if (!m_editorSettings)
            m_kept = general;
        m_editorSettings = true;
        general.InputMode = inputMode;
        general.InputmodeQuestion = true;
        general.PlausiBeiEingabe = false;
    }
    /// Opens the editor on the person shown from the navigator's Edit button, runs `act` in it
    /// and leaves it with Escape.
    void EditShownPerson(const std::function<void(TEingabeForm *)> &act)
    {
        bool shown = false;
        wzhtest::WhenShown<TEingabeForm>([&](TEingabeForm *editor) {
            shown = true;
            act(editor);
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
        ASSERT_TRUE(edit && edit->isEnabled());
        QTest::mouseClick(edit, Qt::LeftButton);
        EXPECT_TRUE(shown);
    }

    QTemporaryDir folder;
    QStringList boxes; ///< the texts of the boxes shown
    bool yes = false;  ///< how questions are answered

private:
    TMessageBoxHandler m_previous;
    std::pair<QByteArray, QByteArray> m_before;
    bool m_editorSettings = false;
    TGeneralSettings m_kept;
};

TEST_F(LookingChangesNothingTest, ManagersAndDialogsClosedWithoutTypingLeaveTheFamilyAsItWas)
{
    StartProgram();
    // Questions are answered No: the empty address book's offer of a first address too.
    const int samples = ForEachSample(false, [this] {
        for (const auto &command : kCommands) {
            for (const char *button : {"OK", "Abbruch"}) {
                SCOPED_TRACE(std::string(command.item) + " " + button);
                boxes.clear();
                {
                    wzhtest::TDialogGuard guard;
                    guard.ExpectClass(
                        command.window,
                        [button](QWidget *window) {
                            QPushButton *close = window->findChild<QPushButton *>(QString::fromLatin1(button));
                            ASSERT_NE(close, nullptr);
                            close->click();
                        },
                        wzhtest::TDialogGuard::Any);
                    form->Item(command.item)->trigger();
                    QCoreApplication::processEvents();
                }
                // A family without sources, addresses or tasks says so.
                for (const QString &text : boxes)
                    EXPECT_TRUE(text == GetLangText("NoSourcesInFamily") ||
                                text.startsWith(GetLangText("NoAddresses")) || text == GetLangText("NoTasks"))
                        << text.toStdString();
                ExpectAsBefore();
            }
        }
    });
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no public GEDCOM samples";
    EXPECT_GE(samples, 10);
}

// The source manager on the Gramps sample, whose sources have long titles only: OK without
// typing changes no source; "new source" marks nothing until a title is typed, which then makes
// the new source and marks the family changed.
TEST_F(LookingChangesNothingTest, TheSourceManagerChangesASourceOnlyWhenTyping)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/gramps/sample.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "no gramps sample";
    StartProgram();
    ASSERT_TRUE(form->OpenFileByName(sample));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("family.wzh")),
                                 TFileFormat(FileKindOwn)));
    const TMyData *first = CurrentFamily().Database->FindRecord("SOUR", "@S1@");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->FindNthChild("ABBR", 0), nullptr);
    const int sources = CurrentFamily().Database->GetRecordList("SOUR")->Count();

    bool unmarkedWhileEmpty = false;
    {
        wzhtest::TDialogGuard guard;
        guard.Expect<TQuellenverwaltungForm>([](TQuellenverwaltungForm *window) { window->OK->click(); });
        form->Item("Quellenverwaltung")->trigger();
    }
    EXPECT_FALSE(FamilyDataChanged());
    EXPECT_EQ(first->FindNthChild("ABBR", 0), nullptr);

    {
        wzhtest::TDialogGuard guard;
        guard.Expect<TQuellenverwaltungForm>([&unmarkedWhileEmpty](TQuellenverwaltungForm *window) {
            window->SourceAdd->click();
            unmarkedWhileEmpty = !FamilyDataChanged();
            QWidget *focused = QApplication::focusWidget();
            EXPECT_EQ(focused, static_cast<QWidget *>(window->QuelleTitelEdit));
            if (focused)
                QTest::keyClicks(focused, QStringLiteral("Taufregister"));
            window->OK->click();
        });
        form->Item("Quellenverwaltung")->trigger();
    }
    EXPECT_TRUE(unmarkedWhileEmpty);
    EXPECT_TRUE(FamilyDataChanged());
    EXPECT_EQ(CurrentFamily().Database->GetRecordList("SOUR")->Count(), sources + 1);
    EXPECT_EQ(first->FindNthChild("ABBR", 0), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

// The details dialog of the person editor's quick entry (its "Details" buttons for the name, the
// birth and the death), opened from the navigator's Edit button on each sample's person shown
// and closed with its Close button and with Escape, the editor then left with Escape: the family
// stays unmarked and writes the same bytes.
TEST_F(LookingChangesNothingTest, TheDetailsDialogClosedWithoutTypingLeavesTheFamilyAsItWas)
{
    StartProgram();
    EditorWithoutQuestions(1);
    ForEachSample(true, [this] {
        for (const char *more : {"BasicsNameMore", "BasicsBirthMore", "BasicsDeathMore"}) {
            for (const bool escape : {false, true}) {
                SCOPED_TRACE(std::string(more) + (escape ? " Escape" : " Close"));
                boxes.clear();
                bool detailsShown = false;
                EditShownPerson([&](TEingabeForm *editor) {
                    wzhtest::WhenShown<TDetailsForm>([&](TDetailsForm *details) {
                        detailsShown = true;
                        if (escape)
                            QTest::keyClick(details, Qt::Key_Escape);
                        else
                            QTest::mouseClick(details->CloseButton, Qt::LeftButton);
                    });
                    if (QToolButton *button = editor->findChild<QToolButton *>(QString::fromLatin1(more)))
                        QTest::mouseClick(button, Qt::LeftButton);
                });
                EXPECT_TRUE(detailsShown);
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
                ExpectAsBefore();
            }
        }
    });
}

// In complete input mode, the fact-type list of the facts page's add button and the copy dialog
// of a cited fact's citations (on each sample's person shown, where a fact of it cites a source),
// closed with OK without a choice and with Cancel, the editor then left with Escape: the family
// stays unmarked and writes the same bytes.
TEST_F(LookingChangesNothingTest, TheFactTypeListAndTheCopyDialogClosedWithoutAChoiceLeaveTheFamilyAsItWas)
{
    StartProgram();
    EditorWithoutQuestions(2);
    int copies = 0;
    ForEachSample(true, [&] {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            boxes.clear();
            bool typesShown = false;
            EditShownPerson([&](TEingabeForm *editor) {
                editor->PageControlMain->setCurrentIndex(PageFacts);
                TFactPanel *panel = editor->FactsPanel;
                wzhtest::WhenShown<TFactSelectForm>([&](TFactSelectForm *types) {
                    typesShown = true;
                    types->FactListTree->setCurrentItem(nullptr);
                    QTest::mouseClick(ok ? types->ButtonOK : types->ButtonNein, Qt::LeftButton);
                    if (types->isVisible())
                        QTest::mouseClick(types->ButtonNein, Qt::LeftButton);
                });
                QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
                // The first fact of the person that cites a source.
                TPerson *person = CurrentFamily().CurrentPerson;
                const TMyData *cited = nullptr;
                for (int i = 0; person && i < person->GetSubNodeCount() && !cited; ++i)
                    if (person->GetSubNode(i)->FindNthChild("SOUR", 0) && panel->RowOf(person->GetSubNode(i)) >= 0)
                        cited = person->GetSubNode(i);
                if (!cited)
                    return;
                const QRect row = panel->Tree->visualRect(panel->Model->index(panel->RowOf(cited), 0));
                QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, row.center());
                panel->PageControl->setCurrentWidget(panel->SourcesTab);
                if (!panel->FactSourceCopy->isVisible())
                    return;
                ++copies;
                // OK without a target ticked leaves the dialog open: Cancel then closes it.
                wzhtest::WhenShown<TCopyDataForm>([ok](TCopyDataForm *copy) {
                    QTest::mouseClick(ok ? copy->OK : copy->Abbruch, Qt::LeftButton);
                    if (copy->isVisible())
                        QTest::mouseClick(copy->Abbruch, Qt::LeftButton);
                });
                QTest::mouseClick(panel->FactSourceCopy, Qt::LeftButton);
            });
            EXPECT_TRUE(typesShown);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            ExpectAsBefore();
        }
    });
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no public GEDCOM samples";
    EXPECT_GT(copies, 0);
}
