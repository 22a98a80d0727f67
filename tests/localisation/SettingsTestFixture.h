// A private world for settings tests: a sandboxed program and configuration
// folder, documents and pictures folders, a fixed screen and locale, the shipped
// language files, and a settings file that starts absent.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "common/FolderSandbox.h"
#include "common/TestSupport.h"
#include "foundation/AppFolders.h"
#include "localisation/SettingsStore.h"
#include "platform/IniFile.h"

// Settings, links, current family file and environment are global and outlive a test. SetUp puts
// them into a known state so that the tests do not depend on their order.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The language files go into a data folder beside the program folder, not below it.
        const QString data = m_sandbox.program() + QStringLiteral("/../data");
        QDir().mkpath(data);
        for (const char *lng : {"English.lng", "German.lng"})
            QFile::copy(wzhtest::sourceDir() + "/data/" + lng, data + '/' + lng);
        m_env.programFolder = m_sandbox.program();
        m_env.documentsFolder = m_sandbox.root() + QStringLiteral("/documents");
        m_env.picturesFolder = m_sandbox.root() + QStringLiteral("/pictures");
        m_env.decimalSeparator = QLatin1Char(',');
        m_env.menuFontName = QStringLiteral("Test Sans");
        m_env.screenSize = QSize(1920, 1080);
        m_env.desktopSize = QSize(1920, 1080);
        m_env.exifOrientationDefault = true;
        SetSettingsEnvironment(m_env);
        SettingsLinks() = TSettingsLinks();
        Settings() = TSettings();
        SetCurrentFamilyFileName(QString());
        InputFormSizeChanged = InputFormSplitterChanged = InputFormPositionChanged = false;
    }

    void TearDown() override
    {
        // Takes the test environment away again, since its folders belong to the sandbox of this
        // test.
        SetSettingsEnvironment(std::nullopt);
        SettingsLinks() = TSettingsLinks();
        SetCurrentFamilyFileName(QString());
    }

    // Updates m_env as well, so that documentsWurzelhain() follows the new documents folder.
    void useEnvironment(const TSettingsEnvironment &env)
    {
        m_env = env;
        SetSettingsEnvironment(env);
    }

    static QString settingsFile() { return GetSettingsFileName(true); }
    // Returns nothing because ASSERT_TRUE needs a void function. A failure leaves only this
    // helper, and the calling test goes on.
    static void writeSettingsFile(const QByteArray &bytes)
    {
        ASSERT_TRUE(wzhtest::FolderSandbox::write(settingsFile(), bytes));
    }
    static QByteArray readSettingsFile() { return wzhtest::FolderSandbox::read(settingsFile()); }
    // Reads the file anew at each call, so ask again after a save.
    static TIniFile settingsIni() { return TIniFile(settingsFile()); }

    QString documentsWurzelhain() const { return m_env.documentsFolder + QStringLiteral("/Wurzelhain"); }

    wzhtest::FolderSandbox m_sandbox;
    TSettingsEnvironment m_env;
};
