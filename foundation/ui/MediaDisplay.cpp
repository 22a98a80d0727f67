/*
 * Draws the button glyphs, decides which files and addresses may go to the desktop, and shows the
 * preview of a file on a label and an image. OpenMediaWithDesktop asks IsSafeToOpen before it
 * opens anything, so a handler put in by SetMediaOpenHandler receives only what passed that test.
 * ShowMediaPreview colours the panel first and then fills the image, from a thumbnail for a
 * picture file and from RenderFileIconPicture for other files.
 */
#include "foundation/ui/MediaDisplay.h"

#include "foundation/WaitCursor.h"

#include "foundation/ColorUtils.h"
#include "foundation/FileHelpers.h"
#include "foundation/MediaThumbnails.h"
#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "foundation/ui/ExtendedImage.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaInfo.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QUrl>

namespace
{

// The static inside the function is built at the first call, so setting a handler does not depend
// on the order in which global objects are initialised.
std::function<bool(const QString &)> &openHandler()
{
    static std::function<bool(const QString &)> handler;
    return handler;
}

// Fills a triangle in the box of w by h at (x, y), its tip at half the height on the right or left
// side. The fill takes the pen's colour, so the pen must be set before.
void drawTriangle(QPainter &p, double x, double y, double w, double h, bool right)
{
    QPainterPath path;
    if (right) {
        path.moveTo(x, y);
        path.lineTo(x + w, y + h / 2);
        path.lineTo(x, y + h);
    } else {
        path.moveTo(x + w, y);
        path.lineTo(x, y + h / 2);
        path.lineTo(x + w, y + h);
    }
    path.closeSubpath();
    p.fillPath(path, p.pen().color());
}

// The horizontal bar in the lens is the minus sign and, with the upright one added, half of the
// plus sign.
void drawMagnifier(QPainter &p, double s, bool plus)
{
    p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.5, s * 0.5));
    p.drawLine(QPointF(s * 0.58, s * 0.58), QPointF(s * 0.85, s * 0.85));
    p.drawLine(QPointF(s * 0.28, s * 0.4), QPointF(s * 0.52, s * 0.4));
    if (plus)
        p.drawLine(QPointF(s * 0.4, s * 0.28), QPointF(s * 0.4, s * 0.52));
}

} // namespace

