// Plug-in description files (".whp", INI section "plugin"): captions and help by language,
// version and requirement checks, the tool script's lines with their parameter templates,
// the %-placeholders their values may hold, and the split of "$" command lines.
#pragma once

#include <QString>
#include <QStringList>

/// One description file, read once when the Tools menu is built.
struct TPlugin {
    QString File;             ///< full path of the description file
    QString Caption;          ///< menu caption (the program's name when the file gives none)
    QString Help;             ///< help file, folder, program or address (placeholders expanded)
    QStringList Lines;        ///< the script lines as written (placeholders expanded when run)
    QStringList Parameters;   ///< the parameter template of each line, as written
    bool NeedsFamily = false; ///< "FileMustBeOpened"
    bool HideWhenMissing = false;
    bool RequirementsMet = true;
    bool VersionFits = true; ///< "version" (and "WinVer", which this platform always meets)

    /// Whether the plug-in gets a menu item at all.
    bool MakesItem() const
    {
        return !Lines.isEmpty() && VersionFits && (!HideWhenMissing || RequirementsMet);
    }
};

/// Reads a description file for the language id; an unreadable file gives a plug-in without
/// lines.
TPlugin ReadPluginFile(const QString &path, int langId);

/// The program's and the user's "Plugins" folders (the second left out when it is the first).
QStringList PluginFolders();
/// The description files of a folder, in the order the file system lists them.
QStringList ListPluginFiles(const QString &folder);

/// The value of a placeholder name: the description file's own names (when a file is at hand),
/// then the program's names, then environment variables ("temp" falls back to the temporary
/// folder). Empty when none has a value.
QString PlaceholderValue(const QString &name, const QString &pluginFile);

/// Replaces %name% placeholders from left to right in one pass: inserted values are never
/// scanned again; at the first name without a value the rest stays as it is.
QString ExpandPlaceholders(const QString &text, const QString &pluginFile);

/// The file the running tool script saved last (placeholder "outfile" and its relatives).
QString &ToolOutputFile();

/// A "$" line split into the command name (unchanged, between "$" and the first "(") and its
/// arguments (comma-separated outside quotes, a quoted argument ends at its matching quote
/// with doubled quotes inside standing for one, each trimmed). A line without "(" gives the
/// whole trimmed line as the name.
QStringList ParseToolCommand(const QString &line);

/// A parameter template split into arguments as a shell would split words (blanks separate,
/// double quotes group, a tripled quote stands for one); nothing else is interpreted.
QStringList SplitParameterTemplate(const QString &parameters);
