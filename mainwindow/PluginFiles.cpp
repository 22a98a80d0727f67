/*
 * Finds plug-in description files, reads each into a TPlugin and supplies the text tools for their
 * values. ReadPluginFile fetches captions, help and lines through readText, and passes
 * requirements and help through ExpandPlaceholders, which asks PlaceholderValue for one name at a
 * time. Some of those names draw on the path shared through ToolOutputFile. Script lines and
 * parameter templates are stored unexpanded, because that path can still change before they are
 * used.
 */
#include "mainwindow/PluginFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/CommonHelpers.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextEncoding.h"
#include "localisation/FileTypeRegistration.h"
#include "localisation/LangTexts.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace
{

const QByteArray kSection = QByteArrayLiteral("plugin");

// The default stands in only for a missing key. A key that is present but empty gives an empty
// text, so an empty "text.1031" hides a filled "text".
QString readText(const TIniFile &ini, const QByteArray &key, const QString &def = QString())
{
    if (!ini.ValueExists(kSection, key))
        return def;
    return AnsiOrUtf8ToWide(ini.ReadString(kSection, key));
}

// Only a whole number counts: " 1 " gives 1, while "yes", an empty value or a number too large for
// int gives 0.
int readFlag(const TIniFile &ini, const QByteArray &key)
{
    bool ok = false;
    const int value = ini.ReadString(kSection, key).trimmed().toInt(&ok);
    return ok ? value : 0;
}

/// The extension a "$program(...)" requirement names: ".pdf" of "pdf", ".pdf" or "a.pdf".
QString requiredExtension(const QString &argument)
{
    const int dot = argument.lastIndexOf(u'.');
    return dot >= 0 ? argument.mid(dot) : u'.' + argument;
}

bool requirementMet(const QString &value)
{
    if (value.startsWith(u'$')) {
        if (!value.contains(u'('))
            return false;
        const QStringList command = ParseToolCommand(value);
        const QString name = command.value(0).mid(1);
        if (name.compare(QLatin1String("filetypeexecutable"), Qt::CaseInsensitive) != 0 &&
            name.compare(QLatin1String("program"), Qt::CaseInsensitive) != 0)
            return false;
        return IsFileTypeAssociated(requiredExtension(command.value(1)));
    }
    return QFileInfo::exists(value);
}

QString folderOf(const QString &path)
{
    // Qt leaves the absolute path of an empty file name undefined, so that case is answered here.
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}

} // namespace

QStringList PluginFolders()
{
    const QString program = GetProgramFilePath(QStringLiteral("Plugins"));
    const QString user = GetUserDataFilePath(QStringLiteral("Plugins"));
    QStringList folders{program};
    // Both paths are cleaned first, so that a doubled or trailing slash can't make one folder look
    // like two and have its plug-ins listed twice.
    if (QDir::cleanPath(user).compare(QDir::cleanPath(program), Qt::CaseInsensitive) != 0)
        folders.append(user);
    return folders;
}

QStringList ListPluginFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList({QStringLiteral("*.whp")}, QDir::Files | QDir::Hidden, QDir::Unsorted))
        files.append(dir.filePath(name));
    return files;
}

TPlugin ReadPluginFile(const QString &path, int langId)
{
    TPlugin plugin;
    plugin.File = QFileInfo(path).absoluteFilePath();
    const TIniFile ini(path, IniReadMode::Settings);
    const QByteArray lang = QByteArray::number(langId);
    plugin.VersionFits =
        IsVersionAtLeast(ProgramVersion().toLatin1(), ini.ReadString(kSection, "version").trimmed());
    plugin.NeedsFamily = readFlag(ini, "FileMustBeOpened") != 0;
    plugin.HideWhenMissing = readFlag(ini, "HideWhenFilesMissing") != 0;
    // Numbers run from 1 without gaps: the first missing or empty entry ends the list, and so does
    // the first unmet requirement. With no entries RequirementsMet stays true.
    for (int n = 1; plugin.RequirementsMet; ++n) {
        const QString value =
            ExpandPlaceholders(readText(ini, "MustExist." + QByteArray::number(n)), plugin.File);
        if (value.isEmpty())
            break;
        plugin.RequirementsMet = requirementMet(value);
    }
    plugin.Caption = readText(ini, "text." + lang, readText(ini, "text"));
    const QString help = readText(ini, "help");
    plugin.Help = ExpandPlaceholders(readText(ini, "help." + lang, help), plugin.File);
    // With keys 1, 2 and 4, only 1 and 2 are read. Each line also appends one parameter entry,
    // empty when there is no ".param" key, so both lists share their index.
    for (int n = 1;; ++n) {
        const QString line = readText(ini, QByteArray::number(n));
        if (line.isEmpty())
            break;
        plugin.Lines.append(line);
        plugin.Parameters.append(readText(ini, QByteArray::number(n) + ".param"));
    }
    // Without a caption the item is named after the program of the first line.
    if (plugin.Caption.isEmpty() && !plugin.Lines.isEmpty())
        plugin.Caption = QFileInfo(ExpandPlaceholders(plugin.Lines.first(), plugin.File)).completeBaseName();
    return plugin;
}

