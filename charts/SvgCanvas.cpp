/*
 * Turns drawing calls into an SVG element tree and writes it to a file, with charts arriving as
 * metafiles replayed onto the canvas. BeginDoc creates the writer and the root element, shape
 * calls append nodes, and EndDoc writes the tree and drops the writer. Shape calls carry geometry
 * only: Stroke and Fill afterwards put the pen and brush state on the node. New nodes go into the
 * open group if there is one, otherwise to the parent chosen by drawingParent, and the newest
 * becomes CurrentNode, which Curveto and RoundRect build on. FileName has to be set before
 * BeginDoc.
 */
#include "charts/SvgCanvas.h"

#include "charts/SvgReplay.h"
#include "platform/Metafile.h"
#include "platform/SaveFiles.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QUrl>

#include <cmath>

namespace
{
// Indexed by Pen.Style. Stroke reads entries 1 to 4 only, so a change in the order changes which
// pattern a style gets.
const QByteArray kDashes[] = {"", "8 8", "2 2", "8 2 2 2", "8 2 2 2 2 2"};

// Maps a colour fraction to 0..255. Values outside 0..1 are clamped first, so 1.2 gives 255, and
// 0.5 becomes 127.5 and rounds to 128.
int componentOf(double value)
{
    return int(std::nearbyint(std::clamp(value, 0.0, 1.0) * 255));
}
} // namespace

// This font is what TextOut uses until SetActiveFont replaces it.
TSVGCanvas::TSVGCanvas()
{
    CanvasFont.Name = QStringLiteral("Arial");
    CanvasFont.Size = 10;
}

TSVGCanvas::~TSVGCanvas() = default;

// Fixed notation with a point as decimal separator, whatever the locale, which SVG attributes and
// path data need. A tiny negative such as -0.001 rounds to "-0.00" and is written as "0.00", so
// equal positions give equal text.
QByteArray TSVGCanvas::Number(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 2);
    if (text == "-0.00")
        text = "0.00";
    return text;
}

// The alpha of the colour is not carried over; only red, green and blue reach the file.
QByteArray TSVGCanvas::Colour(const QColor &colour)
{
    return "rgb(" + QByteArray::number(colour.red()) + ',' + QByteArray::number(colour.green()) + ',' +
           QByteArray::number(colour.blue()) + ')';
}

void TSVGCanvas::BeginDoc(const QString &width, const QString &height, const QString &title)
{
    // Checked before the writer is created, so a missing name leaves any current document
    // untouched.
    if (FileName.isEmpty())
        throw ESvgError("Invalid Filename!");
    // Replaces a writer that is still open, and its unsaved document is lost.
    m_writer = std::make_unique<TSVGWriter>();
    m_writer->fileName = FileName;
    RootNode = m_writer->createElement("svg");
    RootNode->setAttribute("xmlns", "http://www.w3.org/2000/svg");
    RootNode->setAttribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    RootNode->setAttribute("xmlns:ev", "http://www.w3.org/2001/xml-events");
    RootNode->setAttribute("version", "1.1");
    RootNode->setAttribute("baseProfile", "full");
    // Width and height are optional; an empty string leaves the attribute out.
    if (!width.isEmpty())
        RootNode->setAttribute("width", width.toUtf8());
    if (!height.isEmpty())
        RootNode->setAttribute("height", height.toUtf8());
    if (Crisp)
        RootNode->setAttribute("shape-rendering", "crispEdges");
    m_writer->root().appendChild(RootNode);
    if (!title.isEmpty()) {
        TSVGNode *node = m_writer->createElement("title");
        RootNode->appendChild(node);
        node->appendChild(m_writer->createTextNode(title.toUtf8()));
    }
    // A canvas can be used for several documents. Node pointers, clip numbering, picture numbering
    // and the table of saved pictures all belong to one document, so they start afresh here.
    ActivePath = CurrentNode = m_clipGroup = nullptr;
    m_clipCount = 0;
    ImageCount = 0;
    m_pictureFiles.clear();
}

// Returns whether the file was written. The writer is released in either case, so a failed write
// cannot be repeated by calling this again: the next call throws until BeginDoc has run.
bool TSVGCanvas::EndDoc()
{
    if (!m_writer)
        throw ESvgError("The SVG Printer was not activated - no Data to save!");
    const bool written = m_writer->writeDocument();
    m_writer.reset();
    // These pointers refer to nodes of the finished document and must not outlive it.
    RootNode = ActivePath = CurrentNode = m_clipGroup = nullptr;
    return written;
}

