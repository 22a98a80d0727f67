#include "foundation/AppFolders.h"

#include "WzhVersion.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QReadWriteLock>
#include <QStandardPaths>
#include <QStorageInfo>

namespace
{

QMutex &programMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &programFileOverride()
{
    static QString value;
    return value;
}

// The removable-drive answer for the program file, which does not move while
// the program runs (the drive query runs at most once per program path).
struct RemovableCache {
    QString path;
    bool removable = false;
    bool valid = false;
};

RemovableCache &removableCache()
{
    static RemovableCache cache;
    return cache;
}

QReadWriteLock &stateLock()
{
    static QReadWriteLock lock;
    return lock;
}

QString &currentFamilyFile()
{
    static QString value;
    return value;
}

TFolderPresets &folderPresets()
{
    static TFolderPresets value;
    return value;
}

QString ensureFolder(const QString &folder)
{
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

QString readSysfsLine(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readLine()).trimmed();
}

bool removableDevice(const QString &sysfsRoot, const QString &deviceName, int depth)
{
    if (deviceName.isEmpty() || depth > 8)
        return false;
    if (deviceName.startsWith(QLatin1String("sr")))
        return true; // optical drive
    const QString entry = sysfsRoot + QStringLiteral("/class/block/") + deviceName;
    const QString device = QFileInfo(entry).canonicalFilePath();
    if (device.isEmpty())
        return false;
    if (device.contains(QLatin1String("/usb")))
        return true;
    const QString disk =
        QFileInfo::exists(device + QStringLiteral("/partition")) ? QFileInfo(device).absolutePath() : device;
    if (readSysfsLine(disk + QStringLiteral("/removable")) == QLatin1String("1"))
        return true;
    // A mapped device (encrypted or logical volume) lies on whatever is below it.
    const QStringList below =
        QDir(device + QStringLiteral("/slaves")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString &slave : below) {
        if (removableDevice(sysfsRoot, slave, depth + 1))
            return true;
    }
    return false;
}

QString versionText()
{
    return QStringLiteral(WZH_VERSION_STRING);
}

// {program}/Data when that folder exists, else {program}.
QString portableDataFolder()
{
    const QString program = GetProgramFolder();
    const QString data = CombinePath(program, QLatin1String(kPortableDataFolderName));
    return QFileInfo(data).isDir() ? data : program;
}

QString productAppDataFolder()
{
    const QString appData = GetAppDataFolder();
    return appData.isEmpty() ? QString() : CombinePath(appData, QLatin1String(kProductFolderName));
}

} // namespace

// ---- the program itself

QString GetProgramFile()
{
    {
        QMutexLocker locker(&programMutex());
        if (!programFileOverride().isEmpty())
            return programFileOverride();
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Before the application object exists (the splash switch is read that early).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString GetProgramFolder()
{
    return QFileInfo(GetProgramFile()).absolutePath();
}

void OverrideProgramFile(const QString &programFile)
{
    QMutexLocker locker(&programMutex());
    programFileOverride() = programFile;
    removableCache().valid = false;
}

bool IsBetaVersionText(const QString &versionText)
{
    return versionText.contains(QLatin1String("beta"), Qt::CaseInsensitive);
}

QString SettingsBaseNameFor(const QString &versionText)
{
    const QString product = QLatin1String(kProductFolderName);
    return IsBetaVersionText(versionText) ? product + QStringLiteral("-Beta") : product;
}

// ---- the user's folders

QString GetMyDocumentsFolder()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString GetMyPicturesFolder()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

QString GetAppDataFolder()
{
    return ensureFolder(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

// ---- removable drives and the portable layout

bool IsRemovableBlockDevice(const QString &sysfsRoot, const QString &deviceName)
{
    return removableDevice(sysfsRoot, deviceName, 0);
}

bool IsOnRemovableDrive(const QString &path)
{
    if (path.isEmpty())
        return false;
    QString full = path.startsWith(u'.') ? CombinePath(GetProgramFolder(), path) : path;
    // The drive of a path that does not exist yet is the drive of its nearest existing folder.
    QFileInfo info(full);
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath())
            return false;
        info = QFileInfo(parent);
    }
    const QStorageInfo storage(info.absoluteFilePath());
    if (!storage.isValid())
        return false;
    const QByteArray type = storage.fileSystemType();
    if (type == "iso9660" || type == "udf")
        return true;
    const QString device = QString::fromLocal8Bit(storage.device());
    if (!device.startsWith(QLatin1String("/dev/")))
        return false; // virtual, network or overlay file systems
    const QString resolved = QFileInfo(device).canonicalFilePath();
    return IsRemovableBlockDevice(QStringLiteral("/sys"),
                                  QFileInfo(resolved.isEmpty() ? device : resolved).fileName());
}

bool IsPortableMode()
{
    const QString program = GetProgramFile();
    if (QFileInfo(program).fileName().toLower().contains(QLatin1String("portable")))
        return true;
    {
        QMutexLocker locker(&programMutex());
        const RemovableCache &cache = removableCache();
        if (cache.valid && cache.path == program)
            return cache.removable;
    }
    const bool removable = IsOnRemovableDrive(program);
    QMutexLocker locker(&programMutex());
    removableCache() = {program, removable, true};
    return removable;
}

// ---- paths of the program's files

QString GetIniFileName(const QString &baseName, bool forWriting)
{
    const QString fileName = baseName + QStringLiteral(".ini");
    if (!IsPortableMode()) {
        const QString productFolder = productAppDataFolder();
        if (!productFolder.isEmpty()) {
            const QString candidate = CombinePath(productFolder, fileName);
            if (!forWriting)
                return QFileInfo::exists(candidate) ? candidate : CombinePath(portableDataFolder(), fileName);
            if (QFileInfo::exists(candidate))
                return candidate;
            QDir().mkpath(productFolder);
            // An older installation kept its settings beside the program: move them here once.
            const QString old = CombinePath(GetProgramFolder(), fileName);
            if (QFileInfo(old).isFile()) {
                if (QFile::copy(old, candidate)) {
                    QFile::remove(old);
                } else {
                    QFile::remove(candidate);
                    return old;
                }
            }
            return candidate;
        }
    }
    return CombinePath(portableDataFolder(), fileName);
}

QString GetSettingsFileName(bool forWriting)
{
    return GetIniFileName(SettingsBaseNameFor(versionText()), forWriting);
}

QString GetAppDataFileName(const QString &name)
{
    if (!IsPortableMode()) {
        const QString productFolder = productAppDataFolder();
        if (!productFolder.isEmpty())
            return CombinePath(ensureFolder(productFolder), name);
    }
    return CombinePath(portableDataFolder(), name);
}

QString GetProgramFilePath(const QString &name)
{
    const QString program = GetProgramFolder();
    QString base;
    if (IsPortableMode()) {
        const QString app =
            CombinePath(CombinePath(program, QStringLiteral("App")), QLatin1String(kProductFolderName));
        if (QFileInfo(app).isDir())
            base = app;
    }
    if (base.isEmpty()) {
        // The build tree keeps the shipped files in data/ beside bin/; an
        // installed program finds them in share/wurzelhain beside bin/.
        const QString candidates[] = {QStringLiteral("../data"), QStringLiteral("../share/wurzelhain"),
                                      QStringLiteral("data")};
        for (const QString &candidate : candidates) {
            const QString folder = QDir::cleanPath(CombinePath(program, candidate));
            if (QFileInfo(folder).isDir()) {
                base = folder;
                break;
            }
        }
    }
    if (base.isEmpty())
        base = program;
    return CombinePath(base, name);
}

QString GetUserDataFilePath(const QString &name)
{
    QString base;
    if (IsPortableMode()) {
        base = GetProgramFolder();
        if (base.endsWith(QLatin1String("/.")))
            base.chop(2);
    } else {
        base = CombinePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                           QLatin1String(kProductFolderName));
    }
    return CombinePath(base, name);
}

QString GetDefaultUserFolder()
{
    if (IsPortableMode())
        return GetProgramFolder();
    return CombinePath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                       QLatin1String(kProductFolderName));
}

