// The bulk tools' tests: the real main window with a family opened from GEDCOM lines, the
// editor hook replaced by a recorder, and a helper that acts on a modal window once it is up.
#pragma once

#include "mainwindow/EditorHooks.h"
#include "mainwindow/MainForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class TPerson;

namespace wzhtest
{
void OpenGedcomLines(TMainForm &form, const QString &folder, const char *lines);

/// Calls `act` once, when a window of type T is the active modal window.
template <typename T> void WhenModal(std::function<void(T *)> act)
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

class BulkToolsTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void Open(const char *lines);
    TPerson *Person(const char *xref) const;

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    QList<TPerson *> edited;
    std::function<void(TPerson *)> keptEditHook;
};
