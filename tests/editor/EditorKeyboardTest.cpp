// The person editor by keyboard and at a glance, through the real main window: the Tab order
// of every page with typing into each stop, the input-mode question by keys, where the editor
// goes at each opening, what the task list shows while a task is named.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/NewTaskForm.h"
#include "editor/TaskPage.h"
#include "foundation/ui/TypingFocus.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"

#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

using editortest::WhenShown;

namespace
{
class EditorKeyboardTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        ShowMainWindow();
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = true; // asked once already
        s.InputMode = 2;
        anna = OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                              "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1890\n"
                              "1 DEAT\n2 DATE 1995\n1 BURI\n2 DATE BET 1995 AND 1996\n"
                              "1 RESI\n2 ADDR Hauptstr. 1\n3 CITY Köln\n1 NOTE Eine Notiz\n"
                              "1 _TODO\n2 DESC Kirchenbuch\n2 STAT open\n1 FAMC @F1@\n1 FAMS @F2@\n"
                              "0 @I2@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMS @F1@\n"
                              "0 @I3@ INDI\n1 NAME Paul /Berg/\n1 SEX M\n1 FAMS @F2@\n"
                              "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
                              "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@\n1 MARR\n2 DATE 1912\n0 TRLR\n",
                              "@I1@");
        ASSERT_NE(anna, nullptr);
    }
    /// Opens the editor on the person (null: Anna) at the start page and runs the action in it before it
    /// closes.
    void InEditor(int startPage, const std::function<void(TEingabeForm *)> &action, TPerson *person = nullptr)
    {
        bool ran = false;
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            action(e);
            ran = true;
            e->reject();
        });
        EditPersonCommand(form.get(), person ? person : anna, startPage);
        EXPECT_TRUE(ran);
    }
    TPerson *anna = nullptr;
};

QWidget *focused(QWidget *window)
{
    QWidget *w = QApplication::focusWidget();
    return w ? w : window->focusWidget();
}

QString textOf(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return memo->toPlainText();
    return {};
}

// Types a "7" at the stop: a text field must take it; a stop that takes no text (a button, a
// tab bar, a read-only field) must hand it on to the next text field, or refuse it where the
// page has none. Lists and plain combo boxes search with letters and are left alone. What was
// typed is undone after.
void typeAtStop(QWidget *window, QWidget *page, QWidget *stop)
{
    if (SearchesByKeys(stop))
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    const bool taken = QApplication::sendEvent(stop, &press) && press.isAccepted();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(focused(window), &release);
    QWidget *now = focused(window);
    const QList<QWidget *> fields = page->findChildren<QWidget *>();
    const bool pageHasField =
        std::any_of(fields.begin(), fields.end(), [](QWidget *w) { return TakesTypedText(w); });
    if (TakesTypedText(stop) || pageHasField) {
        EXPECT_TRUE(now && TakesTypedText(now) && textOf(now).contains(u'7'))
            << "typing at " << stop->objectName().toStdString() << " was lost";
        if (auto *edit = qobject_cast<QLineEdit *>(now))
            edit->undo();
        if (auto *memo = qobject_cast<QPlainTextEdit *>(now))
            memo->undo();
    } else {
        EXPECT_TRUE(taken) << "typing at " << stop->objectName().toStdString() << " was lost, not refused";
    }
    if (now != stop)
        stop->setFocus(Qt::TabFocusReason);
}

// The stops Tab reaches from the start widget while the focus stays on the page, typed into.
QStringList walkTabOrder(QWidget *window, QWidget *page, QWidget *start)
{
    start->setFocus(Qt::TabFocusReason);
    QStringList stops;
    QWidget *stop = focused(window);
    for (int step = 0; step < 40 && stop && page->isAncestorOf(stop); ++step) {
        stops << stop->objectName();
        typeAtStop(window, page, stop);
        QTest::keyClick(focused(window), Qt::Key_Tab);
        stop = focused(window);
        if (stop == start)
            break;
    }
    return stops;
}
} // namespace

// At the first start, the question comes with the keys on the chosen mode: Up and Enter
// choose "simple" and the editor opens on quick entry.
TEST_F(EditorKeyboardTest, UpAndEnterChooseTheSimpleModeAtTheFirstStart)
{
    Settings().Allgemein.InputmodeQuestion = false;
    bool asked = false;
    WhenShown<TInputmodeForm>([&](TInputmodeForm *d) {
        asked = true;
        QApplication::setActiveWindow(d);
        ASSERT_EQ(focused(d), d->rb_complete);
        QTest::keyClick(focused(d), Qt::Key_Up);
        EXPECT_TRUE(d->rb_simple->isChecked());
        QTest::keyClick(focused(d), Qt::Key_Return);
    });
    int page = -1;
    InEditor(StartPageNone, [&](TEingabeForm *e) { page = e->PageControlMain->currentIndex(); });
    EXPECT_TRUE(asked);
    EXPECT_EQ(Settings().Allgemein.InputMode, 1);
    EXPECT_EQ(page, PageBasics);
}

