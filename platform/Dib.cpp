// Device-independent bitmaps of metafile blit records, to and from QImage.
#include "platform/Metafile.h"

#include <QBuffer>
#include <QColor>
#include <QImageReader>

#include <algorithm>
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

/// Run-length encoded 8-bit rows (BI_RLE8, bottom-up) into the indexed image; what the codes
/// leave out stays index 0, and codes reaching beyond the image or the bytes end the picture.
void DecodeRle8(QImage &image, const uchar *bits, qsizetype size)
{
    image.fill(0);
    const int w = image.width(), h = image.height();
    int x = 0, y = 0; // y counts rows from the bottom
    qsizetype i = 0;
    while (i + 1 < size && y < h) {
        const int count = bits[i], value = bits[i + 1];
        i += 2;
        if (count > 0) {
            uchar *row = image.scanLine(h - 1 - y);
            for (int k = 0; k < count && x < w; ++k)
                row[x++] = uchar(value);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (i + 1 >= size)
                return;
            x += bits[i];
            y += bits[i + 1];
            i += 2;
        } else {
            if (i + value > size)
                return;
            uchar *row = image.scanLine(h - 1 - y);
            for (int k = 0; k < value && x < w; ++k)
                row[x++] = bits[i + k];
            i += value + (value & 1);
        }
    }
}

/// Run-length encoded 8-bit rows of the indexed image (BI_RLE8, bottom-up).
QByteArray EncodeRle8(const QImage &indexed)
{
    QByteArray out;
    const int w = indexed.width();
    for (int y = indexed.height() - 1; y >= 0; --y) {
        const uchar *row = indexed.constScanLine(y);
        int x = 0;
        while (x < w) {
            int run = 1;
            while (x + run < w && run < 255 && row[x + run] == row[x])
                ++run;
            if (run >= 3 || x + run == w) {
                out += char(run);
                out += char(row[x]);
                x += run;
                continue;
            }
            // Literal bytes up to the next run of three (an absolute run needs three at least).
            int end = x;
            while (end < w && end - x < 255 &&
                   !(end + 2 < w && row[end] == row[end + 1] && row[end] == row[end + 2]))
                ++end;
            if (end - x < 3) {
                for (; x < end; ++x) {
                    out += char(1);
                    out += char(row[x]);
                }
                continue;
            }
            out += char(0);
            out += char(end - x);
            out.append(reinterpret_cast<const char *>(row + x), end - x);
            if ((end - x) & 1)
                out += char(0);
            x = end;
        }
        out += char(0);
        out += char(0);
    }
    out += char(0);
    out += char(1);
    return out;
}

/// The image as indices into a table of its colours; false when it holds more than 256.
bool ToIndexed(const QImage &image, QImage &indexed)
{
    if (image.format() == QImage::Format_Indexed8 && image.colorCount() <= 256) {
        indexed = image;
        return true;
    }
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    indexed = QImage(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QRgb last = 0;
    int lastIndex = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *dst = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = src[x] | 0xFF000000u;
            if (lastIndex < 0 || c != last) {
                lastIndex = int(table.indexOf(c));
                if (lastIndex < 0) {
                    if (table.size() == 256)
                        return false;
                    lastIndex = int(table.size());
                    table.append(c);
                }
                last = c;
            }
            dst[x] = uchar(lastIndex);
        }
    }
    indexed.setColorTable(table);
    return true;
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
        if (compression == 1 && bitCount == 8 && !topDown) {
            quint32 count = clrUsed ? clrUsed : 256;
            if (count > 256)
                return {};
            QList<QRgb> table = ReadColourTable(r, count, entrySize);
            table.resize(256, qRgb(0, 0, 0));
            QImage image(int(width), int(height), QImage::Format_Indexed8);
            if (image.isNull())
                return {};
            image.setColorTable(table);
            DecodeRle8(image, reinterpret_cast<const uchar *>(bits), bitsSize);
            return image;
        }
        if (compression != 0 && compression != 3)
            return {}; // other run-length encodings are not drawn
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
    // A picture of few colours takes eight bits a pixel with a table of its colours, run-length
    // encoded where that is shorter, when that is less than three bytes a pixel.
    QImage indexed;
    if (!alpha && !image.isNull() && ToIndexed(image, indexed)) {
        const qsizetype stride = ((qsizetype(indexed.width()) + 3) / 4) * 4;
        const QByteArray rle = EncodeRle8(indexed);
        const qsizetype plain = stride * indexed.height();
        const QList<QRgb> table = indexed.colorTable();
        const qsizetype rgbBytes = ((qsizetype(indexed.width()) * 3 + 3) / 4) * 4 * indexed.height();
        if (std::min(plain, rle.size()) + 4 * table.size() < rgbBytes) {
            const bool runs = rle.size() < plain;
            TLeWriter h;
            h.u32(40);
            h.i32(indexed.width());
            h.i32(indexed.height());
            h.u16(1);
            h.u16(8);
            h.u32(runs ? 1 : 0); // BI_RLE8 or BI_RGB
            h.u32(quint32(runs ? rle.size() : plain));
            h.i32(0);
            h.i32(0);
            h.u32(quint32(table.size()));
            h.u32(0);
            for (const QRgb c : table) {
                h.u8(quint8(qBlue(c)));
                h.u8(quint8(qGreen(c)));
                h.u8(quint8(qRed(c)));
                h.u8(0);
            }
            info = h.bytes;
            if (runs) {
                bits = rle;
            } else {
                bits = QByteArray(plain, '\0');
                for (int y = 0; y < indexed.height(); ++y)
                    std::memcpy(bits.data() + stride * (indexed.height() - 1 - y), indexed.constScanLine(y),
                                size_t(indexed.width()));
            }
            return;
        }
    }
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