void TSVGCanvas::LoadMetaFile(const TMetafile &metafile)
{
    TEMWParser parser(*this);
    parser.LoadMetaFile(metafile);
    // The extent is asked for after loading and before replay. If either side is zero or negative
    // nothing is drawn, yet the document stays open and EndDoc can still write it.
    const QSize extent = parser.GetMax();
    if (extent.width() <= 0 || extent.height() <= 0)
        return;
    parser.Execute();
}

// Common entry for the shape methods: creates the node, attaches it and makes it current. Throws
// if no document is open, whereas NewPath and SetClip just return in that case.
TSVGNode *TSVGCanvas::element(const QByteArray &name)
{
    if (!m_writer)
        throw ESvgError("The SVG Printer was not activated - no Data to save!");
    TSVGNode *node = m_writer->createElement(name);
    (ActivePath ? ActivePath : drawingParent())->appendChild(node);
    CurrentNode = node;
    return node;
}

void TSVGCanvas::MoveTo(double x, double y)
{
    CurrentPoint = QPointF(x, y);
}

void TSVGCanvas::LineTo(double x, double y)
{
    // Each segment becomes a separate line element, and its end is the start of the next one.
    TSVGNode *line = element("line");
    line->setAttribute("x1", Number(CurrentPoint.x()));
    line->setAttribute("y1", Number(CurrentPoint.y()));
    line->setAttribute("x2", Number(x));
    line->setAttribute("y2", Number(y));
    CurrentPoint = QPointF(x, y);
}

void TSVGCanvas::Curveto(double x1, double y1, double x2, double y2, double x3, double y3)
{
    // Successive curves extend the same path element, so they form one outline. After any other
    // kind of node, a new path is started at CurrentPoint, for example "M0.00,0.00", and the curve
    // is appended to it.
    if (!CurrentNode || CurrentNode->name != "path") {
        TSVGNode *path = element("path");
        path->setAttribute("d", 'M' + Number(CurrentPoint.x()) + ',' + Number(CurrentPoint.y()));
    }
    CurrentNode->setAttribute("d", CurrentNode->getAttribute("d") + " C" + Number(x1) + ',' + Number(y1) +
                                       ' ' + Number(x2) + ',' + Number(y2) + ' ' + Number(x3) + ',' +
                                       Number(y3));
    CurrentPoint = QPointF(x3, y3);
}

void TSVGCanvas::Rectangle(double x1, double y1, double x2, double y2)
{
    // The corners may come in any order, since SVG does not allow a negative width or height.
    // Corners (10,20) and (4,5) give x 4, y 5, width 6 and height 15.
    TSVGNode *rect = element("rect");
    rect->setAttribute("x", Number(std::min(x1, x2)));
    rect->setAttribute("y", Number(std::min(y1, y2)));
    rect->setAttribute("width", Number(std::abs(x2 - x1)));
    rect->setAttribute("height", Number(std::abs(y2 - y1)));
}

void TSVGCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // Relies on Rectangle leaving its new node in CurrentNode. x3 and y3 are the full width and
    // height of the corner ellipse, while SVG wants radii; dividing by 2.0 keeps the half, so 5
    // gives 2.50.
    Rectangle(x1, y1, x2, y2);
    CurrentNode->setAttribute("rx", Number(x3 / 2.0));
    CurrentNode->setAttribute("ry", Number(y3 / 2.0));
}

void TSVGCanvas::Ellipse(double x1, double y1, double x2, double y2)
{
    // Converts a bounding box with corners in any order to centre and radii: (0,0) to (10,4) gives
    // centre 5,2 and radii 5 and 2.
    const double left = std::min(x1, x2), top = std::min(y1, y2);
    const double w = std::abs(x2 - x1), h = std::abs(y2 - y1);
    TSVGNode *ellipse = element("ellipse");
    ellipse->setAttribute("cx", Number(left + w / 2));
    ellipse->setAttribute("cy", Number(top + h / 2));
    ellipse->setAttribute("rx", Number(w / 2));
    ellipse->setAttribute("ry", Number(h / 2));
}

