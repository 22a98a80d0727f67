#include "platform/FontAdvances.h"

#include <QPaintDevice>

#include <unordered_map>

TFontAdvances::TFontAdvances(const QFont &font, const QPaintDevice *device)
    : m_metrics(font, const_cast<QPaintDevice *>(device)), m_advances(0x10000, -1.0f)
{
}

double TFontAdvances::Advance(QChar c)
{
    if (c.isSurrogate() || c.isMark())
        return -1;
    float &advance = m_advances[c.unicode()];
    if (advance < 0)
        advance = float(m_metrics.horizontalAdvance(c));
    return advance;
}

bool TFontAdvances::Ends(const QString &text, std::vector<double> &ends)
{
    ends.assign(std::size_t(text.size()) + 1, 0.0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double advance = Advance(text.at(i));
        if (advance < 0)
            return false;
        ends[std::size_t(i) + 1] = ends[std::size_t(i)] + advance;
    }
    return true;
}

std::shared_ptr<TFontAdvances> TFontAdvances::For(const QFont &font, const QPaintDevice *device)
{
    // The last font asked for is kept aside: text is mostly written in one font after another.
    thread_local std::unordered_map<QString, std::shared_ptr<TFontAdvances>> tables;
    thread_local QFont lastFont;
    thread_local const QPaintDevice *lastDevice = nullptr;
    thread_local std::shared_ptr<TFontAdvances> last;
    if (last && device == lastDevice && font == lastFont)
        return last;
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    QString key = font.key();
    key += u'@';
    key += QString::number(dpiX);
    key += u'x';
    key += QString::number(dpiY);
    std::shared_ptr<TFontAdvances> &table = tables[key];
    if (!table)
        table = std::make_shared<TFontAdvances>(font, device);
    lastFont = font;
    lastDevice = device;
    last = table;
    return table;
}
