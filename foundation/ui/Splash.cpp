#include "foundation/ui/Splash.h"

#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/ProgramHelpers.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr int PictureWidth = 480;
constexpr int PictureHeight = 270;
// First row of the soil: the sky takes rows 0 to 195, the soil the 74 rows from 196 to 269.
constexpr int GroundY = 196;

double between(QRandomGenerator &random, double low, double high)
{
    // bounded() leaves out its upper limit, so the result can be `low` but stays below `high`.
    return low + random.bounded(high - low);
}

// One limb of the tree or of its roots, split again until `depth` runs out.
void drawLimb(QPainter &p, QPointF from, double angle, double length, double width, int depth,
              QRandomGenerator &random, const QColor &colour, QList<QPointF> *tips)
{
    const double radians = angle * M_PI / 180.0;
    // Angles are in degrees, counter-clockwise from the right. The sine is negated because y grows
    // downwards: from (130, 196) with angle 90 and length 46 the limb ends at (130, 150).
    const QPointF to = from + QPointF(std::cos(radians) * length, -std::sin(radians) * length);
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    QPainterPath path(from);
    // The control point lies near the middle of the limb. A quadratic curve goes only half the way
    // towards it, so the limb bows by at most about 2 pixels across and 1.5 up or down.
    const QPointF bend = (from + to) / 2 + QPointF(between(random, -4.0, 4.0), between(random, -3.0, 3.0));
    path.quadTo(bend, to);
    p.drawPath(path);
    if (depth == 0) {
        if (tips)
            tips->append(to);
        return;
    }
    // Above depth 3 a limb splits in two, below that in two or three. A start depth of 6 gives 8
    // limbs at depth 3 and so between 64 and 216 tips; each further level at least doubles the
    // drawing work.
    const int branches = depth > 3 ? 2 : 2 + int(random.bounded(2));
    for (int i = 0; i < branches; ++i) {
        const double spread = 24 + random.bounded(16.0);
        // Centres the branches on the direction of their parent: with a spread of 30, two branches
        // turn by -15 and 15, three by -30, 0 and 30, before the jitter of up to 6 degrees.
        const double turn = (i - (branches - 1) / 2.0) * spread + between(random, -6.0, 6.0);
        // A trunk of width 11 is down to about 1.09 after six splits; the floor of 0.8 keeps
        // deeper or thinner limbs visible.
        drawLimb(p, to, angle + turn, length * (0.70 + random.bounded(0.1)), std::max(0.8, width * 0.68),
                 depth - 1, random, colour, tips);
    }
}

} // namespace

QPixmap TSplashForm::StartPicture(bool fullColour)
{
    // A new pixmap has undefined content; the sky and soil fills below cover every pixel between
    // them.
    QPixmap picture(PictureWidth, PictureHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, fullColour);

    const QRect sky(0, 0, PictureWidth, GroundY);
    const QRect soil(0, GroundY, PictureWidth, PictureHeight - GroundY);
    if (fullColour) {
        QLinearGradient skyFill(0, 0, 0, GroundY);
        skyFill.setColorAt(0, QColor(0xF7, 0xF1, 0xDE));
        skyFill.setColorAt(1, QColor(0xDC, 0xE8, 0xC8));
        p.fillRect(sky, skyFill);
        QRadialGradient sun(QPointF(120, 120), 150);
        sun.setColorAt(0, QColor(255, 244, 200, 170));
        // The same colour with alpha 0 at the rim lets the glow fade out without an edge.
        sun.setColorAt(1, QColor(255, 244, 200, 0));
        p.fillRect(sky, sun);
        QLinearGradient soilFill(0, GroundY, 0, PictureHeight);
        soilFill.setColorAt(0, QColor(0x7A, 0x5C, 0x3E));
        soilFill.setColorAt(1, QColor(0x4A, 0x36, 0x24));
        p.fillRect(soil, soilFill);
    } else {
        p.fillRect(sky, QColor(0xF0, 0xF0, 0xE0));
        p.fillRect(soil, QColor(0x80, 0x60, 0x40));
    }
    // The grass covers rows 193 to 196 and so hides the seam between sky and soil.
    p.fillRect(QRect(0, GroundY - 3, PictureWidth, 4), QColor(0x5E, 0x8C, 0x3A));

    QRandomGenerator random(1700); // the same tree every time
    const QPointF foot(130, GroundY);
    QList<QPointF> tips;
    drawLimb(p, foot, 90, 46, 11, 6, random, QColor(0x5B, 0x40, 0x28), &tips);
    // Leaves come after the limbs so that they cover the tips.
    for (const QPointF &tip : tips) {
        const double r = 9 + random.bounded(7.0);
        const QColor leaf =
            fullColour ? QColor(0x3C + int(random.bounded(40)), 0x8D + int(random.bounded(40)), 0x2F, 170)
                       : QColor(0x30, 0x90, 0x30);
        p.setPen(Qt::NoPen);
        p.setBrush(leaf);
        p.drawEllipse(tip, r, r * 0.85);
    }
    // The roots have a generator of their own: the flat picture draws no random leaf colours, so a
    // shared one would give the roots another shape there.
    QRandomGenerator rootRandom(4711);
    for (const double angle : {-60.0, -90.0, -120.0})
        drawLimb(p, foot, angle, 22, 6, 4, rootRandom, QColor(0xD9, 0xC2, 0x9A), nullptr);

    // The name as large as fits beside the tree.
    const QRect titleRect(236, 62, 228, 64);
    QFont title(QStringLiteral("DejaVu Serif"));
    title.setBold(true);
    int size = 46;
    // Tries 46, 44, 42 and so on, and stops at the first size whose text is no wider than the 228
    // pixels of the rectangle.
    for (; size > 12; size -= 2) {
        title.setPixelSize(size);
        if (QFontMetrics(title).horizontalAdvance(QStringLiteral("Wurzelhain")) <= titleRect.width())
            break;
    }
    p.setFont(title);
    // The pale copy, 2 pixels to the right and below, must be painted first so that the title lies
    // over it.
    if (fullColour) {
        p.setPen(QColor(255, 255, 255, 160));
        p.drawText(titleRect.translated(2, 2), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wurzelhain"));
    }
    p.setPen(QColor(0x2E, 0x4A, 0x22));
    p.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Wurzelhain"));
    p.setPen(QPen(QColor(0x5E, 0x8C, 0x3A), 2));
    p.drawLine(238, 134, 462, 134);
    return picture;
}

QPixmap TSplashForm::PortablePicture(bool fullColour)
{
    QPixmap picture(40, 40);
    // The picture is laid over the start picture, which shows through around the stick.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, fullColour);
    // A memory stick: grey plug, dark body, green light.
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    p.drawRect(QRectF(14, 3, 12, 9));
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRect(QRectF(14, 7, 4, 3));
    p.drawRect(QRectF(22, 7, 4, 3));
    p.setBrush(fullColour ? QColor(0x2B, 0x57, 0x9A) : QColor(0, 0, 0x80));
    p.drawRoundedRect(QRectF(10, 12, 20, 25), 4, 4);
    p.setBrush(QColor(0x7C, 0xD6, 0x4A));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(20, 31), 2.5, 2.5);
    return picture;
}