// Builds path data for the part of an ellipse between two rays from its centre. The first two
// points span the bounding box, the third and fourth give the directions of start and end and need
// not lie on the ellipse. On false, d is left unchanged.
bool TSVGCanvas::arcPoints(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                           double y4, QByteArray &d) const
{
    const double rx = (x2 - x1) / 2, ry = (y2 - y1) / 2, cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    // A box without width or height has no ellipse, and the divisions below would be by zero.
    if (rx == 0 || ry == 0)
        return false;
    // Dividing by the radii turns the ellipse into a unit circle; the point is scaled to length 1
    // there and mapped back. In the box (0,0) to (20,10), the target (10,-5) gives u 0, v -2, r 2
    // and the point (10,0). The centre itself has no direction and is refused.
    auto ray = [&](double x, double y, double &angle, QPointF &point) {
        const double u = (x - cx) / rx, v = (y - cy) / ry, r = std::sqrt(u * u + v * v);
        if (r == 0 || u == r || v == r)
            return false;
        // With u first, the angle starts at the downward axis and grows towards the right, which
        // is counter-clockwise on screen as y points down. That matches the sweep flag 0 written
        // below.
        angle = std::atan2(u, v);
        point = QPointF(u / r * rx + cx, v / r * ry + cy);
        return true;
    };
    double a1 = 0, a2 = 0;
    QPointF start, end;
    if (!ray(x3, y3, a1, start) || !ray(x4, y4, a2, end))
        return false;
    // Brought into 0 to 2 pi, so the arc always runs counter-clockwise from start to end. A start
    // at the top (pi) and an end at the left (-pi/2) give -3pi/2, corrected to pi/2, so the
    // large-arc flag is 0.
    double sweep = a2 - a1;
    if (sweep < 0)
        sweep += 2 * M_PI;
    d = 'M' + Number(start.x()) + ',' + Number(start.y()) + " A" + Number(rx) + ',' + Number(ry) + " 0 " +
        (sweep >= M_PI ? "1" : "0") + " 0 " + Number(end.x()) + ',' + Number(end.y());
    return true;
}

void TSVGCanvas::Arc(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    // A refused arc adds no node, so CurrentNode remains the previous shape.
    QByteArray d;
    if (arcPoints(x1, y1, x2, y2, x3, y3, x4, y4, d))
        element("path")->setAttribute("d", d);
}

void TSVGCanvas::Pie(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4)
{
    QByteArray d;
    if (arcPoints(x1, y1, x2, y2, x3, y3, x4, y4, d))
        element("path")->setAttribute("d", d + 'Z');
}

namespace
{
QByteArray pointList(const QList<QPointF> &points)
{
    QByteArray text;
    for (const QPointF &p : points) {
        // The separator goes between pairs only, as in "0.00,0.00 10.00,5.00". An empty list gives
        // an empty string.
        if (!text.isEmpty())
            text += ' ';
        text += TSVGCanvas::Number(p.x()) + ',' + TSVGCanvas::Number(p.y());
    }
    return text;
}
} // namespace

void TSVGCanvas::Polygon(const QList<QPointF> &points)
{
    element("polygon")->setAttribute("points", pointList(points));
}

void TSVGCanvas::Polyline(const QList<QPointF> &points)
{
    element("polyline")->setAttribute("points", pointList(points));
}

void TSVGCanvas::Path(const QByteArray &data, bool evenOdd)
{
    TSVGNode *path = element("path");
    path->setAttribute("d", data);
    // Nonzero is the SVG default, so only the other rule needs writing.
    if (evenOdd)
        path->setAttribute("fill-rule", "evenodd");
}

