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

} // namespace wzhtest
