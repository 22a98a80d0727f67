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
#include <QScopeGuard>
#include <QTemporaryDir>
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
    /// The own file and the GEDCOM of the open family, as the writers write them now.
    std::pair<QByteArray, QByteArray> Written()
    {
        const QString own = folder.filePath(QStringLiteral("now.wzh"));
        const QString ged = folder.filePath(QStringLiteral("now.ged"));
        EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), own, TFileFormat(FileKindOwn)));
        EXPECT_TRUE(WriteFamilyFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom)));
        return {fileBytes(own), withoutWritingTime(fileBytes(ged))};
    }

    QTemporaryDir folder;
};

TEST_F(LookingChangesNothingTest, ManagersAndDialogsClosedWithoutTypingLeaveTheFamilyAsItWas)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no public GEDCOM samples";
    StartProgram();
    // Opening, every question is answered Yes (a file that states no GEDCOM version is opened);
    // after that No (the empty address book's offer of a first address too).
    QStringList boxes;
    bool opening = false;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](const TMessageBoxRequest &request) {
        boxes << request.text;
        return (request.flags & 0x000F) != MB_YESNO ? IDOK : opening ? IDYES : IDNO;
    });
    const auto restore = qScopeGuard([&previous] { SetMessageBoxHandler(previous); });
    int samples = 0;
    for (const char *sample : kSamples) {
        const QString path = dir + u'/' + QString::fromLatin1(sample);
        SCOPED_TRACE(sample);
        if (!QFile::exists(path))
            continue;
        boxes.clear();
        opening = true;
        ASSERT_TRUE(form->OpenFileByName(path)) << boxes.join(u'|').toStdString();
        opening = false;
        ++samples;
        // Saved as own file, the family is unchanged: the state every window must leave.
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("family.wzh")),
                                     TFileFormat(FileKindOwn)));
        ASSERT_FALSE(FamilyDataChanged());
        const auto before = Written();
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
                EXPECT_FALSE(FamilyDataChanged());
                EXPECT_FALSE(form->windowTitle().endsWith(QStringLiteral("*]"))) << form->windowTitle().toStdString();
                const auto after = Written();
                EXPECT_TRUE(after.first == before.first) << "own file";
                EXPECT_TRUE(after.second == before.second) << "GEDCOM";
            }
        }
    }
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
    TScriptedMessageBoxes boxes;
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
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
}

// The details dialog of the person editor's quick entry (its "Details" buttons for the name, the
// birth and the death), opened from the navigator's Edit button on each sample's person shown
// and closed with its Close button and with Escape, the editor then left with Escape: the family stays
// unmarked and writes the same bytes.
TEST_F(LookingChangesNothingTest, TheDetailsDialogClosedWithoutTypingLeavesTheFamilyAsItWas)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no public GEDCOM samples";
    StartProgram();
    TGeneralSettings &general = Settings().Allgemein;
    const int keptMode = std::exchange(general.InputMode, 1);
    const bool keptQuestion = std::exchange(general.InputmodeQuestion, true);
    // The check of what was entered is a window of its own, looked at elsewhere.
    const bool keptCheck = std::exchange(general.PlausiBeiEingabe, false);
    const auto restoreMode = qScopeGuard([&] {
        general.InputMode = keptMode;
        general.InputmodeQuestion = keptQuestion;
        general.PlausiBeiEingabe = keptCheck;
    });
    QStringList boxes;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&boxes](const TMessageBoxRequest &request) {
        boxes << request.text;
        return (request.flags & 0x000F) != MB_YESNO ? IDOK : IDYES;
    });
    const auto restore = qScopeGuard([&previous] { SetMessageBoxHandler(previous); });
    for (const char *sample : kSamples) {
        const QString path = dir + u'/' + QString::fromLatin1(sample);
        SCOPED_TRACE(sample);
        if (!QFile::exists(path))
            continue;
        ASSERT_TRUE(form->OpenFileByName(path));
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("family.wzh")),
                                     TFileFormat(FileKindOwn)));
        const auto before = Written();
        for (const char *more : {"BasicsNameMore", "BasicsBirthMore", "BasicsDeathMore"}) {
            for (const bool escape : {false, true}) {
                SCOPED_TRACE(std::string(more) + (escape ? " Escape" : " Close"));
                boxes.clear();
                bool detailsShown = false;
                wzhtest::WhenShown<TEingabeForm>([&](TEingabeForm *editor) {
                    wzhtest::WhenShown<TDetailsForm>([&](TDetailsForm *details) {
                        detailsShown = true;
                        if (escape)
                            QTest::keyClick(details, Qt::Key_Escape);
                        else
                            QTest::mouseClick(details->CloseButton, Qt::LeftButton);
                    });
                    QToolButton *details = editor->findChild<QToolButton *>(QString::fromLatin1(more));
                    if (details)
                        QTest::mouseClick(details, Qt::LeftButton);
                    QTest::keyClick(editor, Qt::Key_Escape);
                });
                QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
                ASSERT_TRUE(edit && edit->isEnabled());
                QTest::mouseClick(edit, Qt::LeftButton);
                EXPECT_TRUE(detailsShown);
                EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
                EXPECT_FALSE(FamilyDataChanged());
                const auto after = Written();
                EXPECT_TRUE(after.first == before.first) << "own file";
                EXPECT_TRUE(after.second == before.second) << "GEDCOM";
            }
        }
    }
}