QString TSplashForm::CopyrightText()
{
    static const char buildDate[] = __DATE__; // "Mmm dd yyyy"
    // The compiler pads a one-digit day with a blank, so the four digits of the year start at
    // offset 7 on any day. It is the year of compiling, not of running.
    const QString year = QString::fromLatin1(buildDate + 7, 4);
    return QStringLiteral("© Wurzelhain-Entwickler") + u' ' + QStringLiteral("2024-") + year;
}

TSplashForm::TSplashForm(QWidget *parent) : TSplashForm(ShowSplashFlag(), parent) {}

TSplashForm::TSplashForm(bool showNow, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    // Closing only hides the window; the object stays until its owner or parent deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setLineWidth(1);
    outer->addWidget(Panel1);

    auto *layout = new QVBoxLayout(Panel1);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    const bool fullColour = GetScreenColorDepth() >= 9;
    Image = new QLabel(Panel1);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setPixmap(StartPicture(fullColour));
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Image);

    // A child of the picture label and in no layout, so it is placed by hand: x = 480 - 48 = 432
    // and a width of 40 leave 8 pixels to the right edge.
    USBImage = new QLabel(Image);
    USBImage->setObjectName(QStringLiteral("USBImage"));
    USBImage->setPixmap(PortablePicture(fullColour));
    USBImage->setGeometry(PictureWidth - 48, 8, 40, 40);
    USBImage->setVisible(IsPortableMode());

    Bevel1 = new QFrame(Panel1);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    layout->addWidget(Bevel1);

    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(12, 8, 12, 9);
    _VersionLabel = new QLabel(QStringLiteral("Version "), Panel1);
    _VersionLabel->setObjectName(QStringLiteral("_VersionLabel"));
    _Copyright = new QLabel(CopyrightText(), Panel1);
    _Copyright->setObjectName(QStringLiteral("_Copyright"));
    strip->addWidget(_VersionLabel);
    strip->addStretch();
    strip->addWidget(_Copyright);
    layout->addLayout(strip);

    PrepareForm(this);
    setFixedSize(sizeHint());

    if (showNow) {
        // The event loop may not be running yet, so the window is painted at once and pending
        // window events are handled here. User input stays queued, so no click is acted on in the
        // middle of the start.
        show();
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void TSplashForm::FormShow()
{
    _VersionLabel->setText(ReadLangTextFromFile("Version") + u' ' + ProgramVersion());
    QPalette colours = palette();
    const QColor text = IsHighContrast() ? QColor(Qt::black) : colours.color(QPalette::WindowText);
    for (QLabel *label : {_VersionLabel, _Copyright}) {
        QPalette labelColours = label->palette();
        labelColours.setColor(QPalette::WindowText, text);
        label->setPalette(labelColours);
    }
    // The constructor fixed the size for the placeholder version text. It is fixed anew for the
    // real text before width() and height() are used for centring.
    adjustSize();
    setFixedSize(sizeHint());
    move(GetCenteredLeft(width()), GetCenteredTop(height()));
}

void TSplashForm::CloseIt()
{
    close();
}

void TSplashForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    CloseIt();
}

void TSplashForm::showEvent(QShowEvent *event)
{
    // Runs before the first painting, so the window appears with its final text and place.
    FormShow();
    QWidget::showEvent(event);
}
