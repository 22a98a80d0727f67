// In-memory INI file: reads a whole 8-bit INI file, keeps sections, keys and
// comments in file order, and writes the whole file back safely.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

/// How lines of an INI file are taken apart.
enum class IniReadMode {
    /// Program settings: "key=value", key trimmed, the value kept as written
    /// after the "=" (only the line's outer blanks and control characters go).
    Settings,
    /// Language files: key and value both trimmed.
    LanguageFile,
};

/// One line of a section as the reader keeps it.
struct TIniLine {
    enum class Kind {
        Value,   ///< "key=value"
        Bare,    ///< a line without "=" (kept whole in `key`, `value` empty)
        Comment, ///< a line beginning with ";" (kept whole in `key`)
    };
    Kind kind = Kind::Value;
    QByteArray key;
    QByteArray value;
};

/// An INI file held in memory.
///
/// - Names of sections and keys are compared without regard to case (ASCII,
///   and Latin/Unicode letters of UTF-8 or Windows-1252 names).
/// - When a key occurs twice in a section, the first one counts; a section that
///   occurs twice is merged into its first occurrence.
/// - Values are 8-bit texts; the class never changes their encoding.
/// - `UpdateFile` writes every section in memory order, each followed by an
///   empty line, with CR LF line ends, through a temporary file that replaces
///   the old one only when it is complete.
///
/// Nothing here throws. A file that exists but cannot be read leaves the object
/// empty with `loadFailed()` set; `UpdateFile` then refuses to overwrite it.
class TIniFile
{
public:
    /// An empty INI object without a file (fill it with `LoadFromBytes`).
    explicit TIniFile(IniReadMode mode = IniReadMode::Settings);
    /// Reads the file when it exists; a missing file gives an empty object.
    explicit TIniFile(const QString &fileName, IniReadMode mode = IniReadMode::Settings);

    const QString &FileName() const { return m_fileName; }
    void SetFileName(const QString &fileName) { m_fileName = fileName; }
    IniReadMode Mode() const { return m_mode; }

    /// True when the file existed but could not be read.
    bool loadFailed() const { return m_loadFailed; }
    /// True when a value was changed since loading or the last `UpdateFile`.
    bool isModified() const { return m_modified; }

    /// Replaces the content by the INI text in `bytes` (a UTF-8 BOM is skipped).
    void LoadFromBytes(const QByteArray &bytes);
    /// The whole file as `UpdateFile` writes it.
    QByteArray ToBytes() const;
    /// Writes the whole file. False (and the old file untouched) when the file
    /// cannot be written, when there is no file name, or when loading failed.
    bool UpdateFile();
    /// Text of the last failure of loading or `UpdateFile`.
    const QString &errorString() const { return m_error; }

    // ---- sections
    bool SectionExists(const QByteArray &section) const;
    /// Section names in file order.
    QList<QByteArray> ReadSections() const;
    /// Keys of a section in file order (lines without "=" and comments left out).
    QList<QByteArray> ReadSection(const QByteArray &section) const;
    /// The section's lines as "key=value" (lines without "=" whole), in file
    /// order; comments left out.
    QList<QByteArray> ReadSectionValues(const QByteArray &section) const;
    /// Every line of a section, comments included.
    QList<TIniLine> SectionLines(const QByteArray &section) const;
    void EraseSection(const QByteArray &section);
    /// Removes everything.
    void Clear();

    // ---- single values
    bool ValueExists(const QByteArray &section, const QByteArray &key) const;
    QByteArray ReadString(const QByteArray &section, const QByteArray &key,
                          const QByteArray &def = QByteArray()) const;
    /// Decimal, or hexadecimal after "0x", "0X" or "$"; the default when the
    /// key is missing or its value is not a 32-bit number.
    int ReadInteger(const QByteArray &section, const QByteArray &key, int def) const;
    qint64 ReadInt64(const QByteArray &section, const QByteArray &key, qint64 def) const;
    /// True for any integer other than 0; the default for a missing key or a
    /// value that is not a number.
    bool ReadBool(const QByteArray &section, const QByteArray &key, bool def) const;
    /// A decimal number with "." or "," as decimal separator.
    double ReadFloat(const QByteArray &section, const QByteArray &key, double def) const;
    /// A Windows colour value (0x00BBGGRR, system colours 0xFF0000nn): decimal
    /// signed or unsigned, or hexadecimal as `ReadInteger` takes it.
    quint32 ReadColor(const QByteArray &section, const QByteArray &key, quint32 def) const;

    /// Sets the value, adding the section and the key at their ends when new.
    /// Line breaks in names and values become blanks, so one value stays one line.
    void WriteString(const QByteArray &section, const QByteArray &key, const QByteArray &value);
    void WriteInteger(const QByteArray &section, const QByteArray &key, int value);
    void WriteInt64(const QByteArray &section, const QByteArray &key, qint64 value);
    /// Stored as "1" or "0".
    void WriteBool(const QByteArray &section, const QByteArray &key, bool value);
    /// Stored with "." and as few digits as give the value back.
    void WriteFloat(const QByteArray &section, const QByteArray &key, double value);
    /// Stored as a signed decimal number, as Windows programs store colours.
    void WriteColor(const QByteArray &section, const QByteArray &key, quint32 value);
    void DeleteKey(const QByteArray &section, const QByteArray &key);

    /// Parses an integer the way `ReadInteger` does; false when it is none.
    static bool ParseInteger(const QByteArray &text, qint64 &value);
    /// The case-folded form under which names are compared.
    static QByteArray FoldName(const QByteArray &name);

private:
    struct Section {
        QByteArray name;
        QList<TIniLine> lines;
        QHash<QByteArray, int> index; // folded key -> first line with it
        void rebuildIndex();
    };

    const Section *findSection(const QByteArray &section) const;
    Section *findSection(const QByteArray &section);
    Section &ensureSection(const QByteArray &section);
    const TIniLine *findLine(const QByteArray &section, const QByteArray &key) const;
    void rebuildSectionIndex();

    QString m_fileName;
    IniReadMode m_mode;
    QList<QByteArray> m_header; // comments before the first section
    QList<Section> m_sections;
    QHash<QByteArray, int> m_sectionIndex;
    bool m_loadFailed = false;
    bool m_modified = false;
    QString m_error;
};