void TSVGCanvas::TextOut(const QString &text, double x, double y, double angle, double ascent,
                         const QByteArray &anchor)
{
    TSVGNode *node = element("text");
    node->appendChild(m_writer->createTextNode(text.toUtf8()));
    node->setAttribute("x", Number(x));
    // SVG places text by its baseline, so the ascent is added to y, whichever sign it comes with.
    node->setAttribute("y", Number(y + std::abs(ascent)));
    // Turns the text about (x, y), the point passed in, not about the baseline start. The angle is
    // negated because positive SVG rotation is clockwise on screen.
    if (angle > 0)
        node->setAttribute("transform", "translate(" + Number(x) + ',' + Number(y) + ") rotate(" +
                                            Number(-angle) + ") translate(" + Number(-x) + ',' + Number(-y) +
                                            ')');
    if (!anchor.isEmpty() && anchor != "start")
        node->setAttribute("text-anchor", anchor);
    node->setAttribute("font-family", CanvasFont.Name.toUtf8());
    node->setAttribute("font-size", Number(CanvasFont.Size) + (CanvasFont.SizeInPixels ? "" : "pt"));
    // Text takes its colour from the brush at this moment, without a separate call to Fill.
    node->setAttribute("fill", Colour(BrushColor));
    if (CanvasFont.Bold)
        node->setAttribute("font-weight", "bold");
    if (CanvasFont.Italic)
        node->setAttribute("font-style", "italic");
    if (CanvasFont.Underline || CanvasFont.StrikeOut)
        node->setAttribute("text-decoration", CanvasFont.Underline && CanvasFont.StrikeOut
                                                  ? "underline line-through"
                                              : CanvasFont.Underline ? "underline"
                                                                     : "line-through");
    if (CanvasFont.CharSpacing != 0)
        node->setAttribute("letter-spacing", Number(CanvasFont.CharSpacing));
    if (CanvasFont.WordSpacing != 0)
        node->setAttribute("word-spacing", Number(CanvasFont.WordSpacing));
}

void TSVGCanvas::ShowImage(const QImage &image, double x, double y, double width, double height)
{
    TSVGNode *node = element("image");
    node->setAttribute("x", Number(x));
    node->setAttribute("y", Number(y));
    node->setAttribute("width", Number(width));
    node->setAttribute("height", Number(height));
    node->setAttribute("preserveAspectRatio", "none");
    // JPEG cannot hold transparency, so images with an alpha channel go out as PNG; the others use
    // JPEG at JPEGQuality.
    const bool alpha = image.hasAlphaChannel();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, alpha ? "png" : "jpeg");
    if (!alpha)
        writer.setQuality(JPEGQuality);
    if (!writer.write(alpha ? image : image.convertToFormat(QImage::Format_RGB32)) || buffer.data().isEmpty())
        return;
    if (!EmbedImages)
        node->setAttribute("xlink:href", pictureFile(buffer.data(), alpha ? ".png" : ".jpg"));
    else
        node->setAttribute("xlink:href",
                           QByteArray(alpha ? "data:image/png;base64," : "data:image/jpeg;base64,") +
                               buffer.data().toBase64());
}

// Saves a picture beside the document and returns the reference for it. Identical bytes within one
// document share a file, found by their digest. For "plot.svg" the first PNG is "plot-Image0.png".
QByteArray TSVGCanvas::pictureFile(const QByteArray &bytes, const char *extension)
{
    const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (const auto known = m_pictureFiles.constFind(digest); known != m_pictureFiles.cend())
        return known.value();
    // Named after the document, so that the pictures of two charts in one folder stay apart;
    // the name holds no folder, and the reference is percent-encoded.
    const QFileInfo document(FileName);
    const QString name =
        document.completeBaseName() + QStringLiteral("-Image%1").arg(ImageCount++) + QLatin1String(extension);
    QString error;
    // The picture is stored in the table only after it has been saved, so a failed write never
    // leaves a reference to it there.
    if (!SaveWholeFile(document.dir().filePath(name), bytes, &error))
        throw ESvgError(("The picture file could not be written: " + error).toStdString());
    const QByteArray reference = QUrl::toPercentEncoding(name);
    m_pictureFiles.insert(digest, reference);
    return reference;
}

void TSVGCanvas::NewPath()
{
    // Groups do not nest: a call while one is open goes to ClosePath and starts no new group.
    if (ActivePath) {
        ClosePath();
        return;
    }
    if (!m_writer)
        return;
    ActivePath = m_writer->createElement("g");
    drawingParent()->appendChild(ActivePath);
}

