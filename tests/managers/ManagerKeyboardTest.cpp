// The record managers by keyboard and mouse, opened from the main window's menu as the user
// opens them: the Tab order of every page with typing into each stop, the hemisphere boxes,
// a refused move to another row of a list, and a note of nothing but line breaks.
#include "PlaceManagerSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/TaskPage.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/TypingFocus.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "managers/Adressen.h"
#include "managers/Quellenverwaltung.h"
#include "managers/Tasks.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>

using wzhtest::WhenShown;

namespace
{

QWidget *focused()
{
    return QApplication::focusWidget();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    ASSERT_NE(focused(), nullptr);
    QTest::keyClick(focused(), key, modifiers);
}

void typeKeys(const QString &text)
{
    ASSERT_NE(focused(), nullptr);
    QTest::keyClicks(focused(), text);
}

void clickTab(QTabWidget *pages, QWidget *page)
{
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(pages->indexOf(page)).center());
    ASSERT_EQ(pages->currentWidget(), page);
}

/// Chooses the page by its tab, and the pages around it by theirs.
void showPage(QWidget *page)
{
    QList<QPair<QTabWidget *, QWidget *>> chain;
    for (QWidget *w = page; w; w = w->parentWidget()) {
        QWidget *stack = w->parentWidget();
        auto *tabs = qobject_cast<QTabWidget *>(stack ? stack->parentWidget() : nullptr);
        if (tabs && tabs->indexOf(w) >= 0)
            chain.prepend({tabs, w});
    }
    for (const auto &[tabs, w] : chain)
        clickTab(tabs, w);
}

void clickRow(QAbstractItemView *view, const QModelIndex &index)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

/// Tries to leave the first row of the list for the second: by Down after a click on the first
/// row, or by a click on the second.
void leaveFirstRow(QAbstractItemView *view, bool byKey)
{
    if (byKey) {
        clickRow(view, view->model()->index(0, 0));
        press(Qt::Key_Down);
    } else {
        clickRow(view, view->model()->index(1, 0));
    }
}

QString textOf(const QWidget *w)
{
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
        return memo->toPlainText();
    if (const auto *combo = qobject_cast<const QComboBox *>(w); combo && combo->isEditable())
        return combo->currentText();
    return {};
}

/// Walks the page by Tab from its first stop while the focus stays on the page and types a
/// text of its own at every stop that takes text. Returns the stops; each text must then stand
/// in the field it was typed at.
QStringList walkAndType(QWidget *page, QWidget *start)
{
    QTest::mouseClick(start, Qt::LeftButton, {}, QPoint(4, 4));
    if (focused() != start)
        start->setFocus(Qt::TabFocusReason); // a tab bar or list takes no click focus on its margin
    QStringList stops;
    QList<QPair<QWidget *, QString>> typed;
    for (int step = 0; step < 40 && focused() && page->isAncestorOf(focused()); ++step) {
        QWidget *stop = focused();
        if (step > 0 && (stop == start || stops.last() == stop->objectName()))
            break; // round the page, or Tab stays in the field
        stops << stop->objectName();
        if (TakesTypedText(stop)) {
            const QString text = QString::number(step + 1); // the coordinates take digits only
            press(Qt::Key_End);
            typeKeys(text);
            typed.append({stop, text});
        }
        press(Qt::Key_Tab);
    }
    for (const auto &[field, text] : typed)
        EXPECT_TRUE(textOf(field).endsWith(text))
            << "typed " << text.toStdString() << " at " << field->objectName().toStdString() << ", it holds "
            << textOf(field).toStdString();
    return stops;
}

const char *const kManagedFamily = "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 PLAC Bergheim\n2 SOUR @S1@\n"
                                   "1 RESI\n2 PLAC Köln\n2 ADDR Hauptstr. 1\n3 CITY Köln\n"
                                   "1 _TODO\n2 DESC Kirchenbuch\n2 PRTY 5\n2 STAT open\n2 DATE 01.01.2020\n"
                                   "0 @S1@ SOUR\n1 TITL Taufbuch\n1 ABBR Taufbuch";

} // namespace

