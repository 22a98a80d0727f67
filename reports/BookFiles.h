// The files of the hypertext book: a buffered output that writes every line feed as CR LF
// and remembers a failed write, the page names of the persons, and the picture copies.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QSaveFile;
class TPerson;

/// One output file of the book. A start or project file (`safe`) goes through a temporary
/// file that replaces the old one only on Commit, so a failed export keeps the old file.
class TBookFile
{
public:
    TBookFile(const QString &path, bool safe);
    ~TBookFile();
    TBookFile(const TBookFile &) = delete;
    TBookFile &operator=(const TBookFile &) = delete;

    bool IsOpen() const { return m_open; }
    const QString &Path() const { return m_path; }
    /// Appends the bytes; a bare line feed becomes CR LF.
    TBookFile &operator<<(const QByteArray &bytes);
    TBookFile &operator<<(const char *bytes) { return *this << QByteArray(bytes); }
    /// Writes what is buffered and closes (replacing the old file for a safe one); false
    /// when any write failed.
    bool Commit();

private:
    void flush();

    QString m_path;
    std::unique_ptr<QIODevice> m_device;
    QSaveFile *m_saveFile = nullptr;
    QByteArray m_buffer;
    bool m_open = false;
    bool m_failed = false;
};

/// The page names of a web book: "wh_" plus the web form of the person's _UID plus ".htm";
/// a person without _UID, sharing its _UID with another, or with one whose web form holds
/// more than letters, digits, "-" and "_", gets "wh-" plus its record id, a name no _UID
/// page can take.
class TBookPageNames
{
public:
    /// Finds the _UID values the chain from `first` holds more than once.
    explicit TBookPageNames(TPerson *first);
    QString PageName(const TPerson *person) const;

private:
    bool shared(const QString &lowerWeb) const;

    /// The hash codes of the lower-cased web forms that more than one person has: a family of a
    /// million persons keeps a code for each, not a million texts. Only the forms of those
    /// codes are counted as texts, so two forms that merely share a code stay apart.
    std::vector<std::size_t> m_repeatedCodes;
    QHash<QString, int> m_uidCount; ///< by lower-cased web form, for the repeated codes only
};

/// The name a person's page takes when its _UID is not shared; "wh-" plus its record id
/// (or `fallbackNumber`) when the _UID is missing or unsafe, or when `shared`.
QString BookPageName(const TPerson *person, bool shared, qint64 fallbackNumber);

/// The pictures of a book copied into one folder. Two different sources never share a copy;
/// a source already lying at its target is used as it is. Copies that fail are collected.
class TBookPictures
{
public:
    /// `extension` replaces each copy's own extension when not empty (".bmp" for converted
    /// pictures).
    explicit TBookPictures(const QString &folder, const QString &extension = QString());
    /// The file name (without folder) the source's copy has in the folder; an empty text when
    /// it could not be made. `make` writes the copy to the given path (a plain copy when empty).
    QString CopyOf(const QString &source);
    /// A source lying in the folder already keeps its name: no copy may take it.
    void Reserve(const QString &source);
    QString ConvertedCopyOf(const QString &source,
                            const std::function<bool(const QString &, const QString &)> &make);
    const QStringList &Failed() const { return m_failed; }

private:
    QString freeName(const QString &source);

    QString m_folder;
    QString m_extension;
    QHash<QString, QString> m_copyOfSource; ///< canonical source path -> name
    QSet<QString> m_taken;                  ///< lower-cased names in use
    QStringList m_failed;
};

/// The list of the pages a web book wrote, kept beside its start file: the start file's path
/// with ".pages" added.
QString BookPageListPath(const QString &startFile);
/// The page names one run of a web book wrote, held as one block of text (a site may have a
/// million pages): added while the pages are written, then sorted once for the look-ups.
class TBookPageSet
{
public:
    void Add(const QString &name);
    /// Sorts the names and drops repeats; Contains and At need it after the last Add.
    void Sort();
    bool Contains(QByteArrayView name) const;
    qsizetype Size() const { return qsizetype(m_starts.size()); }
    /// The i-th name (in name order once sorted), without its line feed.
    QByteArrayView At(qsizetype i) const;

private:
    QByteArray m_text;                ///< the names in UTF-8, each ended by a line feed
    std::vector<qsizetype> m_starts; ///< where each name begins in m_text
};

/// After a web book was written into `folder`: removes the pages its list names from the run
/// before that this run did not write (other files, other books' pages and the user's own are
/// left alone), then lists the pages written now. False when the list could not be written.
bool ReplaceBookPageList(const QString &startFile, const QString &folder, TBookPageSet &written);

/// A file or folder name made fit for an href or src: percent-encoded UTF-8.
QByteArray BookHref(const QString &relativePath);
