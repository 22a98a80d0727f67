// Reading WMF files: each 16-bit record becomes the EMF record the player understands.
#include "platform/WmfCodec.h"

#include <QList>

namespace
{

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

// Appends EMF records to a metafile it borrows, which must outlive it, and tracks which object
// numbers are taken. The data leaves out the 8-byte header of an EMF record, yet offsets stored in
// it count from that header. Methods read all their input before calling add, so a record that
// fails midway leaves nothing half-built.
class TWmfTranslator
{
public:
    TMetafile &m;
    // Indexed by WMF object number, true while taken. Creation records carry no number of their
    // own, so slots must be filled by the lowest-free rule or later selections would name the
    // wrong object.
    QList<bool> objectSlots;
    explicit TWmfTranslator(TMetafile &metafile) : m(metafile) {}

    void add(quint32 type, const TLeWriter &w, const QImage &image = QImage())
    {
        TEmfRecord rec;
        rec.type = type;
        rec.data = w.bytes;
        rec.image = image;
        m.records.append(std::move(rec));
    }
    void u32Record(quint32 type, quint32 v)
    {
        TLeWriter w;
        w.u32(v);
        add(type, w);
    }
    void pointRecord(quint32 type, int x, int y)
    {
        TLeWriter w;
        w.i32(x);
        w.i32(y);
        add(type, w);
    }
    /// The lowest free object slot, taken; its EMF handle is the slot plus one.
    quint32 takeSlot()
    {
        // With slots 0 to 2 taken and 1 then deleted, the next object goes to slot 1 and gets
        // handle 2.
        qsizetype i = objectSlots.indexOf(false);
        if (i < 0) {
            if (objectSlots.size() >= 65535)
                throw EMetafileError("too many metafile objects");
            objectSlots.append(false);
            i = objectSlots.size() - 1;
        }
        objectSlots[i] = true;
        return quint32(i + 1);
    }
    void boxRecord(quint32 type, TLeReader &r, int extra = 0);
    void polyRecord(quint32 type, TLeReader &r);
    void polyPolygon(TLeReader &r);
    void text(TLeReader &r, bool extended, quint32 words);
    void blit(quint16 function, TLeReader &r, quint32 words);
    void font(TLeReader &r);
    void translate(quint16 function, TLeReader &r, quint32 words);
};

// WMF stores these parameters last to first, so prepending restores their order: an ellipse stored
// as 40, 30, 20, 10 becomes left 10, top 20, right 30, bottom 40. The extra values land after the
// box, from index 4 on. Arcs, chords and pies need extra 4 and rounded rectangles 2, or the
// indices below run past the list.
void TWmfTranslator::boxRecord(quint32 type, TLeReader &r, int extra)
{
    QList<int> v;
    for (int i = 0; i < 4 + extra; ++i)
        v.prepend(r.i16());
    // v now holds the parameters in their natural order: [extra...] left, top, right, bottom
    TLeWriter w;
    if (type == emr::Arc || type == emr::Chord || type == emr::Pie) {
        // left, top, right, bottom, xStart, yStart, xEnd, yEnd
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7})
            w.i32(v[i]);
    } else if (type == emr::RoundRect) {
        for (int i : {0, 1, 2, 3, 4, 5})
            w.i32(v[i]);
    } else {
        for (int i : {0, 1, 2, 3})
            w.i32(v[i]);
    }
    add(type, w);
}

void TWmfTranslator::polyRecord(quint32 type, TLeReader &r)
{
    const quint16 count = r.u16();
    r.need(count, 4);
    TLeWriter w;
    w.rect(QRect());
    w.u32(count);
    for (int i = 0; i < count * 2; ++i)
        w.i32(r.i16());
    add(type, w);
}

