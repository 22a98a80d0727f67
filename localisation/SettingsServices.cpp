#include "localisation/SettingsServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "platform/IniFile.h"

namespace SettingsServices {

// Stand-ins until the settings-file location and language texts are merged.
QString SettingsFileName(bool forWriting)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                           QStringLiteral("/Wurzelhain");
    if (forWriting)
        QDir().mkpath(folder);
    return folder + QStringLiteral("/Wurzelhain.ini");
}

QString ProgramFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString DocumentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString PicturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

bool PortableLayout()
{
    return false;
}

QString ShippedFilePath(const QString &name)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../data/") + name;
}

QString JoinPath(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

QString LangText(const char *key)
{
    return QString::fromLatin1(key);
}

QString LangTextFromFile(const char *key)
{
    return QString::fromLatin1(key);
}

QByteArray CurrentLanguage()
{
    return QByteArray();
}

int CurrentLanguageId()
{
    return 1033;
}

void WriteSingleInteger(const QByteArray &section, const QByteArray &key, int value)
{
    TIniFile ini(SettingsFileName(true));
    ini.WriteInteger(section, key, value);
    ini.UpdateFile();
}

QString DecodeStoredText(const QByteArray &stored)
{
    return AnsiOrUtf8ToWide(stored);
}

QByteArray EncodeStoredText(const QString &text)
{
    return WideToAnsiOrUtf8(text);
}

double TolerantFloat(const QString &text, int def, QChar decimalSeparator)
{
    return StrToFloatTolerant(WideToAnsiOrUtf8(text), def, decimalSeparator.toLatin1());
}

} // namespace SettingsServices