// The editor keeps its place between openings to the pixel, also when its frame and the main
// window's differ (a window manager may add the frame only after the editor was shown): the
// place is stored and restored between the client areas.
TEST_F(EditorKeyboardTest, TheEditorReopensWhereItWasClosed)
{
    form->setWindowFlag(Qt::FramelessWindowHint);
    form->setWindowState(Qt::WindowNoState);
    form->show();
    form->setGeometry(20, 20, 700, 500);
    QApplication::setActiveWindow(form.get());
    TGeneralSettings &s = Settings().Allgemein;
    s.InputFormWidth = 640; // the editor fits the test screen where it is put
    s.InputFormHeight = 460;
    s.InputFormLeft = 40;
    s.InputFormTop = 25;
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        const int top = 25 + 10 * opening;
        QPoint offset;
        InEditor(StartPageNone, [&](TEingabeForm *e) {
            offset = e->geometry().topLeft() - form->geometry().topLeft();
            e->move(e->pos() + QPoint(0, 10)); // the user drags it 10 pixels down
        });
        EXPECT_EQ(offset, QPoint(40, top));
        EXPECT_EQ(s.InputFormLeft, 40);
        EXPECT_EQ(s.InputFormTop, top + 10);
    }
}

// The name typed for a new task stands in the list at once.
TEST_F(EditorKeyboardTest, TheTaskListShowsTheNameWhileItIsTyped)
{
    InEditor(StartPageTasks, [](TEingabeForm *e) {
        TTaskPage *page = e->TaskPage;
        QTest::mouseClick(page->TaskAdd, Qt::LeftButton);
        ASSERT_EQ(page->RowCount(), 2);
        editortest::TypeText(page->_TaskTitel, QStringLiteral("Kirchenbuch"));
        EXPECT_EQ(page->IndiTaskDataTree->currentItem()->text(3), QStringLiteral("Kirchenbuch"));
    });
}

// However the task is made (the page's add button, the bottom bar's task button) and whatever
// the user does after typing its name (Tab on to priority and status and pick them by keys,
// click another task), the list shows the name, and leaving the task writes it.
TEST_F(EditorKeyboardTest, TheTaskListKeepsTheTypedNameWhenPriorityAndStatusArePicked)
{
    struct Road {
        const char *name;
        QAbstractButton *(*button)(TEingabeForm *);
    };
    const Road roads[] = {
        {"Taufregister", [](TEingabeForm *e) -> QAbstractButton * { return e->TaskPage->TaskAdd; }},
        {"Sterbebuch", [](TEingabeForm *e) -> QAbstractButton * { return e->SBtnTask; }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        const QString name = QString::fromLatin1(road.name);
        InEditor(StartPageTasks, [&](TEingabeForm *e) {
            TTaskPage *page = e->TaskPage;
            QTest::mouseClick(road.button(e), Qt::LeftButton);
            ASSERT_EQ(focused(e), page->_TaskTitel);
            editortest::TypeText(focused(e), name);
            QTreeWidgetItem *row = page->IndiTaskDataTree->currentItem();
            ASSERT_NE(row, nullptr);
            for (QComboBox *box : {page->TaskPrioComboBox, page->TaskStatusComboBox}) {
                QTest::keyClick(focused(e), Qt::Key_Tab);
                ASSERT_EQ(focused(e), box);
                QTest::keyClick(box, Qt::Key_Down);
                EXPECT_EQ(row->text(3), name) << box->objectName().toStdString();
            }
            // Another task clicked: the named one is written and still shows its name.
            QTreeWidgetItem *other = nullptr;
            for (int i = 0; i < page->RowCount(); ++i)
                if (page->IndiTaskDataTree->topLevelItem(i) != row)
                    other = page->IndiTaskDataTree->topLevelItem(i);
            ASSERT_NE(other, nullptr);
            QTreeWidget *tree = page->IndiTaskDataTree;
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
            EXPECT_EQ(tree->currentItem(), other);
            EXPECT_EQ(row->text(3), name);
            EXPECT_GT(tree->columnWidth(3), 40);
            bool stored = false;
            for (int i = 0; i < anna->GetTagCount("_TODO"); ++i)
                stored |= anna->FindNthChild("_TODO", i)->GetValueAt("DESC") == name;
            EXPECT_TRUE(stored);
        });
    }
}

// A task made from the bottom bar is picked in the list with the mouse: what is typed next goes
// on with its name.
TEST_F(EditorKeyboardTest, AClickedTaskTakesTheNameTypedNext)
{
    InEditor(StartPageTimeline, [&](TEingabeForm *e) {
        WhenShown<TNewTaskForm>([](TNewTaskForm *d) {
            editortest::TypeText(focused(d), QStringLiteral("Zivil"));
            QTest::keyClick(focused(d), Qt::Key_Return);
        });
        QTest::mouseClick(e->SBtnTask, Qt::LeftButton);
        QTabBar *bar = e->PageControlMain->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(PageTasks).center());
        TTaskPage *page = e->TaskPage;
        QTreeWidget *tree = page->IndiTaskDataTree;
        ASSERT_EQ(page->RowCount(), 2);
        QTreeWidgetItem *made = tree->findItems(QStringLiteral("Zivil"), Qt::MatchExactly, 3).value(0);
        ASSERT_NE(made, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(made).center());
        ASSERT_EQ(tree->currentItem(), made);
        editortest::TypeText(focused(e), QStringLiteral("register"));
        EXPECT_EQ(made->text(3), QStringLiteral("Zivilregister"));
        QTreeWidgetItem *other = tree->findItems(QStringLiteral("Kirchenbuch"), Qt::MatchExactly, 3).value(0);
        ASSERT_NE(other, nullptr);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(other).center());
        EXPECT_EQ(anna->FindNthChild("_TODO", 1)->GetValueAt("DESC"), QStringLiteral("Zivilregister"));
    });
}

