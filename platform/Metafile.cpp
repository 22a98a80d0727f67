#include "platform/Metafile.h"

#include "platform/ColourQuantiser.h"
#include "platform/WmfCodec.h"

#include <QColor>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <functional>

namespace
{

constexpr quint32 kEmfSignature = 0x464D4520; // " EMF"
constexpr int kHeaderSize = 108;              // header with both extensions, no description

QRect ReadRectl(TLeReader &r)
{
    const int left = r.i32();
    const int top = r.i32();
    const int right = r.i32();
    const int bottom = r.i32();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

/// Offsets of the bitmap fields inside the fixed part of a blit record (after type and size).
struct TBlitLayout {
    int offBmi = -1; // position of offBmiSrc within the parameters
};

TBlitLayout BlitLayout(quint32 type)
{
    switch (type) {
    case emr::StretchDIBits:
    case emr::SetDIBitsToDevice:
        return {40};
    case emr::BitBlt:
    case emr::StretchBlt:
    case emr::AlphaBlend:
    case emr::TransparentBlt:
        return {76};
    default:
        return {};
    }
}

/// Decodes the bitmap of a blit record and cuts the record down to its fixed part.
void TakeBlitImage(TEmfRecord &rec)
{
    const TBlitLayout layout = BlitLayout(rec.type);
    const int fixed = BlitFixedSize(rec.type);
    if (layout.offBmi < 0 || rec.data.size() < fixed)
        return;
    TLeReader r(rec.data);
    r.seek(layout.offBmi);
    const quint64 offBmi = r.u32(), cbBmi = r.u32(), offBits = r.u32(), cbBits = r.u32();
    const quint64 size = quint64(rec.data.size()) + 8;
    if (cbBmi > 0 && offBmi >= 8 && offBits >= 8 && offBmi + cbBmi <= size && offBits + cbBits <= size)
        rec.image =
            DecodeDib(rec.data.constData() + offBmi - 8, qsizetype(cbBmi), rec.data.constData() + offBits - 8,
                      qsizetype(cbBits), rec.type == emr::AlphaBlend);
    rec.data.truncate(fixed);
}

// Millimetres of a header as micrometres; a damaged header's size beyond the int range is kept
// at its edge.
int MillimetresToMicrometres(int mm)
{
    return int(std::clamp<qint64>(qint64(mm) * 1000, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ReadHeader(TLeReader &r, quint32 size, TMetafile &m, quint32 &recordCount)
{
    m.bounds = ReadRectl(r);
    m.frame = ReadRectl(r);
    if (r.u32() != kEmfSignature)
        throw EMetafileError("not an enhanced metafile");
    r.u32(); // version
    r.u32(); // bytes
    recordCount = r.u32();
    r.u16(); // handles
    r.u16();
    r.u32(); // description
    r.u32();
    r.u32(); // palette entries
    const int devW = r.i32(), devH = r.i32();
    const int mmW = r.i32(), mmH = r.i32();
    m.deviceSize = QSize(devW, devH);
    m.deviceMicrometres = QSize(MillimetresToMicrometres(mmW), MillimetresToMicrometres(mmH));
    if (size >= 108) {
        r.skip(12);
        const int umW = r.i32(), umH = r.i32();
        if (umW > 0 && umH > 0)
            m.deviceMicrometres = QSize(umW, umH);
    }
}

/// Types whose first parameter is the bounds rectangle.
bool HasBoundsField(quint32 type)
{
    switch (type) {
    case emr::PolyBezier:
    case emr::Polygon:
    case emr::Polyline:
    case emr::PolyBezierTo:
    case emr::PolylineTo:
    case emr::PolyPolyline:
    case emr::PolyPolygon:
    case emr::BitBlt:
    case emr::StretchBlt:
    case emr::StretchDIBits:
    case emr::ExtTextOutW:
    case emr::ExtTextOutA:
    case emr::AlphaBlend:
    case emr::TransparentBlt:
    case emr::SetDIBitsToDevice:
    case emr::FillPath:
    case emr::StrokePath:
    case emr::StrokeAndFillPath:
        return true;
    default:
        return false;
    }
}

TMetafile ReadEmf(const QByteArray &bytes)
{
    TMetafile m;
    TLeReader r(bytes);
    quint32 recordCount = 0;
    bool ended = false;
    bool first = true;
    while (!ended && r.left() >= 8) {
        const qsizetype start = r.pos();
        const quint32 type = r.u32();
        const quint32 size = r.u32();
        if (size < 8 || size > quint64(r.left()) + 8)
            throw EMetafileError("metafile record size beyond the file");
        TLeReader body(r.here(), qsizetype(size) - 8);
        if (first) {
            if (type != emr::Header || size < 88)
                throw EMetafileError("metafile without header");
            ReadHeader(body, size, m, recordCount);
            first = false;
        } else if (type == emr::Eof) {
            ended = true;
        } else {
            TEmfRecord rec;
            rec.type = type;
            rec.data = QByteArray(r.here(), qsizetype(size) - 8);
            TakeBlitImage(rec);
            if (type == emr::GdiComment && rec.data.size() >= 8 && rec.data.mid(4, 4) == "WZH1")
                m.exactBounds = true; // written here: the marker itself is no part of the picture
            else
                m.records.append(std::move(rec));
        }
        r.seek(start + size);
    }
    if (first)
        throw EMetafileError("empty metafile");
    if (m.exactBounds) {
        // Bounds were written as each record's first field; take them back.
        for (TEmfRecord &rec : m.records)
            if (rec.data.size() >= 16 && HasBoundsField(rec.type)) {
                TLeReader br(rec.data);
                const QRect b = ReadRectl(br);
                // Bounds whose size passes the int range (a damaged record's) bound nothing.
                const bool measurable = qint64(b.right()) - b.left() < std::numeric_limits<int>::max() &&
                                        qint64(b.bottom()) - b.top() < std::numeric_limits<int>::max();
                rec.bounds = measurable && b.isValid() ? b : QRect();
            }
    }
    return m;
}

void WriteRecord(TLeWriter &w, const TEmfRecord &rec, bool exactBounds, TBlitPictures &pictures)
{
    QByteArray data = rec.data;
    if (!rec.image.isNull() && BlitFixedSize(rec.type) > 0 && data.size() >= BlitFixedSize(rec.type)) {
        QByteArray info, bits;
        pictures.Dib(rec.image, rec.type == emr::AlphaBlend, info, bits);
        const quint32 offBmi = quint32(data.size() + 8);
        const quint32 offBits = offBmi + quint32(info.size());
        TLeWriter fields;
        fields.u32(offBmi);
        fields.u32(quint32(info.size()));
        fields.u32(offBits);
        fields.u32(quint32(bits.size()));
        std::memcpy(data.data() + BlitLayout(rec.type).offBmi, fields.bytes.constData(), 16);
        data += info;
        data += bits;
    }
    if (exactBounds && HasBoundsField(rec.type) && data.size() >= 16 && !rec.bounds.isNull()) {
        TLeWriter b;
        b.rect(rec.bounds);
        std::memcpy(data.data(), b.bytes.constData(), 16);
    }
    while (data.size() % 4)
        data.append('\0');
    // The file's size is a 32-bit field: a metafile that would pass it is refused.
    if (quint64(w.bytes.size()) + quint64(data.size()) + 8 + 256 > MetafileByteLimit())
        throw EMetafileTooLarge("metafile beyond its format's size limit");
    w.u32(rec.type);
    w.u32(quint32(data.size() + 8));
    w.bytes += data;
}

} // namespace

void TLeReader::seek(qsizetype pos)
{
    if (pos < 0 || pos > m_size)
        throw EMetafileError("metafile record shorter than its contents");
    m_pos = pos;
}

void TLeReader::need(quint64 count, quint64 itemSize) const
{
    if (itemSize && count > quint64(left()) / itemSize)
        throw EMetafileError("metafile count beyond the record");
}

quint8 TLeReader::u8()
{
    need(1, 1);
    return quint8(m_data[m_pos++]);
}

quint16 TLeReader::u16()
{
    need(1, 2);
    const auto *p = reinterpret_cast<const unsigned char *>(m_data + m_pos);
    m_pos += 2;
    return quint16(p[0] | (p[1] << 8));
}

quint32 TLeReader::u32()
{
    need(1, 4);
    const auto *p = reinterpret_cast<const unsigned char *>(m_data + m_pos);
    m_pos += 4;
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

float TLeReader::f32()
{
    const quint32 v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

void TLeWriter::u16(quint16 v)
{
    bytes.append(char(v & 0xFF));
    bytes.append(char(v >> 8));
}

void TLeWriter::u32(quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((v >> (8 * i)) & 0xFF));
}

void TLeWriter::f32(float v)
{
    quint32 u;
    std::memcpy(&u, &v, 4);
    u32(u);
}

void TLeWriter::rect(const QRect &r)
{
    i32(r.left());
    i32(r.top());
    i32(r.right());
    i32(r.bottom());
}

void TLeWriter::pad4()
{
    while (bytes.size() % 4)
        bytes.append('\0');
}

int BlitFixedSize(quint32 type)
{
    switch (type) {
    case emr::StretchDIBits:
        return 72;
    case emr::SetDIBitsToDevice:
        return 68;
    case emr::BitBlt:
        return 92;
    case emr::StretchBlt:
    case emr::AlphaBlend:
    case emr::TransparentBlt:
        return 100;
    default:
        return 0;
    }
}

QColor ColorRefToColor(quint32 ref)
{
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

quint32 ColorToColorRef(const QColor &color)
{
    const QRgb c = color.rgb();
    return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16);
}

double TMetafile::dpiX() const
{
    if (deviceSize.width() > 0 && deviceMicrometres.width() > 0)
        return deviceSize.width() * 25400.0 / deviceMicrometres.width();
    return 96.0;
}

double TMetafile::dpiY() const
{
    if (deviceSize.height() > 0 && deviceMicrometres.height() > 0)
        return deviceSize.height() * 25400.0 / deviceMicrometres.height();
    return 96.0;
}

QRectF TMetafile::deviceFrame() const
{
    // A damaged header may name corners whose distance does not fit an int: measured in doubles.
    const double kx = dpiX() / 2540.0, ky = dpiY() / 2540.0;
    QRectF f(frame.left() * kx, frame.top() * ky, (double(frame.right()) - frame.left()) * kx,
             (double(frame.bottom()) - frame.top()) * ky);
    if (f.width() <= 0 || f.height() <= 0)
        f = QRectF(bounds.left(), bounds.top(), double(bounds.right()) - bounds.left() + 1,
                   double(bounds.bottom()) - bounds.top() + 1);
    return f;
}

QSizeF TMetafile::sizeAt(double targetDpiX, double targetDpiY) const
{
    const QRectF f = deviceFrame();
    return QSizeF(f.width() * targetDpiX / dpiX(), f.height() * targetDpiY / dpiY());
}

bool LooksLikeEmf(const QByteArray &bytes)
{
    if (bytes.size() < 88)
        return false;
    TLeReader r(bytes);
    if (r.u32() != emr::Header)
        return false;
    r.seek(40);
    return r.u32() == kEmfSignature;
}

bool LooksLikeWmf(const QByteArray &bytes)
{
    if (bytes.size() < 18)
        return false;
    TLeReader r(bytes);
    const quint32 key = r.u32();
    if (key == 0x9AC6CDD7)
        return true;
    r.seek(0);
    const quint16 kind = r.u16(), headerWords = r.u16(), version = r.u16();
    return (kind == 1 || kind == 2) && headerWords == 9 && (version == 0x300 || version == 0x100);
}

TMetafile TMetafile::FromBytes(const QByteArray &bytes)
{
    if (LooksLikeEmf(bytes))
        return ReadEmf(bytes);
    if (LooksLikeWmf(bytes))
        return ReadWmf(bytes);
    throw EMetafileError("not a metafile");
}

TMetafile TMetafile::FromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EMetafileError("cannot open " + path.toStdString());
    return FromBytes(file.readAll());
}

QByteArray TMetafile::toEmf() const
{
    TLeWriter body;
    TBlitPictures pictures;
    quint32 count = 2; // header and end of file
    if (exactBounds) {
        TEmfRecord marker;
        marker.type = emr::GdiComment;
        TLeWriter c;
        c.u32(4);
        c.bytes += "WZH1";
        marker.data = c.bytes;
        WriteRecord(body, marker, false, pictures);
        ++count;
    }
    for (const TEmfRecord &rec : records) {
        WriteRecord(body, rec, exactBounds, pictures);
        ++count;
    }
    TLeWriter w;
    w.u32(emr::Header);
    w.u32(kHeaderSize);
    w.rect(bounds.isValid() ? bounds : QRect(QPoint(0, 0), QPoint(-1, -1)));
    w.rect(frame);
    w.u32(kEmfSignature);
    w.u32(0x10000);
    w.u32(quint32(kHeaderSize + body.bytes.size() + 20));
    w.u32(count);
    w.u16(8); // handles: at most 7 objects are used at once (index 0 is reserved)
    w.u16(0);
    w.u32(0);
    w.u32(0);
    w.u32(0);
    w.i32(deviceSize.width());
    w.i32(deviceSize.height());
    w.i32(qRound(deviceMicrometres.width() / 1000.0));
    w.i32(qRound(deviceMicrometres.height() / 1000.0));
    w.u32(0); // no pixel format
    w.u32(0);
    w.u32(0); // no OpenGL
    w.i32(deviceMicrometres.width());
    w.i32(deviceMicrometres.height());
    w.bytes += body.bytes;
    w.u32(emr::Eof);
    w.u32(20);
    w.u32(0);
    w.u32(16);
    w.u32(20);
    return w.bytes;
}

void SplitKeyedImage(const QImage &image, QRgb key, QImage &mask, QImage &picture)
{
    mask = image.convertToFormat(QImage::Format_RGB32);
    QImage shown = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb k = key | 0xFF000000u;
    for (int y = 0; y < mask.height(); ++y) {
        auto *mrow = reinterpret_cast<QRgb *>(mask.scanLine(y));
        auto *prow = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < mask.width(); ++x) {
            const bool isKey = (mrow[x] | 0xFF000000u) == k;
            mrow[x] = isKey ? 0xFFFFFFFFu : 0xFF000000u;
            prow[x] = isKey ? 0u : prow[x] | 0xFF000000u;
        }
    }
    // The picture keeps at most 256 colours, black where the key is, so that it is stored with
    // eight bits a pixel in runs (a frame picture is drawn for every frame of a chart).
    const TIndexedPicture reduced = QuantiseColours(shown, 255, 255, false);
    picture = QImage(shown.size(), QImage::Format_Indexed8);
    QList<QRgb> table = reduced.palette;
    table.resize(256, 0xFF000000u);
    picture.setColorTable(table);
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(picture.scanLine(y), reduced.indices.data() + size_t(y) * size_t(picture.width()),
                    size_t(picture.width()));
}

const TBlitPictures::TEntry &TBlitPictures::entry(QList<TEntry> &entries, const QImage &image, quint32 extra,
                                                  const std::function<void(TEntry &)> &make)
{
    for (const TEntry &e : entries)
        if (e.image == image.cacheKey() && e.extra == extra)
            return e;
    constexpr qsizetype kKept = 16;
    if (entries.size() >= kKept)
        entries.removeFirst();
    entries.append(TEntry{image.cacheKey(), extra, {}, {}, {}, {}});
    make(entries.last());
    return entries.last();
}

void TBlitPictures::Dib(const QImage &image, bool alpha, QByteArray &info, QByteArray &bits)
{
    const TEntry &e =
        entry(m_dibs, image, alpha, [&](TEntry &n) { EncodeDib(image, alpha, n.info, n.bits); });
    info = e.info;
    bits = e.bits;
}

void TBlitPictures::Split(const QImage &image, QRgb key, QImage &mask, QImage &picture)
{
    const TEntry &e =
        entry(m_splits, image, key, [&](TEntry &n) { SplitKeyedImage(image, key, n.mask, n.picture); });
    mask = e.mask;
    picture = e.picture;
}

TEmfRecord StretchDibRecord(const QRect &dest, const QRect &bounds, const QImage &image, quint32 rop)
{
    TLeWriter w;
    w.rect(bounds);
    w.i32(dest.left());
    w.i32(dest.top());
    w.i32(0);
    w.i32(0);
    w.i32(image.width());
    w.i32(image.height());
    for (int i = 0; i < 4; ++i)
        w.u32(0); // bitmap offsets, set when written
    w.u32(0);
    w.u32(rop);
    w.i32(dest.width());
    w.i32(dest.height());
    return {emr::StretchDIBits, w.bytes, image, bounds};
}

QByteArray TMetafile::toPortableEmf() const
{
    constexpr quint32 srcAnd = 0x008800C6, srcPaint = 0x00EE0086;
    TMetafile portable = *this;
    TBlitPictures pictures;
    portable.records.clear();
    portable.records.reserve(records.size());
    for (const TEmfRecord &rec : records) {
        if (rec.type != emr::TransparentBlt || rec.image.isNull() || rec.data.size() < BlitFixedSize(rec.type)) {
            portable.records.append(rec);
            continue;
        }
        TLeReader r(rec.data);
        const QRect bounds = ReadRectl(r);
        const int x = r.i32(), y = r.i32(), cx = r.i32(), cy = r.i32();
        const quint32 key = r.u32();
        const QRgb k = qRgb(int(key & 0xFF), int((key >> 8) & 0xFF), int((key >> 16) & 0xFF));
        QImage mask, picture;
        pictures.Split(rec.image, k, mask, picture);
        const QRect dest(x, y, cx, cy);
        portable.records.append(StretchDibRecord(dest, bounds, mask, srcAnd));
        portable.records.append(StretchDibRecord(dest, bounds, picture, srcPaint));
    }
    return portable.toEmf();
}

QByteArray TMetafile::toWmf() const
{
    return WriteWmf(*this);
}

quint64 &MetafileByteLimit()
{
    static quint64 limit = 0xFFFFFFFFu;
    return limit;
}

qsizetype SavedStateIndex(int named, qsizetype count)
{
    const qsizetype index = named < 0 ? count + named : named - 1;
    return index >= 0 && index < count ? index : -1;
}
