/*
 * Checks which answer a message box gives without a handler, with scripted answers and with a
 * handler that fails. Requests go through one installed handler; without one, the default button
 * answers and the request lands in a log. TScriptedMessageBoxes installs itself as handler,
 * records requests, hands out queued answers and gives the handler back when it is destroyed.
 * Handler, log and drop owner outlive a single test, so a test that changes them has to restore
 * them, or the first test fails on its handler check.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "foundation/MessageBox.h"

TEST(MessageBox, WithoutHandlerAnswersTheDefaultButtonAndRecordsTheBox)
{
    // A handler left installed would take the boxes and keep them out of the log. Clearing the log
    // makes its size comparable with the number of cases.
    ASSERT_FALSE(HasMessageBoxHandler());
    ClearUnhandledMessageBoxes();
    struct Case {
        int flags;
        int answer;
    };
    const Case cases[] = {
        {MB_OK, IDOK},
        {MB_ICONERROR, IDOK},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
        {MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_ICONQUESTION, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_OK | MB_DEFBUTTON3, IDOK}, // a default button beyond the last one: the first
    };
    for (const auto &c : cases)
        EXPECT_EQ(ShowAppMessageBox(QStringLiteral("Frage"), c.flags), c.answer) << c.flags;

    const auto recorded = UnhandledMessageBoxes();
    // Stops here on a wrong count, because first() and last() need a filled list.
    ASSERT_EQ(recorded.size(), static_cast<qsizetype>(std::size(cases)));
    EXPECT_EQ(recorded.first().caption, QStringLiteral("Wurzelhain"));
    EXPECT_EQ(recorded.first().text, QStringLiteral("Frage"));
    EXPECT_EQ(recorded.last().flags, MB_OK | MB_DEFBUTTON3);
    ClearUnhandledMessageBoxes();
    EXPECT_TRUE(UnhandledMessageBoxes().isEmpty());
}

TEST(MessageBox, ButtonsAndEscapeAnswers)
{
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL | MB_ICONQUESTION), (QList<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(MessageBoxButtons(0x40), QList<int>{IDOK});
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_OK), IDOK);
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_YESNO), IDNO);
}

TEST(MessageBox, ScriptedAnswersAreGivenInOrderThenDefaults)
{
    TScriptedMessageBoxes boxes{IDNO, IDCANCEL};
    EXPECT_EQ(ShowAppMessageBox(QStringLiteral("eins"), MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(ShowMessageBoxWide(QStringLiteral("zwei"), QStringLiteral("Anna Muster"), MB_YESNOCANCEL),
              IDCANCEL);
    // The two queued answers are used up, so this box gets its default button; Answer() then
    // refills the queue for "vier".
    EXPECT_EQ(ShowAppMessage(QStringLiteral("drei")), IDOK);
    boxes.Answer(IDNO);
    EXPECT_EQ(ShowAppMessageBox(QStringLiteral("vier"), MB_YESNO), IDNO);

    EXPECT_EQ(boxes.Texts(), (QStringList{"eins", "zwei", "drei", "vier"}));
    EXPECT_EQ(boxes.Shown().at(1).caption, QStringLiteral("Anna Muster"));
    EXPECT_EQ(boxes.Shown().at(0).caption, QStringLiteral("Wurzelhain"));
    EXPECT_EQ(boxes.Shown().at(2).flags, 0);
    EXPECT_EQ(boxes.LastText(), QStringLiteral("vier"));
}

TEST(MessageBox, ScriptedHandlersNestAndRestore)
{
    {
        TScriptedMessageBoxes outer;
        {
            // While inner lives it takes every box. Its end puts outer back, so outer records
            // "außen" but not "innen".
            TScriptedMessageBoxes inner{IDNO};
            ShowAppMessageBox(QStringLiteral("innen"), MB_YESNO);
            EXPECT_EQ(inner.Count(), 1);
        }
        ShowAppMessage(QStringLiteral("außen"));
        EXPECT_EQ(outer.Texts(), QStringList{QStringLiteral("außen")});
    }
    EXPECT_FALSE(HasMessageBoxHandler());
}

TEST(MessageBox, BoxThatCannotBeShownFallsBackOnce)
{
    // The first answer 0 means "not shown"; the fallback box carries its own caption.
    TScriptedMessageBoxes boxes{0, IDYES};
    EXPECT_EQ(ShowAppMessageBox(QStringLiteral("Text"), MB_YESNO), IDYES);
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Shown().at(1).caption, QStringLiteral("Out or memory"));
    EXPECT_EQ(boxes.Shown().at(1).text, QStringLiteral("Text"));
    EXPECT_EQ(boxes.Shown().at(1).flags, MB_YESNO);

    // One 0 for the box and one for its fallback. A third attempt would find the queue empty and
    // return IDOK instead of 0.
    boxes.Answer(0);
    boxes.Answer(0);
    EXPECT_EQ(ShowAppMessage(QStringLiteral("nie")), 0);
}

TEST(MessageBox, HandlerThatThrowsCountsAsNotShown)
{
    int calls = 0;
    // The handler holds a reference to the local counter, so the previous one must be back before
    // the test ends.
    auto previous = SetMessageBoxHandler([&](const TMessageBoxRequest &) -> int {
        if (++calls == 1)
            throw std::runtime_error("kaputt");
        return IDOK;
    });
    EXPECT_EQ(ShowAppMessage(QStringLiteral("x")), IDOK);
    EXPECT_EQ(calls, 2);
    SetMessageBoxHandler(previous);
}

TEST(MessageBox, DropOwnerWindowIsPassedAndClearedWithItsWindow)
{
    TScriptedMessageBoxes boxes;
    auto *window = new QObject;
    {
        TDropOwnerWindowScope scope(window);
        ShowAppMessageBox(QStringLiteral("Datei"), MB_ICONWARNING);
    }
    ShowAppMessage(QStringLiteral("danach"));
    EXPECT_EQ(boxes.Shown().at(0).owner, window);
    EXPECT_EQ(boxes.Shown().at(1).owner, nullptr);

    // Set without a scope, so only the deletion of the window can clear the pointer.
    SetDropOwnerWindow(window);
    delete window;
    EXPECT_EQ(DropOwnerWindow(), nullptr);
}
