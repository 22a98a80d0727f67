/*
 * Reads the EXIF and IPTC tags of a JPEG or TIFF picture into the fields of a TExif and turns
 * codes and ratios into display texts. ReadFromFile drives it: it picks the exiv2 reader by the
 * first bytes of the file, loads the metadata and fills the fields through a TExifLookup, with the
 * IPTC texts fetched separately. The lookup gives an empty or zero value for a missing tag, so
 * most fields need no test of their own. An exception during reading ends in a false result. The
 * text functions hold no state and work without a file.
 */
#include "foundation/Exif.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <vector>

// exiv2 0.27 still hands out std::auto_ptr.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace
{

struct TCodeText {
    int value;
    const char *text;
};

// Searches the table from the front and gives the text in other for a value that is not listed, so
// an unexpected code from a file still has a text.
QString lookup(std::initializer_list<TCodeText> table, int value, const char *other)
{
    for (const TCodeText &entry : table) {
        if (entry.value == value)
            return QString::fromLatin1(entry.text);
    }
    return QString::fromLatin1(other);
}

// Stored text bytes cut at the first NUL with trailing blanks and control characters removed.
QByteArray cleanAscii(QByteArray bytes)
{
    // The cut has to come before the trimming, because blanks may stand in front of the NUL: "Ann
    // \0xyz" becomes "Ann " and then "Ann". Leading blanks stay.
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    // Without the cast, bytes above 0x7F would be negative where char is signed and would be
    // chopped as if they were control characters.
    while (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) <= ' ')
        bytes.chop(1);
    return bytes;
}

// The same rule as cleanAscii for UTF-16 text; unicode() is unsigned, so no cast is needed.
QString cleanWide(QString text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    while (!text.isEmpty() && text.back().unicode() <= ' ')
        text.chop(1);
    return text;
}

QByteArray rawBytes(const Exiv2::Value &value)
{
    // The buffer must have the full size beforehand, as copy is given only a pointer and cannot
    // check the room. An empty value is not copied, since data() of an empty vector may be null.
    std::vector<Exiv2::byte> buffer(static_cast<size_t>(value.size()));
    if (!buffer.empty())
        value.copy(buffer.data(), Exiv2::littleEndian);
    return QByteArray(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size()));
}

// Keeps a reference, not a copy: the ExifData, and the image that owns it, must outlive the lookup
// and the pointers that find returns.
class TExifLookup
{
public:
    explicit TExifLookup(const Exiv2::ExifData &data) : m_data(data) {}

    const Exiv2::Exifdatum *find(const char *key) const
    {
        // Building the key can throw, for instance on a tag name the library does not know. That
        // counts as a missing tag, so one bad name does not end the whole reading.
        try {
            const auto it = m_data.findKey(Exiv2::ExifKey(key));
            // An entry without values is treated as missing too, so the callers can rely on a
            // component 0 to read.
            if (it == m_data.end() || it->count() == 0)
                return nullptr;
            return &*it;
        } catch (const std::exception &) {
            return nullptr;
        }
    }

    QByteArray ascii(const char *key) const
    {
        const Exiv2::Exifdatum *datum = find(key);
        return datum ? cleanAscii(rawBytes(datum->value())) : QByteArray();
    }

    // The Windows XP texts: UTF-16 little-endian in a BYTE field.
    QString wide(const char *key) const
    {
        const Exiv2::Exifdatum *datum = find(key);
        if (!datum)
            return QString();
        const QByteArray bytes = rawBytes(datum->value());
        // The size is halved because two bytes make one UTF-16 unit; an odd last byte is dropped,
        // so 7 bytes give 3 units.
        return cleanWide(
            QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()), bytes.size() / 2));
    }

    // A missing tag and a stored 0 both give 0. Where the difference matters, ReadFromFile asks
    // find first.
    long number(const char *key) const
    {
        const Exiv2::Exifdatum *datum = find(key);
        return datum ? datum->value().toLong(0) : 0;
    }

    // On false both outputs keep their old values, so a field passed in directly stays as Init
    // left it.
    bool ratio(const char *key, std::uint32_t &numerator, std::uint32_t &denominator) const
    {
        const Exiv2::Exifdatum *datum = find(key);
        if (!datum)
            return false;
        // Exiv2::Rational is a pair of signed numbers; the casts bring large unsigned values back
        // to what the file holds.
        const Exiv2::Rational r = datum->value().toRational(0);
        numerator = std::uint32_t(r.first);
        denominator = std::uint32_t(r.second);
        return true;
    }

    QString decimal(const char *key) const
    {
        std::uint32_t n = 0;
        std::uint32_t d = 0;
        return ratio(key, n, d) ? ExifRatioDecimalText(n, d) : QString();
    }

