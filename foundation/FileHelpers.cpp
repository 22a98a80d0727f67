/*
 * Answers questions about files and rewrites file names and media paths. Names and paths are
 * handled as plain text, with "/" and "\" both accepted as separators on every platform; only the
 * loadable-picture test, the disk-name lookup and the file comparison touch the disk. The name
 * makers build on one another: the sanitizer does the replacing and trimming, and the title and
 * web forms refine its result. The relative path is made in steps: split off the drives, cut both
 * folders into steps, drop the common start, then mark the result as relative. No call depends on
 * an earlier one.
 */
#include "foundation/FileHelpers.h"

#include "foundation/TextUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace
{

// Covers U+0000 to U+0020, so tabs and line breaks count, but a no-break space (U+00A0) does not.
bool isControlOrBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimControl(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isControlOrBlank(text[begin]))
        ++begin;
    while (end > begin && isControlOrBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// One replace pass only halves a run, so it repeats until no pair is left: four blanks become two,
// then one. Tabs are not touched.
QString collapseBlanks(QString text)
{
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));
    return text;
}

// Gives -1 when there is no separator. Callers add 1 and so get 0, which makes the whole text the
// name and the folder empty.
qsizetype lastSeparator(const QString &path)
{
    return qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

QString fileNamePart(const QString &path)
{
    return path.mid(lastSeparator(path) + 1);
}

// The extension of the file name with its dot, or empty.
QString extensionOf(const QString &path)
{
    // Searching only the name keeps a dot in a folder from counting: "a.b/c" has no extension.
    const QString name = fileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

bool isMailLink(const QString &text)
{
    return text.startsWith(QLatin1String("mailto:"));
}

bool hasDriveLetter(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

} // namespace

// ---- file kinds

bool IsPictureFile(const QString &path)
{
    // Entries are lower-case and carry their dot, as the lookup value does.
    static const QSet<QString> extensions = {
        QStringLiteral(".bmp"),  QStringLiteral(".gif"), QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
        QStringLiteral(".jp2"),  QStringLiteral(".jpe"), QStringLiteral(".png"), QStringLiteral(".tif"),
        QStringLiteral(".tiff"), QStringLiteral(".emf"), QStringLiteral(".wmf"), QStringLiteral(".pcx"),
        QStringLiteral(".pbm"),  QStringLiteral(".ppm"), QStringLiteral(".psd"), QStringLiteral(".webp")};
    const QString ext = extensionOf(path).toLower();
    return !ext.isEmpty() && extensions.contains(ext);
}

bool IsLoadablePictureFile(const QString &path)
{
    // Entries here have no dot, because both the detected format and the file suffix come without
    // one.
    static const QSet<QByteArray> formats = {
        "tiff", "tif", "gif", "jpeg", "jpg", "jpe", "pcx",  "bmp", "dib",  "ico",  "cur",  "png", "wmf",
        "emf",  "tga", "pbm", "pgm",  "ppm", "pnm", "jp2",  "j2k", "jpc",  "j2c",  "wbmp", "ps",  "eps",
        "psd",  "dcm", "jxr", "hdp",  "wdp", "svg", "svgz", "dds", "heif", "heic", "avif", "webp"};
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // The content decides first, so a PNG named "x.txt" passes. The suffix is used only when Qt
    // recognises no format.
    QByteArray format = QImageReader::imageFormat(path);
    if (format.isEmpty())
        format = info.suffix().toLower().toLatin1();
    return formats.contains(format.toLower());
}

// ---- names

QString SanitizeFileName(const QString &text)
{
    QString result = text;
    for (const QChar c : {u'?', u'*', u'/', u'\\', u'"', u'<', u'>', u'|', u':'})
        result.replace(c, u' ');
    return trimControl(collapseBlanks(result));
}

QString MakeFileTitle(const QString &text)
{
    QString result = SanitizeFileName(text);
    // New blanks can now stand side by side or at the end, hence the second clean-up: "Dr. Smith."
    // becomes "Dr  Smith " and then "Dr Smith".
    result.replace(u'.', u' ');
    return trimControl(collapseBlanks(result));
}

QString MakeWebFileName(const QString &text)
{
    // Sanitizing first means a run of blanks yields a single "_": "a / b" becomes "a b", then
    // "a_b".
    QString result = SanitizeFileName(text);
    result.replace(u' ', u'_');
    return result;
}

QString ExtractFileTitle(const QString &path)
{
    // The colon cuts too, so "C:photo.jpg" gives "photo". Only the last extension goes: "a.tar.gz"
    // gives "a.tar".
    const qsizetype cut = qMax(lastSeparator(path), path.lastIndexOf(u':'));
    QString name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

QString GetValidFileExt(const QString &fileName)
{
    const QString ext = extensionOf(fileName);
    // Starts after the dot. With no extension the loop does not run and the empty text is
    // returned.
    for (qsizetype i = 1; i < ext.size(); ++i) {
        const char16_t c = ext[i].unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool dateDigit = (c >= u'0' && c <= u'9') || c == u'?' || c == u'x' || c == u'X' || c == u'_';
        if (!letter && !dateDigit)
            return QString();
    }
    return ext;
}

QString GetDiskFileName(const QString &path)
{
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    // Only the last name is matched against the listing; the folder part is used as written and
    // must exist in that spelling.
    const qsizetype cut = lastSeparator(path);
    const QString folder = cut < 0 ? QString() : path.left(cut + 1);
    const QString name = path.mid(cut + 1);
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder + entry; // a bare name stays relative to the folder it was found in
    }
    return path;
}

// ---- parts of media links

QString ExtractFolderPart(const QString &pathOrUrl)
{
    if (isMailLink(pathOrUrl))
        return QString();
    qsizetype cut;
    // With backslashes only, a colon behind the last one also ends the folder: "a\b:c" splits into
    // "a\b:" and "c".
    if (pathOrUrl.contains(u'\\') && !pathOrUrl.contains(u'/'))
        cut = qMax(pathOrUrl.lastIndexOf(u'\\'), pathOrUrl.lastIndexOf(u':'));
    else
        cut = lastSeparator(pathOrUrl);
    return pathOrUrl.left(cut + 1);
}

// Must cut at the same place as ExtractFolderPart, so that folder plus name always gives the input
// again, mail links included.
QString ExtractNamePart(const QString &pathOrUrl)
{
    if (isMailLink(pathOrUrl))
        return pathOrUrl;
    qsizetype cut;
    if (pathOrUrl.contains(u'\\') && !pathOrUrl.contains(u'/'))
        cut = qMax(pathOrUrl.lastIndexOf(u'\\'), pathOrUrl.lastIndexOf(u':'));
    else
        cut = lastSeparator(pathOrUrl);
    return pathOrUrl.mid(cut + 1);
}

namespace
{

// The drive of a path: "C:", "\\server\share", "/" for an absolute Unix path,
// empty for a relative one.
QString driveOf(const QString &path)
{
    if (hasDriveLetter(path))
        return path.left(2);
    // Must be tested before the single separator below, which would match these paths as well.
    // "\\server\share\a.jpg" gives "\\server\share"; the result is as long as the prefix it stands
    // for, since callers skip that many characters.
    if (path.startsWith(QLatin1String("\\\\")) || path.startsWith(QLatin1String("//"))) {
        const QStringList parts = path.mid(2).split(QRegularExpression(QStringLiteral("[\\\\/]")));
        return parts.size() >= 2 ? path.left(2) + parts[0] + u'\\' + parts[1] : path;
    }
    if (path.startsWith(u'/') || path.startsWith(u'\\'))
        return QStringLiteral("/");
    return QString();
}

QStringList folderSteps(const QString &path, qsizetype driveLength)
{
    // Only the folder: everything up to the last separator.
    const QString folder = path.mid(driveLength, lastSeparator(path) + 1 - driveLength);
    // Doubled separators and "." steps vanish, so "./a//b/" and "a/b/" compare as equal.
    QStringList steps = folder.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    steps.removeAll(QStringLiteral("."));
    return steps;
}

} // namespace

QString MakeRelativeMediaPath(const QString &base, const QString &path)
{
    if (path.isEmpty())
        return path;
    const bool windowsStyle =
        hasDriveLetter(path) || hasDriveLetter(base) || path.contains(u'\\') || base.contains(u'\\');
    const bool baseBackslashOnly = base.contains(u'\\') && !base.contains(u'/');
    // A "/" in the path wins; a path without separators, such as "a.jpg", follows a base written
    // with backslashes only.
    const QChar sep = path.contains(u'/')                                                 ? QChar(u'/')
                      : path.contains(u'\\') || baseBackslashOnly || hasDriveLetter(path) ? QChar(u'\\')
                                                                                          : QChar(u'/');
    // One Windows-looking side is enough to ignore case for drives and folders.
    const Qt::CaseSensitivity cs = windowsStyle ? Qt::CaseInsensitive : Qt::CaseSensitive;

    QString result;
    const QString baseDrive = driveOf(base);
    const QString pathDrive = driveOf(path);
    // Drives must match for a relative route to exist. A relative path against an absolute base
    // differs here too ("" and "/") and passes on unchanged to the marking below.
    if (IsUrl(path) || baseDrive.compare(pathDrive, cs) != 0) {
        result = path;
    } else {
        const QStringList from = folderSteps(base, baseDrive.size());
        const QStringList to = folderSteps(path, pathDrive.size());
        qsizetype common = 0;
        // Base "C:\tree\docs\" and path "C:\tree\pics\a.jpg" share one step; one ".." for "docs",
        // then "pics" and the name give "..\pics\a.jpg".
        while (common < from.size() && common < to.size() && from[common].compare(to[common], cs) == 0)
            ++common;
        for (qsizetype i = common; i < from.size(); ++i)
            result += QStringLiteral("..") + sep;
        for (qsizetype i = common; i < to.size(); ++i)
            result += to[i] + sep;
        result += fileNamePart(path);
    }

    if (!result.isEmpty() && !IsUrl(result) && !result.startsWith(u'.') && !result.startsWith(u'\\') &&
        !result.startsWith(u'/')) {
        // Keeps a path on another drive, such as "D:\a.jpg", from being marked as relative.
        if (result.size() < 3 || result.mid(1, 2) != QLatin1String(":\\"))
            result = QStringLiteral(".") + sep + result;
    }
    return result;
}

// ---- comparison

bool AreFilesIdentical(const QString &first, const QString &second)
{
    QFile a(first);
    QFile b(second);
    if (!a.exists() || !b.exists() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly))
        return false;
    // Cheap way out before any byte is read.
    if (a.size() != b.size())
        return false;
    constexpr qint64 chunk = 1 << 16;
    while (!a.atEnd()) {
        const QByteArray x = a.read(chunk);
        const QByteArray y = b.read(chunk);
        // A failed read also returns an empty block, which could equal an empty block of the other
        // file and keep the loop running.
        if (x.isEmpty() && a.error() != QFileDevice::NoError)
            return false;
        if (x != y)
            return false;
    }
    // Two empty files skip the loop and count as identical.
    return b.atEnd() || b.read(1).isEmpty();
}