QPixmap MediaButtonPicture(TMediaGlyph glyph, bool enabled, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = enabled ? QApplication::palette().color(QPalette::Active, QPalette::ButtonText)
                                 : QApplication::palette().color(QPalette::Disabled, QPalette::ButtonText);
    // The pen grows with the picture but stays at least 1.5 wide: size 24 gives 2, while size 12
    // would give 1 and is raised.
    QPen pen(enabled ? color : QColor(160, 160, 160), qMax(1.5, size / 12.0));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // The coordinates below are fractions of the side length, so a glyph keeps its shape at any
    // size.
    const double s = size;
    switch (glyph) {
    case TMediaGlyph::First:
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.25, s * 0.75));
        drawTriangle(p, s * 0.32, s * 0.25, s * 0.45, s * 0.5, false);
        break;
    case TMediaGlyph::Previous:
        drawTriangle(p, s * 0.3, s * 0.25, s * 0.4, s * 0.5, false);
        break;
    case TMediaGlyph::Next:
        drawTriangle(p, s * 0.3, s * 0.25, s * 0.4, s * 0.5, true);
        break;
    case TMediaGlyph::Last:
        // The mirror image of First: there the triangle spans 0.32 to 0.77 with the bar at 0.25,
        // here 0.23 to 0.68 with the bar at 0.75.
        drawTriangle(p, s * 0.23, s * 0.25, s * 0.45, s * 0.5, true);
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.75, s * 0.75));
        break;
    case TMediaGlyph::Close:
        p.drawLine(QPointF(s * 0.28, s * 0.28), QPointF(s * 0.72, s * 0.72));
        p.drawLine(QPointF(s * 0.72, s * 0.28), QPointF(s * 0.28, s * 0.72));
        break;
    case TMediaGlyph::SideBySide:
        p.drawRect(QRectF(s * 0.12, s * 0.22, s * 0.34, s * 0.56));
        p.drawRect(QRectF(s * 0.54, s * 0.22, s * 0.34, s * 0.56));
        break;
    case TMediaGlyph::Open:
        p.drawRect(QRectF(s * 0.15, s * 0.3, s * 0.5, s * 0.55));
        p.drawLine(QPointF(s * 0.45, s * 0.55), QPointF(s * 0.85, s * 0.15));
        p.drawLine(QPointF(s * 0.6, s * 0.15), QPointF(s * 0.85, s * 0.15));
        p.drawLine(QPointF(s * 0.85, s * 0.15), QPointF(s * 0.85, s * 0.4));
        break;
    case TMediaGlyph::OriginalSize: {
        QFont font = p.font();
        // Set in pixels, not points, so the text follows the picture's size whatever the screen
        // resolution: 12 pixels at size 24.
        font.setPixelSize(int(s * 0.5));
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case TMediaGlyph::FitToWindow:
        p.drawRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76));
        p.drawLine(QPointF(s * 0.25, s * 0.25), QPointF(s * 0.42, s * 0.42));
        p.drawLine(QPointF(s * 0.75, s * 0.75), QPointF(s * 0.58, s * 0.58));
        p.drawLine(QPointF(s * 0.75, s * 0.25), QPointF(s * 0.58, s * 0.42));
        p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.42, s * 0.58));
        break;
    case TMediaGlyph::Smaller:
        drawMagnifier(p, s, false);
        break;
    case TMediaGlyph::Bigger:
        drawMagnifier(p, s, true);
        break;
    }
    return pixmap;
}

bool IsSafeToOpen(const QString &pathOrUrl)
{
    // Mail links and web addresses are settled first, because they begin with a scheme too and the
    // general scheme test further down would refuse them.
    if (IsMailtoLink(pathOrUrl))
        return true;
    if (IsUrl(pathOrUrl)) {
        const QString scheme = QUrl::fromUserInput(pathOrUrl).scheme().toLower();
        return scheme == QLatin1String("http") || scheme == QLatin1String("https");
    }
    // Any other address ("file:", "javascript:", "smb://" ...) is not a media file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    // The pattern asks for at least two characters before the colon, so a drive path such as
    // "C:/a.jpg" does not count as a scheme.
    if (scheme.match(pathOrUrl).hasMatch())
        return false;
    // Programs, scripts and desktop entries would run rather than open.
    static const QStringList programs{
        QStringLiteral("desktop"), QStringLiteral("sh"),  QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"), QStringLiteral("py"),   QStringLiteral("pl"),
        QStringLiteral("rb"),      QStringLiteral("exe"), QStringLiteral("com"),  QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"), QStringLiteral("jar"),  QStringLiteral("appimage"),
        QStringLiteral("run"),     QStringLiteral("bin"), QStringLiteral("ps1"),  QStringLiteral("vbs"),
        QStringLiteral("scr"),     QStringLiteral("lnk"), QStringLiteral("deb"),  QStringLiteral("rpm")};
    // The suffix is what follows the last dot, so "photo.jpg.exe" is judged as "exe". This test
    // needs no existing file.
    const QFileInfo info(pathOrUrl);
    if (programs.contains(info.suffix().toLower()))
        return false;
    // The executable bit alone refuses nothing, as a photo may carry it; the content then decides.
    // Matching with inherits also covers types derived from the listed ones.
    if (info.isFile() && info.isExecutable()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchContent);
        for (const char *kind :
             {"application/x-executable", "application/x-sharedlib", "application/x-shellscript",
              "application/x-pie-executable", "text/x-script", "application/x-desktop"}) {
            if (type.inherits(QString::fromLatin1(kind)))
                return false;
        }
    }
    return true;
}

