// A private program folder and user configuration folder for one test: the
// program file is overridden to lie in <sandbox>/<programFolder>, and
// XDG_CONFIG_HOME and HOME point into the sandbox until the test ends.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include "foundation/AppFolders.h"

namespace wzhtest
{

class FolderSandbox
{
public:
    explicit FolderSandbox(const QString &programName = QStringLiteral("wurzelhain"),
                           const QString &programFolder = QStringLiteral("prog/bin"))
        : m_oldHome(qgetenv("HOME")), m_oldConfig(qgetenv("XDG_CONFIG_HOME"))
    {
        m_program = m_dir.filePath(programFolder);
        QDir().mkpath(m_program);
        QDir().mkpath(home());
        qputenv("HOME", home().toUtf8());
        qputenv("XDG_CONFIG_HOME", config().toUtf8());
        OverrideProgramFile(m_program + u'/' + programName);
    }
    ~FolderSandbox()
    {
        OverrideProgramFile(QString());
        qputenv("HOME", m_oldHome);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    FolderSandbox(const FolderSandbox &) = delete;
    FolderSandbox &operator=(const FolderSandbox &) = delete;

    QString root() const { return m_dir.path(); }
    QString program() const { return m_program; }
    QString home() const { return m_dir.filePath(QStringLiteral("home")); }
    QString config() const { return m_dir.filePath(QStringLiteral("config")); }
    /// The settings folder of the normal layout.
    QString settingsFolder() const { return config() + QStringLiteral("/Wurzelhain"); }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_dir;
    QString m_program;
    QByteArray m_oldHome;
    QByteArray m_oldConfig;
};

} // namespace wzhtest
