// Private XDG data and configuration folders for one test: the user's data folder, the
// system's data and configuration folders and the desktop name all point into a temporary
// folder (or are unset) until the test ends, so no real desktop association is seen or changed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <utility>
#include <vector>

namespace wzhtest
{

class XdgSandbox
{
public:
    XdgSandbox()
    {
        set("XDG_DATA_HOME", dataHome());
        set("XDG_CONFIG_HOME", configHome());
        set("XDG_DATA_DIRS", systemData());
        set("XDG_CONFIG_DIRS", m_dir.filePath(QStringLiteral("etc-xdg")));
        unset("XDG_CURRENT_DESKTOP");
        QDir().mkpath(dataHome() + QStringLiteral("/applications"));
        QDir().mkpath(systemData() + QStringLiteral("/applications"));
        QDir().mkpath(configHome());
    }
    ~XdgSandbox()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first.constData());
            else
                qputenv(it->first.constData(), it->second);
        }
    }
    XdgSandbox(const XdgSandbox &) = delete;
    XdgSandbox &operator=(const XdgSandbox &) = delete;

    QString dataHome() const { return m_dir.filePath(QStringLiteral("data-home")); }
    QString configHome() const { return m_dir.filePath(QStringLiteral("config-home")); }
    QString systemData() const { return m_dir.filePath(QStringLiteral("system-data")); }
    QString userApplications() const { return dataHome() + QStringLiteral("/applications"); }
    QString systemApplications() const { return systemData() + QStringLiteral("/applications"); }

    /// Hides every program of PATH (for the ways that work without desktop tools).
    void hideTools() { set("PATH", m_dir.filePath(QStringLiteral("no-tools")).toUtf8()); }

private:
    void set(const char *name, const QString &value) { set(name, value.toUtf8()); }
    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        remember(name);
        qunsetenv(name);
    }
    void remember(const char *name)
    {
        for (const auto &entry : m_saved)
            if (entry.first == name)
                return;
        m_saved.emplace_back(QByteArray(name),
                             qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }

    QTemporaryDir m_dir;
    std::vector<std::pair<QByteArray, QByteArray>> m_saved;
};

} // namespace wzhtest
