// The navigator panel's painting, the lookup of the box under the mouse, and its
// mouse and key handling.
#include "mainwindow/NavigatorView.h"

#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDataText.h"
#include "model/PersonDisplayTexts.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QToolTip>

#include <cmath>

namespace
{
// The line colour is read from the settings at each call, so a changed setting shows at the next
// repaint without any cached colour to reset. A dim line uses the same base colour, shifted in
// brightness by 64.
QColor lineColour(bool dim)
{
    const TWinColor c = Settings().Allgemein.NavigatorLineColor;
    return WinColorToQColor(dim ? ShiftColorBrightness(c, 64) : c);
}
} // namespace

// ---- mouse and keys -----------------------------------------------------------------------

int TNavigatorView::markerAt(const QPoint &pos, bool &ancestor) const
{
    // Half of the shown slots form the outermost ancestor column, and marker k belongs to the k-th
    // box of it. With 64 shown slots there are 32 candidates, k = 0 to 31, which is also the size
    // of m_ancestorGenerations; the second loop condition keeps k inside that array.
    const int first = GetNaviShownSlotCount(m_generations) / 2;
    for (int k = 0; k < first && k < 32; ++k)
        if (m_ancestorGenerations[k] > 0 && m_layout.ancestorMarkers[k].contains(pos)) {
            // The flag is written only on a hit, so callers must ignore it when the result is -1.
            // The index alone is ambiguous, because ancestor and descendant markers both count
            // from 0.
            ancestor = true;
            return k;
        }
    // The tests here match those in paintEvent, so a descendant marker reacts to the mouse only
    // where its arrow is drawn. Change both together.
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (m_descendantGenerations[i] > 0 && !m_layout.childBoxes[i].isEmpty() &&
            m_layout.descendantMarkers[i].contains(pos)) {
            ancestor = false;
            return i;
        }
    return -1;
}

void TNavigatorView::mousePressEvent(QMouseEvent *event)
{
    // Other buttons, and any click while there is no centre person, go to the base class.
    // Everything below may therefore rely on a centre being set.
    if (event->button() != Qt::LeftButton || !m_model.Centre())
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const TBoxRef box = BoxAt(pos);
    if (box.kind == TBoxKind::Slot) {
        // Slot 1 holds the centre person, so a click there asks for the editor instead of centring
        // that person again.
        box.index == 1 ? EditClick() : PersonClick(box.index);
        return;
    }
    if (box.kind == TBoxKind::Child) {
        KindClick(box.index);
        return;
    }
    // Markers: further ancestors of the father's or mother's half, descendants of a child.
    bool ancestor = false;
    // Markers are tried only after the boxes, so a box wins where the two overlap.
    const int marker = markerAt(pos, ancestor);
    if (marker < 0)
        return;
    // The first half of the ancestor markers lies on the father's side (slot 2), the rest on the
    // mother's (slot 3). With 64 shown slots the limit is 16: marker 15 leads to slot 2, marker 16
    // to slot 3. The click centres that parent, which brings the further generations closer.
    if (ancestor)
        PersonClick(marker < GetNaviShownSlotCount(m_generations) / 4 ? 2 : 3);
    else
        KindClick(marker);
}

void TNavigatorView::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const TNaviBox *box = Box(BoxAt(pos));
    bool ancestor = false;
    // Box() yields null for a point outside the boxes, hence the test before reading its hand
    // flag. Only the returned index matters here; which kind of marker was hit is not used.
    const bool hand = (box && box->hand) || markerAt(pos, ancestor) >= 0;
    setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

