#include "localisation/FileTypeRegistration.h"

#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "platform/DesktopFileTypes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace
{

/// The two types the program registers.
struct TOwnFileType {
    const char *extension;
    const char *mimeType;
    const char *descriptionKey;
    int TGeneralSettings::*policy;
};

constexpr TOwnFileType kWzhType{".wzh", kWzhMimeType, "Wurzelhain-file", &TGeneralSettings::WzhLink};
constexpr TOwnFileType kGedType{".ged", kGedcomMimeType, "GEDCOM-file", &TGeneralSettings::GedLink};

QString mimePackagePath(const QString &mimeType)
{
    QString name = mimeType;
    name.replace(u'/', u'-');
    return XdgDataHome() + QStringLiteral("/mime/packages/wurzelhain-") + name + QStringLiteral(".xml");
}

QString desktopEntryPath()
{
    return XdgDataHome() + QStringLiteral("/applications/") + QLatin1String(kWurzelhainDesktopId);
}

QString programIcon()
{
    for (const char *name : {"wurzelhain.svg", "wurzelhain.png"}) {
        const QString path = GetProgramFilePath(QLatin1String(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QString subClassFor(const QString &mimeType)
{
    return mimeType == QLatin1String(kGedcomMimeType) ? QStringLiteral("text/plain") : QString();
}

bool registerOwnType(const TOwnFileType &type, TFileTypeRequest request)
{
    if (IsPortableMode())
        return true;
    const QString extension = QLatin1String(type.extension);
    const QString mimeType = QLatin1String(type.mimeType);
    const QString programPath = RegisteredProgramPath();
    const QString description = GetLangText(type.descriptionKey);

    bool makeDefault = request != TFileTypeRequest::AtStart;
    bool askLater = false;
    if (!makeDefault) {
        const QString current = DefaultDesktopIdForMimeType(mimeType);
        makeDefault = current.isEmpty() || current == QLatin1String(kWurzelhainDesktopId);
        askLater = !makeDefault;
    }
    if (!RegisterFileType(extension, mimeType, description, programIcon(), programPath, makeDefault)) {
        if (request == TFileTypeRequest::UserAsked)
            ShowAppMessageBox(FormatLangTextStr("FileTypeNotRegistered", extension), MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!askLater)
        return true;
    // Another program opens the type by the user's choice: replace it only with consent.
    const int answer = ShowAppMessageBox(FormatLangTextStr("OtherProgramOpensFileType", extension),
                                         MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES) {
        Settings().Allgemein.*type.policy = 1;
        return true;
    }
    return SetDefaultDesktopIdForMimeType(mimeType, QLatin1String(kWurzelhainDesktopId));
}

void applyPolicy(const TOwnFileType &type)
{
    switch (Settings().Allgemein.*type.policy) {
    case 2:
        registerOwnType(type, TFileTypeRequest::AtStart);
        break;
    case 1:
        if (!IsFileTypeAssociated(QLatin1String(type.extension)))
            registerOwnType(type, TFileTypeRequest::AtStart);
        break;
    default:
        break;
    }
}

} // namespace

QString NormalizeFileExtension(const QString &extension)
{
    QString bare = extension;
    bare.remove(u'.');
    return bare.isEmpty() ? QString() : u'.' + bare;
}

QString MimeTypeOfExtension(const QString &extension)
{
    const QString ext = NormalizeFileExtension(extension).toLower();
    if (ext.isEmpty())
        return QString();
    for (const TOwnFileType *type : {&kWzhType, &kGedType})
        if (ext == QLatin1String(type->extension))
            return QLatin1String(type->mimeType);
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(QStringLiteral("file") + ext, QMimeDatabase::MatchExtension);
    return mime.isValid() && !mime.isDefault() ? mime.name() : QString();
}

bool RegisterFileType(const QString &extension, const QString &mimeType, const QString &description,
                      const QString &icon, const QString &programPath, bool makeDefault)
{
    if (IsPortableMode())
        return true;
    const QString ext = NormalizeFileExtension(extension);
    if (ext.isEmpty() || programPath.isEmpty())
        return false;
    const QString type =
        mimeType.isEmpty() ? QStringLiteral("application/x-") + ext.mid(1).toLower() : mimeType;

    bool ok = true;
    bool mimeChanged = false;
    ok &= WriteFileIfDifferent(mimePackagePath(type),
                               MimePackageText(type, description, {u'*' + ext.toLower()}, subClassFor(type)),
                               &mimeChanged);

    // One desktop entry serves every registered type: the types it lists already stay.
    const QString entryPath = desktopEntryPath();
    QStringList types;
    if (QFileInfo(entryPath).isFile())
        types = ReadDesktopEntryValue(entryPath, QStringLiteral("MimeType")).split(u';', Qt::SkipEmptyParts);
    if (!types.contains(type))
        types << type;
    TDesktopEntry entry;
    entry.name = QStringLiteral("Wurzelhain");
    entry.programPath = programPath;
    entry.fieldCode = QStringLiteral("%f");
    entry.icon = icon;
    entry.mimeTypes = types;
    bool entryChanged = false;
    ok &= WriteFileIfDifferent(entryPath, DesktopEntryText(entry), &entryChanged);

    if (mimeChanged || entryChanged)
        RefreshUserDesktopDatabases();
    if (ok && makeDefault && DefaultDesktopIdForMimeType(type) != QLatin1String(kWurzelhainDesktopId))
        ok = SetDefaultDesktopIdForMimeType(type, QLatin1String(kWurzelhainDesktopId));
    return ok;
}

QString GetFileTypeOpenCommand(const QString &extension)
{
    const QStringList ids = DesktopIdsForMimeType(MimeTypeOfExtension(extension));
    for (const QString &id : ids) {
        const QString exec = ReadDesktopEntryValue(FindDesktopFile(id), QStringLiteral("Exec"));
        if (!exec.isEmpty())
            return exec;
    }
    return QString();
}

bool IsFileTypeAssociated(const QString &extension)
{
    return !GetFileTypeOpenCommand(extension).isEmpty();
}

bool IsFileTypeRegisteredToProgram(const QString &extension)
{
    return DefaultDesktopIdForMimeType(MimeTypeOfExtension(extension)) == QLatin1String(kWurzelhainDesktopId);
}

bool RegisterWzhFileType(TFileTypeRequest request)
{
    return registerOwnType(kWzhType, request);
}

bool RegisterGedcomFileType(TFileTypeRequest request)
{
    return registerOwnType(kGedType, request);
}

QString RegisteredProgramPath()
{
    return QDir::cleanPath(QFileInfo(GetProgramFile()).absoluteFilePath());
}

bool HasCommandLineSwitch(const QStringList &arguments, const QString &commandSwitch)
{
    const QString wanted = commandSwitch.toLower();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i].toLower() == wanted)
            return true;
    return false;
}

bool HasCommandLineSwitch(const QString &commandSwitch)
{
    return HasCommandLineSwitch(QCoreApplication::arguments(), commandSwitch);
}

QStringList CommandLineArguments(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

bool HasFileTypeSwitch(const QStringList &arguments)
{
    return HasCommandLineSwitch(arguments, QStringLiteral("/gedlink")) ||
           HasCommandLineSwitch(arguments, QStringLiteral("/wzhlink"));
}

int HandleFileTypeSwitches(const QStringList &arguments)
{
    const bool ged = HasCommandLineSwitch(arguments, QStringLiteral("/gedlink"));
    const bool wzh = HasCommandLineSwitch(arguments, QStringLiteral("/wzhlink"));
    if (!ged && !wzh)
        return -1;
    bool ok = true;
    if (ged)
        ok &= RegisterGedcomFileType(TFileTypeRequest::CommandLine);
    if (wzh)
        ok &= RegisterWzhFileType(TFileTypeRequest::CommandLine);
    return ok ? 0 : 1;
}

void ApplyFileTypePolicies()
{
    applyPolicy(kWzhType);
    applyPolicy(kGedType);
}