bool OpenMediaWithDesktop(const QString &pathOrUrl)
{
    if (pathOrUrl.isEmpty())
        return false;
    if (!IsSafeToOpen(pathOrUrl)) {
        ShowAppMessageBox(FormatLangTextStr("MediaOpenRefused", pathOrUrl), MB_ICONWARNING);
        return false;
    }
    // The handler's result is passed on as it is, and the wait cursor is not shown for it.
    if (openHandler())
        return openHandler()(pathOrUrl);
    TWaitCursor wait;
    QUrl url;
    // The same order of tests as in IsSafeToOpen. A plain path goes through fromLocalFile, so that
    // characters such as "#" stay part of the file name instead of starting a fragment.
    if (IsMailtoLink(pathOrUrl))
        url = QUrl(pathOrUrl);
    else if (IsUrl(pathOrUrl))
        url = QUrl::fromUserInput(pathOrUrl);
    else
        url = QUrl::fromLocalFile(pathOrUrl);
    return QDesktopServices::openUrl(url);
}

void SetMediaOpenHandler(std::function<bool(const QString &pathOrUrl)> handler)
{
    openHandler() = std::move(handler);
}

QImage RenderFileIconPicture(QSize size, const QColor &background, const QString &pathOrUrl,
                             const QString &text, const QFont &font)
{
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    QPainter painter(&picture);
    const QImage icon = GetAssociatedIcon(pathOrUrl, 32);
    // Without an icon the middle of the picture stands in for the icon's lower edge.
    int iconBottom = size.height() / 2;
    if (!icon.isNull()) {
        const QPoint at((size.width() - icon.width()) / 2, (size.height() - icon.height()) / 2);
        painter.drawImage(at, icon);
        iconBottom = at.y() + icon.height();
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetrics metrics(font);
    const int textWidth = metrics.horizontalAdvance(text);
    // In a picture 100 high a 32-pixel icon starts at 34 and ends at 66; with a text height of 16
    // the text begins at 74.
    const int top = iconBottom + metrics.height() / 2;
    // The rectangle is exactly as wide as the text, so its position does the centring. A text
    // wider than the picture starts at a negative x and is cut off at both sides.
    painter.drawText(QRect((size.width() - textWidth) / 2, top, textWidth, metrics.height()), Qt::AlignLeft,
                     text);
    return picture;
}

void SetPanelLook(QLabel *panel, const QColor &color, const QString &caption)
{
    if (!panel)
        return;
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, color);
    panel->setPalette(palette);
    // A label does not fill its background by itself; without this the Window colour set above
    // might not show.
    panel->setAutoFillBackground(true);
    panel->setAlignment(Qt::AlignCenter);
    panel->setText(caption);
}

void ShowMediaPreview(const QString &path, QLabel *panel, TTntExtendedImage *image)
{
    const bool noFile = path.isEmpty() || IsUrl(path) || IsMailtoLink(path) || !QFileInfo(path).isFile();
    if (noFile) {
        SetPanelLook(panel, WinColorToQColor(clSilver), GetLangText("PictureNotFound"));
        if (image)
            image->SetPicture(QPixmap());
        return;
    }
    TWaitCursor wait;
    SetPanelLook(panel, Qt::white, QString());
    if (!image)
        return;
    if (IsPictureFile(path)) {
        QImage picture;
        // The size is taken at this moment; nothing here loads the thumbnail again when the image
        // is resized later.
        LoadThumbnail(picture, path, image->width(), image->height());
        image->SetPicture(QPixmap::fromImage(picture));
    } else {
        // SetPanelLook has just made the panel white, so the icon picture blends into it; without
        // a panel white is used directly.
        const QColor background = panel ? panel->palette().color(QPalette::Window) : QColor(Qt::white);
        image->SetPicture(QPixmap::fromImage(
            RenderFileIconPicture(image->size(), background, path, ExtractNamePart(path), image->font())));
    }
}
