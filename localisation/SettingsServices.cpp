/*
 * Forwards calls of the settings code to the folder, INI and text helpers of the foundation, so
 * that callers need only this one namespace. The functions keep no state and can be called in any
 * order.
 */
#include "localisation/SettingsServices.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"

namespace SettingsServices
{

QString SettingsFileName(bool forWriting)
{
    return GetSettingsFileName(forWriting);
}

QString ProgramFolder()
{
    return GetProgramFolder();
}

QString DocumentsFolder()
{
    return GetMyDocumentsFolder();
}

QString PicturesFolder()
{
    return GetMyPicturesFolder();
}

bool PortableLayout()
{
    return IsPortableMode();
}

QString ShippedFilePath(const QString &name)
{
    return GetProgramFilePath(name);
}

QString JoinPath(const QString &folder, const QString &name)
{
    return CombinePath(folder, name);
}

// Stand-ins until the language texts are merged.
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

// Writes a single key straight away, without the INI object that a bulk save fills.
void WriteSingleInteger(const QByteArray &section, const QByteArray &key, int value)
{
    WriteIniInteger(section, key, value);
}

// Uses the same conversion as the wide-text reader in TSectionReader; EncodeStoredText is its
// counterpart for writing.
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
    // A separator outside Latin-1 reaches the parser as a zero character.
    return StrToFloatTolerant(WideToAnsiOrUtf8(text), def, decimalSeparator.toLatin1());
}

} // namespace SettingsServices