class ManagerKeyboardTest : public PlaceManagerTest
{
protected:
    void SetUp() override
    {
        PlaceManagerTest::SetUp();
        Settings().Allgemein.InputMode = 2;
    }
    /// Opens the window of type T from the main window's menu item and runs the action in it;
    /// the action closes it or it is cancelled afterwards.
    template <typename T> void FromMenu(const char *item, const std::function<void(T *)> &action)
    {
        bool ran = false;
        WhenShown<T>([&](T *window) {
            QApplication::setActiveWindow(window);
            action(window);
            ran = true;
            if (window->isVisible())
                static_cast<QDialog *>(window)->reject();
        });
        QAction *menuItem = form->Item(item);
        ASSERT_NE(menuItem, nullptr) << item;
        menuItem->trigger();
        EXPECT_TRUE(ran) << item;
    }
    void OpenFile(const QString &source)
    {
        const QString path = folder.filePath(QStringLiteral("copy.ged"));
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(source, path));
        SetFamilyDataChanged(false);
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(path));
        SetFamilyDataChanged(false);
    }
    static TMyData *Indi(const char *xref)
    {
        TPerson *person = CurrentFamily().Database->FindPerson(QByteArrayView(xref));
        return person ? person->GetIndiNode() : nullptr;
    }
};

// The coordinates are typed field after field as they stand: degrees, minutes, seconds and
// the hemisphere of the latitude, then those of the longitude; the hemisphere boxes take
// their letters (N, S; E or O, W) and nothing else.
TEST_F(ManagerKeyboardTest, CoordinatesAreTypedInReadingOrderIntoThePlace)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 PLAC Bergheim");
    TScriptedMessageBoxes boxes;
    FromMenu<TOrtsverwaltungForm>("Ortsverwaltung", [&](TOrtsverwaltungForm *w) {
        clickTab(w->PageControlMain, w->TSKoordinaten);
        QTest::mouseClick(w->BreiteGrad, Qt::LeftButton);
        ASSERT_EQ(focused(), w->BreiteGrad);
        for (const char *part : {"49", "\t", "47", "\t", "39", "\t", "\t", "9", "\t", "55", "\t", "48"}) {
            if (QByteArray(part) == "\t")
                press(Qt::Key_Tab);
            else
                typeKeys(QString::fromLatin1(part));
        }
        EXPECT_EQ(QStringList({w->BreiteGrad->text(), w->BreiteMinute->text(), w->BreiteSekunde->text(),
                               w->LaengeGrad->text(), w->LaengeMinute->text(), w->LaengeSekunde->text()}),
                  QStringList({"49", "47", "39", "9", "55", "48"}));
        // Back to the boxes: a digit or another letter changes nothing.
        press(Qt::Key_Tab);
        ASSERT_EQ(focused(), w->OstWestComboBox);
        struct Key {
            QComboBox *box;
            const char *typed;
            int item;
        };
        const Key keys[] = {{w->OstWestComboBox, "4", 0},  {w->OstWestComboBox, "w", 1},
                            {w->OstWestComboBox, "N", 1},  {w->OstWestComboBox, "o", 0},
                            {w->OstWestComboBox, "W", 1},  {w->OstWestComboBox, "E", 0},
                            {w->NordSuedComboBox, "7", 0}, {w->NordSuedComboBox, "S", 1},
                            {w->NordSuedComboBox, "E", 1}, {w->NordSuedComboBox, "n", 0}};
        for (const Key &k : keys) {
            k.box->setFocus(Qt::TabFocusReason);
            typeKeys(QString::fromLatin1(k.typed));
            EXPECT_EQ(k.box->currentIndex(), k.item) << k.box->objectName().toStdString() << " " << k.typed;
        }
        QTest::mouseClick(w->OK, Qt::LeftButton);
    });
    EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), QStringLiteral("Bergheim"));
    ASSERT_NE(entry, nullptr);
    const TMyData *record = Record("_LOC", entry->LocationXref.constData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValueAt("MAP.LATI"), QStringLiteral("N49.794167"));
    EXPECT_EQ(record->GetValueAt("MAP.LONG"), QStringLiteral("E9.93"));
}

