#include "mainwindow/NavigatorView.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

#include <QComboBox>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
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
    setFocusPolicy(Qt::StrongFocus);

    auto button = [this](const char *name, Qt::ArrowType arrow, const char *hintKey, auto handler) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setArrowType(arrow);
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        b->setToolTip(GetLangText(hintKey));
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    m_back = button("Zurueck", Qt::LeftArrow, "NaviBack", [this] { ZurueckClick(0); });
    m_forward = button("Vor", Qt::RightArrow, "NaviForward", [this] { VorClick(0); });
    m_swap = button("Swap", Qt::RightArrow, "NaviSwap", [this] { SwapPartner(); });
    m_up = button("Up", Qt::UpArrow, "NaviUp", [this] { ChildPageUp(); });
    m_down = button("Down", Qt::DownArrow, "NaviDown", [this] { ChildPageDown(); });
    auto combo = [this](const char *name, auto handler) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFocusPolicy(Qt::NoFocus);
        c->setEnabled(false);
        connect(c, &QComboBox::activated, this, handler);
        return c;
    };
    m_backBox = combo("PersonZurueck", [this](int i) { ZurueckClick(i); });
    m_forwardBox = combo("PersonVor", [this](int i) { VorClick(i); });
    updateControls();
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

void TNavigatorView::rebuild(TPerson *person, TPerson *partner, bool addToHistory)
{
    TPerson *old = m_model.Centre();
    if (addToHistory && old && old != person)
        m_history.AddToBackHistory(old);
    CurrentPerson = person;
    m_model.Build(person, partner);
    updateControls();
    update();
    emit PersonChanged(person);
}

void TNavigatorView::ShowPersonEx(TPerson *person, bool addToHistory)
{
    rebuild(person, m_model.ChoosePartner(person), addToHistory);
}

void TNavigatorView::ShowPersonWithPartner(TPerson *person, TPerson *partner)
{
    rebuild(person, partner, true);
}

void TNavigatorView::Refresh()
{
    ShowPerson(m_model.Centre());
}

void TNavigatorView::Reset()
{
    m_model.Build(nullptr, nullptr);
    m_history.Clear();
    updateControls();
    update();
}

void TNavigatorView::SwapPartner()
{
    m_model.SwapPartner();
    updateControls();
    update();
}

void TNavigatorView::ChildPageUp()
{
    m_model.PageUp();
    updateControls();
    update();
}

void TNavigatorView::ChildPageDown()
{
    m_model.PageDown();
    updateControls();
    update();
}

void TNavigatorView::PersonClick(int slot)
{
    if (TPerson *person = m_model.SlotPerson(slot)) {
        ShowPersonWithPartner(person, m_model.SlotPerson(slot ^ 1));
        return;
    }
    if (slot != 1 && m_model.IsAddableSlot(slot))
        emit AddRelativeRequested(slot);
}

void TNavigatorView::KindClick(int i)
{
    if (TPerson *child = m_model.ChildOnPage(i)) {
        ShowPerson(child);
        return;
    }
    if (m_model.Centre())
        emit AddChildRequested(i);
}

void TNavigatorView::EditClick()
{
    if (TPerson *centre = m_model.Centre())
        emit EditRequested(centre);
}

void TNavigatorView::ZurueckClick(int i)
{
    if (i < 0 || i >= m_history.Back().size())
        return;
    ShowPersonEx(m_history.GoBackSteps(i, m_model.Centre()), false);
}

void TNavigatorView::VorClick(int i)
{
    if (i < 0 || i >= m_history.Forward().size())
        return;
    ShowPersonEx(m_history.GoForwardSteps(i, m_model.Centre()), false);
}

void TNavigatorView::updateControls()
{
    auto fill = [](QComboBox *box, QToolButton *button, const QList<TNaviHistoryEntry> &list) {
        box->clear();
        box->addItems(TNaviHistory::Texts(list));
        box->setCurrentIndex(list.isEmpty() ? -1 : 0);
        box->setEnabled(!list.isEmpty());
        button->setVisible(!list.isEmpty());
    };
    fill(m_backBox, m_back, m_history.Back());
    fill(m_forwardBox, m_forward, m_history.Forward());
    const bool shown = m_model.Centre() != nullptr;
    m_backBox->setVisible(shown);
    m_forwardBox->setVisible(shown);
    m_swap->setVisible(shown && m_model.CanSwap());
    m_up->setVisible(shown && m_model.HasPreviousChildPage());
    m_down->setVisible(shown && m_model.HasNextChildPage());

    const TNaviLayout layout = Layout();
    const int comboWidth = std::clamp(layout.metrics.boxWidth, 80, 220);
    m_backBox->setGeometry(8, 8, comboWidth, 23);
    m_forwardBox->setGeometry(8, 8 + 23 + 4, comboWidth, 23);
    m_back->move(8 + comboWidth + 4, 8);
    m_forward->move(8 + comboWidth + 4, 8 + 23 + 4);
    const QRect partner = layout.slotBoxes[0];
    m_swap->move(partner.left(), partner.bottom() + 1 + 4);
    const QRect first = layout.childBoxes[0];
    m_up->move(first.left(), first.top() - 4 - 24);
    const QRect last = layout.childBoxes[std::max(0, m_model.ChildBoxCountOnPage() - 1)];
    m_down->move(last.left(), last.bottom() + 1 + 4);
}

void TNavigatorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateControls();
}

void TNavigatorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_model.Centre())
        return QWidget::mousePressEvent(event);
    const QPoint pos = event->position().toPoint();
    const TBoxRef box = BoxAt(pos);
    if (box.kind == TBoxKind::Slot)
        box.index == 1 ? EditClick() : PersonClick(box.index);
    else if (box.kind == TBoxKind::Child)
        KindClick(box.index);
    else {
        // Markers: further ancestors of the father's or mother's half, descendants of a child.
        const TNaviLayout layout = Layout();
        const int half = GetNaviShownSlotCount(m_generations) / 4;
        for (int k = 0; k < 2 * half && k < 32; ++k)
            if (layout.ancestorMarkers[k].contains(pos))
                return PersonClick(k < half ? 2 : 3);
        for (int i = 0; i < NaviChildPageSize; ++i)
            if (!layout.childBoxes[i].isEmpty() && layout.descendantMarkers[i].contains(pos))
                return KindClick(i);
    }
}

void TNavigatorView::keyPressEvent(QKeyEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier) || !m_model.Centre())
        return QWidget::keyPressEvent(event);
    const int key = event->key();
    if (key == Qt::Key_Up)
        PersonClick(2);
    else if (key == Qt::Key_Down)
        PersonClick(3);
    else if (key == Qt::Key_Left)
        PersonClick(0);
    else if (key == Qt::Key_Right)
        SwapPartner();
    else if (key >= Qt::Key_1 && key <= Qt::Key_9)
        KindClick(key - Qt::Key_1);
    else if (key == Qt::Key_0)
        KindClick(9);
    else
        return QWidget::keyPressEvent(event);
    event->accept();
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
