/*
 * Finds the source tree and the sample files at run time and sets the environment a test process
 * runs in. Each sample path builds on the one before it, from source folder to test data to GEDCOM
 * folder to single files, and an empty string passes down the chain when a step finds nothing. The
 * environment changes hold for the whole process and have to come before the application object is
 * built.
 */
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

namespace
{
/// The source tree a test program was built from, found at run time, so that no compiled object
/// holds the checkout's folder: the build folder's data/ links to the tree's data/ (bin/../data),
/// else the current folder, in which the tests run, when it is a source tree.
QString foundSourceDir()
{
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    // canonicalPath follows the data link and is empty when nothing is there: with /b/bin/t
    // running and /b/data linked to /src/data this gives /src/data, and the function returns /src.
    const QString data = QDir(QFileInfo(program).absolutePath() + QStringLiteral("/../data")).canonicalPath();
    if (!data.isEmpty() && QFileInfo::exists(data + QStringLiteral("/../tests/common/TestSupport.h")))
        return QFileInfo(data).absolutePath();
    if (QFileInfo::exists(QStringLiteral("tests/common/TestSupport.h")))
        return QDir::currentPath();
    return QString();
}
} // namespace

QString testDataDir()
{
    const QString source = sourceDir();
    const QString dir = qEnvironmentVariable(
        "WZH_TESTDATA", source.isEmpty() ? QString() : QDir::cleanPath(source + QStringLiteral("/../shared/testdata")));
    // A variable that is set but empty beats the default, and QDir of an empty path means the
    // current folder, which exists; hence the separate isEmpty test.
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
    // With an empty folder this would be a path from the file system's root, so the folder is
    // tested as well.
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
    // Searched once, so a later change of the current folder does not move the result; the
    // variable is still read on each call.
    static const QString found = foundSourceDir();
    return qEnvironmentVariable("WZH_SOURCE_DIR", found);
}

void isolateUserFolders()
{
    // Static, so the folder lasts until the process exits and is removed then.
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
    // LANGUAGE can outrank the other two when the language of texts is chosen.
    qunsetenv("LANGUAGE");
}

void NoteUnchecked(const char *what)
{
    std::printf("[ UNCHECKED ] %s\n", what);
    std::fflush(stdout);
    ::testing::Test::RecordProperty("unchecked", what);
}

} // namespace wzhtest
