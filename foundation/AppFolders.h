// Where the program finds and keeps its files: the settings file, per-user
// bookkeeping files, shipped files, the user's data folder, and the portable layout.
#pragma once

#include <QString>

// ---- fixed names

/// Product folder and base name of the settings file.
inline constexpr const char *kProductFolderName = "Wurzelhain";
/// Folder that holds the settings in the portable layout (and beside an installed program).
inline constexpr const char *kPortableDataFolderName = "Data";

// ---- the program itself

/// Full path of the running program file (overridable for tests).
QString GetProgramFile();
/// Folder of the running program file, written {program} in the comments below.
QString GetProgramFolder();
/// Makes the functions here act as if the program file were `programFile`
/// (for tests); an empty text returns to the real program file.
void OverrideProgramFile(const QString &programFile);

/// True when the version text marks a beta build ("beta" in any case).
bool IsBetaVersionText(const QString &versionText);
/// "Wurzelhain", or "Wurzelhain-Beta" for a beta version text.
QString SettingsBaseNameFor(const QString &versionText);

// ---- the user's folders (created when missing)

/// The user's documents folder.
QString GetMyDocumentsFolder();
/// The user's pictures folder.
QString GetMyPicturesFolder();
/// The user's configuration folder ($XDG_CONFIG_HOME, default ~/.config); the
/// settings live in its sub-folder "Wurzelhain".
QString GetAppDataFolder();

// ---- removable drives and the portable layout

/// True when the block device `deviceName` (a name below /sys/class/block, e.g.
/// "sdb1" or "dm-0") is removable or attached through USB, judged from the sysfs
/// tree at `sysfsRoot` (normally "/sys"). Partitions are judged by their disk,
/// mapped devices by the devices below them.
bool IsRemovableBlockDevice(const QString &sysfsRoot, const QString &deviceName);
/// True when the path lies on a removable, optical or USB-attached drive. A path
/// beginning with "." is taken relative to {program}.
bool IsOnRemovableDrive(const QString &path);
/// True when the program runs in the portable layout: the program file lies on
/// a removable drive, or its name contains "portable" (in any case).
bool IsPortableMode();

// ---- paths of the program's files

/// Full path of the INI file `baseName` + ".ini". For reading it is the file in
/// the settings folder when it exists there, else the one beside the program (or
/// in "Data"); for writing it is the file in the settings folder, and a file
/// found beside the program is moved there first.
QString GetIniFileName(const QString &baseName, bool forWriting);
/// `GetIniFileName` of the product settings file.
QString GetSettingsFileName(bool forWriting);
/// Full path of a per-user bookkeeping file (its folder is created).
QString GetAppDataFileName(const QString &name);
/// Full path of a file or folder shipped with the program: "data" beside the
/// program's "bin" folder, the installed "share/wurzelhain", or
/// {program}/App/Wurzelhain in the portable layout.
QString GetProgramFilePath(const QString &name);
/// Full path of a file or folder among the user's data ({documents}/Wurzelhain,
/// {program} in the portable layout). Nothing is created.
QString GetUserDataFilePath(const QString &name);
/// Default of the preset output and family folders: {documents}/Wurzelhain,
/// or the program folder in the portable layout.
QString GetDefaultUserFolder();

// ---- folders offered in file dialogs

/// The folder presets held in memory by the settings (Dateien/Ausgaben,
/// Dateien/Familien, Dateien/UseWzhfileDir); the settings loader hands them in.
struct TFolderPresets {
    QString outputFolder; ///< empty: `GetDefaultUserFolder()`
    QString familyFolder; ///< empty: `GetDefaultUserFolder()`
    bool useWzhFileDir = false;
};
TFolderPresets GetFolderPresets();
void SetFolderPresets(const TFolderPresets &presets);

/// Folder offered first for output files (lists, logs, chart pictures).
QString GetOutputFolder();
/// Folder offered first when a family file is saved.
QString GetSaveFolder();

// ---- joining

/// Joins a folder (or a web folder) and a name with exactly one separator and
/// removes "/./" ("\.\" in Windows paths). A web folder and local folders take
/// "/"; a folder written only with "\" keeps "\".
QString CombinePath(const QString &folder, const QString &name);

// ---- the open family file

/// The path of the open family file (relative to {program} in the portable
/// layout when it begins with "."); empty while the data has no file.
QString CurrentFamilyFileName();
void SetCurrentFamilyFileName(const QString &fileName);
/// `CurrentFamilyFileName` with a name beginning with "." expanded against {program}.
QString GetDataFileFullPath();
/// In the portable layout the path made relative to {program} ("./..."); else unchanged.
QString MakePortablePath(const QString &path);
