// Enhanced metafiles in memory: a list of 32-bit EMF records with the header's frame and
// reference device, read from EMF or WMF bytes (WMF records are turned into their EMF forms)
// and written as EMF. Pictures of blit records stay decoded QImages until a file is written.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <stdexcept>

/// A damaged or unknown metafile.
class EMetafileError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A metafile that would pass the 32-bit size fields of its file format.
class EMetafileTooLarge : public EMetafileError
{
public:
    using EMetafileError::EMetafileError;
};

/// The largest file in bytes toEmf, toPortableEmf and toWmf write before they throw
/// EMetafileTooLarge: 2^32 - 1, what the formats' size fields hold (a test may set less).
quint64 &MetafileByteLimit();

/// Record types of MS-EMF that this program writes or plays.
namespace emr
{
enum : quint32 {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    SetBrushOrgEx = 13,
    Eof = 14,
    SetPixelV = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    SaveDC = 33,
    RestoreDC = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    FlattenPath = 65,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    GdiComment = 70,
    FillRgn = 71,
    FrameRgn = 72,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    SetDIBitsToDevice = 80,
    StretchDIBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDIBPatternBrushPt = 94,
    ExtCreatePen = 95,
    SetIcmMode = 98,
    AlphaBlend = 114,
    SetLayout = 115,
    TransparentBlt = 116,
    GradientFill = 118,
};
} // namespace emr

/// One record: its type, its parameters after the type and size fields and, for the blit records
/// that carry a bitmap, the decoded picture (the parameters then hold only the fixed part).
struct TEmfRecord {
    quint32 type = 0;
    QByteArray data;
    QImage image;
    /// Device pixels the record paints on, when known (a null rectangle: unknown or nothing).
    QRect bounds;
};

/// A metafile: header values and records (without header and end-of-file record).
class TMetafile
{
public:
    /// Picture frame in hundredths of a millimetre (inclusive, as stored).
    QRect frame;
    /// Bounds of what is drawn, in device pixels.
    QRect bounds;
    /// The reference device: its size in pixels and in micrometres (so its resolution).
    QSize deviceSize;
    QSize deviceMicrometres;
    QList<TEmfRecord> records;
    /// True when every drawing record carries exact bounds (recorded or written here), so a
    /// player may skip records that lie outside what it paints.
    bool exactBounds = false;
    /// True when read from a WMF file.
    bool fromWmf = false;

    bool isEmpty() const { return records.isEmpty(); }
    /// Pixels per inch of the reference device (96 when the header gives none).
    double dpiX() const;
    double dpiY() const;
    /// The frame in reference device pixels.
    QRectF deviceFrame() const;
    /// The picture's size in pixels at the given resolution.
    QSizeF sizeAt(double dpiX, double dpiY) const;

    /// Reads EMF bytes, or WMF bytes with or without placeable header; throws EMetafileError.
    static TMetafile FromBytes(const QByteArray &bytes);
    static TMetafile FromFile(const QString &path);
    /// The EMF file of this metafile (EMetafileTooLarge beyond MetafileByteLimit).
    QByteArray toEmf() const;
    /// The EMF file for other programs: transparent blits become mask blit pairs, which
    /// every EMF reader draws (LibreOffice skips transparent blits).
    QByteArray toPortableEmf() const;
    /// The WMF file (placeable header, 16-bit coordinates) of this metafile.
    QByteArray toWmf() const;
};

/// True when the bytes start like an EMF file or a WMF file.
bool LooksLikeEmf(const QByteArray &bytes);
bool LooksLikeWmf(const QByteArray &bytes);

/// The index of the saved state a restore record names (negative: counted back from the newest)
/// among `count` saved states; -1 when it names none.
qsizetype SavedStateIndex(int named, qsizetype count);

/// Sizes of the fixed parts of the blit records whose bitmap is kept as an image.
int BlitFixedSize(quint32 type);

/// Reads little-endian values from a byte range and throws EMetafileError when one would lie
/// beyond its end, so no size or count of a record is ever trusted unchecked.
class TLeReader
{
public:
    TLeReader(const char *data, qsizetype size) : m_data(data), m_size(size) {}
    explicit TLeReader(const QByteArray &bytes) : TLeReader(bytes.constData(), bytes.size()) {}
    qsizetype pos() const { return m_pos; }
    qsizetype left() const { return m_size - m_pos; }
    void seek(qsizetype pos);
    void skip(qsizetype n) { seek(m_pos + n); }
    quint8 u8();
    quint16 u16();
    qint16 i16() { return qint16(u16()); }
    quint32 u32();
    qint32 i32() { return qint32(u32()); }
    float f32();
    /// Checks that count items of itemSize bytes follow.
    void need(quint64 count, quint64 itemSize) const;
    const char *here() const { return m_data + m_pos; }

private:
    const char *m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
};

/// Appends little-endian values.
class TLeWriter
{
public:
    QByteArray bytes;
    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v);
    void i16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v);
    void i32(qint32 v) { u32(quint32(v)); }
    void f32(float v);
    void rect(const QRect &r);
    void pad4();
};

/// A device-independent bitmap (BITMAPINFO followed by bits) decoded into an image; a null image
/// when the header is not understood or the bits are shorter than it says. With alpha, 32-bit
/// pixels carry premultiplied alpha (as for alpha blending); without it their top byte is ignored.
QImage DecodeDib(const char *info, qsizetype infoSize, const char *bits, qsizetype bitsSize,
                 bool alpha = false);
/// The image as a bottom-up DIB: 32 bits with premultiplied alpha when alpha is set; else, for a
/// picture of at most 256 colours, 8 bits with its colour table (run-length encoded where that is
/// shorter) when that is smaller than 24 bits, which it is otherwise.
void EncodeDib(const QImage &image, bool alpha, QByteArray &info, QByteArray &bits);
/// The image with every pixel of the key colour made transparent (the transparent blit).
QImage WithoutKeyColour(const QImage &image, QRgb key);
/// A transparent blit as the classic pair of opaque blits: the mask (white where the key colour
/// is, black elsewhere), drawn with SRCAND, then the picture (black where the key colour is, at
/// most 256 colours), drawn with SRCPAINT.
void SplitKeyedImage(const QImage &image, QRgb key, QImage &mask, QImage &picture);
/// The pictures of blit records as a file stores them: a picture that many records draw (the
/// frame picture of every frame of a chart) is split and encoded once, the last few kept.
class TBlitPictures
{
public:
    /// EncodeDib of the image.
    void Dib(const QImage &image, bool alpha, QByteArray &info, QByteArray &bits);
    /// SplitKeyedImage of the image.
    void Split(const QImage &image, QRgb key, QImage &mask, QImage &picture);

private:
    struct TEntry {
        qint64 image = 0;
        quint32 extra = 0;
        QByteArray info, bits;
        QImage mask, picture;
    };
    /// The entry of the image and `extra`, made by `make` when it is not among the kept ones.
    static const TEntry &entry(QList<TEntry> &entries, const QImage &image, quint32 extra,
                               const std::function<void(TEntry &)> &make);
    QList<TEntry> m_dibs, m_splits;
};
/// An opaque StretchDIBits record of the image over dest (device pixels) with the raster operation.
TEmfRecord StretchDibRecord(const QRect &dest, const QRect &bounds, const QImage &image, quint32 rop);
/// A COLORREF (0x00BBGGRR) as a colour and back.
QColor ColorRefToColor(quint32 ref);
quint32 ColorToColorRef(const QColor &color);
