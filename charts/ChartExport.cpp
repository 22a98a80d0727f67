#include "charts/ChartExport.h"

#include "charts/SvgWriter.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "platform/GifWriter.h"
#include "platform/Metafile.h"
#include "platform/MetafilePlayer.h"
#include "platform/SaveFiles.h"
#include "reports/SavePopupMenu.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace
{
// The rendered picture uses four bytes a pixel; more than this is not attempted.
constexpr qint64 kMaxPictureBytes = qint64(1) << 30;

const char *imageFormat(int format)
{
    switch (format) {
    case SaveBmp:
        return "bmp";
    case SaveJpeg:
        return "jpeg";
    case SavePng:
        return "png";
    case SaveTiff:
        return "tiff";
    default:
        return nullptr;
    }
}

bool writePicture(const QImage &image, int format, const QString &path)
{
    if (format == SaveGif) {
        const QByteArray gif = EncodeGif(image);
        return !gif.isEmpty() && SaveWholeFile(path, gif);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, imageFormat(format));
    if (format == SaveJpeg)
        writer.setQuality(95);
    if (format == SaveTiff)
        writer.setCompression(1); // LZW
    return writer.write(image) && CommitSaveFile(file);
}
} // namespace

QSize ProposedPictureSize(int width, int height)
{
    float f = std::sqrt(3.0f * float(width) * float(height) / 64000000.0f);
    if (!(f >= 1.0f))
        f = 1.0f;
    return QSize(int(float(width) / f + 0.5f), int(float(height) / f + 0.5f));
}

const char *PictureSizeRefusal(int format, QSize size)
{
    const int side = std::max(size.width(), size.height());
    if ((format == SaveJpeg && side > 65500) || (format == SaveGif && side > 65535))
        return "PictureSideTooLong";
    if (size.width() < 1 || size.height() < 1 || qint64(size.width()) * size.height() * 4 > kMaxPictureBytes)
        return "ChartPictureTooLarge";
    return nullptr;
}

bool WriteChartFile(const TMetafile &chart, int format, QSize size, const QString &path, QSizeF dpi,
                    bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    try {
        if (format == SaveEmf)
            return SaveWholeFile(path, chart.toPortableEmf());
        if (format == SaveWmf)
            return SaveWholeFile(path, chart.toWmf());
        if (format != SaveGif && !imageFormat(format))
            return false;
        if (PictureSizeRefusal(format, size))
            return false;
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull())
            return false;
        image.fill(Qt::white);
        // Every format but GIF records a resolution; GIF has none to record.
        if (dpi.width() > 0 && dpi.height() > 0) {
            image.setDotsPerMeterX(int(std::lround(dpi.width() / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(dpi.height() / 0.0254)));
        }
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            PlayMetafile(painter, chart, QRectF(0, 0, size.width(), size.height()));
        }
        return writePicture(image, format, path);
    } catch (const EMetafileTooLarge &) {
        if (tooLarge)
            *tooLarge = true;
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

bool WriteChartPdf(const TMetafile &chart, QSizeF sizeMm, const QString &path, const QString &title)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        QPdfWriter pdf(&file);
        pdf.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        pdf.setResolution(int(std::lround(chart.dpiX())));
        pdf.setTitle(title);
        pdf.setCreator(PdfCreatorText());
        pdf.setDocumentXmpMetadata(PdfXmpMetadata(title, PdfAuthorText(), GetLangText("Sheet"), PdfCreatorText()));
        pdf.setPageSize(QPageSize(sizeMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&pdf))
            return false;
        PlayMetafile(painter, chart, QRectF(0, 0, pdf.width(), pdf.height()));
        painter.end();
    }
    return CommitSaveFile(file);
}