// In complete input mode, the fact-type list of the facts page's add button and the copy dialog
// of a cited fact's citations (on each sample's person shown, where a fact of it cites a source),
// closed with OK without a choice and with Cancel, the editor then left with Escape: the family
// stays unmarked and writes the same bytes.
TEST_F(LookingChangesNothingTest, TheFactTypeListAndTheCopyDialogClosedWithoutAChoiceLeaveTheFamilyAsItWas)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no public GEDCOM samples";
    StartProgram();
    TGeneralSettings &general = Settings().Allgemein;
    const int keptMode = std::exchange(general.InputMode, 2);
    const bool keptQuestion = std::exchange(general.InputmodeQuestion, true);
    const bool keptCheck = std::exchange(general.PlausiBeiEingabe, false);
    const auto restoreMode = qScopeGuard([&] {
        general.InputMode = keptMode;
        general.InputmodeQuestion = keptQuestion;
        general.PlausiBeiEingabe = keptCheck;
    });
    QStringList boxes;
    const TMessageBoxHandler previous = SetMessageBoxHandler([&boxes](const TMessageBoxRequest &request) {
        boxes << request.text;
        return (request.flags & 0x000F) != MB_YESNO ? IDOK : IDYES;
    });
    const auto restore = qScopeGuard([&previous] { SetMessageBoxHandler(previous); });
    int copies = 0;
    for (const char *sample : kSamples) {
        const QString path = dir + u'/' + QString::fromLatin1(sample);
        SCOPED_TRACE(sample);
        if (!QFile::exists(path))
            continue;
        ASSERT_TRUE(form->OpenFileByName(path));
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("family.wzh")),
                                     TFileFormat(FileKindOwn)));
        const auto before = Written();
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            boxes.clear();
            bool typesShown = false;
            wzhtest::WhenShown<TEingabeForm>([&](TEingabeForm *editor) {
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
                if (cited) {
                    const QRect row = panel->Tree->visualRect(panel->Model->index(panel->RowOf(cited), 0));
                    QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, row.center());
                    panel->PageControl->setCurrentWidget(panel->SourcesTab);
                    if (panel->FactSourceCopy->isVisible()) {
                        ++copies;
                        // OK without a target ticked leaves the dialog open: Cancel then closes it.
                        wzhtest::WhenShown<TCopyDataForm>([ok](TCopyDataForm *copy) {
                            QTest::mouseClick(ok ? copy->OK : copy->Abbruch, Qt::LeftButton);
                            if (copy->isVisible())
                                QTest::mouseClick(copy->Abbruch, Qt::LeftButton);
                        });
                        QTest::mouseClick(panel->FactSourceCopy, Qt::LeftButton);
                    }
                }
                QTest::keyClick(editor, Qt::Key_Escape);
            });
            QToolButton *edit = form->NavigatorPanel->findChild<QToolButton *>(QStringLiteral("Edit"));
            ASSERT_TRUE(edit && edit->isEnabled());
            QTest::mouseClick(edit, Qt::LeftButton);
            EXPECT_TRUE(typesShown);
            EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
            EXPECT_FALSE(FamilyDataChanged());
            const auto after = Written();
            EXPECT_TRUE(after.first == before.first) << "own file";
            EXPECT_TRUE(after.second == before.second) << "GEDCOM";
        }
    }
    EXPECT_GT(copies, 0);
}
