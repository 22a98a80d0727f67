// A private world for settings tests: temporary program, documents and pictures
// folders, a fixed screen and locale, and a settings file that starts absent.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "localisation/SettingsServices.h"
#include "localisation/SettingsStore.h"
#include "platform/IniFile.h"

class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("program"));
        m_env.programFolder = m_root.filePath(QStringLiteral("program"));
        m_env.documentsFolder = m_root.filePath(QStringLiteral("documents"));
        m_env.picturesFolder = m_root.filePath(QStringLiteral("pictures"));
        m_env.decimalSeparator = QLatin1Char(',');
        m_env.menuFontName = QStringLiteral("Test Sans");
        m_env.screenSize = QSize(1920, 1080);
        m_env.desktopSize = QSize(1920, 1080);
        m_env.exifOrientationDefault = true;
        SetSettingsEnvironment(m_env);
        SettingsLinks() = TSettingsLinks();
        Settings() = TSettings();
        InputFormSizeChanged = InputFormSplitterChanged = InputFormPositionChanged = false;
        QFile::remove(settingsFile());
    }

    void TearDown() override
    {
        QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(settingsFile());
        SetSettingsEnvironment(std::nullopt);
        SettingsLinks() = TSettingsLinks();
    }

    void useEnvironment(const TSettingsEnvironment &env)
    {
        m_env = env;
        SetSettingsEnvironment(env);
    }

    static QString settingsFile() { return SettingsServices::SettingsFileName(true); }

    static void writeSettingsFile(const QByteArray &bytes)
    {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    static QByteArray readSettingsFile()
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static TIniFile settingsIni() { return TIniFile(settingsFile()); }

    QString documentsWurzelhain() const { return m_env.documentsFolder + QStringLiteral("/Wurzelhain"); }

    QTemporaryDir m_root;
    TSettingsEnvironment m_env;
};
