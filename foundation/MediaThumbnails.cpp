/*
 * Turns a media file into a small image by trying sources in a fixed order: the decoded picture,
 * an MP3 cover, the type icon centred on a bitmap, and last a plain fill. LoadMediaThumbnailImage
 * drives this and moves on whenever a source leaves its result null. Sizes are worked out on the
 * upright picture and turned back only for the decoder. No state is kept between calls, so a
 * cropped thumbnail opens its file twice, once for the size and once for the pixels.
 */
#include "foundation/MediaThumbnails.h"

#include "foundation/AudioTags.h"
#include "foundation/ColorUtils.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextUtils.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

#include <cmath>

namespace
{

// Replaces only a negative width or height; zero is raised to 1 instead, because an image with an
// empty side would be null.
constexpr int kDefaultThumbnailSize = 64;

// Rotate90 is a single bit that is also set in the 270-degree value and both mirrored quarter
// turns, so one test finds each case that swaps width and height.
bool rotatesByQuarter(const QImageReader &reader)
{
    return reader.transformation() & QImageIOHandler::TransformationRotate90;
}

QImage filled(QSize size, const QColor &color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Bounds of the cover rule: (decoded / s - requested) * -0.5 and requested + that * 0.5, each
// rounded by adding 0.5 and cutting off the fraction.
int coverBound(double value)
{
    return int(std::trunc(value + 0.5));
}

// Both sizes must be positive, as they are divided by. Example: 400 x 200 for 100 x 100 gives s =
// 2 and overW = 100, so left is -49 (-49.5 cut off) and right is 150: a rectangle 199 wide and 100
// high.
QRect coverRect(QSize decoded, QSize requested)
{
    const double s =
        std::min(double(decoded.width()) / requested.width(), double(decoded.height()) / requested.height());
    const double overW = decoded.width() / s - requested.width();
    const double overH = decoded.height() / s - requested.height();
    const int left = coverBound(overW * -0.5);
    const int right = coverBound(requested.width() + overW * 0.5);
    const int top = coverBound(overH * -0.5);
    const int bottom = coverBound(requested.height() + overH * 0.5);
    // QRect's corner constructor counts the bottom right pixel as inside, hence the - 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

QColor Light3DColor()
{
    return WinColorToQColor(clSystemColorFlag | 22);
}

QSize ReadPictureSize(const QString &path, bool adjustOrientation)
{
    if (path.isEmpty())
        return QSize();
    QImageReader reader(path);
    // Goes by the file's content, so a picture with the wrong extension is still read.
    reader.setDecideFormatFromContent(true);
    QSize size = reader.size();
    if (!size.isValid())
        return QSize();
    if (adjustOrientation && rotatesByQuarter(reader))
        size.transpose();
    return size;
}

QImage ReadScaledPicture(const QString &path, QSize box, bool cover, bool adjustOrientation)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return QImage();
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(adjustOrientation);
    QSize own = reader.size();
    const bool quarter = adjustOrientation && rotatesByQuarter(reader);
    // Without a size known in advance no scaling is set, and the picture comes back at its full
    // size.
    if (own.isValid()) {
        if (quarter)
            own.transpose();
        const QSize target(box.width() > 0 ? box.width() : own.width(),
                           box.height() > 0 ? box.height() : own.height());
        // 4000 x 3000 in a 64 x 64 box becomes 64 x 48, or 85 x 64 with cover.
        QSize scaled = own.scaled(target, cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
        if (!cover && (scaled.width() > own.width() || scaled.height() > own.height()))
            scaled = own; // never enlarged
        // A very flat picture can round to nothing: 1000 x 2 in a 64 x 64 box gives 64 x 0, raised
        // here to 64 x 1.
        scaled = scaled.expandedTo(QSize(1, 1));
        if (scaled != own) {
            if (quarter)
                scaled.transpose(); // the decoder scales the picture as stored
            reader.setScaledSize(scaled);
        }
    }
    QImage image = reader.read();
    return image;
}

QImage GetAssociatedIcon(const QString &pathOrUrl, int size)
{
    // Theme icons and pixmaps need a running QGuiApplication; under a plain QCoreApplication the
    // result is a null image.
    if (pathOrUrl.isEmpty() || size <= 0 || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QImage();
    QIcon icon;
    if (IsUrl(pathOrUrl) || IsMailtoLink(pathOrUrl)) {
        icon = QIcon::fromTheme(QStringLiteral("web-browser"), QIcon::fromTheme(QStringLiteral("text-html")));
    } else {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(pathOrUrl);
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    if (icon.isNull())
        return QImage();
    return icon.pixmap(size, size).toImage();
}

bool LoadMediaThumbnailImage(QImage &picture, const QString &path, int width, int height, bool cropToFill,
                             const QColor &background, bool adjustOrientation)
{
    if (path.isEmpty()) {
        picture = filled(QSize(width < 0 ? kDefaultThumbnailSize : qMax(width, 1),
                               height < 0 ? kDefaultThumbnailSize : qMax(height, 1)),
                         Light3DColor());
        return false;
    }
    // Drops the caller's old image, since the null test below decides whether the picture was
    // decoded.
    picture = QImage();

    const bool localFile = !IsUrl(path) && !IsMailtoLink(path) && QFileInfo(path).isFile();
    if (localFile && IsLoadablePictureFile(path)) {
        // Cropping needs both sides given; otherwise the picture is fitted, with its own size for
        // a side of 0 or less.
        if (cropToFill && width > 0 && height > 0) {
            const QSize own = ReadPictureSize(path, adjustOrientation);
            if (own.isValid() && !own.isEmpty()) {
                const QRect rect = coverRect(own, QSize(width, height));
                // The decoded size may differ from the rectangle by rounding (200 x 100 for 199 x
                // 100), so drawImage below fits it in.
                const QImage decoded = ReadScaledPicture(path, rect.size(), true, adjustOrientation);
                if (!decoded.isNull()) {
                    picture = QImage(width, height, QImage::Format_RGB32);
                    // White shows through where the picture is transparent.
                    picture.fill(Qt::white);
                    QPainter painter(&picture);
                    painter.setRenderHint(QPainter::SmoothPixmapTransform);
                    painter.drawImage(rect, decoded);
                }
            }
        } else {
            picture = ReadScaledPicture(path, QSize(width, height), false, adjustOrientation);
        }
    }
    if (!picture.isNull())
        return true;

    const QSize box(width < 0 ? kDefaultThumbnailSize : qMax(width, 1),
                    height < 0 ? kDefaultThumbnailSize : qMax(height, 1));
    if (localFile) {
        QByteArray cover;
        if (!ReadMpegCoverPicture(path, cover).isEmpty()) {
            // Cover data that cannot be decoded leaves the picture null, and the icon follows.
            picture = QImage::fromData(cover);
            if (!picture.isNull())
                return true;
        }
    }

    const QImage icon = GetAssociatedIcon(path, 32);
    picture = filled(box, icon.isNull() ? Light3DColor() : background);
    if (!icon.isNull()) {
        QPainter painter(&picture);
        // Uses the icon's real size, which may be below 32. In a box of 16 the offset is -8, so a
        // 32-pixel icon is cut equally on both sides.
        painter.drawImage((box.width() - icon.width()) / 2, (box.height() - icon.height()) / 2, icon);
    }
    return true;
}
