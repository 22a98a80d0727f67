// The whole program's services for tests that drive the main window with real files,
// set up so that no window waits for a click.
#pragma once

#include "mainwindow/MainForm.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

/// Installs the program's readers, writers and services for a fresh, unnamed family;
/// the import report, the load summary and the welcome page stay closed.
void InstallQuietProgram();
/// Takes the services out again, saves the recent-files list (the test's files leave it
/// when the test removed them) and forgets the family's file.
void ReleaseQuietProgram();
/// A main window started without arguments and shown as at the program's start, its tip
/// timer stopped.
std::unique_ptr<TMainForm> ShowQuietMainForm();

/// A test of the main window through the quiet program: the window is shown before each test
/// and closed after it; `folder` is a fresh folder for the test's files.
class TQuietProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallQuietProgram();
        form = ShowQuietMainForm();
    }
    void TearDown() override
    {
        form.reset();
        ReleaseQuietProgram();
    }
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
};
