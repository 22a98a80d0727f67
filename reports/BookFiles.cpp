// The files of the hypertext book.
#include "reports/BookFiles.h"

#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "platform/SaveFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace
{

constexpr qsizetype kFlushSize = 1 << 16;

// Accepts ASCII letters, digits, hyphen and underscore. Such a text holds no dot, slash or blank
// and can stand in a file name or link unchanged; an empty text is refused, so callers turn to
// another name.
bool isSafePageText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
                        u == u'-' || u == u'_';
        if (!ok)
            return false;
    }
    return true;
}

QString uidWebForm(const TPerson *person)
{
    return MakeWebFileName(person->GetValueAt("_UID").trimmed());
}

} // namespace

// With safe set, a QSaveFile keeps the old file in place until Commit(). m_saveFile then points to
// the object m_device owns. A failed open is not reported here but by Commit().
TBookFile::TBookFile(const QString &path, bool safe) : m_path(path)
{
    if (safe) {
        auto file = std::make_unique<QSaveFile>(path);
        m_saveFile = file.get();
        m_device = std::move(file);
    } else {
        m_device = std::make_unique<QFile>(path);
    }
    m_open = m_device->open(QIODevice::WriteOnly | QIODevice::Truncate);
}

TBookFile::~TBookFile()
{
    // Without a Commit() the new content is discarded and an existing target keeps its old
    // content.
    if (m_saveFile && m_saveFile->isOpen())
        m_saveFile->cancelWriting();
}

TBookFile &TBookFile::operator<<(const QByteArray &bytes)
{
    m_buffer.reserve(m_buffer.size() + bytes.size() + bytes.size() / 16);
    // Line feeds become CR LF unless a CR already stands before them: "a\nb\r\n" turns into
    // "a\r\nb\r\n". Starting from the buffer's last byte makes this work when CR and LF arrive in
    // separate calls.
    char previous = m_buffer.isEmpty() ? '\0' : m_buffer.back();
    for (const char c : bytes) {
        if (c == '\n' && previous != '\r')
            m_buffer += '\r';
        m_buffer += c;
        previous = c;
    }
    if (m_buffer.size() >= kFlushSize)
        flush();
    return *this;
}

void TBookFile::flush()
{
    // The last byte stays so a line feed written next still sees a CR before it.
    if (m_buffer.size() < 2)
        return;
    const qsizetype n = m_buffer.size() - 1;
    if (m_open && m_device->write(m_buffer.constData(), n) != n)
        m_failed = true;
    // Removed even if the file is not open or the write failed, so the buffer does not grow
    // without bound; Commit() reports the failure.
    m_buffer.remove(0, n);
}

bool TBookFile::Commit()
{
    // Also refuses a second call, since m_open is cleared below.
    if (!m_open)
        return false;
    // Writes what flush() held back, at least its last byte.
    if (!m_buffer.isEmpty() && m_device->write(m_buffer) != m_buffer.size())
        m_failed = true;
    m_buffer.clear();
    m_open = false;
    if (m_saveFile) {
        if (m_failed) {
            m_saveFile->cancelWriting();
            return false;
        }
        return CommitSaveFile(*m_saveFile);
    }
    // Closing can still write buffered data, so the error is read afterwards. Without m_saveFile
    // the constructor made a QFile, which makes the cast valid.
    m_device->close();
    return !m_failed && static_cast<QFile *>(m_device.get())->error() == QFileDevice::NoError;
}

// Finds page names that several persons share, in two passes. The first keeps just one hash per
// name, the second counts the real texts of the repeated hashes, so two different names with the
// same hash each count 1 and are not taken as shared. Lower case makes "AB12" and "ab12" the same
// name, as on file systems that ignore case.
TBookPageNames::TBookPageNames(TPerson *first)
{
    std::vector<std::size_t> codes;
    for (TPerson *p = first; p; p = p->GetNext()) {
        const QString web = uidWebForm(p);
        if (isSafePageText(web))
            codes.push_back(qHash(web.toLower()));
    }
    std::sort(codes.begin(), codes.end());
    // The codes are sorted, so equal ones are neighbours. Comparing with the last one stored keeps
    // a code that occurs three times from being added twice, and the result is in order for the
    // binary search.
    for (std::size_t i = 1; i < codes.size(); ++i)
        if (codes[i] == codes[i - 1] && (m_repeatedCodes.empty() || m_repeatedCodes.back() != codes[i]))
            m_repeatedCodes.push_back(codes[i]);
    if (m_repeatedCodes.empty())
        return;
    for (TPerson *p = first; p; p = p->GetNext()) {
        const QString web = uidWebForm(p);
        if (!isSafePageText(web))
            continue;
        const QString lower = web.toLower();
        if (std::binary_search(m_repeatedCodes.begin(), m_repeatedCodes.end(), qHash(lower)))
            ++m_uidCount[lower];
    }
}