// With the first task's name emptied, an arrow key or a click towards the second task is
// refused: the list stays on the first task, whose fields the window still shows, and
// "Übernehmen" writes there.
// The person editor's task page, reached from the task manager, keeps its row the same way.
TEST_F(ManagerKeyboardTest, ARefusedMoveKeepsTheTaskRowThatIsShown)
{
    const QString sample = wzhtest::testDataDir() + QStringLiteral("/export/two_tasks.ged");
    if (wzhtest::testDataDir().isEmpty() || !QFile::exists(sample))
        GTEST_SKIP() << "no shared test files";
    OpenFile(sample);
    TMyData *indi = Indi("@I1@");
    ASSERT_NE(indi, nullptr);
    TMyData *first = indi->FindNthChild("_TODO", 0);
    TMyData *second = indi->FindNthChild("_TODO", 1);
    const QString missing = GetLangText("MissingTaskName");
    struct List {
        const char *name;
        QTreeWidget *tree;
        QLineEdit *title;
        QAbstractButton *apply; // null: the editor's OK
        QTabWidget *pages;      // with a note typed first: the editor removes a task left without both
        QPlainTextEdit *note;
    };
    auto refuseAndApply = [&](const List &list, const QString &newTitle) {
        SCOPED_TRACE(list.name);
        QTreeWidgetItem *firstRow = list.tree->currentItem();
        ASSERT_NE(firstRow, nullptr);
        ASSERT_EQ(list.title->text(), first->GetValueAt("DESC"));
        if (list.note) {
            clickTab(list.pages, list.pages->widget(1));
            QTest::mouseClick(list.note->viewport(), Qt::LeftButton);
            typeKeys(QStringLiteral("Pfarramt fragen"));
            clickTab(list.pages, list.pages->widget(0));
        }
        QTest::mouseClick(list.title, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        QTreeWidgetItem *secondRow = nullptr;
        for (int i = 0; i < list.tree->topLevelItemCount(); ++i)
            if (list.tree->topLevelItem(i) != firstRow)
                secondRow = list.tree->topLevelItem(i);
        ASSERT_NE(secondRow, nullptr);
        // By keyboard (the arrow key towards the other task, in the list) and by mouse.
        const Qt::Key arrow = list.tree->indexOfTopLevelItem(firstRow) < list.tree->indexOfTopLevelItem(secondRow)
                                  ? Qt::Key_Down
                                  : Qt::Key_Up;
        const std::function<void()> moves[] = {
            [&] {
                // Into the list as Tab takes the focus there (a click on a row of the editor's
                // list hands the focus on to the task's name).
                list.tree->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(focused(), list.tree);
                press(arrow);
            },
            [&] { clickRow(list.tree, list.tree->indexFromItem(secondRow)); }};
        TScriptedMessageBoxes boxes;
        for (const auto &move : moves) {
            boxes.Clear();
            boxes.Answer(IDOK);
            move();
            QApplication::processEvents();
            EXPECT_EQ(boxes.Texts(), QStringList{missing});
            EXPECT_EQ(list.tree->currentItem(), firstRow);
            EXPECT_EQ(list.tree->selectedItems(), QList<QTreeWidgetItem *>{firstRow});
            EXPECT_EQ(list.title->text(), QString());
            EXPECT_EQ(focused(), list.title);
        }
        typeKeys(newTitle);
        if (list.apply)
            QTest::mouseClick(list.apply, Qt::LeftButton);
        EXPECT_EQ(boxes.Count(), 1);
    };
    bool edited = false;
    FromMenu<TTasksForm>("Aufgabenverwaltung", [&](TTasksForm *w) {
        refuseAndApply({"task manager", w->IndiTaskDataTree, w->_TaskTitel, w->Uebernahme, nullptr, nullptr},
                       "Neu");
        EXPECT_EQ(first->GetValueAt("DESC"), QStringLiteral("Neu"));
        EXPECT_EQ(second->GetValueAt("DESC"), QStringLiteral("Zweite Aufgabe"));
        // On to the editor: its task page shows the person's tasks.
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            QApplication::setActiveWindow(e);
            TTaskPage *page = e->TaskPage;
            ASSERT_TRUE(page->isVisible());
            refuseAndApply({"editor", page->IndiTaskDataTree, page->_TaskTitel, nullptr,
                            page->TaskPageControl, page->_TaskDetails},
                           "Neuer");
            edited = true;
            QTest::mouseClick(e->SBtnOK, Qt::LeftButton);
        });
        QTest::mouseClick(w->GotoPerson, Qt::LeftButton);
    });
    EXPECT_TRUE(edited);
    EXPECT_EQ(first->GetValueAt("DESC"), QStringLiteral("Neuer"));
    EXPECT_EQ(second->GetValueAt("DESC"), QStringLiteral("Zweite Aufgabe"));
}