private:
    const Exiv2::ExifData &m_data;
};

QByteArray userComment(const Exiv2::Exifdatum *datum)
{
    if (!datum)
        return QByteArray();
    const QByteArray raw = rawBytes(datum->value());
    // The first eight bytes name the character code and the text follows them. A value shorter
    // than that matches no code and is taken as text whole.
    const QByteArray code = raw.left(8);
    QByteArray text;
    // The lengths are spelled out because the codes contain NUL bytes, at which a plain literal
    // would end.
    if (code == QByteArray("UNICODE\0", 8)) {
        // exiv2 knows the byte order of the UTF-16 text.
        const auto *comment = dynamic_cast<const Exiv2::CommentValue *>(&datum->value());
        // The cast gives null when the library holds the value as another type; the comment is
        // then empty.
        text = comment ? QByteArray::fromStdString(comment->comment()) : QByteArray();
    } else if (code == QByteArray("ASCII\0\0\0", 8) || code == QByteArray(8, '\0')) {
        text = raw.mid(8);
    } else {
        text = raw; // an unknown character code stays part of the text
    }
    // cleanAscii works on the end only, so trimmed is needed for blanks in front.
    text = cleanAscii(text).trimmed();
    return text == "I" ? QByteArray() : text;
}

// Takes the first entry of the key and reads it as UTF-8. A missing entry and a key the library
// refuses both give an empty text.
QString iptcText(const Exiv2::IptcData &data, const char *key)
{
    try {
        const auto it = data.findKey(Exiv2::IptcKey(key));
        if (it == data.end())
            return QString();
        return QString::fromUtf8(QByteArray::fromStdString(it->toString())).trimmed();
    } catch (const std::exception &) {
        return QString();
    }
}

enum class TExifFileKind { None, Jpeg, Tiff };

/// The kind of picture file by its first four bytes.
TExifFileKind exifFileKindOf(const QByteArray &head)
{
    // Three bytes are compared, since the fourth belongs to the next marker and differs between
    // JPEG files.
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return TExifFileKind::Jpeg;
    // The letters give the byte order and "*" is 42, the TIFF number, with its zero byte after it
    // for II and before it for MM. The comparison is exact, so a file shorter than four bytes
    // cannot match.
    if (head == QByteArray("II*\0", 4) || head == QByteArray("MM\0*", 4))
        return TExifFileKind::Tiff;
    return TExifFileKind::None;
}

void muteExiv2()
{
    // The static runs its initialiser once per process, even with several threads. The log level
    // belongs to the whole library, so exiv2 is silenced for the rest of the program as well.
    static const bool muted = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return true;
    }();
    (void)muted;
}

} // namespace

#pragma GCC diagnostic pop

// ---- code texts

QString ExifOrientationText(int value)
{
    // Orientation codes run from 1 to 8; 0 and anything above 8 give "Unknown".
    return lookup({{1, "Normal"},
                   {2, "Mirrored"},
                   {3, "Rotated 180"},
                   {4, "Rotated 180, mirrored"},
                   {5, "Rotated 90 left, mirrored"},
                   {6, "Rotated 90 right"},
                   {7, "Rotated 90 right, mirrored"},
                   {8, "Rotated 90 left"}},
                  value, "Unknown");
}

QString ExifExposureProgramText(int value)
{
    return lookup({{0, "Unknown"},
                   {1, "Manual Control"},
                   {2, "Normal Program"},
                   {3, "Aperture Priority"},
                   {4, "Shutter Priority"},
                   {5, "Creative Program"},
                   {6, "Action Program"},
                   {7, "Portrait Mode"},
                   {8, "Landscape Mode"}},
                  value, "Unknown");
}

QString ExifMeteringModeText(int value)
{
    return lookup({{0, "Unknown"},
                   {1, "Average"},
                   {2, "Center Weighted Average"},
                   {3, "Spot"},
                   {4, "Multi Spot"},
                   {5, "Pattern"},
                   {6, "Partial"},
                   {7, "Other"}},
                  value, "Unknown");
}

