/*
 * Reads a few header bytes of a picture file to recognise its format, find its pixel size or fetch
 * its comment, and offers two services for files in general. The signature tests go through
 * readHead and startsWith; the size readers for JPEG, TIFF and GIF walk the file's structure until
 * they meet the size. JPEG and PNG numbers are big-endian, GIF numbers little-endian, and a TIFF
 * header names its own order, which is why get16 and get32 take the order as a parameter. The
 * functions share no state.
 */
#include "foundation/PictureFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

// Gives fewer bytes than asked for when the file is short, and none when it cannot be opened, so
// the length must be checked; startsWith and get16 do that.
QByteArray readHead(const QString &path, qint64 count)
{
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(count);
}

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> signature)
{
    if (bytes.size() < qsizetype(signature.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char c : signature) {
        // Plain char may be signed, where the byte FF would be -1 and never equal 0xFF; the cast
        // compares it as 255.
        if (static_cast<unsigned char>(bytes[i++]) != c)
            return false;
    }
    return true;
}

// Reads one byte; false at the end of the file or on an error.
bool readByte(QFile &file, unsigned char &byte)
{
    char c = 0;
    if (!file.getChar(&c))
        return false;
    byte = static_cast<unsigned char>(c);
    return true;
}

bool readBigEndian16(QFile &file, std::uint16_t &value)
{
    unsigned char hi = 0;
    unsigned char lo = 0;
    if (!readByte(file, hi) || !readByte(file, lo))
        return false;
    value = std::uint16_t((hi << 8) | lo);
    return true;
}

std::uint32_t get16(const QByteArray &bytes, qsizetype at, bool bigEndian)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    const auto b0 = static_cast<unsigned char>(bytes[at]);
    const auto b1 = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? std::uint32_t((b0 << 8) | b1) : std::uint32_t((b1 << 8) | b0);
}

std::uint32_t get32(const QByteArray &bytes, qsizetype at, bool bigEndian)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    // Both halves are read in the file's order and then placed by it: 08 00 00 00 in little-endian
    // order gives first 8 and second 0, so the result is 8.
    const std::uint32_t first = get16(bytes, at, bigEndian);
    const std::uint32_t second = get16(bytes, at + 2, bigEndian);
    return bigEndian ? (first << 16) | second : (second << 16) | first;
}

} // namespace

// ---- signatures

bool IsJpegFile(const QString &path)
{
    const QByteArray head = readHead(path, 4);
    return startsWith(head, {0xFF, 0xD8, 0xFF, 0xE0}) || startsWith(head, {0xFF, 0xD8, 0xFF, 0xE1});
}

bool IsPngFile(const QString &path)
{
    return startsWith(readHead(path, 8), {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A});
}

bool IsTiffFile(const QString &path)
{
    const QByteArray head = readHead(path, 4);
    return startsWith(head, {0x49, 0x49, 0x2A, 0x00}) || startsWith(head, {0x4D, 0x4D, 0x00, 0x2A});
}

// ---- pixel sizes

void GetJPGSize(const QString &path, std::uint16_t &width, std::uint16_t &height)
{
    width = 0;
    height = 0;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    unsigned char b0 = 0;
    unsigned char b1 = 0;
    if (!readByte(file, b0) || !readByte(file, b1) || b0 != 0xFF || b1 != 0xD8)
        return;
    unsigned char byte = 0;
    if (!readByte(file, byte))
        return;
    // At the top of the loop the last byte taken into account is FF, and the next one is the
    // marker. Both continue statements leave byte at FF, so what follows is again read as a
    // marker.
    while (byte == 0xFF) {
        unsigned char marker = 0;
        if (!readByte(file, marker))
            return;
        if (marker == 0xFF)
            continue; // fill byte before a marker
        if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
            std::uint16_t h = 0;
            std::uint16_t w = 0;
            // Passes the two length bytes and the one byte of sample precision; the height is
            // stored before the width.
            if (!file.skip(3) || !readBigEndian16(file, h) || !readBigEndian16(file, w))
                return;
            height = h;
            width = w;
            return;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length: as if FF had been read
        std::uint16_t length = 0;
        // The length counts its own two bytes, so a segment of length 16 has 14 left to skip. A
        // value below 2 would make that negative.
        if (!readBigEndian16(file, length) || length < 2)
            return;
        if (length > 2 && file.skip(length - 2) != length - 2)
            return;
        if (!readByte(file, byte))
            return;
    }
}

void GetPNGSize(const QString &path, std::uint16_t &width, std::uint16_t &height)
{
    const QByteArray head = readHead(path, 24);
    if (!startsWith(head, {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A}))
        return;
    // The width fills bytes 16 to 19 and the height 20 to 23, high byte first, so their low halves
    // start at 18 and 22. If the file ends before a half, get16 makes it 0.
    width = std::uint16_t(get16(head, 18, true));
    height = std::uint16_t(get16(head, 22, true));
}

