// The drawing surface of the SVG export: operations in the manner of a page-description canvas
// (points, lines, curves, rectangles, ellipses, arcs, polygons, text, pictures, then fill or
// stroke what was drawn last), each adding one element to an SVG document; pen, brush and font
// become presentation attributes. LoadMetaFile replays a chart recording onto it.
#pragma once

#include "charts/SvgWriter.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class TMetafile;

class TSVGCanvas
{
public:
    TSVGCanvas();
    ~TSVGCanvas();

    struct TPen {
        QColor Color = Qt::black;
        int Style = 0; ///< 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 clear, 6 inside frame
        int Width = 1;
        double MiterLimit = 4;
    };
    struct TFont {
        QString Name;
        double Size = 0;
        bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
        int Charset = 0;
        double CharSpacing = 0;
        double WordSpacing = 0;
        bool SizeInPixels = false;
    };

    QString FileName;
    bool Crisp = false; ///< "shape-rendering" "crispEdges"
    int PixelsPerInch = 96;
    int JPEGQuality = 70;
    /// True: pictures go into the document as data; false: into files of their own beside it.
    bool EmbedImages = true;
    /// Number of the next picture file.
    int ImageCount = 0;
    QPointF CurrentPoint;
    TSVGNode *ActivePath = nullptr;
    TSVGNode *CurrentNode = nullptr;
    TSVGNode *RootNode = nullptr;
    TPen Pen;
    QColor BrushColor = Qt::white;
    TFont CanvasFont;

    void BeginDoc(const QString &width, const QString &height, const QString &title);
    /// Writes the document; false when the file could not be written.
    bool EndDoc();
    /// Replays the recording onto the canvas (nothing for an empty extent).
    void LoadMetaFile(const TMetafile &metafile);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void Curveto(double x1, double y1, double x2, double y2, double x3, double y3);
    void Rectangle(double x1, double y1, double x2, double y2);
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void Ellipse(double x1, double y1, double x2, double y2);
    void Arc(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void Pie(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4);
    void Polygon(const QList<QPointF> &points);
    void Polyline(const QList<QPointF> &points);
    /// A path of SVG path data ("M.. L.. C.. Z"), filled by the rule.
    void Path(const QByteArray &data, bool evenOdd);
    /// The text with its top (ascent above the baseline point) or baseline (ascent 0) at (x, y),
    /// turned counter-clockwise by the angle; anchor "start", "middle" or "end".
    void TextOut(const QString &text, double x, double y, double angle, double ascent,
                 const QByteArray &anchor = QByteArray());
    /// The picture, as JPEG or (with transparency) PNG data inside the document, or, without
    /// EmbedImages, as a file beside the document named after it ("chart-Image0.jpg"); the same
    /// picture drawn again refers to the same file. Throws ESvgError when a file cannot be written.
    void ShowImage(const QImage &image, double x, double y, double width, double height);

    /// Clips what is drawn from now on to the path (SVG path data, filled by the rule); empty
    /// data ends the clipping.
    void SetClip(const QByteArray &pathData, bool evenOdd);

    void NewPath();
    void ClosePath() { ActivePath = nullptr; }
    bool isActivePath() const { return ActivePath != nullptr; }
    void Stroke();
    void Fill();
    void FillAndStroke();

    void SetActiveFont(const QString &name, bool bold, bool italic, bool underline, bool strikeOut,
                       int charset, double size);
    void SetCharacterSpacing(double value);
    void SetLineWidth(double value);
    void SetDash(int style) { Pen.Style = style; }
    void NoDash() { Pen.Style = 0; }
    void SetRGBColorFill(double red, double green, double blue);
    void SetRGBColorStroke(double red, double green, double blue);
    void SetMiterLimit(double value) { Pen.MiterLimit = value; }
    double GetTextWidth(const QString &) const { return 0; }

    /// The document so far (for tests and the writer).
    TSVGWriter *Writer() const { return m_writer.get(); }

    /// "0.00": two decimals, a point whatever the locale.
    static QByteArray Number(double value);
    static QByteArray Colour(const QColor &colour);

private:
    TSVGNode *element(const QByteArray &name);
    TSVGNode *target() const { return ActivePath ? ActivePath : CurrentNode; }
    /// Where new elements go: the clipping group, else the document.
    TSVGNode *drawingParent() const { return m_clipGroup ? m_clipGroup : RootNode; }
    bool arcPoints(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   QByteArray &d) const;
    /// The picture file's name beside the document, written on first use.
    QByteArray pictureFile(const QByteArray &bytes, const char *extension);
    std::unique_ptr<TSVGWriter> m_writer;
    QHash<QByteArray, QByteArray> m_pictureFiles; ///< picture digest -> file name
    TSVGNode *m_clipGroup = nullptr;
    int m_clipCount = 0;
};

/// The chart recording as an SVG file of width × height user units, its pictures inside it or,
/// without embedPictures, in files beside it; false when writing failed.
bool WriteChartSvg(const TMetafile &chart, int width, int height, const QString &path, const QString &title,
                   bool embedPictures = true);
