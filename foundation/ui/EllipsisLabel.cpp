/*
 * Paints a single line of text shortened to the label's present width and keeps the tool tip in
 * step with it. The stored text stays whole; the shortened form is worked out anew at each paint,
 * so a resize needs no handling of its own.
 */
#include "foundation/ui/EllipsisLabel.h"

#include <QPainter>
#include <QStyle>

TEllipsisLabel::TEllipsisLabel(QWidget *parent, Qt::TextElideMode mode) : QLabel(parent), m_mode(mode)
{
    // Plain text keeps characters such as < in data from being read as markup. The Ignored policy
    // lets a layout choose the width without regard to the text's length.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString TEllipsisLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), m_mode, contentsRect().width());
}

QSize TEllipsisLabel::minimumSizeHint() const
{
    // Any width will do: the text gives way with an ellipsis.
    return QSize(fontMetrics().averageCharWidth() * 4, QLabel::minimumSizeHint().height());
}

void TEllipsisLabel::paintEvent(QPaintEvent *)
{
    const QString shown = ShownText();
    const QString hint = shown == text() ? QString() : text();
    // Set only on a change, as each setToolTip sends an event. Painting owns the tool tip: one set
    // from outside is replaced at the next paint.
    if (toolTip() != hint)
        setToolTip(hint);
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shown,
                          foregroundRole());
}