bool TBookPageNames::shared(const QString &lowerWeb) const
{
    return std::binary_search(m_repeatedCodes.begin(), m_repeatedCodes.end(), qHash(lowerWeb)) &&
           m_uidCount.value(lowerWeb) > 1;
}

QString TBookPageNames::PageName(const TPerson *person) const
{
    const QString web = person ? uidWebForm(person) : QString();
    return BookPageName(person, shared(web.toLower()), person ? person->Mark : 0);
}

// A usable, unshared _UID gives "wh_" and its text. Otherwise the record's id is taken, "@I12@"
// giving "wh-I12.htm", and failing that the number. The differing third character keeps the two
// kinds of name from colliding.
QString BookPageName(const TPerson *person, bool shared, qint64 fallbackNumber)
{
    const QString web = person ? uidWebForm(person) : QString();
    if (!shared && isSafePageText(web))
        return QStringLiteral("wh_") + web + QStringLiteral(".htm");
    QString id = person ? QString::fromLatin1(person->GetXref()) : QString();
    id.remove(u'@');
    if (!isSafePageText(id))
        id = QString::number(fallbackNumber);
    return QStringLiteral("wh-") + id + QStringLiteral(".htm");
}

TBookPictures::TBookPictures(const QString &folder, const QString &extension)
    : m_folder(folder), m_extension(extension)
{
}

QString TBookPictures::freeName(const QString &source)
{
    QString name = QString::fromUtf8(LowerCaseNoControlChars(QFileInfo(source).fileName().toUtf8()));
    QString stem = name;
    QString suffix;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in first place belongs to the stem. The suffix includes its dot, so an extension set
    // for the class has to bring its own.
    if (dot > 0) {
        stem = name.left(dot);
        suffix = name.mid(dot);
    }
    if (!m_extension.isEmpty())
        suffix = m_extension;
    name = stem + suffix;
    // A second "photo.jpg" becomes "photo-2.jpg", a third "photo-3.jpg".
    for (int n = 2; m_taken.contains(name.toLower()); ++n)
        name = stem + u'-' + QString::number(n) + suffix;
    m_taken.insert(name.toLower());
    return name;
}

// Registers a picture lying directly in the folder under its present name. Do this before copying
// others: freeName() then avoids the name, whereas an unregistered file could be removed as the
// target of a copy.
void TBookPictures::Reserve(const QString &source)
{
    const QFileInfo info(source);
    if (!info.isFile() ||
        QFileInfo(info.absolutePath()).canonicalFilePath() != QFileInfo(m_folder).canonicalFilePath())
        return;
    m_copyOfSource.insert(info.canonicalFilePath(), info.fileName());
    m_taken.insert(info.fileName().toLower());
}

QString TBookPictures::CopyOf(const QString &source)
{
    return ConvertedCopyOf(source, {});
}

QString TBookPictures::ConvertedCopyOf(const QString &source,
                                       const std::function<bool(const QString &, const QString &)> &make)
{
    const QFileInfo info(source);
    // A missing file has no canonical path, so its absolute path serves as the key.
    const QString key = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const auto known = m_copyOfSource.constFind(key);
    if (known != m_copyOfSource.constEnd())
        return known.value();
    QString name;
    // A conversion has to produce a new file, so a picture in the folder is its own copy only when
    // no make function is given.
    if (!make && info.exists() &&
        QFileInfo(info.absolutePath()).canonicalFilePath() == QFileInfo(m_folder).canonicalFilePath()) {
        // The picture lies in the folder already: it is its own copy.
        Reserve(source);
        name = info.fileName();
    } else {
        name = freeName(source);
        const QString target = QDir(m_folder).filePath(name);
        bool ok = false;
        if (make) {
            ok = make(source, target);
        } else if (info.isFile()) {
            // QFile::copy() does not overwrite, so a file left from an earlier run has to go
            // first.
            QFile::remove(target);
            ok = QFile::copy(source, target);
        }
        if (!ok) {
            m_failed.append(source);
            name.clear();
        }
    }
    // Failures are stored too, with an empty name: a later call returns it without a new attempt
    // or a second entry in m_failed.
    m_copyOfSource.insert(key, name);
    return name;
}