void TWmfTranslator::polyPolygon(TLeReader &r)
{
    const quint16 polys = r.u16();
    r.need(polys, 2);
    QList<quint16> counts;
    quint32 total = 0;
    for (int i = 0; i < polys; ++i) {
        counts.append(r.u16());
        // The sum cannot wrap: 65535 polygons of 65535 points make 4294836225, which still fits 32
        // bits.
        total += counts.last();
    }
    r.need(total, 4);
    TLeWriter w;
    w.rect(QRect());
    w.u32(polys);
    w.u32(total);
    for (quint16 c : counts)
        w.u32(c);
    for (quint32 i = 0; i < total * 2; ++i)
        w.i32(r.i16());
    add(emr::PolyPolygon, w);
}

// The extended record begins with y and x, while the plain one puts them after the string. Both
// become one ExtTextOutA record: fixed fields, padded string, then the character advances, if
// there are any.
void TWmfTranslator::text(TLeReader &r, bool extended, quint32 words)
{
    int x = 0, y = 0;
    quint16 length = 0, options = 0;
    QRect box(QPoint(0, 0), QPoint(-1, -1));
    QByteArray bytes;
    QList<int> dx;
    if (extended) {
        y = r.i16();
        x = r.i16();
        length = r.u16();
        options = r.u16();
        // A rectangle follows only when the opaque (2) or clipping (4) flag is set; reading it
        // otherwise would swallow the string's first 8 bytes.
        if (options & 6) {
            const int l = r.i16(), t = r.i16(), rr = r.i16(), b = r.i16();
            box = QRect(QPoint(l, t), QPoint(rr, b));
        }
        r.need(length, 1);
        bytes = QByteArray(r.here(), length);
        // Strings fill whole 16-bit words, so an odd length has one padding byte: 5 characters
        // take 6 bytes.
        r.skip(length + (length & 1));
        if (r.left() >= qsizetype(length) * 2)
            for (int i = 0; i < length; ++i)
                dx.append(r.i16());
    } else {
        length = r.u16();
        r.need(length, 1);
        bytes = QByteArray(r.here(), length);
        r.skip(length + (length & 1));
        y = r.i16();
        x = r.i16();
    }
    Q_UNUSED(words);
    TLeWriter w;
    w.rect(QRect());
    w.u32(1);
    w.f32(0);
    w.f32(0);
    w.i32(x);
    w.i32(y);
    w.u32(length);
    // The string starts after the 8-byte record header and 68 bytes of fixed fields, at 76. With 5
    // characters padded to 8, the advances start at 84; an offset of 0 says there are none.
    const quint32 offString = 8 + 68;
    w.u32(offString);
    w.u32(options & 6);
    w.rect(box);
    QByteArray padded = bytes;
    while (padded.size() % 4)
        padded.append('\0');
    w.u32(dx.isEmpty() ? 0 : offString + quint32(padded.size()));
    w.bytes += padded;
    for (int d : dx)
        w.i32(d);
    add(emr::ExtTextOutA, w);
}

