// The whole program's services for tests that drive the main window with real files,
// set up so that no window waits for a click.
#pragma once

#include "foundation/MessageBox.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/MainForm.h"

#include <QStringList>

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

/// While it lives, the question before a CSV save leaves out what CSV cannot hold (a submitter,
/// sources, places) is answered Yes; `Asked` keeps the texts asked.
class TCsvLossesAccepted
{
public:
    TCsvLossesAccepted()
        : m_before(SetMsgBoxFormHandler([this](TMsgBoxForm &box) {
              Asked << box.MessageText();
              return IDYES;
          }))
    {
    }
    ~TCsvLossesAccepted() { SetMsgBoxFormHandler(m_before); }
    TCsvLossesAccepted(const TCsvLossesAccepted &) = delete;
    TCsvLossesAccepted &operator=(const TCsvLossesAccepted &) = delete;
    QStringList Asked;

private:
    TMsgBoxFormHandler m_before;
};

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
