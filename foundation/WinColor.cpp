#include "foundation/WinColor.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// Windows system colour indices and the palette role that stands for each here.
QColor systemColor(int index, const QPalette &pal)
{
    switch (index) {
    case 0:  // scroll bar
    case 15: // button face
    case 4:  // menu
    case 30: // menu bar
        return pal.color(QPalette::Button);
    case 1:  // desktop
    case 12: // application workspace
    case 16: // button shadow
        return pal.color(QPalette::Mid);
    case 2:  // active caption
    case 13: // highlight
    case 26: // hot-tracked item
    case 27: // gradient of the active caption
    case 29: // menu highlight
        return pal.color(QPalette::Highlight);
    case 3:  // inactive caption
    case 28: // gradient of the inactive caption
    case 10: // active border
    case 11: // inactive border
    case 22: // 3-D light
        return pal.color(QPalette::Midlight);
    case 5: // window
        return pal.color(QPalette::Base);
    case 6:  // window frame
    case 21: // 3-D dark shadow
        return pal.color(QPalette::Shadow);
    case 7: // menu text
    case 8: // window text
        return pal.color(QPalette::WindowText);
    case 9:  // caption text
    case 14: // highlighted text
        return pal.color(QPalette::HighlightedText);
    case 17: // grey text
    case 19: // inactive caption text
        return pal.color(QPalette::Disabled, QPalette::Text);
    case 18: // button text
        return pal.color(QPalette::ButtonText);
    case 20: // button highlight
        return pal.color(QPalette::Light);
    case 23: // tooltip text
        return pal.color(QPalette::ToolTipText);
    case 24: // tooltip background
        return pal.color(QPalette::ToolTipBase);
    default:
        return QColor(Qt::gray);
    }
}

} // namespace

QColor WinColorToQColor(TWinColor color, const QPalette *palette)
{
    if (IsSystemWinColor(color)) {
        if (palette)
            return systemColor(int(color & 0xFF), *palette);
        if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return systemColor(int(color & 0xFF), QGuiApplication::palette());
        return systemColor(int(color & 0xFF), QPalette(QColor(0xF0, 0xF0, 0xF0)));
    }
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

TWinColor QColorToWinColor(const QColor &color)
{
    if (!color.isValid())
        return 0;
    const QColor rgb = color.toRgb();
    return MakeWinColor(rgb.red(), rgb.green(), rgb.blue());
}

QByteArray FormatWinColor(TWinColor color, bool upperCase)
{
    QByteArray digits = QByteArray::number(color, 16);
    if (digits.size() < 6)
        digits.prepend(QByteArray(6 - digits.size(), '0'));
    if (upperCase)
        digits = digits.toUpper();
    return "0x" + digits;
}