void TWmfTranslator::blit(quint16 function, TLeReader &r, quint32 words)
{
    // For the two DIB blits, the function's high byte is the parameter count in words of the form
    // without a bitmap, and size and function add 3. So 0x0940 with 12 words has no bitmap, and a
    // longer one does.
    const bool withBitmap = words != quint32(function >> 8) + 3;
    const quint32 rop = r.u32();
    int srcH = 0, srcW = 0, ys = 0, xs = 0, dh = 0, dw = 0, yd = 0, xd = 0;
    if (function == 0x0F43) { // stretch DIB
        r.u16();
        srcH = r.i16();
        srcW = r.i16();
        ys = r.i16();
        xs = r.i16();
        dh = r.i16();
        dw = r.i16();
        yd = r.i16();
        xd = r.i16();
    } else if (function == 0x0B41) { // DIB stretch blit
        srcH = r.i16();
        srcW = r.i16();
        ys = r.i16();
        xs = r.i16();
        if (!withBitmap)
            r.u16();
        dh = r.i16();
        dw = r.i16();
        yd = r.i16();
        xd = r.i16();
    } else { // DIB blit
        ys = r.i16();
        xs = r.i16();
        if (!withBitmap)
            r.u16();
        dh = srcH = r.i16();
        dw = srcW = r.i16();
        yd = r.i16();
        xd = r.i16();
    }
    QImage image;
    if (withBitmap && r.left() > 4) {
        TLeReader info(r.here(), r.left());
        const quint32 headerSize = info.u32();
        quint32 colours = 0;
        if (headerSize >= 40) {
            info.seek(14);
            const quint16 bits = info.u16();
            info.seek(32);
            const quint32 used = info.u32();
            // Up to 8 bits a pixel, the palette has the stated number of entries or, when that is
            // 0, the full set: 8 bits give 256, so pixels start at 40 + 256 x 4 = 1064. Above 8
            // bits, compression 3 means that three colour masks come first.
            colours = bits <= 8 ? (used ? used : 1u << bits) : (info.seek(16), info.u32() == 3 ? 3 : 0);
            if (used && bits > 8)
                colours += used;
        }
        const quint64 infoSize = headerSize + quint64(colours) * 4;
        // The pixels must begin inside the record; otherwise the image stays null and the record
        // goes out without a picture.
        if (headerSize > 0 && infoSize < quint64(r.left()))
            image =
                DecodeDib(r.here(), qsizetype(infoSize), r.here() + infoSize, r.left() - qsizetype(infoSize));
    }
    TLeWriter w;
    w.rect(QRect());
    w.i32(xd);
    w.i32(yd);
    w.i32(xs);
    w.i32(ys);
    w.i32(srcW);
    w.i32(srcH);
    // Offsets and sizes of the bitmap's header and pixels stay 0, since the decoded image travels
    // beside the data in the record.
    for (int i = 0; i < 4; ++i)
        w.u32(0);
    w.u32(0);
    w.u32(rop);
    w.i32(dw);
    w.i32(dh);
    add(emr::StretchDIBits, w, image);
}

// Widens a 16-bit logical font: five numbers grow to 32 bits, eight flag bytes are copied, and the
// face name becomes 64 bytes of UTF-16. The slot is taken before the parameters are read, so a
// record that proves too short still occupies its number and later objects keep theirs.
void TWmfTranslator::font(TLeReader &r)
{
    TLeWriter w;
    w.u32(takeSlot());
    for (int i = 0; i < 5; ++i)
        w.i32(r.i16());
    QByteArray flags;
    for (int i = 0; i < 8; ++i)
        flags.append(char(r.u8()));
    w.bytes += flags;
    QByteArray face(r.here(), std::min<qsizetype>(32, r.left()));
    face.truncate(face.indexOf('\0') < 0 ? face.size() : face.indexOf('\0'));
    const QString name = QString::fromLatin1(face);
    QByteArray faceBytes(reinterpret_cast<const char *>(name.utf16()), name.size() * 2);
    faceBytes.resize(64, '\0');
    w.bytes += faceBytes;
    add(emr::ExtCreateFontIndirectW, w);
}

