/*
 * Checks that a request made of text, caption and Windows-style flags becomes the right Qt message
 * box, and that the user's choice comes back as the matching ID. Running a box blocks the caller,
 * so AnswerNextBox has to be called first; its timer then acts from within the box's event loop.
 * The last tests throw from event handlers and check what the application object reports through
 * the message box handler. That handler is shared by the whole process, so a test that sets one
 * must put it back. The tests need a running TWurzelhainApplication.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <stdexcept>

#include "foundation/ui/AppMessageBox.h"
#include "foundation/ui/WurzelhainApplication.h"

namespace
{

// Answers the next modal message box from inside its own event loop.
void AnswerNextBox(std::function<void(QMessageBox *)> action)
{
    // The timer has no parent and goes away only after it has met a box. If none opens, it keeps
    // polling and would answer a box of a later test.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before the action, which may run events; another timeout could then answer
            // the same box twice.
            timer->stop();
            // Deletion is put off because the timer is still emitting the signal that runs this
            // lambda.
            timer->deleteLater();
            action(box);
        }
    });
    timer->start();
}

QList<QMessageBox::StandardButton> StandardButtons(QMessageBox *box)
{
    QList<QMessageBox::StandardButton> list;
    for (auto *button : box->buttons())
        list.append(box->standardButton(button));
    return list;
}

} // namespace

TEST(AppMessageBox, FlagsGiveButtonsIconAndDefaultButton)
{
    struct Case {
        int flags;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton defaultButton;
    };
    // The plain numbers are sums of MB_ flags: 292 is 256 + 32 + 4, that is second button as
    // default, question icon, Yes and No. Without the 256, as in 52 = 48 + 4, the first button is
    // the default.
    const Case cases[] = {
        {MB_OK, {QMessageBox::Ok}, QMessageBox::NoIcon, QMessageBox::Ok},
        {MB_ICONERROR, {QMessageBox::Ok}, QMessageBox::Critical, QMessageBox::Ok},
        {MB_ICONINFORMATION, {QMessageBox::Ok}, QMessageBox::Information, QMessageBox::Ok},
        {292, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::Question, QMessageBox::No},
        {52, {QMessageBox::Yes, QMessageBox::No}, QMessageBox::Warning, QMessageBox::Yes},
        {35,
         {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel},
         QMessageBox::Question,
         QMessageBox::Yes},
        {65, {QMessageBox::Ok, QMessageBox::Cancel}, QMessageBox::Information, QMessageBox::Ok},
    };
    for (const auto &c : cases) {
        std::unique_ptr<QMessageBox> box(
            CreateAppMessageBox({QStringLiteral("Text"), QStringLiteral("Wurzelhain"), c.flags}, nullptr));
        auto buttons = StandardButtons(box.get());
        // Both lists are sorted because the order of the buttons in the box is not what is
        // checked.
        std::sort(buttons.begin(), buttons.end());
        auto expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.flags;
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton) << c.flags;
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Wurzelhain"));
        // Nobody clicks here: the answer for the default button must equal the one worked out from
        // the flags alone.
        EXPECT_EQ(AppMessageBoxAnswer(box.get(), box->defaultButton()), MessageBoxDefaultAnswer(c.flags));
    }
}

TEST(AppMessageBox, EscapeOnYesNoCancelAnswersCancel)
{
    AnswerNextBox([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(ExecAppMessageBox({QStringLiteral("Speichern?"), QStringLiteral("Wurzelhain"),
                                 MB_YESNOCANCEL | MB_ICONQUESTION}),
              IDCANCEL);
}

TEST(AppMessageBox, ClosingAnOkBoxAnswersOk)
{
    // With OK as the only button, closing the window counts as pressing it.
    AnswerNextBox([](QMessageBox *box) { box->close(); });
    // ShowAppMessage goes through the handler, so the one that opens real boxes is installed first
    // and taken out afterwards.
    InstallAppMessageBoxHandler();
    const int answer = ShowAppMessage(QStringLiteral("Hinweis"));
    SetMessageBoxHandler({});
    EXPECT_EQ(answer, IDOK);
}

// A short message keeps the box wide enough for its caption in the title bar, whose icon and
// buttons take their room beside it.
TEST(AppMessageBox, AShortMessageLeavesRoomForTheWholeCaption)
{
    for (const char *caption : {"Wurzelhain", "Wurzelhain - Familienverbindungen werden korrigiert"}) {
        SCOPED_TRACE(caption);
        std::unique_ptr<QMessageBox> box(CreateAppMessageBox(
            {QStringLiteral("0 Problem(e) behoben"), QString::fromUtf8(caption), MB_OK}, nullptr));
        box->show();
        // Lets the shown box finish its layout before its width is read.
        QApplication::processEvents();
        const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
        // The caption's width plus 128 pixels, four times 32, for the icon and buttons beside it.
        EXPECT_GE(box->width(), title.horizontalAdvance(QString::fromUtf8(caption)) + 4 * 32)
            << "box " << box->width();
    }
}

TEST(AppMessageBox, ClickedButtonGivesItsAnswer)
{
    AnswerNextBox([](QMessageBox *box) { box->button(QMessageBox::No)->click(); });
    EXPECT_EQ(ExecAppMessageBox({QStringLiteral("Löschen?"), QStringLiteral("Wurzelhain"), 308}), IDNO);
}

TEST(AppMessageBox, BoxAsksFromAWorkerThreadIsShownOnTheUserInterfaceThread)
{
    // The timer belongs to the thread that created it, so this runs on the user interface thread
    // while the worker waits for its answer.
    AnswerNextBox([](QMessageBox *box) {
        EXPECT_EQ(QThread::currentThread(), qApp->thread());
        box->button(QMessageBox::Yes)->click();
    });
    int answer = 0;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        answer = ExecAppMessageBox({QStringLiteral("?"), QStringLiteral("Wurzelhain"), MB_YESNO});
    }));
    worker->start();
    // Events must be processed while waiting. A bare wait() would block the thread that has to
    // show the box, and neither thread could go on.
    while (!worker->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // After the join the worker's write to the answer is complete.
    worker->wait();
    EXPECT_EQ(answer, IDYES);
}

TEST(AppMessageBox, DropOwnerWindowOwnsTheBoxElseTheActiveWindow)
{
    QWidget main;
    auto *child = new QWidget(&main);
    TMessageBoxRequest request{QStringLiteral("x"), QStringLiteral("Wurzelhain"), MB_ICONWARNING, child};
    // The owner is a child widget, but the box gets the top-level window that contains it.
    EXPECT_EQ(AppMessageBoxParent(request), &main);
    request.owner = nullptr;
    EXPECT_EQ(AppMessageBoxParent(request), QApplication::activeWindow());
}

namespace
{
// Throws an exception with a text for one event type and a bare int, which has no text, for the
// next.
class TThrowingObject : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Die Datei ist beschädigt.");
        if (e->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(e);
    }
};
} // namespace

TEST(WurzelhainApplication, ExceptionOfAnEventHandlerIsShownAndTheLoopGoesOn)
{
    ASSERT_NE(qobject_cast<TWurzelhainApplication *>(qApp), nullptr);
    TScriptedMessageBoxes boxes;
    TThrowingObject object;

    QEvent direct(QEvent::User);
    // An event whose handler threw counts as not handled, so sendEvent returns false.
    EXPECT_FALSE(QCoreApplication::sendEvent(&object, &direct));
    // The event queue takes ownership of a posted event and deletes it, so it is on the heap,
    // unlike the one sent directly.
    QCoreApplication::postEvent(&object, new QEvent(QEvent::Type(QEvent::User + 1)));
    QCoreApplication::processEvents();

    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Shown().at(0).text, QStringLiteral("Die Datei ist beschädigt."));
    EXPECT_EQ(boxes.Shown().at(0).flags, MB_ICONERROR);
    EXPECT_EQ(boxes.Shown().at(0).caption, QStringLiteral("Wurzelhain"));
    EXPECT_FALSE(boxes.Shown().at(1).text.isEmpty()); // a general text for an exception without one
}

TEST(WurzelhainApplication, ExceptionWhileAnErrorIsShownIsNotStacked)
{
    TThrowingObject object;
    int shown = 0;
    // The handler sends another throwing event while the first error is still showing. A count of
    // 1 proves that the second error opened no further box.
    auto previous = SetMessageBoxHandler([&](const TMessageBoxRequest &) {
        ++shown;
        // Events delivered while the box shows may throw too.
        QEvent again(QEvent::User);
        QCoreApplication::sendEvent(&object, &again);
        return IDOK;
    });
    QEvent first(QEvent::User);
    QCoreApplication::sendEvent(&object, &first);
    // The handler refers to local variables, so it must be replaced before they go out of scope.
    SetMessageBoxHandler(previous);
    EXPECT_EQ(shown, 1);
}