QByteArray BookHref(const QString &relativePath)
{
    // Slashes stay as separators, the rest is encoded as UTF-8: "a b/ü.htm" gives
    // "a%20b/%C3%BC.htm".
    return QUrl::toPercentEncoding(relativePath, "/-_.~");
}

QString BookPageListPath(const QString &startFile)
{
    return startFile + QStringLiteral(".pages");
}

void TBookPageSet::Add(const QString &name)
{
    // All names share one text, each ended by a line feed, and m_starts holds their offsets. A
    // name must not contain a line feed itself, because At() reads up to the next one.
    m_starts.push_back(m_text.size());
    m_text += name.toUtf8();
    m_text += '\n';
}

QByteArrayView TBookPageSet::At(qsizetype i) const
{
    const qsizetype start = m_starts[std::size_t(i)];
    const qsizetype end = m_text.indexOf('\n', start);
    return QByteArrayView(m_text).sliced(start, end - start);
}

// Orders the offsets by the bytes of their names and drops duplicates; the text stays as it is.
// Contains() needs this order, so a later Add() calls for another Sort().
void TBookPageSet::Sort()
{
    const auto less = [this](qsizetype a, qsizetype b) {
        return QByteArrayView(m_text).sliced(a, m_text.indexOf('\n', a) - a) <
               QByteArrayView(m_text).sliced(b, m_text.indexOf('\n', b) - b);
    };
    std::sort(m_starts.begin(), m_starts.end(), less);
    const auto same = [this](qsizetype a, qsizetype b) {
        return QByteArrayView(m_text).sliced(a, m_text.indexOf('\n', a) - a) ==
               QByteArrayView(m_text).sliced(b, m_text.indexOf('\n', b) - b);
    };
    m_starts.erase(std::unique(m_starts.begin(), m_starts.end(), same), m_starts.end());
}

bool TBookPageSet::Contains(QByteArrayView name) const
{
    qsizetype low = 0, high = Size();
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (At(middle) < name)
            low = middle + 1;
        else
            high = middle;
    }
    return low < Size() && At(low) == name;
}

bool ReplaceBookPageList(const QString &startFile, const QString &folder, TBookPageSet &written)
{
    // A site of a million persons has a list of a million lines: both lists go line by line.
    written.Sort();
    const QString listPath = BookPageListPath(startFile);
    const QDir pages(folder);
    QFile previous(listPath);
    // Removes pages of the previous run that were not written this time. Without an old list
    // nothing is removed. The list's heading line begins with "#" and fails the name test.
    if (previous.open(QIODevice::ReadOnly)) {
        while (!previous.atEnd()) {
            const QByteArray line = previous.readLine().trimmed();
            const QString name = QString::fromUtf8(line);
            // Only a page name is taken: no line of the list reaches outside the folder.
            const bool pageName =
                (name.startsWith(QLatin1String("wh_")) || name.startsWith(QLatin1String("wh-"))) &&
                name.endsWith(QLatin1String(".htm")) && !name.contains(u'/') && !name.contains(u'\\');
            if (pageName && !written.Contains(line))
                QFile::remove(pages.filePath(name));
        }
        // Closed before the new list replaces it, since Windows does not replace a file that is
        // held open.
        previous.close();
    }
    QSaveFile list(listPath);
    if (!list.open(QIODevice::WriteOnly))
        return false;
    QByteArray buffer = "# Wurzelhain: the pages of " + QFileInfo(startFile).fileName().toUtf8() + " in " +
                        QFileInfo(folder).fileName().toUtf8() + "\n";
    bool ok = true;
    // One round more than there are names: the last adds none and writes the rest of the buffer,
    // so an empty set still yields the heading line.
    for (qsizetype i = 0; i <= written.Size() && ok; ++i) {
        if (i < written.Size())
            buffer.append(written.At(i)).append('\n');
        if (buffer.size() >= kFlushSize || i == written.Size()) {
            ok = list.write(buffer) == buffer.size();
            buffer.clear();
        }
    }
    if (!ok) {
        list.cancelWriting();
        return false;
    }
    return CommitSaveFile(list);
}