QString &ToolOutputFile()
{
    static QString file;
    return file;
}

QString PlaceholderValue(const QString &name, const QString &pluginFile)
{
    // The fixed names match in any case, but the environment lookup uses the name as written,
    // which matters where variable names are case-sensitive.
    const QString key = name.toLower();
    if (!pluginFile.isEmpty()) {
        const QFileInfo info(pluginFile);
        if (key == QLatin1String("whpluginpath") || key == QLatin1String("whplugindir"))
            return info.absolutePath();
        if (key == QLatin1String("whpluginfilename"))
            return info.fileName();
        if (key == QLatin1String("whpluginfilenameonly"))
            return info.completeBaseName();
    }
    // An environment variable of the name comes first, then the program's own names.
    const QString variable = qEnvironmentVariable(name.toLocal8Bit().constData());
    if (!variable.isEmpty())
        return variable;
    const QString out = ToolOutputFile();
    const int langId = CurrentLangId();
    // The values are functions so that only the matching one is worked out. For whmainlangid, the
    // low ten bits of a Windows language id are the primary language and 0x400 selects its default
    // sublanguage: 3079 (0xC07) becomes 1031 (0x407).
    const QList<std::pair<const char *, std::function<QString()>>> names{
        {"whpluginpath", [] { return GetProgramFilePath(QStringLiteral("Plugins")); }},
        {"whplugindir", [] { return GetProgramFilePath(QStringLiteral("Plugins")); }},
        {"whprogrampath", [] { return GetProgramFolder(); }},
        {"whprogramdir", [] { return GetProgramFolder(); }},
        {"whlangname", [] { return QString::fromLatin1(CurrentLanguageName()); }},
        {"whlangid", [langId] { return QString::number(langId); }},
        {"whmainlangid", [langId] { return QString::number((langId & 0x3FF) | 0x400); }},
        {"outfile", [out] { return out; }},
        {"outfilepath", [out] { return folderOf(out); }},
        {"outfiledir", [out] { return folderOf(out); }},
        {"outfilename", [out] { return out.isEmpty() ? QString() : QFileInfo(out).fileName(); }},
        {"outfilenameonly", [out] { return out.isEmpty() ? QString() : QFileInfo(out).completeBaseName(); }},
        {"desktopdirectory",
         [] { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }},
        {"mydocuments", [] { return GetMyDocumentsFolder(); }},
        {"mypictures", [] { return GetMyPicturesFolder(); }},
        {"cdburning", [] { return QString(); }},
    };
    for (const auto &[fixed, value] : names)
        if (key == QLatin1String(fixed))
            return value();
    if (key == QLatin1String("temp") || key == QLatin1String("tmp"))
        return QDir::tempPath();
    return {};
}

QString ExpandPlaceholders(const QString &text, const QString &pluginFile)
{
    QString result;
    int from = 0;
    for (;;) {
        const int open = text.indexOf(u'%', from);
        // A lone "%" ends the loop and stays in the text: with outfile set to "a.ged", "%outfile%
        // 100%" gives "a.ged 100%".
        const int close = open < 0 ? -1 : text.indexOf(u'%', open + 1);
        if (close < 0)
            break;
        const QString value = PlaceholderValue(text.mid(open + 1, close - open - 1), pluginFile);
        // Here "from" still points behind the last replacement, so the final mid() keeps the
        // unresolved name with its percent signs and all that follows.
        if (value.isEmpty())
            break;
        result += QStringView(text).mid(from, open - from);
        result += value;
        from = close + 1;
    }
    return result + text.mid(from);
}

QStringList ParseToolCommand(const QString &line)
{
    const int open = line.indexOf(u'(');
    if (open < 0)
        return {line.trimmed()};
    QStringList parts{line.mid(1, open - 1)};
    // The last ")" closes the list, so "$x(a(1).pdf)" has the argument "a(1).pdf". Without one the
    // list is empty, and the loop still adds one empty argument.
    const int close = line.lastIndexOf(u')');
    const QString list = close > open ? line.mid(open + 1, close - open - 1) : QString();
    int i = 0;
    for (;;) {
        QString argument;
        if (i < list.size() && (list[i] == u'"' || list[i] == u'\'')) {
            const QChar quote = list[i++];
            for (; i < list.size(); ++i) {
                if (list[i] == quote) {
                    // A doubled quote adds one quote and reading goes on: 'it''s' gives it's.
                    if (i + 1 < list.size() && list[i + 1] == quote) {
                        argument += quote;
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                argument += list[i];
            }
            // Text between the closing quote and the next comma is dropped.
            while (i < list.size() && list[i] != u',')
                ++i;
        } else {
            const int comma = list.indexOf(u',', i);
            const int end = comma < 0 ? list.size() : comma;
            argument = list.mid(i, end - i);
            i = end;
        }
        parts.append(argument.trimmed());
        // Checked before the comma is stepped over, so a trailing comma still counts: "a," gives
        // "a" and an empty argument.
        if (i >= list.size())
            break;
        ++i; // the comma
    }
    return parts;
}

QStringList SplitParameterTemplate(const QString &parameters)
{
    return QProcess::splitCommand(parameters);
}
