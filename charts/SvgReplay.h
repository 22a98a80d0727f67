// Replays a recorded chart (EMF records) onto the SVG canvas: keeps the recording's drawing
// state (pens, brushes, fonts, colours, text alignment, transform, clipping, path bracket, text
// mode) on the player's saved-state stack and turns each shape, path, text and picture into
// canvas calls; figures the player knows (arcs, angle arcs, poly-draw) take its geometry.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <optional>

#include "platform/MetafileState.h"

class TMetafile;
class TSVGCanvas;
struct TEmfRecord;
class TLeReader;

class TEMWParser
{
public:
    explicit TEMWParser(TSVGCanvas &canvas);
    void LoadMetaFile(const TMetafile &metafile) { m_metafile = &metafile; }
    /// The right and bottom edge of what the recording draws.
    QSize GetMax() const;
    void Execute();

    struct TLogFont {
        int height = 0;
        int escapement = 0;
        int weight = 0;
        bool italic = false, underline = false, strikeOut = false;
        int charset = 0;
        QString face;
        bool operator==(const TLogFont &) const = default;
    };
    struct TObject {
        enum Kind { None, Pen, Brush, Font } kind = None;
        int style = 0;
        double width = 0;
        QColor color;
        TLogFont font;
    };
    /// The face written for a font: an installed scalable face, "Symbol" or "ZapfDingbats" as
    /// they are, any other "Arial".
    static QString FaceFor(const QString &face);

private:
    /// The drawing state SaveDC keeps and RestoreDC brings back.
    struct TSelection {
        quint32 pen = 0x80000007, brush = 0x80000000, font = 0x8000000D;
        double xScale = 1, yScale = 1, xOffset = 0, yOffset = 0;
        QPointF pos;
        bool evenOdd = true;
        QColor textColor = Qt::black, bkColor = Qt::black;
        int hor = 0, vert = 0; ///< 0 left/top, 1 centre, 2 right/bottom (baseline counts as bottom)
        bool baseline = false;
        bool counterClockwise = true;
        std::optional<QPainterPath> clip; ///< in document units
    };
    QTransform world() const
    {
        return QTransform(m_sel.xScale, 0, 0, m_sel.yScale, m_sel.xOffset, m_sel.yOffset);
    }
    void setClip(const std::optional<QPainterPath> &clip);
    void clipRecord(quint32 type, TLeReader &r);
    /// A figure of the player's geometry (logical units): drawn, or added to the open path.
    void figure(const QPainterPath &logical);
    double GX(double x) const { return x * m_sel.xScale + m_sel.xOffset; }
    double GY(double y) const { return y * m_sel.yScale + m_sel.yOffset; }
    void record(const TEmfRecord &rec);
    void shape(quint32 type, TLeReader &r);
    void pathRecord(quint32 type, TLeReader &r);
    void select(quint32 handle, bool restoring);
    void text(TLeReader &r, bool wide);
    void picture(const TEmfRecord &rec, TLeReader &r);
    void setInText(bool on);
    void setCurFont();
    void passFill(const QColor &colour);
    void pStroke();
    void pFillAndStroke();
    bool penVisible() const { return m_penWidth != 0 && m_penStyle != 5; }
    QList<QPointF> points(TLeReader &r, bool small, bool withBounds = true);

    TSVGCanvas &m_canvas;
    const TMetafile *m_metafile = nullptr;
    QHash<quint32, TObject> m_objects;
    TSelection m_sel;
    TSavedDcStates<TSelection> m_saved;
    int m_penStyle = 0;
    double m_penWidth = 0;
    QColor m_penColor = Qt::black, m_brushColor = Qt::white, m_fillColor = Qt::white;
    TLogFont m_font;
    bool m_fontChanged = true;
    bool m_inText = false, m_inPath = false, m_nullBrush = false;
    QByteArray m_path;
};