void TWmfTranslator::translate(quint16 function, TLeReader &r, quint32 words)
{
    switch (function) {
    case 0x0201:
        u32Record(emr::SetBkColor, r.u32());
        break;
    case 0x0102:
        u32Record(emr::SetBkMode, r.u16());
        break;
    case 0x0103: {
        const quint16 mode = r.u16();
        // Mode 1 has fixed extents of one unit, which would switch off the window mapping ReadWmf
        // sets up; 8 (anisotropic) keeps it in force.
        u32Record(emr::SetMapMode, mode == 1 ? 8 : mode);
        break;
    }
    case 0x0106:
        u32Record(emr::SetPolyFillMode, r.u16());
        break;
    case 0x0209:
        u32Record(emr::SetTextColor, r.u32());
        break;
    case 0x012E:
        u32Record(emr::SetTextAlign, r.u16());
        break;
    case 0x020B:
    case 0x020C:
    case 0x020D:
    case 0x020E:
    case 0x0213:
    case 0x0214: {
        const int y = r.i16(), x = r.i16();
        static const quint32 types[] = {emr::SetWindowOrgEx, emr::SetWindowExtEx, emr::SetViewportOrgEx,
                                        emr::SetViewportExtEx};
        // The four window and viewport functions are consecutive, so 0x020D - 0x020B = 2 picks
        // SetViewportOrgEx.
        pointRecord(function >= 0x0213 ? (function == 0x0213 ? emr::LineTo : emr::MoveToEx)
                                       : types[function - 0x020B],
                    x, y);
        break;
    }
    case 0x0410:
    case 0x0412: {
        const int yd = r.i16(), yn = r.i16(), xd = r.i16(), xn = r.i16();
        TLeWriter w;
        for (int v : {xn, xd, yn, yd})
            w.i32(v);
        add(function == 0x0410 ? emr::ScaleWindowExtEx : emr::ScaleViewportExtEx, w);
        break;
    }
    case 0x0415:
        boxRecord(emr::ExcludeClipRect, r);
        break;
    case 0x0416:
        boxRecord(emr::IntersectClipRect, r);
        break;
    case 0x0418:
        boxRecord(emr::Ellipse, r);
        break;
    case 0x041B:
        boxRecord(emr::Rectangle, r);
        break;
    case 0x061C:
        boxRecord(emr::RoundRect, r, 2);
        break;
    case 0x0817:
        boxRecord(emr::Arc, r, 4);
        break;
    case 0x081A:
        boxRecord(emr::Pie, r, 4);
        break;
    case 0x0830:
        boxRecord(emr::Chord, r, 4);
        break;
    case 0x041F: {
        const quint32 colour = r.u32();
        const int y = r.i16(), x = r.i16();
        TLeWriter w;
        w.i32(x);
        w.i32(y);
        w.u32(colour);
        add(emr::SetPixelV, w);
        break;
    }
    case 0x0324:
        polyRecord(emr::Polygon, r);
        break;
    case 0x0325:
        polyRecord(emr::Polyline, r);
        break;
    case 0x0538:
        polyPolygon(r);
        break;
    case 0x0521:
        text(r, false, words);
        break;
    case 0x0A32:
        text(r, true, words);
        break;
    case 0x001E:
        add(emr::SaveDC, TLeWriter());
        break;
    case 0x0127:
        // The number is signed: -1, the newest saved state, is stored as 0xFFFF and must be
        // sign-extended, or it would read as 65535.
        u32Record(emr::RestoreDC, quint32(qint32(r.i16())));
        break;
    case 0x012D:
        u32Record(emr::SelectObject, r.u16() + 1u);
        break;
    case 0x01F0: {
        const quint16 index = r.u16();
        if (index < objectSlots.size())
            objectSlots[index] = false;
        u32Record(emr::DeleteObject, index + 1u);
        break;
    }
    case 0x02FA: {
        TLeWriter w;
        w.u32(takeSlot());
        w.u32(r.u16());
        w.i32(r.i16());
        w.i32(r.i16());
        w.u32(r.u32());
        add(emr::CreatePen, w);
        break;
    }
    case 0x02FC: {
        TLeWriter w;
        w.u32(takeSlot());
        w.u32(r.u16());
        w.u32(r.u32());
        w.u32(r.u16());
        add(emr::CreateBrushIndirect, w);
        break;
    }
    case 0x02FB:
        font(r);
        break;
    case 0x00F7:
    case 0x01F9:
    case 0x0142:
    case 0x06FF: {
        // Palettes, pattern brushes and regions take an object slot; brushes draw grey.
        TLeWriter w;
        w.u32(takeSlot());
        add(function == 0x00F7 || function == 0x06FF ? emr::CreatePalette : emr::CreateMonoBrush, w);
        break;
    }
    case 0x0F43:
    case 0x0B41:
    case 0x0940:
        blit(function, r, words);
        break;
    default:
        break;
    }
}

} // namespace