// The lists of places and sources keep the shown row when leaving it by key or click is
// refused: a place whose name was emptied, a new source (which has no row yet) without a title.
TEST_F(ManagerKeyboardTest, ARefusedMoveKeepsThePlaceAndTheSourceRow)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 PLAC Bergheim\n1 DEAT\n2 PLAC Althain");
    TScriptedMessageBoxes boxes{IDOK};
    FromMenu<TOrtsverwaltungForm>("Ortsverwaltung", [&](TOrtsverwaltungForm *w) {
        ASSERT_EQ(w->OrtsnameEdit->text(), QStringLiteral("Althain"));
        QTest::mouseClick(w->OrtsnameEdit, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(byKey ? "Down in the list" : "click");
            boxes.Clear();
            boxes.Answer(IDOK);
            leaveFirstRow(w->OrteListBox, byKey);
            QApplication::processEvents();
            EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("PlaceShouldntBeEmpty")});
            EXPECT_EQ(w->OrteListBox->currentRow(), 0);
            ASSERT_EQ(w->OrteListBox->selectedItems().size(), 1);
            EXPECT_EQ(w->OrteListBox->selectedItems().first()->text(), QStringLiteral("Althain"));
            EXPECT_EQ(focused(), w->OrtsnameEdit);
        }
    });
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 SOUR @S1@\n1 DEAT\n2 SOUR @S2@\n"
         "0 @S1@ SOUR\n1 TITL Taufbuch\n0 @S2@ SOUR\n1 TITL Sterbebuch");
    boxes.Clear();
    boxes.Answer(IDOK);
    FromMenu<TQuellenverwaltungForm>("Quellenverwaltung", [&](TQuellenverwaltungForm *w) {
        QTest::mouseClick(w->SourceAdd, Qt::LeftButton);
        ASSERT_EQ(w->QuellenListBox->selectedItems().size(), 0);
        QTest::mouseClick(w->QuelleAutorEdit, Qt::LeftButton);
        typeKeys(QStringLiteral("Pfarrer Laub"));
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(byKey ? "Down in the list" : "click");
            boxes.Clear();
            boxes.Answer(IDOK);
            if (byKey) {
                QWidget *below = w->QuellenListBox->viewport(); // a click below the rows
                QTest::mouseClick(below, Qt::LeftButton, {}, QPoint(4, below->height() - 4));
                ASSERT_EQ(focused(), w->QuellenListBox);
                press(Qt::Key_Down);
            } else {
                clickRow(w->QuellenListBox, w->QuellenListBox->model()->index(1, 0));
            }
            EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("MissingSourceTitle")});
            EXPECT_EQ(w->QuellenListBox->currentRow(), -1);
            EXPECT_EQ(w->QuellenListBox->selectedItems().size(), 0);
            EXPECT_EQ(w->QuelleAutorEdit->text(), QStringLiteral("Pfarrer Laub"));
            EXPECT_EQ(focused(), w->QuelleTitelEdit);
        }
    });
}

// The person editor's partner list keeps the partner whose family fact cannot be stored (a
// fact whose value was emptied), by key as by click.
TEST_F(ManagerKeyboardTest, ARefusedMoveKeepsThePartnerRow)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
         "0 @I2@ INDI\n1 NAME Karl /Berg/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Paul /Cramer/\n1 SEX M\n1 FAMS @F2@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 FACT Hof am Bach\n2 TYPE Besitz\n2 DATE 1910\n"
         "0 @F2@ FAM\n1 HUSB @I3@\n1 WIFE @I1@");
    TPerson *anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    TMyData *fact = Record("FAM", "@F1@")->FindChild("FACT");
    bool ran = false;
    auto refuse = [&](TEingabeForm *e) {
        ASSERT_EQ(e->IndiSpouseList->currentRow(), 0);
        e->PartnerFactsPanel->SelectFact(fact);
        QLineEdit *value = e->PartnerFactsPanel->FaktValue;
        ASSERT_TRUE(value->isVisible());
        QTest::mouseClick(value, Qt::LeftButton);
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        TScriptedMessageBoxes boxes;
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(byKey ? "Down in the list" : "click");
            boxes.Clear();
            boxes.Answer(IDOK);
            leaveFirstRow(e->IndiSpouseList, byKey);
            EXPECT_EQ(boxes.Texts(), QStringList{FormatLangTextStr("FieldMustBeFilled", GetLangText("FACT"))});
            EXPECT_EQ(e->IndiSpouseList->currentRow(), 0);
            ASSERT_EQ(e->IndiSpouseList->selectedItems().size(), 1);
            EXPECT_EQ(e->IndiSpouseList->row(e->IndiSpouseList->selectedItems().first()), 0);
            EXPECT_EQ(focused(), value);
        }
        typeKeys(QStringLiteral("Hof am Bach")); // the editor closes again
        ran = true;
    };
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        QApplication::setActiveWindow(e);
        refuse(e);
        e->PartnerFactsPanel->FaktValue->setText(QStringLiteral("Hof am Bach"));
        static_cast<QDialog *>(e)->reject();
    });
    EditPersonCommand(form.get(), anna, StartPagePartners);
    EXPECT_TRUE(ran);
}

