// Device-independent bitmaps of metafile blit records, to and from QImage.
#include "platform/Metafile.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>

#include <cstring>

namespace
{

QList<QRgb> ReadColourTable(TLeReader &r, quint32 count, int entrySize)
{
    r.need(count, quint64(entrySize));
    QList<QRgb> table;
    table.reserve(qsizetype(count));
    for (quint32 i = 0; i < count; ++i) {
        const quint8 b = r.u8(), g = r.u8(), rr = r.u8();
        if (entrySize == 4)
            r.u8();
        table.append(qRgb(rr, g, b));
    }
    return table;
}

/// Copies rows of the DIB (bottom-up unless topDown) into the image's rows.
void CopyRows(QImage &image, const char *bits, qsizetype stride, bool topDown)
{
    const int h = image.height();
    const qsizetype n = qMin<qsizetype>(stride, image.bytesPerLine());
    for (int y = 0; y < h; ++y)
        std::memcpy(image.scanLine(y), bits + stride * (topDown ? y : h - 1 - y), size_t(n));
}

/// A JPEG or PNG picture inside a bitmap record; refused when it would unpack to far more than
/// the bytes it came in (a metafile must not make the reader allocate beyond its own size).
QImage DecodeCompressed(const char *bits, qsizetype size)
{
    QByteArray bytes = QByteArray::fromRawData(bits, size);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize s = reader.size();
    if (!s.isValid() || qint64(s.width()) * s.height() > 64 * qint64(size) + 65536)
        return {};
    return reader.read();
}

} // namespace

QImage DecodeDib(const char *info, qsizetype infoSize, const char *bits, qsizetype bitsSize, bool alpha)
{
    try {
        TLeReader r(info, infoSize);
        const quint32 headerSize = r.u32();
        qint64 width = 0, height = 0;
        quint16 bitCount = 0;
        quint32 compression = 0, clrUsed = 0;
        int entrySize = 4;
        if (headerSize == 12) {
            width = r.u16();
            height = r.i16();
            r.u16();
            bitCount = r.u16();
            entrySize = 3;
        } else if (headerSize >= 40) {
            width = r.i32();
            height = r.i32();
            r.u16();
            bitCount = r.u16();
            compression = r.u32();
            r.skip(12);
            clrUsed = r.u32();
            r.u32();
        } else {
            return {};
        }
        if (compression == 4 || compression == 5) // JPEG or PNG inside
            return DecodeCompressed(bits, bitsSize);
        const bool topDown = height < 0;
        height = qAbs(height);
        if (width <= 0 || height <= 0 || width > 1 << 16 || height > 1 << 16)
            return {};
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            return {};
        if (compression != 0 && compression != 3)
            return {}; // run-length encoded bitmaps are not drawn
        quint32 masks[3] = {0, 0, 0};
        r.seek(qsizetype(headerSize));
        if (compression == 3 && headerSize == 40) {
            for (quint32 &m : masks)
                m = r.u32();
        } else if (compression == 3) {
            TLeReader m(info, infoSize);
            m.seek(40);
            for (quint32 &mask : masks)
                mask = m.u32();
        }
        const qint64 stride = ((width * bitCount + 31) / 32) * 4;
        if (stride * height > bitsSize)
            return {};
        QImage image;
        if (bitCount <= 8) {
            quint32 count = clrUsed ? clrUsed : (1u << bitCount);
            if (count > 256)
                return {};
            QList<QRgb> table = ReadColourTable(r, count, entrySize);
            table.resize(1 << bitCount, qRgb(0, 0, 0));
            if (bitCount == 1) {
                image = QImage(int(width), int(height), QImage::Format_Mono);
                image.setColorTable(table);
                CopyRows(image, bits, stride, topDown);
                return image;
            }
            image = QImage(int(width), int(height), QImage::Format_Indexed8);
            image.setColorTable(table);
            for (int y = 0; y < height; ++y) {
                const auto *src =
                    reinterpret_cast<const uchar *>(bits + stride * (topDown ? y : height - 1 - y));
                uchar *dst = image.scanLine(y);
                for (int x = 0; x < width; ++x)
                    dst[x] = bitCount == 8 ? src[x] : ((x & 1) ? src[x / 2] & 0x0F : src[x / 2] >> 4);
            }
            return image;
        }
        if (bitCount == 16) {
            const bool rgb565 = compression == 3 && masks[1] == 0x07E0;
            image = QImage(int(width), int(height), rgb565 ? QImage::Format_RGB16 : QImage::Format_RGB555);
        } else if (bitCount == 24) {
            image = QImage(int(width), int(height), QImage::Format_BGR888);
        } else {
            image = QImage(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        }
        if (image.isNull())
            return {};
        CopyRows(image, bits, stride, topDown);
        if (bitCount == 32 && !alpha) {
            for (int y = 0; y < height; ++y) {
                auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < width; ++x)
                    row[x] |= 0xFF000000u;
            }
        }
        return image;
    } catch (const EMetafileError &) {
        return {};
    }
}

void EncodeDib(const QImage &image, bool alpha, QByteArray &info, QByteArray &bits)
{
    const QImage source = alpha ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                : image.convertToFormat(QImage::Format_BGR888);
    const int bitCount = alpha ? 32 : 24;
    const qsizetype stride = ((qsizetype(source.width()) * bitCount + 31) / 32) * 4;
    TLeWriter h;
    h.u32(40);
    h.i32(source.width());
    h.i32(source.height());
    h.u16(1);
    h.u16(quint16(bitCount));
    h.u32(0);
    h.u32(quint32(stride * source.height()));
    h.i32(0);
    h.i32(0);
    h.u32(0);
    h.u32(0);
    info = h.bytes;
    bits = QByteArray(stride * source.height(), '\0');
    const qsizetype rowBytes = qsizetype(source.width()) * bitCount / 8;
    for (int y = 0; y < source.height(); ++y)
        std::memcpy(bits.data() + stride * (source.height() - 1 - y), source.constScanLine(y),
                    size_t(rowBytes));
}

QImage WithoutKeyColour(const QImage &image, QRgb key)
{
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb opaqueKey = key | 0xFF000000u;
    for (int y = 0; y < masked.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            if ((row[x] | 0xFF000000u) == opaqueKey)
                row[x] = 0;
    }
    return masked;
}
