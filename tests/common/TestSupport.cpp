#include "common/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdio>

namespace wzhtest
{

QString testDataDir()
{
    const QString dir = qEnvironmentVariable("WZH_TESTDATA", QStringLiteral(WZH_DEFAULT_TESTDATA));
    return QDir(dir).exists() && !dir.isEmpty() ? dir : QString();
}

QString gedcomDir()
{
    const QString base = testDataDir();
    return base.isEmpty() ? QString() : base + QStringLiteral("/gedcom");
}

QString Royal92()
{
    const QString dir = gedcomDir();
    const QString path = dir + QStringLiteral("/royal92/royal92.ged");
    return !dir.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

QStringList gedcomFiles()
{
    QStringList files;
    const QString dir = gedcomDir();
    if (dir.isEmpty())
        return files;
    QDirIterator it(dir, {QStringLiteral("*.ged"), QStringLiteral("*.GED")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QString sourceDir()
{
    return qEnvironmentVariable("WZH_SOURCE_DIR", QStringLiteral(WZH_DEFAULT_SOURCE_DIR));
}

void isolateUserFolders()
{
    static QTemporaryDir home;
    if (!home.isValid())
        return;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    QDir().mkpath(home.path() + QStringLiteral("/.config"));
    QDir().mkpath(home.path() + QStringLiteral("/.local/share"));
}

void pinLocale()
{
    const QByteArray wanted =
        qEnvironmentVariableIsSet("WZH_TEST_LOCALE") ? qgetenv("WZH_TEST_LOCALE") : QByteArray("C.UTF-8");
    qputenv("LC_ALL", wanted);
    qputenv("LANG", wanted);
    qunsetenv("LANGUAGE");
}

void NoteUnchecked(const char *what)
{
    std::printf("[ UNCHECKED ] %s\n", what);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("unchecked", what);
}

} // namespace wzhtest
