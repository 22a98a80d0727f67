// The user's file-type associations the freedesktop way: desktop entries, shared-mime-info
// packages and the default-application lists ("mimeapps.list") of the XDG folders.
#pragma once

#include <QString>
#include <QStringList>

// ---- folders

/// $XDG_DATA_HOME, or ~/.local/share when it is not set.
QString XdgDataHome();
/// $XDG_CONFIG_HOME, or ~/.config when it is not set.
QString XdgConfigHome();
/// The "applications" folders in order of precedence: the user's first, then those of
/// $XDG_DATA_DIRS (default /usr/local/share and /usr/share).
QStringList XdgApplicationFolders();

// ---- desktop entries

/// One argument of an Exec line, quoted as the desktop-entry specification asks: enclosed in
/// double quotes with '"', '`', '$' and '\' escaped, then '%' doubled and the key-file escapes
/// applied ("\\" for a backslash, "\n", "\t", "\r"). Safe for any file path.
QString QuoteDesktopExecArgument(const QString &argument);
/// Undoes the key-file escapes of a desktop-entry value ("\\", "\s", "\n", "\t", "\r").
QString UnescapeDesktopValue(const QString &value);

/// What a desktop entry for a program that opens files says.
struct TDesktopEntry {
    QString name;          ///< Name
    QString comment;       ///< Comment (optional)
    QString programPath;   ///< the program file; quoted in the Exec line
    QString fieldCode;     ///< "%f" (one file) or "%F"
    QString icon;          ///< Icon (optional)
    QStringList mimeTypes; ///< MimeType
};

/// The whole text of the desktop entry.
QByteArray DesktopEntryText(const TDesktopEntry &entry);
/// The file of a desktop id ("wurzelhain.desktop") in the application folders; ids with "-"
/// also match files in sub-folders ("kde-foo.desktop" is "kde/foo.desktop"). Empty when missing.
QString FindDesktopFile(const QString &desktopId);
/// The command a desktop file's Exec line gives for opening one file: the program first,
/// then its arguments with the file put in for its field code (%f, %F, %u, %U; appended when
/// the line has none) and the other field codes dropped, then the extra arguments. Empty when
/// the file has no Exec line.
QStringList DesktopExecCommand(const QString &desktopFile, const QString &file, const QStringList &extra);
/// A value of the group "Desktop Entry" of a desktop file, unescaped; empty when missing.
QString ReadDesktopEntryValue(const QString &desktopFile, const QString &key);

// ---- the MIME database

/// The text of a shared-mime-info package that defines one type with its globs.
/// subClassOf may be empty.
QByteArray MimePackageText(const QString &mimeType, const QString &comment, const QStringList &globs,
                           const QString &subClassOf);

// ---- default applications

/// The desktop id that opens the type by default: the first installed entry of the type in
/// the "Default Applications" of the mimeapps.list files, looked at in their order of
/// precedence (desktop-specific lists first). Empty when none is named.
QString DefaultDesktopIdForMimeType(const QString &mimeType);
/// Every installed desktop id associated with the type: the default first, then those of the
/// "Added Associations", then the entries whose MimeType lists it (without those of the
/// "Removed Associations"). Empty when no program opens the type.
QStringList DesktopIdsForMimeType(const QString &mimeType);
/// Makes the desktop id the default of the type in the user's mimeapps.list: through "xdg-mime
/// default" when it is installed, else by editing the file directly. False when neither worked.
bool SetDefaultDesktopIdForMimeType(const QString &mimeType, const QString &desktopId);

// ---- files

/// Writes the bytes when the file does not hold them already (folders are created, the file
/// replaced only when complete). True when the file holds the bytes afterwards; `changed` (when
/// given) tells whether anything was written.
bool WriteFileIfDifferent(const QString &path, const QByteArray &bytes, bool *changed = nullptr);

/// Runs a desktop tool found on PATH with an argument list and waits for it (at most the
/// time-out). False when it is not installed, did not finish or failed.
bool RunDesktopTool(const QString &tool, const QStringList &arguments, int timeoutMs = 20000,
                    QByteArray *output = nullptr);
/// Rebuilds the user's MIME database ("update-mime-database") and desktop-entry cache
/// ("update-desktop-database") where those tools are installed.
void RefreshUserDesktopDatabases();