// Tab walks every page's fields in reading order, buttons after the fields they serve, and what
// is typed at any stop lands in a field. The fact pages start at the fact list with the fact
// chosen; the address page is a residence's.
TEST_F(EditorKeyboardTest, TabWalksEachPageInReadingOrderAndNothingTypedIsLost)
{
    struct Page {
        const char *name;
        int mode, page;
        QByteArray fact;   // the fact shown on the facts page
        bool address;      // the fact's address page
        QStringList stops; // objectName of each stop, the first is where the walk starts
    };
    const Page pages[] = {
        {"quick entry",
         1,
         PageBasics,
         {},
         false,
         {"GeburtsnameEdit", "VornamenEdit", "GeburtDatumEdit", "GeburtOrtEdit", "ReligionEdit",
          "TaufDatumEdit", "TaufOrtEdit", "JobEdit", "MarriageDatumEdit", "MarriageOrtEdit", "TodDatumEdit",
          "TodOrtEdit", "GrabDatumEdit", "GrabOrtEdit"}},
        {"facts, a birth",
         2,
         PageFacts,
         "BIRT",
         false,
         {"IndiBasicDataTree", "qt_tabwidget_tabbar", "_FaktDate", "_FaktPlace"}},
        {"facts, an address",
         2,
         PageFacts,
         "RESI",
         true,
         {"IndiBasicDataTree", "qt_tabwidget_tabbar", "StrassenMemo", "_AddrPlaceEdit", "_AddrZipEdit",
          "_AddrStateEdit", "_AddrCountryEdit"}},
        {"parents (without mother)",
         2,
         PageParents,
         {},
         false,
         {"_Vater", "VaterStatus", "VaterButton", "_Mutter", "MutterButton", "qt_tabwidget_tabbar",
          "_IndiSiblingList"}},
        {"partners",
         2,
         PagePartners,
         {},
         false,
         {"_IndiSpouseList", "_KinderChildList", "IndiSpouseDataTree", "qt_tabwidget_tabbar",
          "_SpouseFaktDate", "_SpouseFaktPlace", "SpouseCivilCheckBox", "SpouseReliCheckBox"}},
        {"notes", 2, PageNotes, {}, false, {"NoteMemo"}},
        {"sources", 2, PageSources, {}, false, {"SourceMemo"}},
        {"media", 2, PageMedia, {}, false, {"_PicView"}},
        {"tasks",
         2,
         PageTasks,
         {},
         false,
         {"IndiTaskDataTree", "qt_tabwidget_tabbar", "_TaskTitel", "TaskPrioComboBox", "TaskStatusComboBox"}},
    };
    for (const Page &p : pages) {
        SCOPED_TRACE(p.name);
        Settings().Allgemein.InputMode = p.mode;
        InEditor(StartPageNone, [&](TEingabeForm *e) {
            e->PageControlMain->setCurrentIndex(p.page);
            QWidget *page = e->PageControlMain->currentWidget();
            ASSERT_EQ(page, e->PageControlMain->widget(p.page));
            if (!p.fact.isEmpty()) {
                TFactPanel *panel = e->FactsPanel;
                panel->SelectFact(anna->GetIndiNode()->FindChild(p.fact));
                if (p.address)
                    panel->PageControl->setCurrentWidget(panel->AddressTab);
            }
            QWidget *start = page->findChild<QWidget *>(p.stops.first());
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(walkTabOrder(e, page, start).join(u' ').toStdString(),
                      p.stops.join(u' ').toStdString());
        });
    }
}

