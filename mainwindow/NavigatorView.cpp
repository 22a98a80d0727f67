#include "mainwindow/NavigatorView.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolTip>

namespace
{
QString yearOf(const QString &date)
{
    static const QRegularExpression year(QStringLiteral("\\b(\\d{3,4})\\b"));
    const QRegularExpressionMatch match = year.match(date);
    return match.hasMatch() ? match.captured(1) : QString();
}

QColor lineColour(bool dim)
{
    const TWinColor c = Settings().Allgemein.NavigatorLineColor;
    return WinColorToQColor(dim ? ShiftColorBrightness(c, 64) : c);
}
} // namespace

TNavigatorView::TNavigatorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigatorPanel"));
    m_generations = ClampNaviGenerations(Settings().Allgemein.NavigatorGenerations);
    setMinimumSize(400, 300);
    setMouseTracking(true);
}

QString TNavigatorView::LifeYears(const TPerson *person)
{
    if (!person)
        return {};
    QString born = yearOf(person->GetBirthDate());
    if (born.isEmpty())
        born = yearOf(person->GetChristeningDate());
    QString died = yearOf(person->GetDeathDate());
    if (died.isEmpty())
        died = yearOf(person->GetBurialDate());
    if (!born.isEmpty() && !died.isEmpty())
        return born + QStringLiteral(" - ") + died;
    if (!born.isEmpty())
        return QStringLiteral("* ") + born;
    if (!died.isEmpty())
        return QStringLiteral("\u2020 ") + died;
    return {};
}

void TNavigatorView::rebuild(TPerson *person, TPerson *partner)
{
    m_model.Build(person, partner);
    update();
    emit PersonChanged(person);
}

void TNavigatorView::ShowPerson(TPerson *person)
{
    rebuild(person, m_model.ChoosePartner(person));
}

void TNavigatorView::ShowPersonWithPartner(TPerson *person, TPerson *partner)
{
    rebuild(person, partner);
}

void TNavigatorView::Refresh()
{
    ShowPerson(m_model.Centre());
}

void TNavigatorView::SwapPartner()
{
    m_model.SwapPartner();
    update();
}

void TNavigatorView::ChildPageUp()
{
    m_model.PageUp();
    update();
}

void TNavigatorView::ChildPageDown()
{
    m_model.PageDown();
    update();
}

void TNavigatorView::SetGenerations(int generations)
{
    m_generations = ClampNaviGenerations(generations);
    Settings().Allgemein.NavigatorGenerations = m_generations;
    update();
}

TNaviLayoutInput TNavigatorView::layoutInput() const
{
    TNaviLayoutInput in;
    in.panelWidth = width();
    in.panelHeight = height();
    in.generations = m_generations;
    in.dpi = logicalDpiY();
    in.childBoxCount = m_model.ChildBoxCountOnPage();
    in.partnerVisible = m_model.PartnerBoxVisible();
    for (int slot = 0; slot < NaviSlotCount; ++slot) {
        in.addable[slot] = m_model.IsAddableSlot(slot);
        in.filled[slot] = m_model.SlotPerson(slot) != nullptr;
    }
    return in;
}

TNaviLayout TNavigatorView::Layout() const
{
    return ComputeNaviLayout(layoutInput());
}

TNavigatorView::TBoxRef TNavigatorView::BoxAt(const QPoint &pos) const
{
    if (!m_model.Centre())
        return {};
    const TNaviLayout layout = Layout();
    for (int slot = 0; slot < NaviSlotCount; ++slot)
        if (layout.slotBoxes[slot].contains(pos))
            return {TBoxKind::Slot, slot};
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (layout.childBoxes[i].contains(pos))
            return {TBoxKind::Child, i};
    return {};
}

TPerson *TNavigatorView::BoxPerson(TBoxRef box) const
{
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
    const TPerson *person = BoxPerson(box);
    if (!person)
        return {};
    const TGeneralSettings &s = Settings().Allgemein;
    return GetPersonDisplayName(person, s.VornamenZuerstImNavigator, s.NurRufnamenImNavigator);
}

QString TNavigatorView::BoxLifeLine(TBoxRef box) const
{
    return LifeYears(BoxPerson(box));
}

