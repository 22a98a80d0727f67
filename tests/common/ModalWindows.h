// Driving modal windows in tests: an action that runs once the window of a type is the active
// modal window (polling, so that progress windows in between do not count), and a guard that
// answers each window a test expects and fails the test on any other.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace wzhtest
{

/// Calls `act` once, when a window of type T is up modally.
template <typename T> void OnceShown(std::function<void(T *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(15);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        T *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(window);
    });
    timer->start();
}

/// Runs `action` on the modal window of type T once it shows; gives up after `triesLeft`
/// looks 10 ms apart (for windows that may not come at all).
template <typename T> void WhenShown(std::function<void(T *)> action, int triesLeft = 500)
{
    QTimer::singleShot(10, qApp, [action, triesLeft] {
        T *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible())
            action(dialog);
        else if (triesLeft > 0)
            wzhtest::WhenShown<T>(action, triesLeft - 1);
    });
}

/// The modal windows a window test expects, each named by its type (and, where one type serves
/// several purposes, by its title) and answered with what the test means. Any other modal
/// window fails the test with its title and text and is closed, so the test never waits for
/// a click. Progress windows, which come and go by themselves, are left alone. When the guard
/// ends, every expected window must have come as often as it said.
class TDialogGuard
{
public:
    /// How often an expected window may come: `Any` answers it whenever it shows, also never.
    static constexpr int Any = -1;

    TDialogGuard()
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { Look(); });
        m_poll.start();
    }
    ~TDialogGuard()
    {
        m_poll.stop();
        for (const Expected &e : m_expected) {
            if (e.times != Any) {
                EXPECT_EQ(e.answered, e.times)
                    << "the dialog " << e.name.toStdString() << " came " << e.answered << " times";
            }
        }
    }
    TDialogGuard(const TDialogGuard &) = delete;
    TDialogGuard &operator=(const TDialogGuard &) = delete;

    /// Expects a window of type T `times` times and answers it with `answer`, which closes it.
    template <typename T> TDialogGuard &Expect(std::function<void(T *)> answer, int times = 1)
    {
        return ExpectTitled<T>(QString(), std::move(answer), times);
    }
    /// The same for a window of type T whose title contains `title`.
    template <typename T>
    TDialogGuard &ExpectTitled(const QString &title, std::function<void(T *)> answer, int times = 1)
    {
        return Add(
            QString::fromLatin1(T::staticMetaObject.className()) +
                (title.isEmpty() ? QString() : QStringLiteral(" \"") + title + u'"'),
            [title](QWidget *w) {
                return qobject_cast<T *>(w) && (title.isEmpty() || w->windowTitle().contains(title));
            },
            [answer](QWidget *w) { answer(qobject_cast<T *>(w)); }, times);
    }
    /// The same for a window of the named class, for tables of windows.
    TDialogGuard &ExpectClass(const char *className, std::function<void(QWidget *)> answer, int times = 1)
    {
        return Add(
            QString::fromLatin1(className), [className](QWidget *w) { return w->inherits(className); },
            std::move(answer), times);
    }
    /// How often the expected window of type T (the first one named so) was answered.
    template <typename T> int Answered() const
    {
        const QString name = QString::fromLatin1(T::staticMetaObject.className());
        for (const Expected &e : m_expected)
            if (e.name.startsWith(name))
                return e.answered;
        return 0;
    }
    /// The titles of the unexpected windows that were closed.
    const QStringList &Unexpected() const { return m_unexpected; }

    /// The title and the visible texts of a window, for a failure message.
    static QString Describe(QWidget *window)
    {
        QStringList texts;
        for (QLabel *label : window->findChildren<QLabel *>())
            if (label->isVisible() && !label->text().isEmpty())
                texts << label->text();
        return QStringLiteral("%1 \"%2\": %3")
            .arg(QString::fromLatin1(window->metaObject()->className()), window->windowTitle(),
                 texts.join(QStringLiteral(" | ")));
    }

private:
    struct Expected {
        QString name;
        int times = 1;
        int answered = 0;
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> answer;
    };

    TDialogGuard &Add(const QString &name, std::function<bool(QWidget *)> matches,
                      std::function<void(QWidget *)> answer, int times)
    {
        m_expected.push_back({name, times, 0, std::move(matches), std::move(answer)});
        return *this;
    }

    void Look()
    {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || !window->isVisible() || m_busy.contains(window))
            return;
        if (window->inherits("TProgressForm") || window->inherits("TPPPrnPrgDlg") ||
            window->inherits("QProgressDialog"))
            return;
        for (Expected &e : m_expected) {
            if (!e.matches(window) || (e.times != Any && e.answered >= e.times))
                continue;
            ++e.answered;
            // Answered from an event of its own: an answer that opens a further modal window
            // leaves this poll free to see that one.
            m_busy.append(window);
            QPointer<QWidget> shown(window);
            QTimer::singleShot(0, window,
                               [this, alive = std::weak_ptr<bool>(m_alive), shown, answer = e.answer] {
                                   if (alive.expired() || !shown)
                                       return;
                                   answer(shown);
                                   if (alive.expired())
                                       return;
                                   m_busy.removeAll(shown.data());
                                   CloseLeftOpen(shown, QStringLiteral("stayed open after its answer: "));
                               });
            return;
        }
        CloseLeftOpen(window, QStringLiteral("unexpected dialog: "));
    }

    void CloseLeftOpen(QWidget *window, const QString &why)
    {
        if (!window || !window->isVisible() || QApplication::activeModalWidget() != window)
            return;
        m_unexpected << window->windowTitle();
        ADD_FAILURE() << (why + Describe(window)).toStdString();
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        window->close();
    }

    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QTimer m_poll;
    std::vector<Expected> m_expected;
    QList<QWidget *> m_busy;
    QStringList m_unexpected;
};

} // namespace wzhtest
