// The whole program with its main window shown and the person editor installed, for the
// editor's tests that go the user's way through the main window.
#pragma once

#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class TEingabeForm;
class TPerson;

namespace editortest
{
/// SetUp installs the quiet program and the editor and keeps the settings; a test's own SetUp
/// then sets what it needs and calls ShowMainWindow. TearDown puts the settings back before the
/// window closes (closing stores them for the next program start, which the next test is),
/// closes it, calls ReleaseMore and takes the editor and the program out again.
class EditorProgram : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    /// Makes and shows the main window as the program's start does; the tips wait no more and
    /// the window is the active one.
    void ShowMainWindow();
    /// A GEDCOM export asks for the submitter: "Tester" is answered for the user.
    static void AnswerSubmitter();
    /// What a test installed besides the editor, taken out once the window has closed.
    virtual void ReleaseMore() {}
    /// Writes the GEDCOM text as family.ged into the test's folder and opens it in the main
    /// window, keeping the file's dates as they are; returns the person of the xref (null: none).
    TPerson *OpenGedcomText(const char *gedcom, const char *xref);
    /// Opens the editor on the person from the navigator's Edit button in the input mode (1
    /// simple, 2 complete; the mode question counts as answered), runs `act` in it and leaves it
    /// with Escape.
    void EditFromNavigator(TPerson *person, int inputMode, const std::function<void(TEingabeForm *)> &act);

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
    TSettings kept;
};
} // namespace editortest
