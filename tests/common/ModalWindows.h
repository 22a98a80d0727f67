// Driving modal windows in tests: an action that runs once the window of a type is the active
// modal window (polling, so that progress windows in between do not count).
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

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
            WhenShown<T>(action, triesLeft - 1);
    });
}

} // namespace wzhtest
