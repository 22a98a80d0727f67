#include "charts/MyPicture.h"

#include "localisation/ui/OptionenForm.h"
#include "platform/EmfPaintDevice.h"
#include "platform/MetafilePlayer.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace
{
// The longest side a metafile is drawn at when it is turned into a picture of its own.
constexpr int kLargestMetafileSide = 2000;

/// Size of a metafile picture in screen pixels, as the picture formats report it.
QSize MetafilePixels(const TMetafile &m)
{
    const QSizeF s = m.sizeAt(96, 96);
    return QSize(int(std::lround(s.width())), int(std::lround(s.height())));
}

struct TPictureFormat {
    const char *extension;
    const char *graphicClass;
    const char *readerFormat;
};

const TPictureFormat kFormats[] = {
    {"bmp", "TBitmap", "bmp"},      {"png", "TPngImage", "png"},   {"jpg", "TJPEGImage", "jpeg"},
    {"jpeg", "TJPEGImage", "jpeg"}, {"jpe", "TJPEGImage", "jpeg"}, {"gif", "TGIFImage", "gif"},
    {"tif", "TWICImage", "tiff"},   {"tiff", "TWICImage", "tiff"}, {"emf", "TMetafile", nullptr},
    {"wmf", "TMetafile", nullptr},
};

} // namespace

void TMyPicture::LoadFromFile(const QString &fileName)
{
    const QString extension = QFileInfo(fileName).suffix().toLower();
    for (const TPictureFormat &format : kFormats) {
        if (extension != QLatin1String(format.extension))
            continue;
        if (!format.readerFormat) {
            try {
                auto metafile = std::make_shared<const TMetafile>(TMetafile::FromFile(fileName));
                m_metafile = std::move(metafile);
                m_image = QImage();
            } catch (const EMetafileError &e) {
                throw EInvalidGraphic(e.what());
            }
        } else {
            QImageReader reader(fileName, format.readerFormat);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            if (image.isNull())
                throw EInvalidGraphic(reader.errorString().toStdString());
            m_image = image;
            m_metafile.reset();
        }
        m_class = QString::fromLatin1(format.graphicClass);
        Empty = 0;
        return;
    }
    throw EInvalidGraphic("Unknown picture file extension (." + extension.toStdString() + ")");
}

int TMyPicture::GetHeight() const
{
    if (HeightOverride >= 0)
        return HeightOverride;
    return m_metafile ? MetafilePixels(*m_metafile).height() : m_image.height();
}

void TMyPicture::SetHeight(int height)
{
    HeightOverride = height;
}

int TMyPicture::GetWidth() const
{
    if (WidthOverride >= 0)
        return WidthOverride;
    return m_metafile ? MetafilePixels(*m_metafile).width() : m_image.width();
}

void TMyPicture::SetWidth(int width)
{
    WidthOverride = width;
}

bool TMyPicture::IsBitmap() const
{
    return m_class.contains(QLatin1String("Bitmap"), Qt::CaseInsensitive) ||
           m_class.contains(QLatin1String("PNG"), Qt::CaseInsensitive);
}

bool TMyPicture::IsMetafile() const
{
    return m_class.contains(QLatin1String("Metafile"), Qt::CaseInsensitive);
}

void TMyPicture::Assign(const QImage &image, const QString &graphicClass)
{
    m_image = image;
    m_metafile.reset();
    m_class = graphicClass;
}

QImage TMyPicture::ToImage(int width, int height) const
{
    if (width <= 0 || height <= 0)
        return QImage();
    if (m_metafile)
        return RenderMetafile(*m_metafile, QSize(width, height));
    if (m_image.isNull())
        return QImage();
    if (m_image.size() == QSize(width, height))
        return m_image;
    return m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void TMyPicture::Resize(int width, int height)
{
    Assign(ToImage(width, height));
}

void TMyPicture::Square(float scale)
{
    int a = int(GetWidth() * scale);
    int b = int(GetHeight() * scale);
    // A metafile names its own size, which a damaged one may make enormous: it is drawn at most
    // as large as a picture of the file is shown.
    if (m_metafile && std::max(a, b) > kLargestMetafileSide) {
        const QSize fitted = QSize(a, b).scaled(kLargestMetafileSide, kLargestMetafileSide, Qt::KeepAspectRatio);
        a = fitted.width();
        b = fitted.height();
    }
    const float k = 1.1f;
    const QImage first = ToImage(a, b);
    int p = a, q = b;
    if (b < a) {
        q = b;
        p = a < b * k ? a : int(b * k);
    } else {
        p = a;
        q = b < a * k ? b : int(a * k);
    }
    const QImage kept = first.isNull() ? QImage() : first.copy((a - p) / 2, (b - q) / 2, p, q);
    const int c = std::min(a, b);
    if (kept.isNull() || c <= 0) {
        Assign(QImage());
        return;
    }
    Assign(kept.scaled(c, c, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void TMyPicture::Draw(QPainter &painter, const QRectF &target) const
{
    if (m_metafile)
        PlayMetafile(painter, *m_metafile, target);
    else if (TransparentBitmap)
        DrawKeyedImage(painter, target, m_image, qRgb(255, 0, 255));
    else if (!m_image.isNull())
        painter.drawImage(target, m_image);
}

QImage LoadPictureImage(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("emf") || extension == QLatin1String("wmf")) {
        try {
            const TMetafile m = TMetafile::FromFile(path);
            QSize size = MetafilePixels(m);
            if (size.width() <= 0 || size.height() <= 0)
                return QImage();
            if (std::max(size.width(), size.height()) > kLargestMetafileSide)
                size.scale(kLargestMetafileSide, kLargestMetafileSide, Qt::KeepAspectRatio);
            return RenderMetafile(m, size);
        } catch (const EMetafileError &) {
            return QImage();
        }
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    return reader.read();
}

void InstallChartPictureLoader()
{
    OptionenFormLinks().loadPicture = LoadPictureImage;
}