// The table has gaps, so a code between two entries, such as 5, gives "Unknown" just like one
// beyond the end.
QString ExifLightSourceText(int value)
{
    return lookup({{0, "Unknown"},
                   {1, "Daylight"},
                   {2, "Flourescent"},
                   {3, "Tungsten"},
                   {10, "Flash"},
                   {17, "Standard Light A"},
                   {18, "Standard Light B"},
                   {19, "Standard Light C"},
                   {20, "D55"},
                   {21, "D65"},
                   {22, "D75"},
                   {255, "Other"}},
                  value, "Unknown");
}

QString ExifFlashText(int value)
{
    return lookup(
        {{0, "No Flash"}, {1, "Flash"}, {5, "Flash No Strobe"}, {7, "Flash Strobe"}, {25, "Flash (Auto)"}},
        value, "No Flash");
}

// ---- ratios

QString ExifRatioDecimalText(std::uint32_t numerator, std::uint32_t denominator)
{
    if (denominator == 0)
        return QString();
    QString text = QString::number(double(numerator) / double(denominator), 'f', 2);
    // Only one zero goes, so at least one decimal stays: 28/10 gives "2.80" and then "2.8", 4/1
    // gives "4.00" and then "4.0".
    if (text.endsWith(u'0'))
        text.chop(1);
    return text;
}

QString ExifRatioFractionText(std::uint32_t numerator, std::uint32_t denominator)
{
    if (denominator == 0)
        return QString();
    // With this denominator the text is "0" whatever the numerator, and ReadFromFile shows "0
    // seconds".
    if (denominator == 1000000)
        return QStringLiteral("0");
    // The ratio is not reduced: 10/1250 stays "10/1250".
    return QStringLiteral("%1/%2").arg(numerator).arg(denominator);
}

QString ExifShutterSpeedText(double apexValue)
{
    if (!std::isfinite(apexValue))
        return QString();
    // Has to be tested before the power is taken, as 2 to the 65535 is infinite in a double and
    // would end in an empty text.
    if (apexValue >= 65535)
        return QStringLiteral("1 seconds");
    // An APEX time value is a power of two: 7 gives 128 and the text "1/128 seconds".
    const double speed = std::pow(2.0, apexValue);
    // Large values give no text rather than an endless number: 60 would be about 1.15e18 and is
    // over the limit.
    if (!std::isfinite(speed) || speed > 9.0e15)
        return QString();
    return QStringLiteral("1/%1 seconds").arg(QString::number(speed, 'f', 0));
}

// ---- reading

void TExif::Init()
{
    *this = TExif();
}