// An Enter pressed in an empty note, and OK, is no note: nothing is written and the family
// stays unchanged, in the place manager, the source manager and the address book.
TEST_F(ManagerKeyboardTest, ANoteOfLineBreaksAloneIsNoNote)
{
    Open(kManagedFamily);
    struct Case {
        const char *item;
        std::function<void()> open; // shows the window, types and clicks OK
        std::function<bool()> noted;
    };
    auto enterAndOk = [](QPlainTextEdit *memo, QPushButton *ok) {
        QTest::mouseClick(memo->viewport(), Qt::LeftButton);
        ASSERT_EQ(focused(), memo);
        press(Qt::Key_Return);
        typeKeys(QStringLiteral("  "));
        press(Qt::Key_Return);
        QTest::mouseClick(ok, Qt::LeftButton);
    };
    const Case cases[] = {
        {"Ortsverwaltung",
         [&] {
             FromMenu<TOrtsverwaltungForm>("Ortsverwaltung", [&](TOrtsverwaltungForm *w) {
                 ASSERT_EQ(w->OrtsnameEdit->text(), QStringLiteral("Bergheim"));
                 enterAndOk(w->MemoAnmerk, w->OK);
             });
         },
         [] {
             const TRecordList *places = CurrentFamily().Database->GetRecordList("_LOC");
             return places && places->Count() > 0;
         }},
        {"Quellenverwaltung",
         [&] {
             FromMenu<TQuellenverwaltungForm>("Quellenverwaltung", [&](TQuellenverwaltungForm *w) {
                 clickTab(w->SourcePageControl, w->SourceNoteTabSheet);
                 enterAndOk(w->SourceNoteMemo, w->OK);
             });
         },
         [this] { return Record("SOUR", "@S1@")->HasChild("NOTE"); }},
        {"Adressverwaltung",
         [&] {
             FromMenu<TAdressenForm>("Adressverwaltung", [&](TAdressenForm *w) {
                 clickTab(w->AddressPageControl, w->NotesTabSheet);
                 enterAndOk(w->FactNoteMemo, w->OK);
             });
         },
         [] { return Indi("@I1@")->FindChild("RESI")->HasChild("NOTE"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        TScriptedMessageBoxes boxes;
        c.open();
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
        EXPECT_FALSE(c.noted());
        EXPECT_FALSE(FamilyDataChanged());
    }
}

// Tab walks every page of the four managers in reading order (and each window round from its
// list, the list's buttons last before the list again), and what is typed at a stop stands in
// that stop's field.
TEST_F(ManagerKeyboardTest, TabWalksEveryManagerPageInReadingOrder)
{
    Open(kManagedFamily);
    struct Page {
        const char *page;  // the page's object name
        const char *start; // where the walk starts (clicked)
        QStringList stops;
    };
    struct Window {
        const char *item;
        std::vector<Page> pages;
    };
    const Window windows[] = {
        {"Ortsverwaltung",
         {{"OrtsverwaltungForm",
           "_OrteListBox",
           {"_OrteListBox", "OrtsnameEdit", "OKImage", "qt_tabwidget_tabbar", "MemoAnmerk", "OK", "Abbruch",
            "Uebernahme", "PlaceAdd", "PlaceDel", "PlaceUnusedDel"}},
          {"TSAnmerkungen", "MemoAnmerk", {"MemoAnmerk"}},
          {"TSQuellen", "MemoQuell", {"MemoQuell"}},
          {"TSBilder", "_PicView", {"_PicView", "PicAdd"}},
          {"TSKoordinaten",
           "BreiteGrad",
           {"BreiteGrad", "BreiteMinute", "BreiteSekunde", "NordSuedComboBox", "LaengeGrad", "LaengeMinute",
            "LaengeSekunde", "OstWestComboBox", "GetCoordFromClipboard", "DeleteCoord",
            "OpenstreetmapWeblink", "BingmapsWeblink", "GooglemapsWeblink"}},
          {"Dezimal", "BreiteDezimalEdit", {"BreiteDezimalEdit", "LaengeDezimalEdit"}},
          {"TSSonstiges", "PLZEdit", {"PLZEdit", "_GOVEdit", "GOVDetailsWeblink", "GOVSearchWeblink"}}}},
        {"Quellenverwaltung",
         {{"QuellenverwaltungForm",
           "_QuellenListBox",
           {"_QuellenListBox", "qt_tabwidget_tabbar", "QuelleTitelEdit", "QuelleAutorEdit",
            "QuellePublikationEdit", "QuelleTitelMemo", "OK", "Abbruch", "Uebernahme", "SourceAdd",
            "SourceDel", "SourceUnusedDel"}},
          {"SourceSourceTabSheet",
           "QuelleTitelEdit",
           {"QuelleTitelEdit", "QuelleAutorEdit", "QuellePublikationEdit", "QuelleTitelMemo"}},
          {"SourceCitationTabSheet", "SourceCitationMemo", {"SourceCitationMemo"}},
          {"SourceNoteTabSheet", "SourceNoteMemo", {"SourceNoteMemo"}},
          {"SourcePicsTabSheet", "_PicView", {"_PicView", "PicAdd"}}}},
        {"Adressverwaltung",
         {{"AdressenForm",
           "AddressDataTree",
           {"AddressDataTree", "qt_tabwidget_tabbar", "StrassenMemo", "_AddrPlaceEdit", "_AddrZipEdit",
            "_AddrStateEdit", "_AddrCountryEdit", "OK", "Abbruch", "Uebernahme", "AddressAdd", "AddressDel",
            "GotoPerson", "PrintThisList"}},
          {"AddressTabSheet",
           "StrassenMemo",
           {"StrassenMemo", "_AddrPlaceEdit", "_AddrZipEdit", "_AddrStateEdit", "_AddrCountryEdit"}},
          {"ContactTabSheet",
           "_TelefonEdit",
           {"_TelefonEdit", "_FaxEdit", "_EmailEdit", "MailLink", "_WebsiteEdit", "WebLink"}},
          {"FactTabSheet", "_FaktDate", {"_FaktDate", "_FaktPlace"}},
          {"NotesTabSheet", "FactNoteMemo", {"FactNoteMemo", "FactNoteAdd"}}}},
        {"Aufgabenverwaltung",
         {{"TasksForm",
           "IndiTaskDataTree",
           {"IndiTaskDataTree", "qt_tabwidget_tabbar", "_TaskTitel", "TaskPrioComboBox", "TaskStatusComboBox",
            "OK", "Abbruch", "Uebernahme", "TaskDel", "TasksDoneShow", "GotoPerson", "PrintThisList"}},
          {"TSTaskData", "_TaskTitel", {"_TaskTitel", "TaskPrioComboBox", "TaskStatusComboBox"}},
          {"TSTaskNote", "_TaskDetails", {"_TaskDetails"}}}},
    };
    for (const Window &window : windows) {
        SCOPED_TRACE(window.item);
        TScriptedMessageBoxes boxes;
        FromMenu<QDialog>(window.item, [&](QDialog *w) {
            for (const Page &p : window.pages) {
                SCOPED_TRACE(p.page);
                QWidget *page = w->objectName() == QLatin1String(p.page)
                                    ? w
                                    : w->findChild<QWidget *>(QString::fromLatin1(p.page));
                ASSERT_NE(page, nullptr);
                showPage(page);
                ASSERT_TRUE(page->isVisible());
                QWidget *start = page->findChild<QWidget *>(QString::fromLatin1(p.start));
                ASSERT_NE(start, nullptr);
                EXPECT_EQ(walkAndType(page, start).join(u' ').toStdString(),
                          p.stops.join(u' ').toStdString());
            }
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Abbruch")), Qt::LeftButton);
        });
        EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'|').toStdString();
    }
    EXPECT_FALSE(FamilyDataChanged());
}