QString TNavigatorView::BoxHint(TBoxRef box) const
{
    if (const TPerson *person = BoxPerson(box)) {
        const TGeneralSettings &s = Settings().Allgemein;
        return GetPersonInfoTextEx(person, s.VornamenZuerstImNavigator);
    }
    if (box.kind == TBoxKind::Child)
        return box.index == 0 ? GetLangText("NaviAddChild") : QString();
    if (box.kind == TBoxKind::Slot)
        return m_model.EmptySlotHint(box.index);
    return {};
}

QColor TNavigatorView::BoxColour(TBoxRef box) const
{
    if (const TPerson *person = BoxPerson(box))
        return WinColorToQColor(GetNaviBoxColour(person));
    if (box.kind == TBoxKind::Slot)
        return WinColorToQColor(m_model.EmptySlotColour(box.index));
    return WinColorToQColor(NaviEmptyBoxColour());
}

void TNavigatorView::paintBox(QPainter &painter, const QRect &rect, TBoxRef box, int level) const
{
    const TNaviMetrics m = ComputeNaviMetrics(width(), height(), m_generations, logicalDpiY());
    painter.setPen(QColor(100, 100, 100));
    painter.setBrush(BoxColour(box));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));

    const QString name = BoxName(box);
    if (name.isEmpty())
        return;
    const int lifePt = NaviLifePtForLevel(m, level);
    const bool withLife = NaviShowsLifeLine(lifePt);
    const QRect inner = rect.adjusted(3, 1, -3, -1);

    QFont nameFont(QStringLiteral("Arial"));
    nameFont.setPointSize(std::max(1, NaviFontPtForLevel(m, level)));
    nameFont.setBold(box.kind == TBoxKind::Slot && box.index == 1);
    painter.setFont(nameFont);
    painter.setPen(Qt::black);
    const QFontMetrics nameMetrics(nameFont);
    const QString shownName = nameMetrics.elidedText(name, Qt::ElideRight, inner.width());
    if (!withLife) {
        painter.drawText(inner, Qt::AlignLeft | Qt::AlignVCenter, shownName);
        return;
    }
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop, shownName);
    QFont lifeFont(QStringLiteral("Arial"));
    lifeFont.setPointSize(lifePt);
    painter.setFont(lifeFont);
    painter.drawText(inner, Qt::AlignLeft | Qt::AlignBottom, BoxLifeLine(box));
}

void TNavigatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), WinColorToQColor(Settings().Allgemein.NavigatorColor));
    if (!m_model.Centre())
        return;
    const TNaviLayout layout = Layout();

    painter.setPen(Qt::NoPen);
    for (const TNaviLine &line : layout.lines)
        painter.fillRect(line.rect, lineColour(line.dim));

    for (int slot = 0; slot < NaviSlotCount; ++slot)
        if (!layout.slotBoxes[slot].isEmpty())
            paintBox(painter, layout.slotBoxes[slot], {TBoxKind::Slot, slot}, GetNaviSlotGeneration(slot));
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (!layout.childBoxes[i].isEmpty())
            paintBox(painter, layout.childBoxes[i], {TBoxKind::Child, i}, 0);

    // Markers: an arrow where further generations follow.
    painter.setPen(Qt::NoPen);
    painter.setBrush(lineColour(false));
    auto arrow = [&](const QRect &r, bool right) {
        QPainterPath path;
        if (right) {
            path.moveTo(r.left(), r.top());
            path.lineTo(r.right(), r.center().y());
            path.lineTo(r.left(), r.bottom());
        } else {
            path.moveTo(r.right(), r.top());
            path.lineTo(r.left(), r.center().y());
            path.lineTo(r.right(), r.bottom());
        }
        path.closeSubpath();
        painter.drawPath(path);
    };
    const int first = GetNaviShownSlotCount(m_generations) / 2;
    for (int k = 0; k < first && k < 32; ++k)
        if (!layout.ancestorMarkers[k].isEmpty() &&
            GetAncestorGenerations(m_model.SlotPerson(first + k), 10) > 0)
            arrow(layout.ancestorMarkers[k], true);
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (!layout.childBoxes[i].isEmpty() && GetDescendantGenerations(m_model.ChildOnPage(i), 10) > 0)
            arrow(layout.descendantMarkers[i], false);
}

bool TNavigatorView::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(e);
        const TBoxRef box = BoxAt(help->pos());
        const QString hint = BoxHint(box);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(e);
}