bool TExif::ReadFromFile(const QString &path)
{
    // Returns before Init, so a bad path leaves the fields of an earlier reading in place. Later
    // failures come after the reset.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    Init();
    // Only TIFF and JPEG files carry the tags read here. The file's own signature says which it
    // is, and the library's reader of that kind reads it: the library's own guess would hand a
    // file that merely begins like one to the readers of other formats (video among them), which
    // can loop for good on a damaged file.
    TExifFileKind kind = TExifFileKind::None;
    {
        // The block closes the file again before exiv2 opens it by its path.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        kind = exifFileKindOf(file.read(4));
    }
    if (kind == TExifFileKind::None)
        return false;
    muteExiv2();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    try {
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(path).toStdString()));
        // The image takes over io, which is a std::auto_ptr and is empty afterwards, so it must
        // not be used below. The false tells exiv2 to open what is there and not to create a new
        // image.
        Exiv2::Image::AutoPtr image(kind == TExifFileKind::Jpeg
                                        ? static_cast<Exiv2::Image *>(new Exiv2::JpegImage(io, false))
                                        : new Exiv2::TiffImage(io, false));
        // The tag data and the byte order are there only after this call, so nothing may be read
        // from the image before it.
        image->readMetadata();
        const Exiv2::ExifData &exif = image->exifData();
        // A TIFF counts as found even without tags, a JPEG only when it has some. Found is thus a
        // separate answer from the return value, which only says that the reading went through.
        Found = !exif.empty() || image->imageType() == Exiv2::ImageType::tiff;
        BigEndian = image->byteOrder() == Exiv2::bigEndian;

        const TExifLookup tags(exif);
        ImageDescription = tags.ascii("Exif.Image.ImageDescription");
        Make = tags.ascii("Exif.Image.Make");
        Model = tags.ascii("Exif.Image.Model");
        // Asking first keeps a missing tag apart from a stored 0: without the tag the text stays
        // empty instead of becoming "Unknown". The other coded tags below follow the same pattern.
        if (tags.find("Exif.Image.Orientation")) {
            Orientation = std::uint8_t(tags.number("Exif.Image.Orientation"));
            OrientationText = ExifOrientationText(Orientation);
        }
        // Receives the second number of both resolutions and is not looked at for them; the fields
        // hold the numerators, so 300/1 gives 300.
        std::uint32_t denominator = 0;
        tags.ratio("Exif.Image.XResolution", XResolution, denominator);
        tags.ratio("Exif.Image.YResolution", YResolution, denominator);
        Software = tags.ascii("Exif.Image.Software");
        DateTime = tags.ascii("Exif.Image.DateTime");
        Artist = tags.ascii("Exif.Image.Artist");
        Copyright = tags.ascii("Exif.Image.Copyright");
        ExifOffset = std::uint32_t(tags.number("Exif.Image.ExifTag"));
        XPTitle = tags.wide("Exif.Image.XPTitle");
        XPComment = tags.wide("Exif.Image.XPComment");
        XPAuthor = tags.wide("Exif.Image.XPAuthor");
        XPKeywords = tags.wide("Exif.Image.XPKeywords");
        XPSubject = tags.wide("Exif.Image.XPSubject");

        std::uint32_t numerator = 0;
        if (tags.ratio("Exif.Photo.ExposureTime", numerator, denominator)) {
            const QString fraction = ExifRatioFractionText(numerator, denominator);
            // A zero denominator gives an empty fraction, and " seconds" must not stand alone.
            // 1/125 gives "1/125 seconds".
            if (!fraction.isEmpty())
                ExposureTime = fraction + QStringLiteral(" seconds");
        }
        FNumber = tags.decimal("Exif.Photo.FNumber");
        if (tags.find("Exif.Photo.ExposureProgram")) {
            ExposureProgram = std::uint8_t(tags.number("Exif.Photo.ExposureProgram"));
            ExposureProgramText = ExifExposureProgramText(ExposureProgram);
        }
        ISOSpeedRatings = std::uint16_t(tags.number("Exif.Photo.ISOSpeedRatings"));
        DateTimeOriginal = tags.ascii("Exif.Photo.DateTimeOriginal");
        DateTimeDigitized = tags.ascii("Exif.Photo.DateTimeDigitized");
        CompressedBitsPerPixel = tags.decimal("Exif.Photo.CompressedBitsPerPixel");
        if (const Exiv2::Exifdatum *speed = tags.find("Exif.Photo.ShutterSpeedValue")) {
            // Read directly and not through ratio, because this value may be negative and the
            // unsigned casts there would turn -1 into 4294967295.
            const Exiv2::Rational r = speed->value().toRational(0);
            if (r.second != 0)
                ShutterSpeedValue = ExifShutterSpeedText(double(r.first) / double(r.second));
        }
        ApertureValue = tags.decimal("Exif.Photo.ApertureValue");
        MaxApertureValue = tags.decimal("Exif.Photo.MaxApertureValue");
        if (tags.find("Exif.Photo.MeteringMode")) {
            MeteringMode = std::uint8_t(tags.number("Exif.Photo.MeteringMode"));
            MeteringModeText = ExifMeteringModeText(MeteringMode);
        }
        if (tags.find("Exif.Photo.LightSource")) {
            LightSource = std::uint8_t(tags.number("Exif.Photo.LightSource"));
            LightSourceText = ExifLightSourceText(LightSource);
        }
        if (tags.find("Exif.Photo.Flash")) {
            Flash = std::uint8_t(tags.number("Exif.Photo.Flash"));
            FlashText = ExifFlashText(Flash);
        }
        // A missing tag arrives as a null pointer, which userComment answers with an empty
        // comment.
        UserComment = userComment(tags.find("Exif.Photo.UserComment"));
        PixelXDimension = std::uint32_t(tags.number("Exif.Photo.PixelXDimension"));
        PixelYDimension = std::uint32_t(tags.number("Exif.Photo.PixelYDimension"));

        const Exiv2::IptcData &iptc = image->iptcData();
        IptcObjectName = iptcText(iptc, "Iptc.Application2.ObjectName");
        IptcCaption = iptcText(iptc, "Iptc.Application2.Caption");
        // Kept as bytes like the EXIF dates; a date has no characters that Latin-1 lacks.
        IptcDateCreated = iptcText(iptc, "Iptc.Application2.DateCreated").toLatin1();
        return true;
    } catch (const std::exception &) {
        // Fields filled before the exception keep their values, so after a false result they may
        // be only partly set and should not be used.
        return false;
    }
#pragma GCC diagnostic pop
}