// The fact list's columns hold what they show at the default size in both languages: an age
// of three digits, a date typed in the language's format (after the fact was stored, without
// the list being built again) and a date range.
TEST_F(EditorKeyboardTest, TheFactListColumnsHoldTheirTextsWhole)
{
    const QString before = LoadedConstantsLanguage();
    struct Case {
        const char *language;
        TFamilyDateFormat format;
        const char *date, *range;
    };
    for (const Case &c :
         {Case{"German", {QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")}, "20.02.1890", "zw. 1890 und 1895"},
          Case{"English",
               {QChar(u'/'), QByteArrayLiteral("MM/dd/yyyy")},
               "02/20/1890",
               "bet. 1890 and 1895"}}) {
        SCOPED_TRACE(c.language);
        SwitchLanguage(QString::fromLatin1(c.language));
        SetFamilyDateFormat(c.format);
        // Anna is 105 years old.
        InEditor(StartPageFacts, [&](TEingabeForm *e) {
            QTreeView *tree = e->FactsPanel->Tree;
            for (int column : {FactColDate, FactColAge})
                EXPECT_GE(tree->columnWidth(column),
                          static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(column))
                    << "column " << column;
        });
        // Karl has no dates yet; his birth date and a range for his death are typed.
        TPerson *karl = CurrentFamily().Database->FindPerson(QByteArrayView("@I2@"));
        InEditor(
            StartPageFacts,
            [&](TEingabeForm *e) {
                TFactPanel *panel = e->FactsPanel;
                QTreeView *tree = panel->Tree;
                panel->ShowFactByTag("BIRT");
                editortest::TypeOver(panel->FaktDate, QString::fromLatin1(c.date));
                panel->ShowFactByTag("DEAT");
                editortest::TypeOver(panel->FaktDate, QString::fromLatin1(c.range));
                panel->ShowFactByTag("NAME");
                TMyData *birth = karl->GetIndiNode()->FindChild("BIRT");
                ASSERT_NE(birth, nullptr);
                EXPECT_EQ(panel->Model->item(panel->RowOf(birth), FactColDate)->text(),
                          QString::fromLatin1(c.date));
                EXPECT_GE(tree->columnWidth(FactColDate),
                          static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(FactColDate));
            },
            karl);
    }
    SwitchLanguage(before);
    SetFamilyDateFormat({QChar(u'.'), QByteArrayLiteral("dd.MM.yyyy")});
}

// Texts chosen in the language menu: the Cancel of file dialogs and message boxes reads
// "Abbrechen" as in every other German dialog, and one extra frame on a chart is singular.
TEST_F(EditorKeyboardTest, TextsReadTheSameEverywhereAndCountRight)
{
    struct Case {
        const char *language, *cancel, *oneFrame, *twoFrames;
    };
    for (const Case &c : {Case{"German", "&Abbrechen", "(1 zusätzlicher Rahmen)", "(2 zusätzliche Rahmen)"},
                          Case{"English", "&Cancel", "(1 extra frame)", "(2 extra frames)"}}) {
        SCOPED_TRACE(c.language);
        form->LanguageItemClick(int(LanguageMenuFiles().indexOf(QString::fromLatin1(c.language))));
        ASSERT_EQ(LoadedConstantsLanguage(), QString::fromLatin1(c.language));
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_TRUE(FormatLangTextOneOrMany("DuplicatePersonInChart", "DuplicatePersonsInChart", 1)
                        .contains(QString::fromUtf8(c.oneFrame)));
        EXPECT_TRUE(FormatLangTextOneOrMany("DuplicatePersonInChart", "DuplicatePersonsInChart", 2)
                        .contains(QString::fromUtf8(c.twoFrames)));
    }
    form->LanguageItemClick(int(LanguageMenuFiles().indexOf(QStringLiteral("German"))));
}