// ---- folders offered in file dialogs

TFolderPresets GetFolderPresets()
{
    QReadLocker locker(&stateLock());
    return folderPresets();
}

void SetFolderPresets(const TFolderPresets &presets)
{
    QWriteLocker locker(&stateLock());
    folderPresets() = presets;
}

namespace
{

QString presetOrFamilyFolder(bool output)
{
    const TFolderPresets presets = GetFolderPresets();
    if (presets.useWzhFileDir) {
        const QString family = GetDataFileFullPath();
        if (!family.isEmpty())
            return QFileInfo(family).absolutePath();
    }
    const QString preset = output ? presets.outputFolder : presets.familyFolder;
    return preset.isEmpty() ? GetDefaultUserFolder() : preset;
}

} // namespace

QString GetOutputFolder()
{
    return presetOrFamilyFolder(true);
}

QString GetSaveFolder()
{
    return presetOrFamilyFolder(false);
}

// ---- joining

QString CombinePath(const QString &folder, const QString &name)
{
    const auto dropDotSteps = [](QString text, const QString &step, const QString &by) {
        while (text.contains(step))
            text.replace(step, by);
        return text;
    };
    if (folder.isEmpty()) {
        QString result = dropDotSteps(name, QStringLiteral("/./"), QStringLiteral("/"));
        return dropDotSteps(result, QStringLiteral("\\.\\"), QStringLiteral("\\"));
    }
    QString base = folder;
    QChar sep = u'/';
    if (!IsUrl(base)) {
        if (base.contains(u'/') && base.contains(u'\\'))
            base.replace(u'\\', u'/'); // mixed separators: the local one wins
        else if (base.contains(u'\\'))
            sep = u'\\'; // a Windows path stays one
    }
    if (!base.endsWith(sep))
        base += sep;
    QString tail = name;
    if (tail.startsWith(sep))
        tail.remove(0, 1);
    const QString step = sep == u'/' ? QStringLiteral("/./") : QStringLiteral("\\.\\");
    return dropDotSteps(base + tail, step, QString(sep));
}

// ---- the open family file

QString CurrentFamilyFileName()
{
    QReadLocker locker(&stateLock());
    return currentFamilyFile();
}

void SetCurrentFamilyFileName(const QString &fileName)
{
    QWriteLocker locker(&stateLock());
    currentFamilyFile() = fileName;
}

QString GetDataFileFullPath()
{
    const QString name = CurrentFamilyFileName();
    if (name.startsWith(u'.'))
        return CombinePath(GetProgramFolder(), name);
    return name;
}

QString MakePortablePath(const QString &path)
{
    if (path.isEmpty() || !IsPortableMode())
        return path;
    const QString folder = ExtractFolderPart(path);
    QString relative = MakeRelativeMediaPath(GetProgramFolder() + u'/', folder);
    if (relative.isEmpty())
        relative = QStringLiteral(".");
    return CombinePath(relative, ExtractNamePart(path));
}
