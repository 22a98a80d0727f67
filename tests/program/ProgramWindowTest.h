// The main window started as the program starts it (its commands installed, shown offscreen),
// for the window tests of this folder.
#pragma once

#include "app/ProgramCommands.h"
#include "foundation/ui/WindowHelpers.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class ProgramWindowTest : public ::testing::Test
{
protected:
    /// Shows the main window and waits until it has shown; the start tips stay away.
    void StartProgram()
    {
        InstallQuietProgram();
        InstallProgramCommands();
        form = std::make_unique<TMainForm>();
        form->SetStartArguments({QStringLiteral("wurzelhain")});
        form->resize(1200, 850);
        SetMainFormShown(false);
        form->show();
        for (int i = 0; i < 200 && !MainFormShown(); ++i)
            QCoreApplication::processEvents();
        form->TippTimer->stop();
    }
    /// Runs `open` and hands each window it opens (a modal dialog or a window of its own) to
    /// `visit` once; every window is closed after that unless `visit` returned true for having
    /// closed it. The number of windows seen; the run ends `patience` ms after `open` returned
    /// without a window.
    int ForEachWindow(const std::function<void()> &open, const std::function<bool(QWidget *)> &visit,
                      int patience = 3000)
    {
        QWidgetList shownBefore;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shownBefore << w;
        int seen = 0;
        QWidget *last = nullptr;
        bool returned = false;
        bool busy = false;
        QElapsedTimer clock;
        QTimer poll;
        poll.setInterval(30);
        QObject::connect(&poll, &QTimer::timeout, form.get(), [&] {
            if (busy)
                return;
            QWidget *window = QApplication::activeModalWidget();
            if (window && shownBefore.contains(window))
                window = nullptr;
            if (!window) {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (w->isVisible() && !shownBefore.contains(w) && w != form.get())
                        window = w;
            }
            if (!window) {
                if (returned && (seen > 0 || clock.elapsed() > patience))
                    poll.stop();
                return;
            }
            busy = true;
            bool closed = false;
            if (window != last) {
                last = window;
                ++seen;
                QApplication::processEvents();
                closed = visit(window);
            }
            if (!closed) {
                if (auto *dialog = qobject_cast<QDialog *>(window))
                    dialog->reject();
                window->close();
            }
            busy = false;
        });
        clock.start();
        poll.start();
        open();
        returned = true;
        clock.restart();
        while (poll.isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return seen;
    }
    void TearDown() override
    {
        form.reset();
        ReleaseProgramCommands();
        ReleaseQuietProgram();
    }

    std::unique_ptr<TMainForm> form;
};
