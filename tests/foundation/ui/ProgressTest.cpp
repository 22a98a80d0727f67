// The progress window: bar positions of phases, a two-phase run that blocks the
// other windows, a nested run, events let through only now and then, and the
// cursor after closing.
#include "foundation/ui/Progress.h"

#include "foundation/ui/QProgBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QThread>
#include <QWidget>

#include "common/QtPrinters.h"

namespace
{

TEST(Progress, PositionsOfPhases)
{
    struct Case {
        // Each phase takes an equal share of the bar: step 5 of 10 in phase 2 of 2 gives (10 + 5)
        // / 20 = 75 percent. A negative index counts back from the total, so -1 of 10 stands at 9,
        // or 90. Results are rounded (2 of 3 gives 67), a total of 0 gives 0, and 0 phases count
        // as one.
        int total, index, phase, phases, position;
    } const cases[] = {
        {10, 5, 1, 2, 25}, {10, 5, 2, 2, 75}, {10, 10, 2, 2, 100}, {10, -1, 1, 1, 90},
        {3, 1, 1, 1, 33},  {3, 2, 1, 1, 67},  {0, 0, 1, 1, 0},     {10, 5, 1, 0, 50},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TProgressForm::ProgressPosition(100, c.total, c.index, c.phase, c.phases), c.position)
            << c.total << " " << c.index << " " << c.phase << "/" << c.phases;

    TProgressForm form;
    form.SetTotal(0);
    // The total never drops below 1, whether 0 or a negative number is set.
    EXPECT_EQ(form.GetTotal(), 1);
    form.SetTotal(-4);
    EXPECT_EQ(form.GetTotal(), 1);
}

TEST(Progress, TwoPhaseRunBlocksTheOtherWindows)
{
    QWidget mainWindow;
    mainWindow.show();
    QList<int> positions;
    {
        // The run lives in this block because its end closes the window; the checks after the
        // block look at the state then.
        TProgressRun run(QStringLiteral("GEDCOM-Datei wird geladen"), 4);
        TProgressForm &form = ProgressForm();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form._CaptionLabel->text(), "GEDCOM-Datei wird geladen");
        EXPECT_EQ(QApplication::activeModalWidget(), &form) << "input to other windows is blocked";
        ASSERT_TRUE(QApplication::overrideCursor());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        for (int phase = 1; phase <= 2; ++phase) {
            for (int i = 1; i <= 4; ++i) {
                run.Step(i, phase, 2);
                positions.append(form.ProgressBar->GetPosition());
            }
        }
        // Qt keeps override cursors on a stack. Removing just the wait cursor's one level would
        // leave another in place, so closing has to empty the stack.
        QApplication::setOverrideCursor(Qt::CrossCursor); // left behind by the operation
    }
    // Eight steps of 12.5 percent each, with halves rounded up: 12.5 becomes 13 and 62.5 becomes
    // 63.
    EXPECT_EQ(positions, QList<int>({13, 25, 38, 50, 63, 75, 88, 100}));
    EXPECT_FALSE(ProgressForm().isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the default cursor, whatever was left behind";
}

TEST(Progress, NestedRunGivesTheWindowBack)
{
    TProgressRun outer(QStringLiteral("Speichern"), 10);
    outer.Step(5);
    {
        TProgressRun inner(QStringLiteral("Bilder laden"), 3);
        // The window was already open, so the inner run only borrows it and must not close it at
        // its end.
        EXPECT_FALSE(inner.Opened());
        EXPECT_EQ(ProgressForm().windowTitle(), "Bilder laden");
        inner.Step(3);
        EXPECT_EQ(ProgressForm().ProgressBar->GetPosition(), 100);
    }
    EXPECT_TRUE(ProgressForm().isVisible()) << "the outer run still shows it";
    // Caption, total and position of the outer run all return; 5 of 10 steps is 50 again, although
    // the inner run had filled the bar.
    EXPECT_EQ(ProgressForm().windowTitle(), "Speichern");
    EXPECT_EQ(ProgressForm().GetTotal(), 10);
    EXPECT_EQ(ProgressForm().ProgressBar->GetPosition(), 50);
}

TEST(Progress, EventsRunOnlyNowAndThen)
{
    TProgressRun run(QStringLiteral("Prüfen"), 1000);
    int delivered = 0;
    QElapsedTimer clock;
    clock.start();
    // A queued call runs only when the event loop does, so the counter shows whether a step
    // processed events.
    QMetaObject::invokeMethod(
        qApp, [&delivered] { ++delivered; }, Qt::QueuedConnection);
    for (int i = 0; i < 1000; ++i)
        run.Step(i);
    // On a slow machine the thousand steps may take longer than the interval, and events may then
    // rightly have run; the check applies only to a quick pass.
    if (clock.elapsed() < TProgressForm::EventInterval) {
        EXPECT_EQ(delivered, 0) << "a thousand steps in a moment run the event loop not once";
    }
    // The extra 20 ms make sure that the interval has passed before the next step.
    QThread::msleep(TProgressForm::EventInterval + 20);
    run.Step(1000);
    EXPECT_EQ(delivered, 1) << "a step after the interval lets pending events run";
}

} // namespace
