#include "foundation/MediaMetadata.h"

#include "foundation/DateFormat.h"
#include "foundation/Exif.h"
#include "foundation/FileHelpers.h"
#include "foundation/PictureFiles.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"

#include <QDateTime>
#include <QFileInfo>

namespace
{

bool isAsciiLetters(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')))
            return false;
    }
    return true;
}

// A description text: dropped when a mask says it is a camera's default text.
QString unlessIgnored(const QString &text, const QStringList &masks)
{
    return MatchesAnyMask(masks, text) ? QString() : text;
}

QString pictureTitle(const QString &path, const QStringList &masks)
{
    TExif exif;
    exif.ReadFromFile(path); // what was read before an error still counts
    QString title;
    if (exif.Found) {
        const QByteArray description = exif.ImageDescription.trimmed();
        if (description != exif.Model.trimmed())
            title = unlessIgnored(WideTrimBlanks(AnsiOrUtf8ToWide(description)), masks);
        if (title.isEmpty())
            title = unlessIgnored(WideTrimBlanks(exif.XPTitle), masks);
    }
    if (title.isEmpty())
        title = unlessIgnored(WideTrimBlanks(exif.IptcCaption), masks);
    if (title.isEmpty())
        title = unlessIgnored(WideTrimBlanks(exif.IptcObjectName), masks);
    if (title.isEmpty())
        title = unlessIgnored(WideTrimFull(AnsiOrUtf8ToWide(ReadJpegComment(path))), masks);
    return title;
}

bool isUnsetYear(const QString &year)
{
    return year == QLatin1String("0000") || year == QLatin1String("0");
}

// The text up to its first blank, read as a date in the given order when it holds the separator.
QString dateFromText(const QString &text, const QString &format, QChar separator, const TDateContext &context)
{
    const QString first = GetFirstWord(WideTrimBlanks(text));
    if (!first.contains(separator))
        return first;
    int year = 0;
    int month = 0;
    int day = 0;
    if (ReadShortDate(first, format, separator, year, month, day))
        return FormatShortDate(context.shortDateFormat, context.dateSeparator, year, month, day);
    return first;
}

} // namespace

bool IsMetadataPictureFile(const QString &path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return IsJpegFile(path);
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return IsTiffFile(path);
    return false;
}

QString AudioTagsTitle(const TAudioTags &tags)
{
    const QString artist = WideTrimBlanks(tags.artist);
    const QString title = WideTrimBlanks(tags.title);
    const QString album = WideTrimBlanks(tags.album);
    QString year = WideTrimBlanks(tags.year);
    if (isUnsetYear(year))
        year.clear();

    QString first = artist;
    if (!artist.isEmpty() && !title.isEmpty())
        first += QStringLiteral(" - ");
    first += title;

    QString second = album;
    bool yearIsNumber = false;
    const int yearValue = year.toInt(&yearIsNumber);
    if (yearIsNumber && yearValue != 0) {
        if (!album.isEmpty())
            second += QStringLiteral(", ");
        second += year;
    }
    if (second.isEmpty())
        return first;
    return first.isEmpty() ? second : first + QStringLiteral(" [") + second + u']';
}

QString TitleFromFileName(const QString &path)
{
    QString title = ExtractFileTitle(path);
    if (title.size() <= 8 && !isAsciiLetters(title))
        return QString();
    if (!title.contains(u' ')) {
        if (title.contains(u'_'))
            title.replace(u'_', u' ');
        else
            title.replace(u'-', u' ');
        title = WideTrimBlanks(title);
    }
    return title;
}

QString GetMediaFileTitleWith(const QString &path, const QStringList &ignoredDescriptions)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QString();
    QString title;
    if (IsMetadataPictureFile(path)) {
        title = pictureTitle(path, ignoredDescriptions);
    } else {
        const TAudioTags tags = ReadAudioTags(path);
        if (tags.type != TAudioFileType::NotSupported)
            title = AudioTagsTitle(tags);
    }
    if (title.isEmpty())
        title = TitleFromFileName(path);
    return title;
}

QString GetMediaFileDateWith(const QString &path, bool useFileDate, const TDateContext &context)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return QString();
    QString result;
    if (IsMetadataPictureFile(path)) {
        TExif exif;
        exif.ReadFromFile(path);
        if (exif.Found && !exif.DateTimeOriginal.trimmed().isEmpty())
            result = dateFromText(QString::fromLatin1(exif.DateTimeOriginal), QStringLiteral("yyyy:MM:dd"),
                                  u':', context);
        else if (!exif.IptcDateCreated.isEmpty())
            result = dateFromText(QString::fromLatin1(exif.IptcDateCreated), QStringLiteral("yyyy-MM-dd"),
                                  u'-', context);
    } else {
        const TAudioTags tags = ReadAudioTags(path);
        if (tags.type != TAudioFileType::NotSupported) {
            QString year = WideTrimBlanks(tags.year);
            year.replace(u'T', u' ');
            result = dateFromText(year, QStringLiteral("yyyy-MM-dd"), u'-', context);
            if (isUnsetYear(result))
                result.clear();
        }
    }
    if (useFileDate && result.isEmpty()) {
        const QDate date = info.lastModified().date();
        if (date.isValid())
            result = FormatShortDate(context.shortDateFormat, context.dateSeparator, date.year(),
                                     date.month(), date.day());
    }
    return result;
}
