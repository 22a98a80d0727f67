// Window helpers: centring on the main window within the work area, the first
// input field, list scroll ranges, tool-bar buttons and data-tree searches.
#include "foundation/ui/WindowHelpers.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QApplication>
#include <QScrollBar>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace
{

TEST(WindowHelpers, CentredOnTheFormWithinTheArea)
{
    struct Case {
        const char *what;
        int extent;
        bool onForm;
        // The window is centred on the form and then kept inside the area. At the right edge 800 +
        // (400 - 300) / 2 = 850 is pulled back to 1000 - 300 = 700. A width of 1200 cannot fit,
        // and the far limit gives 1000 - 1200 = -200. Without a form the area's own centre counts:
        // (1000 - 300) / 2 = 350.
        int formStart, formExtent, areaStart, areaEnd, expected;
    } const cases[] = {
        {"on the main window", 300, true, 100, 500, 0, 1000, 200},
        {"main window at the right edge", 300, true, 800, 400, 0, 1000, 700},
        {"main window at the left edge", 300, true, -100, 200, 0, 1000, 0},
        {"wider than the area: the far limit wins", 1200, true, 0, 1000, 0, 1000, -200},
        {"before the main window is shown", 300, false, 100, 500, 0, 1000, 350},
        {"odd halves truncate", 301, true, 100, 501, 40, 1000, 200},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CenteredCoordinate(c.extent, c.onForm, c.formStart, c.formExtent, c.areaStart, c.areaEnd),
                  c.expected)
            << c.what;

    // This widget is never shown, so although centring on it is requested, the work area is used.
    QWidget hiddenMain;
    const QRect area = GetWorkArea();
    EXPECT_EQ(GetCenteredLeftOn(300, &hiddenMain, true), area.left() + (area.width() - 300) / 2)
        << "a main window that is not visible does not count";
}

TEST(WindowHelpers, FocusFirstEditFieldSkipsReadOnlyFields)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *tabs = new QTabWidget;
    tabs->setObjectName("Pages");
    layout->addWidget(tabs);
    auto *page = new QWidget;
    page->setObjectName("Page1");
    auto *pageLayout = new QVBoxLayout(page);
    auto *edit = new QLineEdit("Text");
    edit->setObjectName("Name");
    edit->setReadOnly(true);
    // It gets no object name, which is what makes the search pass over it although it can be
    // edited.
    auto *unnamed = new QLineEdit;
    auto *combo = new QComboBox;
    combo->setObjectName("Choice");
    for (QWidget *w :
         {static_cast<QWidget *>(edit), static_cast<QWidget *>(unnamed), static_cast<QWidget *>(combo)})
        pageLayout->addWidget(w);
    tabs->addTab(page, "Eins");
    window.show();

    EXPECT_TRUE(FocusFirstEditField(tabs));
    // focusWidget names the child that last asked for the focus inside this window, so the check
    // does not need the window to be active.
    EXPECT_EQ(window.focusWidget(), combo) << "read-only and unnamed fields are passed over";
    edit->setReadOnly(false);
    EXPECT_TRUE(FocusFirstEditField(&window));
    // The first field has become writable and now wins over the combo box, which shows that the
    // order of the fields decides.
    EXPECT_EQ(window.focusWidget(), edit);
    EXPECT_EQ(edit->cursorPosition(), 4) << "text cursor at the end";
    EXPECT_FALSE(FocusFirstEditField(nullptr));
}

TEST(WindowHelpers, ListScrollRangeOnlyForWideItems)
{
    QListWidget list;
    list.resize(200, 100);
    list.show();
    list.addItems({"kurz", "auch kurz"});
    // 0 means that the widest item fits and no sideways scrolling is needed.
    EXPECT_EQ(UpdateListBoxScrollWidth(&list), 0);
    QApplication::processEvents();
    EXPECT_FALSE(list.horizontalScrollBar()->isVisible()) << "no bar for short lines";
    // 200 wide letters are certain to exceed the 200 pixel list.
    list.addItem(QString(200, u'W'));
    const int range = UpdateListBoxScrollWidth(&list);
    EXPECT_GT(range, 200);
    EXPECT_GT(UpdateCheckListBoxScrollWidth(&list), range) << "room for the check box";
}

TEST(WindowHelpers, ToolBarButtonsAndDataTrees)
{
    QToolBar bar;
    bar.addAction("Öffnen");
    bar.addAction("Speichern");
    bar.addSeparator();
    bar.addAction("Fett")->setCheckable(true);
    QMenu menu;
    bar.addAction("Mehr")->setMenu(&menu);
    // Of the five entries just the two plain buttons count; the separator, the checkable button
    // and the one with a menu are left out.
    EXPECT_EQ(CountToolBarButtons(&bar), 2);

    // The tree items refer to these nodes by address, so the nodes have to stay alive while the
    // tree is searched.
    struct Node {
        QByteArray tag;
    } birth{"BIRT"}, name{"NAME"}, note{"NOTE"};
    QTreeWidget tree;
    auto *a = new QTreeWidgetItem(&tree, QStringList{"Geburt"});
    SetTreeNodeData(a, &birth);
    auto *b = new QTreeWidgetItem(a, QStringList{"Notiz"});
    SetTreeNodeData(b, &note);
    // Just this nested item gets a key, so finding 7 also proves that the key search goes down
    // into subtrees.
    b->setData(0, TreeNodeKeyRole, 7);
    auto *c = new QTreeWidgetItem(&tree, QStringList{"Name"});
    SetTreeNodeData(c, &name);
    // The search knows the nodes as untyped pointers, so the caller supplies the function that
    // reads a tag from one.
    const auto tagOf = [](const void *node) { return static_cast<const Node *>(node)->tag; };
    EXPECT_EQ(FindTreeNodeByData(&tree, &note), b) << "found inside a subtree";
    // A null pointer matches no item here, as all three items carry data.
    EXPECT_EQ(FindTreeNodeByData(&tree, nullptr), nullptr);
    EXPECT_EQ(FindTreeNodeByTag(&tree, "name", tagOf), c) << "case ignored";
    EXPECT_EQ(FindTreeNodeByTag(&tree, "DEAT", tagOf), nullptr);
    EXPECT_EQ(FindTreeNodeByKey(&tree, 7), b);
    EXPECT_EQ(FindTreeNodeByKey(&tree, 8), nullptr);
}

} // namespace
