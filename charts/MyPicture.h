// The picture class of the charts: frame pictures, default profile pictures, person photos and
// backgrounds. It holds a bitmap (QImage) or a metafile, can report a size other than its own, and
// turns a photo into a smaller or square bitmap before it is drawn.
#pragma once

#include "platform/Metafile.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>
#include <stdexcept>

class QPainter;

/// A picture file that cannot be loaded: unknown extension, unreadable or damaged.
class EInvalidGraphic : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class TMyPicture
{
public:
    TMyPicture() = default;

    int HeightOverride = -1;
    int WidthOverride = -1;
    quint8 TransparentBitmap = 0;
    quint8 Empty = 1;

    /// Loads the file by its extension (BMP, PNG, JPEG, GIF, TIFF, EMF, WMF); throws
    /// EInvalidGraphic and leaves the picture as it was when that fails.
    void LoadFromFile(const QString &fileName);
    int GetHeight() const;
    void SetHeight(int height);
    int GetWidth() const;
    void SetWidth(int width);
    /// True for bitmaps and PNG images.
    bool IsBitmap() const;
    /// True for EMF and WMF pictures.
    bool IsMetafile() const;
    /// The graphic becomes a width x height bitmap with the old graphic stretched onto it.
    void Resize(int width, int height);
    void Square() { Square(1.0f); }
    /// Scales the picture and makes it square: the longer side is cut to at most 1.1 times the
    /// shorter (equal strips from both ends), then the rest is squeezed to a square.
    void Square(float scale);

    /// Takes the image as graphic of the given kind ("TBitmap", "TPngImage", "TJPEGImage", ...).
    void Assign(const QImage &image, const QString &graphicClass = QStringLiteral("TBitmap"));
    /// The graphic's class name as the picture formats name it; empty without a graphic.
    const QString &GraphicClass() const { return m_class; }
    const QImage &Bitmap() const { return m_image; }
    const TMetafile *Metafile() const { return m_metafile.get(); }
    /// The graphic drawn onto an image of the given size (stretched whole).
    QImage ToImage(int width, int height) const;
    /// Draws the graphic stretched into the rectangle; a transparent bitmap leaves out magenta.
    void Draw(QPainter &painter, const QRectF &target) const;

private:
    QString m_class;
    QImage m_image;
    std::shared_ptr<const TMetafile> m_metafile;
};

/// Reads any picture file the charts use (metafiles drawn at their own size, at most 2000
/// pixels on the longer side) as an image; a null image when it cannot be read.
QImage LoadPictureImage(const QString &path);
/// Lets the options dialog show metafile pictures.
void InstallChartPictureLoader();