void TNavigatorView::keyPressEvent(QKeyEvent *event)
{
    // The digits of the main keyboard only, not those of the number pad.
    if ((event->modifiers() & Qt::ControlModifier) && !(event->modifiers() & Qt::KeypadModifier) &&
        m_model.Centre() && HandleCtrlKey(event->key())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TNavigatorView::OpenContextMenuAt(const QPoint &pos, bool exec)
{
    const TBoxRef box = BoxAt(pos);
    // The person and the index are stored before the menu opens, so that handlers of aboutToShow
    // can already read them. On the background the person is null and the Tag is -1.
    m_popupPerson = BoxPerson(box);
    m_personMenu->setProperty("Tag", box.index);
    if (!m_popupPerson && m_info->isVisibleTo(this) && m_info->geometry().contains(pos))
        return;
    // popup() emits aboutToShow itself. Without exec the signal is emitted by hand, so its
    // handlers run although no menu appears on the screen.
    if (exec)
        m_personMenu->popup(mapToGlobal(pos));
    else
        emit m_personMenu->aboutToShow();
}

void TNavigatorView::contextMenuEvent(QContextMenuEvent *event)
{
    OpenContextMenuAt(event->pos(), true);
    event->accept();
}

// ---- box lookup ---------------------------------------------------------------------------

TNavigatorView::TBoxRef TNavigatorView::BoxAt(const QPoint &pos) const
{
    // The boxes count only while there is a centre, as in paintEvent, which draws none without
    // one.
    if (!m_model.Centre())
        return {};
    // Slots are searched before child boxes and the first hit is returned. Boxes not shown are
    // skipped, since their rectangles must not catch the mouse.
    for (int slot = 0; slot < NaviSlotCount; ++slot)
        if (m_slotBoxes[slot].shown && m_slotBoxes[slot].rect.contains(pos))
            return {TBoxKind::Slot, slot};
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (m_childBoxes[i].shown && m_childBoxes[i].rect.contains(pos))
            return {TBoxKind::Child, i};
    return {};
}

// The pointer refers to the view's own arrays, so the caller must not delete it, and its content
// changes when the boxes are refilled. A kind of None or an index out of range gives null, which
// the text and colour getters below turn into their defaults.
const TNaviBox *TNavigatorView::Box(TBoxRef box) const
{
    if (box.kind == TBoxKind::Slot && box.index >= 0 && box.index < NaviSlotCount)
        return &m_slotBoxes[box.index];
    if (box.kind == TBoxKind::Child && box.index >= 0 && box.index < NaviChildPageSize)
        return &m_childBoxes[box.index];
    return nullptr;
}

TPerson *TNavigatorView::BoxPerson(TBoxRef box) const
{
    // The person comes from the model, not from the filled box. A reference of kind None never
    // reaches the model with its index of -1.
    switch (box.kind) {
    case TBoxKind::Slot:
        return m_model.SlotPerson(box.index);
    case TBoxKind::Child:
        return m_model.ChildOnPage(box.index);
    default:
        return nullptr;
    }
}

QString TNavigatorView::BoxName(TBoxRef box) const
{
    const TNaviBox *b = Box(box);
    return b ? b->main : QString();
}

QString TNavigatorView::BoxLifeLine(TBoxRef box) const
{
    const TNaviBox *b = Box(box);
    return b ? b->sub : QString();
}

QString TNavigatorView::BoxHint(TBoxRef box) const
{
    const TNaviBox *b = Box(box);
    return b ? b->hint : QString();
}

QColor TNavigatorView::BoxColour(TBoxRef box) const
{
    const TNaviBox *b = Box(box);
    return WinColorToQColor(b ? b->colour : NaviEmptyBoxColour());
}

// ---- painting -----------------------------------------------------------------------------

void TNavigatorView::paintBox(QPainter &painter, const TNaviBox &box) const
{
    const QRect &rect = box.rect;
    painter.setPen(box.person ? QColor(90, 90, 90) : QColor(150, 150, 150));
    painter.setBrush(WinColorToQColor(box.colour));
    // drawRect with a one-pixel pen covers one pixel more than the given width and height. Taking
    // one off each keeps the outline inside the box: a box of 100 by 20 paints exactly 100 by 20
    // pixels.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    if (box.colVisible) {
        painter.setPen(Qt::black);
        painter.setBrush(WinColorToQColor(box.colourCode));
        painter.drawRect(box.colRect.adjusted(0, 0, -1, -1));
    }
    if (box.picVisible && !box.pic.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(box.picRect, box.pic);
        painter.setPen(QColor(0, 0, 0, 60));
        // The brush still holds a fill colour from above; without clearing it, the frame would
        // paint over the picture.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.picRect.adjusted(0, 0, -1, -1));
    }
    // A box without a name gets no life-span line either.
    if (box.main.isEmpty())
        return;
    QFont nameFont(QStringLiteral("Arial"));
    // Qt rejects point sizes of zero or less, so the name never goes below 1.
    nameFont.setPointSize(std::max(1, box.namePt));
    nameFont.setBold(box.bold);
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    const QString name = QFontMetrics(nameFont).elidedText(box.main, Qt::ElideRight, box.mainRect.width());
    // The name moves to the top only when the second line needs the room below it; otherwise it is
    // centred vertically.
    painter.drawText(box.mainRect, (box.subVisible ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft, name);
    if (box.subVisible && !box.sub.isEmpty()) {
        QFont lifeFont(QStringLiteral("Arial"));
        lifeFont.setPointSize(box.lifePt);
        painter.setFont(lifeFont);
        painter.setPen(QColor(40, 40, 40));
        painter.drawText(box.subRect, Qt::AlignLeft | Qt::AlignBottom,
                         QFontMetrics(lifeFont).elidedText(box.sub, Qt::ElideRight, box.subRect.width()));
    }
}

void TNavigatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), WinColorToQColor(Settings().Allgemein.NavigatorColor));
    if (!m_model.Centre())
        return;
    const TNaviLayout &layout = m_layout;

    painter.setPen(Qt::NoPen);
    // The connecting lines come before the boxes, so that a box covers any part of a line that
    // runs beneath it.
    for (const TNaviLine &line : layout.lines)
        painter.fillRect(line.rect, lineColour(line.dim));

    for (const TNaviBox &box : m_slotBoxes)
        if (box.shown)
            paintBox(painter, box);
    for (const TNaviBox &box : m_childBoxes)
        if (box.shown)
            paintBox(painter, box);

    // Markers: an arrow where further generations follow.
    painter.setRenderHint(QPainter::Antialiasing);
    // paintBox leaves its own pen and brush in the painter, so both are set anew for the arrows.
    // Antialiasing is switched on only now, which keeps the straight edges of the boxes sharp.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lineColour(false));
    auto arrow = [&](const QRect &r, bool right) {
        // The arrow keeps a margin inside its marker. A 12 by 12 marker at the origin gives x from
        // 3 to 9 and y from 2 to 10, so the right-pointing tip lies at (9, 6) and the
        // left-pointing one at (3, 6).
        const QRectF a = QRectF(r).adjusted(3, 2, -3, -2);
        QPainterPath path;
        if (right) {
            path.moveTo(a.left(), a.top());
            path.lineTo(a.right(), a.center().y());
            path.lineTo(a.left(), a.bottom());
        } else {
            path.moveTo(a.right(), a.top());
            path.lineTo(a.left(), a.center().y());
            path.lineTo(a.right(), a.bottom());
        }
        path.closeSubpath();
        painter.drawPath(path);
    };
    const int first = GetNaviShownSlotCount(m_generations) / 2;
    for (int k = 0; k < first && k < 32; ++k)
        if (!layout.ancestorMarkers[k].isEmpty() && m_ancestorGenerations[k] > 0)
            arrow(layout.ancestorMarkers[k], true);
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (!layout.childBoxes[i].isEmpty() && m_descendantGenerations[i] > 0)
            arrow(layout.descendantMarkers[i], false);
}

bool TNavigatorView::event(QEvent *e)
{
    if (e->type() == QEvent::LanguageChange && m_model.Centre()) {
        // The panel texts ("no picture", the person text) follow a switch of the language.
        ShowPersonInfoText(m_model.Centre());
        // Passing the current number keeps the picture the user had paged to. The event then still
        // goes on to QWidget::event below.
        ShowPictureAt(m_model.Centre(), m_pictureNumber);
    }
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        QString hint = BoxHint(BoxAt(help->pos()));
        // A marker is asked only when no box supplies a hint, so a box's own hint takes
        // precedence.
        if (hint.isEmpty()) {
            bool ancestor = false;
            const int marker = markerAt(help->pos(), ancestor);
            if (marker >= 0)
                hint = GetNaviGenerationsHint(ancestor ? m_ancestorGenerations[marker]
                                                       : m_descendantGenerations[marker]);
        }
        // A tip left from the previous position has to be hidden explicitly when nothing under the
        // mouse has a hint.
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(e);
}