void TSVGCanvas::SetClip(const QByteArray &pathData, bool evenOdd)
{
    if (!m_writer)
        return;
    // A new clip replaces the earlier one rather than intersecting with it. An open group is
    // dropped too, as shapes would otherwise keep landing in it under the old clip. Empty path
    // data ends clipping.
    ActivePath = CurrentNode = nullptr;
    m_clipGroup = nullptr;
    if (pathData.isEmpty())
        return;
    // The number rises with each clip in the document, giving clip1, clip2 and so on, because the
    // group refers to its clip by id.
    const QByteArray id = "clip" + QByteArray::number(++m_clipCount);
    TSVGNode *clip = m_writer->createElement("clipPath");
    clip->setAttribute("id", id);
    RootNode->appendChild(clip);
    TSVGNode *shape = m_writer->createElement("path");
    shape->setAttribute("d", pathData);
    // Inside a clipPath, SVG looks at clip-rule; fill-rule has no effect there.
    if (evenOdd)
        shape->setAttribute("clip-rule", "evenodd");
    clip->appendChild(shape);
    m_clipGroup = m_writer->createElement("g");
    m_clipGroup->setAttribute("clip-path", "url(#" + id + ')');
    RootNode->appendChild(m_clipGroup);
}

void TSVGCanvas::Stroke()
{
    TSVGNode *node = target();
    if (!node)
        return;
    // Stroking alone must leave the inside empty, since SVG fills shapes black by default. Fill
    // therefore has to come after Stroke, or its colour is overwritten.
    node->setAttribute("fill", "none");
    if (Pen.Style != 5 && Pen.Width != 0) {
        node->setAttribute("stroke", Colour(Pen.Color));
        // 1 is the SVG default width and is left out.
        if (Pen.Width != 1)
            node->setAttribute("stroke-width", QByteArray::number(Pen.Width));
    } else {
        node->setAttribute("stroke", "none");
    }
    // The range check also keeps the index inside kDashes, which has five entries, while style 5
    // does reach this line.
    if (Pen.Style >= 1 && Pen.Style <= 4)
        node->setAttribute("stroke-dasharray", kDashes[Pen.Style]);
}

void TSVGCanvas::Fill()
{
    if (TSVGNode *node = target())
        node->setAttribute("fill", Colour(BrushColor));
}

void TSVGCanvas::FillAndStroke()
{
    // The order matters: Stroke sets fill to "none" and Fill then replaces it.
    Stroke();
    Fill();
}

void TSVGCanvas::SetActiveFont(const QString &name, bool bold, bool italic, bool underline, bool strikeOut,
                               int charset, double size)
{
    CanvasFont.Name = name;
    CanvasFont.Bold = bold;
    CanvasFont.Italic = italic;
    CanvasFont.Underline = underline;
    CanvasFont.StrikeOut = strikeOut;
    CanvasFont.Charset = charset;
    // The sign of size selects the unit: -12 is written by TextOut as "12.00", in user units, and
    // 10 as "10.00pt". Character and word spacing are not touched here.
    CanvasFont.SizeInPixels = size < 0;
    CanvasFont.Size = std::abs(size);
}

void TSVGCanvas::SetCharacterSpacing(double value)
{
    if (value != 0)
        CanvasFont.CharSpacing = value;
}

void TSVGCanvas::SetLineWidth(double value)
{
    // The pen width is a whole number; in the default rounding mode halves go to the even
    // neighbour, so 2.5 becomes 2.
    Pen.Width = int(std::nearbyint(value));
}

void TSVGCanvas::SetRGBColorFill(double red, double green, double blue)
{
    BrushColor = QColor(componentOf(red), componentOf(green), componentOf(blue));
}

void TSVGCanvas::SetRGBColorStroke(double red, double green, double blue)
{
    Pen.Color = QColor(componentOf(red), componentOf(green), componentOf(blue));
}

// Runs one whole document on a canvas of its own and reports failure through the result, turning
// standard exceptions into false. With embedPictures off, pictures are saved next to path during
// replay, before the document itself is written.
bool WriteChartSvg(const TMetafile &chart, int width, int height, const QString &path, const QString &title,
                   bool embedPictures)
{
    try {
        TSVGCanvas canvas;
        // FileName is needed by BeginDoc and later for naming linked pictures; EmbedImages has to
        // be set before the replay.
        canvas.FileName = path;
        canvas.EmbedImages = embedPictures;
        canvas.BeginDoc(QString::number(width), QString::number(height), title);
        canvas.LoadMetaFile(chart);
        return canvas.EndDoc();
    } catch (const std::exception &) {
        return false;
    }
}
