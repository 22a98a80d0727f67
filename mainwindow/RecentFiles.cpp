/*
 * Keeps a list of at most nine file paths between program runs. Load reads the numbered keys of
 * one settings section, Add moves a path to the front, and Save and WriteTo put the keys back.
 * Entries are held in the form StoredForm gives them, so code that wants to open a file has to go
 * through FullPath.
 */
#include "mainwindow/RecentFiles.h"

#include "foundation/AppFolders.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QByteArray kRecentFilesSection = QByteArrayLiteral("Historie");
}

void TRecentFiles::Load()
{
    m_entries.clear();
    const TIniFile ini(GetSettingsFileName(false));
    for (int i = 1; i <= MaxEntries; ++i) {
        const QString entry = QString::fromUtf8(ini.ReadString(kRecentFilesSection, QByteArray::number(i)));
        if (entry.isEmpty() || m_entries.contains(entry))
            continue;
        m_entries.append(entry);
        // The entry is appended first because FullPath works by index; it comes off again when its
        // file is gone.
        if (!QFileInfo::exists(FullPath(int(m_entries.size()) - 1)))
            m_entries.removeLast();
    }
}

QString TRecentFiles::ShownName(int index) const
{
    // The index must be valid here, unlike in FullPath, which answers a bad one with an empty
    // string.
    const QFileInfo entry(m_entries.at(index));
    const QString name = entry.fileName();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (i != index && QFileInfo(m_entries[i]).fileName().compare(name, Qt::CaseInsensitive) == 0)
            return name + QStringLiteral(" (") + QDir::toNativeSeparators(entry.path()) + u')';
    }
    return name;
}

void TRecentFiles::Save() const
{
    if (!m_autoSave)
        return;
    TIniFile ini(GetSettingsFileName(true));
    WriteTo(ini);
    ini.UpdateFile();
}

void TRecentFiles::WriteTo(TIniFile &ini) const
{
    if (!m_autoSave)
        return;
    // Erasing first keeps old keys from outliving a shorter list: going from nine entries to three
    // would otherwise leave keys 4 to 9 behind.
    ini.EraseSection(kRecentFilesSection);
    for (int i = 0; i < m_entries.size(); ++i)
        ini.WriteString(kRecentFilesSection, QByteArray::number(i + 1), m_entries[i].toUtf8());
}

void TRecentFiles::Add(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString entry = StoredForm(path, IsPortableMode(), GetProgramFolder());
    m_entries.removeAll(entry);
    m_entries.prepend(entry);
    while (m_entries.size() > MaxEntries)
        m_entries.removeLast();
}

QString TRecentFiles::FullPath(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QString entry = m_entries[index];
    if (QDir::isRelativePath(entry))
        return QDir::cleanPath(QDir(GetProgramFolder()).filePath(entry));
    return entry;
}

QString TRecentFiles::StoredForm(const QString &path, bool portable, const QString &programFolder)
{
    if (!portable)
        return path;
    const QFileInfo info(path);
    // With the program folder C:/App, the file C:/App/data/a.wzh gives "data" here.
    QString relative = QDir(programFolder).relativeFilePath(info.absolutePath());
    if (relative.isEmpty())
        relative = QStringLiteral(".");
    return CombinePath(relative, info.fileName());
}