// Settles the picture's box and units per inch, opens the record list with a mapping of that box,
// then appends the translated records. A wrong header or an impossible record size throws, while a
// record too short for its parameters costs only itself.
TMetafile ReadWmf(const QByteArray &bytes)
{
    TMetafile m;
    m.fromWmf = true;
    TLeReader r(bytes);
    QRect box;
    int inch = 96;
    if (r.u32() == kPlaceableKey) {
        r.u16();
        const int l = r.i16(), t = r.i16(), rr = r.i16(), b = r.i16();
        // The corners may come swapped, so they are sorted. QRect's corner form includes the far
        // pixel, hence the - 1: 0 to 100 gives a width of 100. A box without width or height is
        // invalid and is replaced by the scan below.
        box = QRect(QPoint(qMin(l, rr), qMin(t, b)), QPoint(qMax(l, rr) - 1, qMax(t, b) - 1));
        inch = r.u16();
        if (inch == 0)
            inch = 1440;
        r.seek(22);
    } else {
        r.seek(0);
    }
    const qsizetype headerStart = r.pos();
    r.u16();
    const quint16 headerWords = r.u16();
    if (headerWords != 9)
        throw EMetafileError("not a Windows metafile");
    r.seek(headerStart + 18);
    TWmfTranslator t(m);
    // Without a placeable header the first window origin and extent give the picture's box.
    if (!box.isValid()) {
        TLeReader scan(bytes);
        scan.seek(r.pos());
        QPoint org;
        QSize ext(1000, 1000);
        while (scan.left() >= 6) {
            const qsizetype at = scan.pos();
            const quint32 words = scan.u32();
            const quint16 function = scan.u16();
            // A bad size ends this scan quietly, where the main loop throws. Size and function
            // alone take 3 words, and a size of 0 would never advance.
            if (words < 3 || quint64(words) * 2 > quint64(scan.left()) + 6 || function == 0)
                break;
            if (function == 0x020B || function == 0x020C) {
                const int y = scan.i16(), x = scan.i16();
                if (function == 0x020B)
                    org = QPoint(x, y);
                else
                    ext = QSize(qAbs(x), qAbs(y));
            }
            scan.seek(at + qsizetype(words) * 2);
        }
        box = QRect(org, ext.expandedTo(QSize(1, 1)));
    }
    m.deviceSize = box.size();
    // An inch is 25400 micrometres, so 720 units at 1440 to the inch make 12700. The frame counts
    // hundredths of a millimetre, 2540 to the inch, which gives 1270.
    m.deviceMicrometres = QSize(qRound(box.width() * 25400.0 / inch), qRound(box.height() * 25400.0 / inch));
    m.bounds = box;
    m.frame = QRect(QPoint(qRound(box.left() * 2540.0 / inch), qRound(box.top() * 2540.0 / inch)),
                    QPoint(qRound((box.left() + box.width()) * 2540.0 / inch),
                           qRound((box.top() + box.height()) * 2540.0 / inch)));
    // Window and viewport start as the same box, a one-to-one mapping. When the file then sets
    // only its window, the viewport stays: 2000 units across a box 1000 wide play at half size.
    // The map mode goes first because extents have no effect in modes with fixed units.
    t.u32Record(emr::SetMapMode, 8);
    t.pointRecord(emr::SetViewportOrgEx, box.left(), box.top());
    t.pointRecord(emr::SetViewportExtEx, box.width(), box.height());
    t.pointRecord(emr::SetWindowOrgEx, box.left(), box.top());
    t.pointRecord(emr::SetWindowExtEx, box.width(), box.height());
    while (r.left() >= 6) {
        const qsizetype at = r.pos();
        const quint32 words = r.u32();
        const quint16 function = r.u16();
        if (function == 0)
            break;
        if (words < 3 || quint64(words) * 2 > quint64(r.left()) + 6)
            throw EMetafileError("metafile record size beyond the file");
        // The reader ends with the record, so a short one cannot take its parameters from the
        // next.
        TLeReader body(r.here(), qsizetype(words) * 2 - 6);
        try {
            t.translate(function, body, words);
        } catch (const EMetafileError &) {
            // A record shorter than its parameters is left out.
        }
        // Moves by the stated size, not by what was read, which keeps step after parameters left
        // unread and records left out.
        r.seek(at + qsizetype(words) * 2);
    }
    return m;
}
