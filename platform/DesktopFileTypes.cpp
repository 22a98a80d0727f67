#include "platform/DesktopFileTypes.h"

#include "platform/SaveFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <functional>

namespace
{

QString envFolder(const char *name, const QString &fallbackBelowHome)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return QDir::cleanPath(QDir::homePath() + u'/' + fallbackBelowHome);
}

QStringList envFolderList(const char *name, const QStringList &fallback)
{
    QStringList result;
    const QString value = qEnvironmentVariable(name);
    for (const QString &folder : value.split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            result << QDir::cleanPath(folder);
    return result.isEmpty() ? fallback : result;
}

QStringList xdgDataDirs()
{
    return envFolderList("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList xdgConfigDirs()
{
    return envFolderList("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

/// The desktops named by XDG_CURRENT_DESKTOP, lower-cased, for "$desktop-mimeapps.list".
QStringList currentDesktops()
{
    QStringList result;
    for (const QString &d : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        result << d.toLower();
    return result;
}

/// The mimeapps.list files in their order of precedence.
QStringList mimeAppsListFiles()
{
    QStringList folders;
    folders << XdgConfigHome();
    folders << xdgConfigDirs();
    folders << XdgDataHome() + QStringLiteral("/applications");
    for (const QString &d : xdgDataDirs())
        folders << d + QStringLiteral("/applications");
    const QStringList desktops = currentDesktops();
    QStringList files;
    for (const QString &folder : folders) {
        for (const QString &desktop : desktops)
            files << folder + u'/' + desktop + QStringLiteral("-mimeapps.list");
        files << folder + QStringLiteral("/mimeapps.list");
    }
    return files;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// The raw value of `key` in `group` of a key file; null when missing.
QString keyFileValue(const QByteArray &bytes, const QString &group, const QString &key)
{
    const QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    bool inGroup = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inGroup = line == u'[' + group + u']';
            continue;
        }
        if (!inGroup)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

QStringList splitList(const QString &value)
{
    QStringList result;
    for (const QString &item : value.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        if (!trimmed.isEmpty())
            result << trimmed;
    }
    return result;
}

QString xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString escapeKeyFileValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

/// Every desktop id below the application folders with the MimeType list of its entry;
/// the first folder that holds an id wins.
void forEachDesktopEntry(const std::function<void(const QString &id, const QString &file)> &visit)
{
    QSet<QString> seen;
    for (const QString &folder : XdgApplicationFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QString id = QDir(folder).relativeFilePath(file);
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.insert(id);
            visit(id, file);
        }
    }
}

bool isHiddenEntry(const QString &file)
{
    const QString hidden = ReadDesktopEntryValue(file, QStringLiteral("Hidden"));
    return hidden.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

bool isInstalled(const QString &desktopId)
{
    const QString file = FindDesktopFile(desktopId);
    return !file.isEmpty() && !isHiddenEntry(file);
}

/// Sets "mime=desktopId;" in the group "Default Applications" of a mimeapps.list, keeping
/// every other line.
bool writeDefaultIntoList(const QString &path, const QString &mimeType, const QString &desktopId)
{
    const QString text = QString::fromUtf8(readFile(path));
    QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    const QString entry = mimeType + u'=' + desktopId + u';';
    int groupLine = -1;
    int insertAt = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (t.startsWith(u'[')) {
            if (groupLine >= 0 && insertAt < 0)
                insertAt = i;
            if (t == QStringLiteral("[Default Applications]"))
                groupLine = i;
            continue;
        }
        if (groupLine >= 0 && insertAt < 0) {
            const qsizetype eq = t.indexOf(u'=');
            if (eq > 0 && t.left(eq).trimmed() == mimeType) {
                lines[i] = entry;
                return WriteFileIfDifferent(path, (lines.join(u'\n') + u'\n').toUtf8());
            }
        }
    }
    if (groupLine < 0) {
        if (!lines.isEmpty())
            lines << QString();
        lines << QStringLiteral("[Default Applications]") << entry;
    } else {
        if (insertAt < 0)
            insertAt = static_cast<int>(lines.size());
        // Keep the blank line that separates groups after the new entry.
        while (insertAt > groupLine + 1 && lines[insertAt - 1].trimmed().isEmpty())
            --insertAt;
        lines.insert(insertAt, entry);
    }
    return WriteFileIfDifferent(path, (lines.join(u'\n') + u'\n').toUtf8());
}

} // namespace

QString XdgDataHome()
{
    return envFolder("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString XdgConfigHome()
{
    return envFolder("XDG_CONFIG_HOME", QStringLiteral(".config"));
}

QStringList XdgApplicationFolders()
{
    QStringList result{XdgDataHome() + QStringLiteral("/applications")};
    for (const QString &d : xdgDataDirs())
        result << d + QStringLiteral("/applications");
    result.removeDuplicates();
    return result;
}

QString QuoteDesktopExecArgument(const QString &argument)
{
    QString quoted;
    quoted.reserve(argument.size() + 8);
    quoted += u'"';
    for (QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return escapeKeyFileValue(quoted);
}

QString UnescapeDesktopValue(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        const QChar n = value[++i];
        switch (n.unicode()) {
        case u's':
            out += u' ';
            break;
        case u'n':
            out += u'\n';
            break;
        case u't':
            out += u'\t';
            break;
        case u'r':
            out += u'\r';
            break;
        case u'\\':
            out += u'\\';
            break;
        default:
            out += c;
            out += n;
        }
    }
    return out;
}

QByteArray DesktopEntryText(const TDesktopEntry &entry)
{
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + escapeKeyFileValue(entry.name) + u'\n';
    if (!entry.comment.isEmpty())
        text += QStringLiteral("Comment=") + escapeKeyFileValue(entry.comment) + u'\n';
    text += QStringLiteral("Exec=") + QuoteDesktopExecArgument(entry.programPath);
    if (!entry.fieldCode.isEmpty())
        text += u' ' + entry.fieldCode;
    text += u'\n';
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeKeyFileValue(entry.icon) + u'\n';
    text += QStringLiteral("Terminal=false\n"
                           "Categories=Office;\n");
    if (!entry.mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + entry.mimeTypes.join(u';') + QStringLiteral(";\n");
    return text.toUtf8();
}

QString FindDesktopFile(const QString &desktopId)
{
    if (desktopId.isEmpty() || desktopId.contains(u'/'))
        return QString();
    for (const QString &folder : XdgApplicationFolders()) {
        const QString direct = folder + u'/' + desktopId;
        if (QFileInfo(direct).isFile())
            return direct;
        // "vendor-name.desktop" may lie in "vendor/name.desktop".
        QString nested = desktopId;
        for (qsizetype dash = nested.indexOf(u'-'); dash > 0; dash = nested.indexOf(u'-', dash + 1)) {
            QString candidate = nested;
            candidate[dash] = u'/';
            if (QFileInfo(folder + u'/' + candidate).isFile())
                return folder + u'/' + candidate;
        }
    }
    return QString();
}

namespace
{

/// The arguments of an Exec value (key-file escapes already undone): split at blanks outside
/// double quotes; inside them a backslash keeps the next character.
QStringList splitExecLine(const QString &exec, QList<bool> &quoted)
{
    QStringList words;
    QString word;
    bool inQuotes = false, started = false, wasQuoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (inQuotes) {
            if (c == u'\\' && i + 1 < exec.size())
                word += exec[++i];
            else if (c == u'"')
                inQuotes = false;
            else
                word += c;
        } else if (c == u'"') {
            inQuotes = started = wasQuoted = true;
        } else if (c == u' ' || c == u'\t') {
            if (started) {
                words.append(word);
                quoted.append(wasQuoted);
            }
            word.clear();
            started = wasQuoted = false;
        } else {
            word += c;
            started = true;
        }
    }
    if (started) {
        words.append(word);
        quoted.append(wasQuoted);
    }
    return words;
}

} // namespace

QStringList DesktopExecCommand(const QString &desktopFile, const QString &file, const QStringList &extra)
{
    QList<bool> quoted;
    const QStringList words = splitExecLine(ReadDesktopEntryValue(desktopFile, QStringLiteral("Exec")), quoted);
    if (words.isEmpty())
        return {};
    QStringList command;
    bool placed = false;
    for (qsizetype w = 0; w < words.size(); ++w) {
        const QString &word = words[w];
        if (quoted[w]) {
            command.append(QString(word).replace(QStringLiteral("%%"), QStringLiteral("%")));
            continue;
        }
        const QString code = word.size() == 2 && word[0] == u'%' ? word.mid(1) : QString();
        if (code == u"f" || code == u"F" || code == u"u" || code == u"U") {
            if (!placed)
                command.append(code.compare(u"u", Qt::CaseInsensitive) == 0
                                   ? QUrl::fromLocalFile(file).toString()
                                   : file);
            placed = true;
        } else if (!code.isEmpty() && code != u"%") {
            continue; // %i, %c, %k and the codes no longer in use stand for nothing here
        } else {
            QString plain;
            for (qsizetype i = 0; i < word.size(); ++i) {
                if (word[i] == u'%' && i + 1 < word.size()) {
                    if (word[i + 1] == u'%')
                        plain += u'%';
                    ++i; // any other code inside a word is dropped
                } else {
                    plain += word[i];
                }
            }
            command.append(plain);
        }
    }
    if (!placed)
        command.append(file);
    return command + extra;
}

QString ReadDesktopEntryValue(const QString &desktopFile, const QString &key)
{
    return UnescapeDesktopValue(keyFileValue(readFile(desktopFile), QStringLiteral("Desktop Entry"), key));
}

QByteArray MimePackageText(const QString &mimeType, const QString &comment, const QStringList &globs,
                           const QString &subClassOf)
{
    QString text =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    text += QStringLiteral("  <mime-type type=\"") + xmlEscaped(mimeType) + QStringLiteral("\">\n");
    if (!comment.isEmpty())
        text += QStringLiteral("    <comment>") + xmlEscaped(comment) + QStringLiteral("</comment>\n");
    if (!subClassOf.isEmpty())
        text +=
            QStringLiteral("    <sub-class-of type=\"") + xmlEscaped(subClassOf) + QStringLiteral("\"/>\n");
    for (const QString &glob : globs)
        text += QStringLiteral("    <glob pattern=\"") + xmlEscaped(glob) + QStringLiteral("\"/>\n");
    text += QStringLiteral("  </mime-type>\n</mime-info>\n");
    return text.toUtf8();
}

QString DefaultDesktopIdForMimeType(const QString &mimeType)
{
    if (mimeType.isEmpty())
        return QString();
    for (const QString &list : mimeAppsListFiles()) {
        const QByteArray bytes = readFile(list);
        if (bytes.isEmpty())
            continue;
        for (const QString &id :
             splitList(keyFileValue(bytes, QStringLiteral("Default Applications"), mimeType)))
            if (isInstalled(id))
                return id;
    }
    return QString();
}

QStringList DesktopIdsForMimeType(const QString &mimeType)
{
    QStringList result;
    if (mimeType.isEmpty())
        return result;
    const QString def = DefaultDesktopIdForMimeType(mimeType);
    if (!def.isEmpty())
        result << def;
    QSet<QString> removed;
    for (const QString &list : mimeAppsListFiles()) {
        const QByteArray bytes = readFile(list);
        if (bytes.isEmpty())
            continue;
        for (const QString &id :
             splitList(keyFileValue(bytes, QStringLiteral("Removed Associations"), mimeType)))
            removed.insert(id);
        for (const QString &id :
             splitList(keyFileValue(bytes, QStringLiteral("Added Associations"), mimeType)))
            if (!result.contains(id) && !removed.contains(id) && isInstalled(id))
                result << id;
    }
    forEachDesktopEntry([&](const QString &id, const QString &file) {
        if (result.contains(id) || removed.contains(id))
            return;
        const QByteArray bytes = readFile(file);
        const QStringList types =
            splitList(keyFileValue(bytes, QStringLiteral("Desktop Entry"), QStringLiteral("MimeType")));
        if (types.contains(mimeType) && !isHiddenEntry(file))
            result << id;
    });
    return result;
}

bool SetDefaultDesktopIdForMimeType(const QString &mimeType, const QString &desktopId)
{
    if (mimeType.isEmpty() || desktopId.isEmpty())
        return false;
    if (RunDesktopTool(QStringLiteral("xdg-mime"), {QStringLiteral("default"), desktopId, mimeType}) &&
        DefaultDesktopIdForMimeType(mimeType) == desktopId)
        return true;
    // Without xdg-mime (or when it wrote elsewhere) the user's own list is edited directly;
    // it takes precedence over every list but a desktop-specific one.
    if (!writeDefaultIntoList(XdgConfigHome() + QStringLiteral("/mimeapps.list"), mimeType, desktopId))
        return false;
    return true;
}

bool WriteFileIfDifferent(const QString &path, const QByteArray &bytes, bool *changed)
{
    if (changed)
        *changed = false;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    if (!SaveWholeFile(path, bytes))
        return false;
    if (changed)
        *changed = true;
    return true;
}

bool RunDesktopTool(const QString &tool, const QStringList &arguments, int timeoutMs, QByteArray *output)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs))
        return false;
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void RefreshUserDesktopDatabases()
{
    const QString data = XdgDataHome();
    if (QFileInfo(data + QStringLiteral("/mime/packages")).isDir())
        RunDesktopTool(QStringLiteral("update-mime-database"), {data + QStringLiteral("/mime")});
    if (QFileInfo(data + QStringLiteral("/applications")).isDir())
        RunDesktopTool(QStringLiteral("update-desktop-database"), {data + QStringLiteral("/applications")});
}
