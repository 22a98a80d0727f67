/*
 * Gathers folders, decimal separator, menu font and screen sizes into one TSettingsEnvironment,
 * built anew on each system lookup. An override kept in a function-local static takes precedence
 * until it is set to nullopt. The hooks of SettingsLinks live in a static of their own, so
 * changing the environment does not touch them.
 */
#include "localisation/SettingsEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include "foundation/AppFolders.h"

namespace
{

std::optional<TSettingsEnvironment> &environmentOverride()
{
    static std::optional<TSettingsEnvironment> environment;
    return environment;
}

} // namespace

TSettingsEnvironment SystemSettingsEnvironment()
{
    TSettingsEnvironment env;
    env.programFolder = GetProgramFolder();
    env.shippedFolder = QDir::cleanPath(GetProgramFilePath(QStringLiteral(".")));
    env.documentsFolder = GetMyDocumentsFolder();
    env.picturesFolder = GetMyPicturesFolder();
    env.portable = IsPortableMode();
    const QString point = QLocale::system().decimalPoint();
    // Only the first character is kept, since the field holds a single QChar.
    env.decimalSeparator = point.isEmpty() ? QLatin1Char('.') : point.at(0);

    env.screenSize = QSize(1024, 768);
    env.desktopSize = env.screenSize;
    env.menuFontName = QStringLiteral("Sans Serif");
    // The cast gives null without an application object or with a console one. Fonts and screens
    // need a GUI application, so the values set above then stay in force.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        env.menuFontName = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            env.screenSize = screen->geometry().size();
            env.desktopSize = screen->virtualGeometry().size();
        }
    }
    // Pictures are turned by their orientation tag on every system this runs on.
    env.exifOrientationDefault = true;
    return env;
}

TSettingsEnvironment CurrentSettingsEnvironment()
{
    return environmentOverride() ? *environmentOverride() : SystemSettingsEnvironment();
}

void SetSettingsEnvironment(std::optional<TSettingsEnvironment> environment)
{
    environmentOverride() = std::move(environment);
}

TSettingsLinks &SettingsLinks()
{
    static TSettingsLinks links;
    return links;
}
