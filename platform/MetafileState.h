// The device context a metafile is played against: mapping, objects, colours, clipping and
// paths, interpreting EMF records one by one onto a QPainter.
#pragma once

#include "platform/Metafile.h"

#include <QBrush>
#include <QFont>
#include <QHash>
#include <QPainterPath>
#include <QPen>
#include <QRawFont>
#include <QTransform>

#include <array>
#include <optional>

class QPainter;
class TMetafileIndex;

/// A font object of a metafile: the font and the values of its logical font that matter.
struct TMetaFont {
    QFont font;
    double em = 12;        // character height in logical units
    double cellHeight = 0; // positive heights ask for the cell height instead
    double escapement = 0; // tenths of a degree, counter-clockwise
    int charset = 1;
    QRawFont raw;
    bool rawTried = false;
    /// The raw font at the size last drawn (setting a size makes a new font engine).
    QRawFont sized;
    double sizedEm = -1;
};

struct TMetaObject {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    QPen pen;
    QBrush brush;
    std::shared_ptr<TMetaFont> font;
};

struct TDcState {
    int mapMode = 1;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    std::shared_ptr<TMetaFont> font;
    QColor textColor{Qt::black};
    QColor bkColor{Qt::white};
    bool opaqueBk = true;
    quint32 textAlign = 0;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    QPointF position;
    std::optional<QPainterPath> clip; // device coordinates
    bool clockwise = false;
};

/// The states saved by SaveDC, restored by RestoreDC: a record names the state by number
/// (negative: counted back from the newest); restoring drops it and every newer one.
template <typename TState> class TSavedDcStates
{
public:
    void Save(const TState &state) { m_saved.append(state); }
    /// Puts the named state into state; false (state unchanged) when the record names none.
    bool Restore(int named, TState &state)
    {
        const qsizetype index = SavedStateIndex(named, m_saved.size());
        if (index < 0)
            return false;
        state = m_saved.at(index);
        m_saved.resize(index);
        return true;
    }
    void Clear() { m_saved.clear(); }

private:
    QList<TState> m_saved;
};

// Figures and regions of the records, as paths in the record's coordinates; the player draws
// them and the SVG replay writes them.
/// count points, 16-bit or 32-bit.
QList<QPointF> ReadEmfPoints(TLeReader &r, quint32 count, bool small);
/// A region's rectangles (RGNDATA of size bytes) as one path.
QPainterPath ReadEmfRegion(TLeReader &r, quint32 size);
/// Arc, Chord, Pie or ArcTo (which starts with a line from position) in the arc direction.
QPainterPath EmfArcPath(quint32 type, const QRectF &box, const QPointF &start, const QPointF &end,
                        bool clockwise, const QPointF &position);
/// AngleArc (centre, radius, start and sweep angle) with its line from position.
QPainterPath EmfAngleArcPath(TLeReader &r, const QPointF &position);
/// PolyDraw and PolyDraw16 (points with their kinds: move, line, Bézier, close) from position.
QPainterPath EmfPolyDrawPath(TLeReader &r, bool small, const QPointF &position);
/// The clip after combining it (none: everything) with path by a region mode (1 and, 2 or,
/// 3 xor, 4 difference, otherwise copy).
QPainterPath CombineEmfClip(const std::optional<QPainterPath> &clip, const QPainterPath &path, int mode);

class TMetafilePlayer
{
public:
    /// toPainter maps device pixels of the metafile to the painter's device. With an index of
    /// the metafile, only the records that make what the painter shows are visited.
    TMetafilePlayer(QPainter &painter, const TMetafile &metafile, const QTransform &toPainter,
                    const TMetafileIndex *index = nullptr);
    void play();

private:
    void playRecord(const TEmfRecord &rec);
    void playListed(const TEmfRecord &rec);
    bool playDrawing(const TEmfRecord &rec, TLeReader &r);
    bool playState(const TEmfRecord &rec, TLeReader &r);
    bool playObject(const TEmfRecord &rec, TLeReader &r);
    bool playPathOrClip(const TEmfRecord &rec, TLeReader &r);
    QTransform pageTransform() const;
    QTransform logicalToDevice() const { return m_dc.world * pageTransform(); }
    void useLogical();
    void useDevice();
    void applyClip();
    void combineClip(const QPainterPath &path, int mode);
    void fillAndStroke(const QPainterPath &logicalPath, bool fill, bool stroke);
    void drawText(TLeReader &r, bool wide);
    void drawBlit(const TEmfRecord &rec, TLeReader &r);
    /// A blit through a monochrome mask (MaskBlt).
    void drawMaskBlit(const TEmfRecord &rec, TLeReader &r);
    void drawGradient(TLeReader &r);
    /// A triangle whose corner colours blend across it (Gouraud shading).
    void fillShadedTriangle(const std::array<QPointF, 3> &p, const std::array<QColor, 3> &c);
    QImage keyed(const QImage &image, quint32 key);
    QRawFont &rawFont(TMetaFont &font);

    QPainter &m_painter;
    const TMetafile &m_metafile;
    const TMetafileIndex *m_index;
    QTransform m_toPainter;
    std::optional<QPainterPath> m_painterClip;
    QRectF m_visible; // device coordinates
    TDcState m_dc;
    TSavedDcStates<TDcState> m_saved;
    QHash<quint32, TMetaObject> m_objects;
    QHash<QByteArray, std::shared_ptr<TMetaFont>> m_fonts;
    QHash<quint64, QImage> m_keyed;
    bool m_inPath = false;
    QPainterPath m_path; // device coordinates
    int m_transformMode = -1;
};

/// The Windows code page of a font character set (1252 for those without one).
int CodePageOfCharset(int charset);
