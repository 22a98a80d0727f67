// The online search's tests on the real main window: a small family opened from GEDCOM lines,
// the matching service played by a fake on 127.0.0.1, consent given, short waits.
#pragma once

#include "mainwindow/MainForm.h"

#include "MatchServiceFake.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class TPerson;

class OnlineTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Opens a GEDCOM file written from the lines (marked unchanged).
    void Open(const QByteArray &lines);
    TPerson *Person(const char *xref) const;
    /// Starts the background search and waits until it ended; false when it did not end in time.
    bool RunWalk();
    /// Processes events until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()> &condition, int ms = 8000);

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    wzhtest::MatchServiceFake service;
};

/// A dead person with a "_UID" equal to the name, so that the fake service knows it by name.
QByteArray DeadPerson(const char *xref, const char *name, const QByteArray &more = QByteArray());
/// "DD MON YYYY" of the day `days` ago.
QByteArray DaysAgo(int days);
