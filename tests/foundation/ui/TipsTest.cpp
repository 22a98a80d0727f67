/*
 * Checks the tip-of-the-day component and the dialog it creates. The component holds the list, the
 * index of the current tip, the texts and the start-up choice, while the dialog displays them and
 * sends clicks back. The state therefore outlives a dialog: after one is closed, the next opens at
 * the same tip. Most tests use CreateDialog to inspect the widgets without blocking; the modal
 * test queues its actions with a timer before it calls ShowTip or ShowTipRect.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "foundation/ui/Tips.h"

namespace
{
// A rectangle made of -1 corners asks for centring in the work area instead of on a given
// rectangle.
const QRect Centre(QPoint(-1, -1), QPoint(-1, -1));
}

TEST(Tips, CreatedWithGermanTextsAndNoTip)
{
    TTntTips tips;
    EXPECT_EQ(tips.GetCaption(), QStringLiteral("Tipp des Tages"));
    EXPECT_EQ(tips.GetNext(), QStringLiteral("Nächster Tipp"));
    EXPECT_EQ(tips.GetCurrentTip(), -1);
    EXPECT_TRUE(tips.GetShowOnStartup());
    tips.setProperty("Close", QStringLiteral("Close")); // as the form translation sets it
    EXPECT_EQ(tips.GetClose(), QStringLiteral("Close"));
}

TEST(Tips, WithoutTipsTheDialogShowsNoTipAndNoCounter)
{
    TTntTips tips;
    TTipDialog *dialog = tips.CreateDialog(Centre);
    EXPECT_TRUE(dialog->TipLabel->text().isEmpty());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tipp des Tages"));
    // With an empty list the index has to stay at -1, and no counter such as [0/0] may appear in
    // the title.
    tips.NextClick();
    EXPECT_EQ(tips.GetCurrentTip(), -1);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tipp des Tages"));
    EXPECT_TRUE(dialog->TipLabel->text().isEmpty());
}

TEST(Tips, NextAfterTheLastTipShowsTheFirst)
{
    TTntTips tips;
    tips.SetTips({QStringLiteral("eins"), QStringLiteral("zwei"), QStringLiteral("drei")});
    // The index counts from 0 and the title from 1, so index 2 of three tips shows [3/3].
    tips.SetCurrentTip(2);
    TTipDialog *dialog = tips.CreateDialog(Centre);
    EXPECT_EQ(dialog->TipLabel->text(), QStringLiteral("drei"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tipp des Tages [3/3]"));
    QSignalSpy next(&tips, &TTntTips::OnNextTip);
    dialog->NextButton->click();
    EXPECT_EQ(tips.GetCurrentTip(), 0);
    EXPECT_EQ(dialog->TipLabel->text(), QStringLiteral("eins"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tipp des Tages [1/3]"));
    EXPECT_EQ(next.count(), 1);
    // A new caption reaches the dialog that is already open and keeps the counter.
    tips.SetCaption(QStringLiteral("Tip of the day"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Tip of the day [1/3]"));
}

TEST(Tips, CurrentTipStaysInsideTheList)
{
    TTntTips tips;
    tips.SetTips({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // An index past the end falls back to the first tip. The same happens when a shorter list
    // leaves the current index outside, and an empty list gives -1.
    tips.SetCurrentTip(7);
    EXPECT_EQ(tips.GetCurrentTip(), 0);
    tips.SetCurrentTip(2);
    tips.SetTips({QStringLiteral("a")});
    EXPECT_EQ(tips.GetCurrentTip(), 0);
    tips.SetTips({});
    EXPECT_EQ(tips.GetCurrentTip(), -1);

    // A first show without a current tip picks one at random.
    TTntTips fresh;
    fresh.SetTips({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    fresh.CreateDialog(Centre);
    // The choice is random, so the test can check just the range.
    EXPECT_GE(fresh.GetCurrentTip(), 0);
    EXPECT_LT(fresh.GetCurrentTip(), 3);
}

TEST(Tips, DialogIsCentredAndKeptInsideTheWorkArea)
{
    const QRect work(0, 0, 1000, 700);
    const QSize size(337, 255);
    // (1000 - 337) / 2 = 331.5 and (700 - 255) / 2 = 222.5, both cut to whole pixels.
    EXPECT_EQ(TTntTips::DialogPosition(work, size, Centre), QPoint(331, 222));
    EXPECT_EQ(TTntTips::DialogPosition(work, size, QRect(100, 100, 200, 200)), QPoint(32, 73));
    // Centring here would push the dialog past the right and lower edges, so it is moved back to
    // 1000 - 337 = 663 and 700 - 255 = 445.
    EXPECT_EQ(TTntTips::DialogPosition(work, size, QRect(950, 680, 40, 10)), QPoint(663, 445));
    EXPECT_EQ(TTntTips::DialogPosition(work, size, QRect(-50, -50, 10, 10)), QPoint(0, 0));
    EXPECT_EQ(TTntTips::DialogPosition(QRect(100, 50, 1000, 700), size, Centre), QPoint(431, 272));
}

TEST(Tips, ModalShowNextAndEscapeCloseTheDialogAndKeepTheTip)
{
    TTntTips tips;
    tips.SetTips({QStringLiteral("eins"), QStringLiteral("zwei")});
    tips.SetCurrentTip(0);
    QSignalSpy closed(&tips, &TTntTips::OnCloseDialog);
    // ShowTip returns after the dialog has closed, so the user's actions are queued first and run
    // inside its event loop.
    QTimer::singleShot(0, [&] {
        TTipDialog *dialog = tips.Dialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TDailyTip"));
        dialog->CheckBox->click();               // untick "tips at start-up"
        QTest::keyClick(dialog, Qt::Key_Return); // Next is the default button
        EXPECT_EQ(dialog->TipLabel->text(), QStringLiteral("zwei"));
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    tips.ShowTip();
    // Closing drops the dialog, so a pointer to it must not be used after ShowTip returns.
    EXPECT_EQ(tips.Dialog(), nullptr);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(tips.GetCurrentTip(), 1);
    EXPECT_FALSE(tips.GetShowOnStartup());

    // The next show builds a new dialog and goes on where the user stopped.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(tips.Dialog(), nullptr);
        EXPECT_EQ(tips.Dialog()->TipLabel->text(), QStringLiteral("zwei"));
        EXPECT_FALSE(tips.Dialog()->CheckBox->isChecked());
        tips.Dialog()->CloseButton->click();
    });
    // The second round also shows that the unticked start-up box was carried over into the new
    // dialog.
    tips.ShowTipRect(QRect(10, 10, 100, 100));
    EXPECT_EQ(closed.count(), 2);
}
