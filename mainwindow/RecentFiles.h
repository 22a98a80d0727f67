// The recent-files list of the File menu: paths kept in section "Historie" of
// the settings file, newest first; in the portable layout stored relative to
// the program folder.
#pragma once
#include <QString>
#include <QStringList>

class TIniFile;

class TRecentFiles
{
public:
    static constexpr int MaxEntries = 9;

    /// Reads the list from the settings file; entries whose files are gone are dropped.
    void Load();
    /// Writes the list back (unless writing was switched off).
    void Save() const;
    /// Puts the list into the INI object of the settings file (unless writing was switched off).
    void WriteTo(TIniFile &ini) const;
    /// Puts the path at the top (an existing entry moves there).
    void Add(const QString &path);
    const QStringList &Entries() const { return m_entries; }
    void SetEntries(const QStringList &entries) { m_entries = entries; }
    /// The full path of an entry (relative entries against the program folder).
    QString FullPath(int index) const;
    /// The name an entry is listed under: its file name, followed by its folder in brackets
    /// when another entry has the same file name.
    QString ShownName(int index) const;
    /// Switches the writing off (the settings file cannot be written).
    void SetAutoSave(bool on) { m_autoSave = on; }

    /// The form an entry is kept in: relative to the program folder in the
    /// portable layout ("." for the folder itself), else the path unchanged.
    static QString StoredForm(const QString &path, bool portable, const QString &programFolder);

private:
    QStringList m_entries;
    bool m_autoSave = true;
};
