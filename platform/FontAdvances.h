// The advance widths of a font's characters on a paint device, measured once per character
// and kept per font and resolution: measuring text character by character (as printer text
// extents do) then costs a table look-up instead of a text layout.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <memory>
#include <vector>

class QPaintDevice;

class TFontAdvances
{
public:
    TFontAdvances(const QFont &font, const QPaintDevice *device);

    /// The character's advance; -1 for a surrogate or a combining mark, which join their
    /// neighbours so that only the whole text can be measured.
    double Advance(QChar c);
    /// The end of every character of the text (ends[0] = 0, ends[n] = the width); false
    /// when the text holds a character Advance cannot measure alone.
    bool Ends(const QString &text, std::vector<double> &ends);
    const QFontMetricsF &Metrics() const { return m_metrics; }

    /// The table of the font on the device, shared by every caller of this thread.
    static std::shared_ptr<TFontAdvances> For(const QFont &font, const QPaintDevice *device);

private:
    QFontMetricsF m_metrics;
    std::vector<float> m_advances;
};
