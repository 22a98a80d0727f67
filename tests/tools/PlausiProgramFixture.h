// The check and the repair through the real main window: the quiet program with the check's
// commands, a family opened from GEDCOM lines, the keys held as the test says, and the repair's
// log lines read in German.
#pragma once

#include "localisation/LangTexts.h"
#include "mainwindow/MainForm.h"
#include "model/OpenFileState.h"
#include "mainwindow/ProgramFamily.h"
#include "tools/PlausiForm.h"
#include "tools/PlausiRun.h"

#include "BulkToolsFixture.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class PlausiProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallQuietProgram();
        InstallPlausiCommands();
        mainForm = ShowQuietMainForm();
        savedKeys = PlausiModifierKeys();
        // The repair's log lines are read in German.
        language = LoadedConstantsLanguage();
        LoadLangConstants(QStringLiteral("German"));
    }
    void TearDown() override
    {
        if (language.isEmpty())
            ClearLangConstants();
        else
            LoadLangConstants(language);
        PlausiModifierKeys() = savedKeys;
        PlausiOpenEditorHook() = nullptr;
        PlausiForm().ClearProblems();
        SetFamilyDataChanged(false);
        mainForm.reset();
        ReleaseQuietProgram();
    }
    QString language;
    /// Opens a GEDCOM file written from the lines.
    void Open(const char *lines) { wzhtest::OpenGedcomLines(*mainForm, folder.path(), lines); }
    void Hold(Qt::KeyboardModifiers keys)
    {
        PlausiModifierKeys() = [keys] { return keys; };
    }

    QTemporaryDir folder;
    std::unique_ptr<TMainForm> mainForm;
    std::function<Qt::KeyboardModifiers()> savedKeys;
};
