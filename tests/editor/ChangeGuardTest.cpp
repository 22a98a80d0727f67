// The guard that keeps a page or a row while the data shown on it cannot be stored.
#include "editor/ChangeGuard.h"

#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// One flag, mayLeave, stands for whether the data can be stored; the callback gets the index of
// the page being left, and its answer lets the change through or stops it.
TEST(ChangeGuard, ARefusedStoreKeepsThePageAndTheRow)
{
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("Eins"));
    tabs.addTab(new QWidget, QStringLiteral("Zwei"));
    tabs.resize(300, 200);
    tabs.show();
    bool mayLeave = false;
    QList<int> asked;
    // Both variables are captured by reference, so setting mayLeave later changes the answer of
    // the guard already installed.
    TChangeGuard::GuardPages(&tabs, [&](int leaving) {
        asked << leaving;
        return mayLeave;
    });
    const QPoint second = tabs.tabBar()->tabRect(1).center();
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, second);
    EXPECT_EQ(tabs.currentIndex(), 0);
    QTest::keyClick(&tabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs.currentIndex(), 0);
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, tabs.tabBar()->tabRect(0).center());
    EXPECT_EQ(asked, (QList<int>{0, 0})) << "a click on the page shown asks nothing";
    mayLeave = true;
    QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {}, second);
    EXPECT_EQ(tabs.currentIndex(), 1);
    tabs.setCurrentIndex(0); // the program's own changes are not asked about
    // The third question came from the allowed click, so a count still at 3 shows that
    // setCurrentIndex asked nothing.
    EXPECT_EQ(asked.size(), 3);

    QListWidget list;
    list.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    list.resize(200, 200);
    list.show();
    list.setCurrentRow(0);
    mayLeave = false;
    TChangeGuard::GuardRows(&list, [&](int) { return mayLeave; });
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(2)).center());
    QTest::keyClick(&list, Qt::Key_Down);
    // The click aimed at row 2 and the key at row 1; both were refused.
    EXPECT_EQ(list.currentRow(), 0);
    mayLeave = true;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentRow(), 1);
}