void GetTIFSize(const QString &path, std::uint16_t &width, std::uint16_t &height)
{
    width = 0;
    height = 0;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(8);
    if (header.size() < 8)
        return;
    bool bigEndian;
    if (header.startsWith("II"))
        bigEndian = false;
    else if (header.startsWith("MM"))
        bigEndian = true;
    else
        return;
    // Bytes 4 to 7 hold the directory's offset from the start of the file. A two-byte entry count
    // stands there, followed by entries of 12 bytes.
    if (!file.seek(get32(header, 4, bigEndian)))
        return;
    const QByteArray countBytes = file.read(2);
    if (countBytes.size() < 2)
        return;
    const std::uint32_t count = get16(countBytes, 0, bigEndian);
    for (std::uint32_t i = 0; i < count && (width == 0 || height == 0); ++i) {
        const QByteArray entry = file.read(12);
        if (entry.size() < 12)
            return;
        const std::uint32_t tag = get16(entry, 0, bigEndian);
        if (tag != 256 && tag != 257)
            continue;
        const std::uint32_t type = get16(entry, 2, bigEndian);
        // A SHORT sits in the first two bytes of the four-byte value field. In a big-endian file
        // 640 is stored as 02 80 00 00; read as 32 bits, its low half would be 0.
        const std::uint32_t value = type == 3 ? get16(entry, 8, bigEndian) : get32(entry, 8, bigEndian);
        (tag == 256 ? width : height) = std::uint16_t(value & 0xFFFF);
    }
}

void GetGIFSize(const QString &path, std::uint16_t &width, std::uint16_t &height)
{
    width = 0;
    height = 0;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray header = file.read(13);
    if (header.size() < 13 || !header.startsWith("GIF"))
        return;
    const auto flags = static_cast<unsigned char>(header[10]);
    qint64 pos = 13;
    // The low three bits give the table's size: 7 means 256 colours of 3 bytes, 768 in all, so the
    // first block starts at 781.
    if (flags & 0x80)
        pos += 3LL * (1LL << ((flags & 0x07) + 1)); // global colour table
    // Walk the blocks up to the first image descriptor; extensions are skipped with their
    // sub-blocks, so a "," inside them is not taken for one.
    while (file.seek(pos)) {
        unsigned char kind = 0;
        if (!readByte(file, kind))
            return;
        if (kind == 0x2C) {
            const QByteArray descriptor = file.read(8);
            if (descriptor.size() < 8)
                return;
            width = std::uint16_t(get16(descriptor, 4, false));
            height = std::uint16_t(get16(descriptor, 6, false));
            return;
        }
        // Only an extension can be stepped over; the end mark or an unknown byte ends the walk
        // with 0 and 0.
        if (kind != 0x21)
            return;
        unsigned char label = 0;
        if (!readByte(file, label))
            return;
        pos = file.pos();
        for (;;) {
            unsigned char size = 0;
            if (!file.seek(pos) || !readByte(file, size))
                return;
            // A sub-block is a size byte and that many data bytes: size 11 moves on by 12. The
            // size 0 that ends the chain moves on by 1, which leaves pos on the next block for the
            // outer seek.
            pos += 1 + size;
            if (size == 0)
                break;
        }
    }
}

// ---- other file services

QByteArray ReadJpegComment(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    if (file.read(2) != QByteArray("\xFF\xD8", 2))
        return QByteArray();
    for (;;) {
        const QByteArray marker = file.read(2);
        // The skip at the end of the previous round lands on the next marker, so anything but FF
        // here means the chain of segments is broken and the search gives up.
        if (marker.size() < 2 || static_cast<unsigned char>(marker[0]) != 0xFF)
            return QByteArray();
        const auto kind = static_cast<unsigned char>(marker[1]);
        if (kind == 0xDA)
            return QByteArray(); // start of the picture data
        std::uint16_t length = 0;
        if (!readBigEndian16(file, length) || length < 2)
            return QByteArray();
        if (kind == 0xFE) {
            QByteArray comment = file.read(length - 2);
            if (comment.size() != length - 2)
                return QByteArray();
            const qsizetype nul = comment.indexOf('\0'); // writers often end the text with a NUL
            if (nul >= 0)
                comment.truncate(nul);
            return comment;
        }
        if (length > 2 && file.skip(length - 2) != length - 2)
            return QByteArray();
    }
}

QString GetFileCreationTimeText(const QString &path, QChar separator)
{
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    QDateTime time = info.birthTime();
    if (!time.isValid())
        time = info.metadataChangeTime();
    if (!time.isValid())
        time = info.lastModified();
    if (!time.isValid())
        return QString();
    // Converted before the parts are taken, since the date can change with the zone: 00:30 two
    // hours ahead of UTC belongs to the previous day.
    time = time.toUTC();
    const QString parts[] = {QString::number(time.date().year()),
                             QStringLiteral("%1").arg(time.date().month(), 2, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(time.date().day(), 2, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(time.time().hour(), 2, 10, QLatin1Char('0')),
                             QStringLiteral("%1").arg(time.time().minute(), 2, 10, QLatin1Char('0'))};
    QString result;
    for (const QString &part : parts) {
        if (!result.isEmpty() && !separator.isNull())
            result += separator;
        result += part;
    }
    return result;
}

bool DeleteFileWithUndo(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    // Without the user's data folder Qt would make its trash in the process's current folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // mkpath also succeeds when the folder is already there, so a failure means it could not be
    // made, and the file is left where it is.
    if (data.isEmpty() || !QDir().mkpath(data))
        return false;
    return QFile::moveToTrash(path);
}
