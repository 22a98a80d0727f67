/*
 * Reads and writes single settings values, opening the settings file anew on each call, so no
 * value is kept between calls except the splash flag. The write functions turn their value into
 * bytes and share one helper that changes and saves. The flag is atomic and starts as true;
 * ReadShowSplash is what sets it, so that call has to come before ShowSplashFlag can reflect the
 * stored setting.
 */
#include "foundation/IniValues.h"

#include "foundation/AppFolders.h"
#include "platform/IniFile.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>

namespace
{

std::atomic<bool> splashFlag{true};

void writeOne(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    TIniFile ini(GetSettingsFileName(true));
    if (ini.loadFailed())
        return; // never replace settings that could not be read
    ini.WriteString(section, key, value);
    ini.UpdateFile();
}

} // namespace

void WriteIniInteger(const QByteArray &section, const QByteArray &key, int value)
{
    // The number is stored as decimal text, so -5 becomes "-5".
    writeOne(section, key, QByteArray::number(value));
}

void WriteIniString(const QByteArray &section, const QByteArray &key, const QByteArray &value)
{
    writeOne(section, key, value);
}

QByteArray ReadIniString(const QByteArray &section, const QByteArray &key, const QByteArray &def)
{
    const TIniFile ini(GetSettingsFileName(false));
    if (ini.loadFailed())
        return QByteArray();
    return ini.ReadString(section, key, def);
}

int ReadIniInteger(const QByteArray &section, const QByteArray &key, int def)
{
    const TIniFile ini(GetSettingsFileName(false));
    if (ini.loadFailed())
        return 0;
    return ini.ReadInteger(section, key, def);
}

bool ShowSplashFlag()
{
    return splashFlag.load();
}

bool ReadShowSplash()
{
    const TIniFile ini(GetSettingsFileName(false));
    const bool show = ini.ReadBool("Allgemein", "ShowSplash", true);
    splashFlag.store(show);
    return show;
}

void WriteShowSplash(bool show)
{
    writeOne("Allgemein", "ShowSplash", show ? QByteArray("1") : QByteArray("0"));
}

int GetScreenColorDepth()
{
    // The cast gives null without an application object or with a plain QCoreApplication, so the
    // screen is only asked for in a GUI program.
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->depth() : 24;
}

int GetScreenDpiY()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    // A fractional resolution is rounded to the nearest integer: 95.6 gives 96.
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}
