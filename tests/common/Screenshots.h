// Pictures of windows for a look at what the user sees: the window shown, its painting let
// through, and a grab saved as PNG.
#pragma once

#include <QApplication>
#include <QString>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

namespace wzhtest
{

inline void SnapWindow(QWidget &window, const QString &path)
{
    window.show();
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    EXPECT_TRUE(window.grab().save(path)) << path.toStdString();
}

} // namespace wzhtest
