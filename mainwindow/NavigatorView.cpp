/*
 * Runs the navigator panel around one centre person. Showing a person ends in rebuild, which keeps
 * the old boxes in the cache, fills the model, then refills the boxes and places the controls;
 * swapping, paging and resizing repeat the later steps. refillBoxes computes m_layout from the
 * model and updateControls places the widgets by it, so the model changes first and the controls
 * come last. Person pointers sit in the model, the history, the boxes and m_popupPerson, and the
 * family's notices and the closing of the file clear them. Requests to add or edit leave as
 * signals.
 */
#include "mainwindow/NavigatorView.h"

#include "foundation/TextUtils.h"
#include "mainwindow/PersonSummaryHook.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/EditorHooks.h"
#include "mainwindow/RelativeHooks.h"

#include "foundation/ui/ExtendedImage.h"
#include "foundation/ui/MediaDisplay.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDataText.h"
#include "model/PersonDelete.h"
#include "model/PersonDisplayTexts.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace
{
// Halves go up for negative values too: 12.5 gives 13 and -2.5 gives -2, where std::round would
// give -3. The tiny addition catches a product that lands just under a half.
int navigatorViewRoundHalfUp(double v)
{
    return int(std::floor(v + 0.5 + 1e-9));
}

// Small pictures of the navigator's buttons, drawn in the line colour.
QIcon naviIcon(const QString &kind)
{
    // Tested by prefix before the other kinds, so that "picleft" and "picright" get the small
    // pixmap; a "pic" kind other than "picright" points left.
    if (kind.startsWith(QLatin1String("pic"))) {
        // The small arrows beside the picture: a filled triangle over the whole 16 pixels.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(WinColorToQColor(NavigatorDefaults::Lines));
        const bool right = kind == QLatin1String("picright");
        QPainterPath arrow;
        arrow.moveTo(right ? 3 : 13, 1);
        arrow.lineTo(right ? 14 : 2, 8);
        arrow.lineTo(right ? 3 : 13, 15);
        arrow.closeSubpath();
        p.drawPath(arrow);
        p.end();
        return QIcon(pixmap);
    }
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = WinColorToQColor(NavigatorDefaults::Lines);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (kind == QLatin1String("add")) {
        p.setPen(QPen(QColor(40, 140, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(12, 5, 12, 19);
        p.drawLine(5, 12, 19, 12);
    } else if (kind == QLatin1String("edit")) {
        QPainterPath pencil;
        pencil.moveTo(5, 19);
        pencil.lineTo(7, 14);
        pencil.lineTo(16, 5);
        pencil.lineTo(19, 8);
        pencil.lineTo(10, 17);
        pencil.closeSubpath();
        p.setBrush(QColor(240, 200, 90));
        p.drawPath(pencil);
    } else if (kind == QLatin1String("swap")) {
        p.drawLine(5, 9, 18, 9);
        p.drawLine(14, 5, 18, 9);
        p.drawLine(14, 13, 18, 9);
        p.drawLine(6, 15, 19, 15);
        p.drawLine(6, 15, 10, 11);
        p.drawLine(6, 15, 10, 19);
    } else if (kind == QLatin1String("colour")) {
        const QColor colours[] = {QColor(69, 92, 124), QColor(200, 173, 147), QColor(35, 29, 192),
                                  QColor(143, 196, 156)};
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            p.setBrush(colours[i]);
            // drawPie counts in sixteenths of a degree, hence the factor 16: the four quarters
            // start at 0, 1440, 2880 and 4320.
            p.drawPie(QRectF(3, 3, 18, 18), i * 90 * 16, 90 * 16);
        }
    } else {
        // The remaining kinds are filled arrows; a name that is not left, right or down ends as
        // the upward one.
        QPainterPath arrow;
        if (kind == QLatin1String("left") || kind == QLatin1String("right")) {
            const bool right = kind == QLatin1String("right");
            arrow.moveTo(right ? 8 : 16, 5);
            arrow.lineTo(right ? 17 : 7, 12);
            arrow.lineTo(right ? 8 : 16, 19);
        } else {
            const bool down = kind == QLatin1String("down");
            arrow.moveTo(5, down ? 8 : 16);
            arrow.lineTo(12, down ? 17 : 7);
            arrow.lineTo(19, down ? 8 : 16);
        }
        arrow.closeSubpath();
        p.setBrush(ink);
        p.drawPath(arrow);
    }
    p.end();
    return QIcon(pixmap);
}
} // namespace

TNavigatorView::TNavigatorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NavigatorPanel"));
    // Comes before this view's own connections further down. Qt calls slots in the order they were
    // connected, so the cache has dropped its entries by the time forgetPerson or personChanged
    // runs.
    InstallNaviCacheHooks();
    // The stored setting may lie outside the slider's range, and the count decides how many slots
    // are filled.
    m_generations = ClampNaviGenerations(Settings().Allgemein.NavigatorGenerations);
    setMinimumSize(400, 300);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(false);

    auto button = [this](const char *name, const char *icon, const char *hintKey, auto handler) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(naviIcon(QString::fromLatin1(icon)));
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        b->setToolTip(GetLangText(hintKey));
        // A click must not take the keyboard focus from the view, or the Ctrl keys would stop
        // reaching it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
        // Starts hidden; updateControls and ShowPictureAt decide later which buttons show.
        b->hide();
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    m_back = button("Zurueck", "left", "NaviBack", [this] { ZurueckClick(m_backBox->currentIndex()); });
    m_forward = button("Vor", "right", "NaviForward", [this] { VorClick(m_forwardBox->currentIndex()); });
    m_swap = button("Swap", "swap", "NaviSwap", [this] { SwapPartner(); });
    m_up = button("Up", "up", "NaviUp", [this] { ChildPageUp(); });
    m_down = button("Down", "down", "NaviDown", [this] { ChildPageDown(); });
    m_edit = button("Edit", "edit", "NaviEdit", [this] { EditClick(); });
    // The count serves as the index just past the shown children: with three children in boxes 0
    // to 2 it is 3, where KindClick finds no child and asks for a new one.
    m_add = button("Add", "add", "NaviAddChild", [this] { KindClick(m_model.ChildBoxCountOnPage()); });
    m_addPartner = button("AddEhe", "add", "NaviAddPartner", [this] {
        if (m_model.Centre())
            emit AddPartnerRequested();
    });
    m_colorize = button("Colorize", "colour", "NaviColorize", [this] {
        m_colourMenu->popup(m_colorize->mapToGlobal(QPoint(0, m_colorize->height() + 3)));
    });

    auto combo = [this](const char *name, auto handler) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setFocusPolicy(Qt::NoFocus);
        c->setEnabled(false);
        // activated comes from a choice by the user, not from setCurrentIndex, so refilling the
        // lists in updateControls does not start a navigation.
        connect(c, &QComboBox::activated, this, handler);
        return c;
    };
    m_backBox = combo("PersonZurueck", [this](int i) { ZurueckClick(i); });
    m_forwardBox = combo("PersonVor", [this](int i) { VorClick(i); });

    // Picture panel with the tilted frame behind it and the arrows beside it.
    m_backdrop = new QLabel(this);
    m_backdrop->setObjectName(QStringLiteral("HinterBild"));
    m_backdrop->hide();
    m_picturePanel = new QLabel(this);
    m_picturePanel->setObjectName(QStringLiteral("_BildPanel"));
    m_picturePanel->setAlignment(Qt::AlignCenter);
    m_picturePanel->setWordWrap(true);
    m_picturePanel->setAutoFillBackground(true);
    m_picturePanel->setFrameShape(QFrame::Box);
    m_picturePanel->setLineWidth(1);
    // Makes the panel send customContextMenuRequested, which opens the picture menu below.
    m_picturePanel->setContextMenuPolicy(Qt::CustomContextMenu);
    m_picture = new TTntExtendedImage(m_picturePanel);
    m_picture->setObjectName(QStringLiteral("Bild"));
    m_picture->SetCenter(true);
    m_picture->SetStretch(true);
    m_picture->SetProportional(true);
    // Lets clicks on the picture fall through to the panel, where the event filter and the context
    // menu handle them.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_picLast = button("PicLastPic", "picleft", "NaviPreviousPicture", [this] { PicLastClick(); });
    m_picNext = button("PicNextPic", "picright", "NaviNextPicture", [this] { PicNextClick(); });
    // Overrides the 24 pixel size the button helper gave, since placeWidgets reckons with arrows
    // 16 pixels wide.
    for (QToolButton *b : {m_picLast, m_picNext}) {
        b->setFixedSize(16, 16);
        b->setIconSize(QSize(16, 16));
        b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0px; }"));
    }

    m_info = new QPlainTextEdit(this);
    m_info->setObjectName(QStringLiteral("PersonenInfo"));
    m_info->setReadOnly(true);
    m_info->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_info->setFrameShape(QFrame::Box);
    m_info->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_info->hide();
    // The filter sits on the viewport because a text edit receives its mouse events there, not on
    // its outer widget.
    m_info->viewport()->installEventFilter(this);
    m_picturePanel->installEventFilter(this);

    // The generation slider with its two arrows.
    m_trackBarPanel = new QWidget(this);
    m_trackBarPanel->setObjectName(QStringLiteral("TrackBarPanel"));
    m_trackLeft = new QToolButton(m_trackBarPanel);
    m_trackLeft->setObjectName(QStringLiteral("TrackBarLabelLeft"));
    m_trackLeft->setIcon(naviIcon(QStringLiteral("left")));
    m_trackLeft->setAutoRaise(true);
    m_trackLeft->setToolTip(GetLangText("NaviLessGenerations"));
    m_trackLeft->setFocusPolicy(Qt::NoFocus);
    m_trackRight = new QToolButton(m_trackBarPanel);
    m_trackRight->setObjectName(QStringLiteral("TrackBarLabelRight"));
    m_trackRight->setIcon(naviIcon(QStringLiteral("right")));
    m_trackRight->setAutoRaise(true);
    m_trackRight->setToolTip(GetLangText("NaviMoreGenerations"));
    m_trackRight->setFocusPolicy(Qt::NoFocus);
    m_trackBar = new QSlider(Qt::Horizontal, m_trackBarPanel);
    m_trackBar->setObjectName(QStringLiteral("NaviTrackBar"));
    m_trackBar->setRange(NaviMinGenerations, NaviMaxGenerations);
    m_trackBar->setPageStep(1);
    m_trackBar->setTickPosition(QSlider::NoTicks);
    m_trackBar->setFocusPolicy(Qt::NoFocus);
    // Set before valueChanged is connected, so restoring the stored count does not run
    // trackBarChanged on a half-built view.
    m_trackBar->setValue(m_generations);
    m_trackBar->setToolTip(GetLangText("NaviGenerations"));
    connect(m_trackBar, &QSlider::valueChanged, this, &TNavigatorView::trackBarChanged);
    // The arrows go through the slider, which holds the value in its range and reports the change
    // through the one connection above.
    connect(m_trackLeft, &QToolButton::clicked, this,
            [this] { m_trackBar->setValue(m_trackBar->value() - 1); });
    connect(m_trackRight, &QToolButton::clicked, this,
            [this] { m_trackBar->setValue(m_trackBar->value() + 1); });
    m_trackLeft->setEnabled(m_generations > NaviMinGenerations);
    m_trackRight->setEnabled(m_generations < NaviMaxGenerations);
    m_trackBarPanel->hide();

    m_personMenu = new QMenu(this);
    m_personMenu->setObjectName(QStringLiteral("PersonPopupMenu"));
    m_pictureMenu = new QMenu(this);
    m_pictureMenu->setObjectName(QStringLiteral("BildPopupMenu"));
    m_colourMenu = new QMenu(this);
    m_colourMenu->setObjectName(QStringLiteral("ColorCodingPopupMenu"));
    connect(m_picturePanel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_pictureMenu->popup(m_picturePanel->mapToGlobal(at)); });

    // updateControls places widgets by m_layout, so a first layout has to exist even without a
    // person.
    m_layout = Layout();
    updateControls();
    // With this view as receiver, Qt ends both connections when the view is destroyed; the
    // subscription to the closing of the file is a plain callback and needs its own end in the
    // destructor.
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonRemoving, this,
            [this](TPerson *gone, TPerson *replacement) { forgetPerson(gone, replacement); });
    connect(&CurrentFamily().Notices(), &TFamilyNotices::PersonChanged, this,
            [this](TPerson *person) { personChanged(person); });
    // The persons of a closed file are gone: the slots and the history name none of them.
    m_closedSubscription = NaviRenderCache().SubscribeFileClosed([this] { Reset(); });
}

TNavigatorView::~TNavigatorView()
{
    // The cache outlives the view and its handler holds a pointer to the view, so a later closing
    // of a file would call into freed memory without this.
    NaviRenderCache().UnsubscribeFileClosed(m_closedSubscription);
}

void TNavigatorView::forgetPerson(TPerson *gone, TPerson *replacement)
{
    // The history can pass its entries on to the replacement of a merge; the boxes and model lists
    // below just lose the person.
    m_history.ReplacePerson(gone, replacement);
    // The place is set to null, not taken out, because the index is the slot number: without its
    // place for slot 4, the person in slot 5 would slide from mother to father of slot 2.
    for (TPerson *&p : m_model.NaviPersons)
        if (p == gone)
            p = nullptr;
    for (TPerson *&p : m_model.NaviChildren)
        if (p == gone)
            p = nullptr;
    // The partner list keeps its length as well, so NaviPartnerIndex still points at the same
    // family.
    if (m_model.NaviPartners)
        for (TPerson *&p : *m_model.NaviPartners)
            if (p == gone)
                p = nullptr;
    // The whole box is reset, as its texts belong to the person too.
    for (TNaviBox &box : m_slotBoxes)
        if (box.person == gone)
            box = TNaviBox();
    for (TNaviBox &box : m_childBoxes)
        if (box.person == gone)
            box = TNaviBox();
    if (m_popupPerson == gone)
        m_popupPerson = nullptr;
    // Runs after the pointers are cleared, so the person who is leaving is not asked for
    // generations. If it was the centre, updateControls now finds none and hides the controls.
    updateMarkers();
    updateControls();
    update();
}

void TNavigatorView::personChanged(TPerson *person)
{
    // One refresh covers a burst of notices: while one is queued, further ones add nothing.
    if (m_refreshPending || !person)
        return;
    const auto shows = [person](const auto &boxes) {
        return std::any_of(boxes.begin(), boxes.end(), [person](const TNaviBox &b) { return b.person == person; });
    };
    // A person who is neither the centre nor in a box changes nothing on screen and costs no
    // refresh.
    if (person != m_model.Centre() && !shows(m_slotBoxes) && !shows(m_childBoxes))
        return;
    m_refreshPending = true;
    // Queued, so the refresh runs from the event loop once the code that sent the notice has
    // returned. Qt drops the call if the view is destroyed first.
    QMetaObject::invokeMethod(this, &TNavigatorView::refreshTexts, Qt::QueuedConnection);
}

void TNavigatorView::refreshTexts()
{
    // Cleared first, so that a change reported during the refresh queues another one.
    m_refreshPending = false;
    ShowPersonInfoText(m_model.Centre());
    // Texts and layout are renewed from the model as it stands; the slots keep the persons of the
    // last Build.
    refillBoxes();
    update();
}

QString TNavigatorView::LifeYears(const TPerson *person)
{
    return person ? person->GetLifeSpanText(true) : QString();
}

// ---- showing a person -----------------------------------------------------------------------

void TNavigatorView::rebuild(TPerson *person, TPerson *partner, bool addToHistory, int pictureNumber)
{
    // Read before Build replaces the centre; the cache and the history both need the person who is
    // being left.
    TPerson *old = m_model.Centre();
    if (old && old != person) {
        // What the boxes showed is kept; the two centre boxes show other texts than
        // relative boxes, so theirs are made afresh.
        StoreNaviBoxes();
        // Must follow StoreNaviBoxes: an invalidation raises the generation, and the boxes would
        // then count as out of date and not be stored. A null person is harmless here, as the
        // lookup finds no entry for it.
        NaviRenderCache().InvalidateNaviTexts(old);
        NaviRenderCache().InvalidateNaviTexts(person);
    }
    // Showing the same person again adds nothing. Steps through the history pass false, because
    // GoBackSteps and GoForwardSteps were already handed the centre they leave.
    if (addToHistory && old && old != person)
        m_history.AddToBackHistory(old);
    CurrentFamily().MoveCurrentPerson(person);
    // Everything below reads the model or the layout derived from it, so Build goes first, then
    // the boxes, then the controls.
    m_model.Build(person, partner);
    ShowPersonInfoText(person);
    refillBoxes();
    updateControls();
    if (person) {
        // A negative number asks for the main picture, any other one for the picture at that
        // place.
        if (pictureNumber < 0)
            ShowMainPicture(person);
        else
            ShowPictureAt(person, pictureNumber);
    } else {
        clearPicture();
    }
    // The centre box has the keyboard focus (the Ctrl keys act on the view).
    if (person && isVisible() && !hasFocus())
        setFocus(Qt::OtherFocusReason);
    update();
    // Sent last, so receivers find the model, boxes and controls already on the new person.
    emit PersonChanged(person);
}

void TNavigatorView::ShowPersonEx(TPerson *person, bool addToHistory)
{
    // The partner is chosen before rebuild runs, while slot 0 still holds the one on screen;
    // showing the same centre again thus keeps a partner reached by swapping.
    rebuild(person, m_model.ChoosePartner(person), addToHistory, -1);
}

void TNavigatorView::ShowPersonWithPartner(TPerson *person, TPerson *partner)
{
    rebuild(person, partner, true, -1);
}

void TNavigatorView::ShowPersonWithPicture(TPerson *person, int pictureNumber)
{
    rebuild(person, m_model.ChoosePartner(person), true, pictureNumber);
}

void TNavigatorView::Refresh()
{
    ShowPerson(m_model.Centre());
}

void TNavigatorView::Reset()
{
    // The model is emptied first, so the calls below find no centre, blank the boxes and hide the
    // controls. rebuild is not used, since it would handle the old centre and store its boxes; no
    // PersonChanged is sent either.
    m_model.Build(nullptr, nullptr);
    m_history.Clear();
    m_popupPerson = nullptr;
    ShowPersonInfoText(nullptr);
    refillBoxes();
    clearPicture();
    updateControls();
    update();
}

void TNavigatorView::SwapPartner()
{
    if (!m_model.CanSwap())
        return;
    // Stored while the boxes still show the present family, so swapping back can take their texts
    // from the cache. The centre stays, so the history and the picture are left alone.
    StoreNaviBoxes();
    m_model.SwapPartner();
    refillBoxes();
    updateControls();
    update();
}

void TNavigatorView::ChildPageUp()
{
    m_model.PageUp();
    // The number of child boxes is an input of the layout, and a last page with three children
    // differs from a full one of ten; hence the full refill, not just the child boxes.
    refillBoxes();
    updateControls();
    update();
}

void TNavigatorView::ChildPageDown()
{
    m_model.PageDown();
    refillBoxes();
    updateControls();
    update();
}

void TNavigatorView::LayoutNavigator()
{
    refillBoxes();
    updateControls();
    // Loads the picture of the same number again; updateControls has just given the panel its new
    // size.
    if (m_model.Centre())
        ShowPictureAt(m_model.Centre(), m_pictureNumber);
    update();
}

// ---- clicks ---------------------------------------------------------------------------------

void TNavigatorView::PersonClick(int slot)
{
    if (TPerson *person = m_model.SlotPerson(slot)) {
        // Flipping the lowest bit gives the other half of the couple: slot 4 is shown with 5 as
        // partner, and the partner in slot 0 with the centre in slot 1. The new centre thus opens
        // on the family the click came from.
        ShowPersonWithPartner(person, m_model.SlotPerson(slot ^ 1));
        return;
    }
    // Slot 1 is left out because a relative is added in relation to the centre, and without a
    // centre there is nobody to relate it to.
    if (slot != 1 && m_model.IsAddableSlot(slot))
        emit AddRelativeRequested(slot);
}

void TNavigatorView::KindClick(int i)
{
    if (TPerson *child = m_model.ChildOnPage(i)) {
        ShowPerson(child);
        return;
    }
    // The index goes along with the request; without a centre the click does nothing.
    if (m_model.Centre())
        emit AddChildRequested(i);
}

void TNavigatorView::EditClick()
{
    if (TPerson *centre = m_model.Centre())
        emit EditRequested(centre);
}

bool TNavigatorView::eventFilter(QObject *watched, QEvent *event)
{
    TPerson *centre = m_model.Centre();
    // Returning true consumes the double click, so the text edit does not also select a word.
    if (centre && watched == m_info->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        EditClick();
        return true;
    }
    // The type is tested before the cast, since just mouse events carry a button. A right press
    // passes on and can open the context menu.
    if (centre && watched == m_picturePanel && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        emit PictureEditRequested(centre);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TNavigatorView::ZurueckClick(int i)
{
    // An empty list has the current index -1, which the button passes on and which is turned away
    // here.
    if (i < 0 || i >= m_history.Back().size())
        return;
    // GoBackSteps receives the centre so that it can be reached again, so ShowPersonEx must not
    // add it to the history a second time.
    ShowPersonEx(m_history.GoBackSteps(i, m_model.Centre()), false);
}

void TNavigatorView::VorClick(int i)
{
    if (i < 0 || i >= m_history.Forward().size())
        return;
    ShowPersonEx(m_history.GoForwardSteps(i, m_model.Centre()), false);
}

bool TNavigatorView::HandleCtrlKey(int key)
{
    // Up, Down and Left act like clicks on the father, mother and partner boxes, so on an empty
    // box they may ask to add a person.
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
        return false;
    // A known key counts as handled even if it had no effect, for example when there is no second
    // partner to swap to.
    return true;
}

// ---- boxes ----------------------------------------------------------------------------------

TNaviBoxGeometry TNavigatorView::slotGeometry(int slot) const
{
    TNaviBoxGeometry g;
    const int level = GetNaviSlotGeneration(slot);
    // The slot must lie within the layout's table; the loop in refillBoxes keeps it between 0 and
    // 63.
    g.rect = m_layout.slotBoxes[slot];
    g.namePt = NaviFontPtForLevel(m_layout.metrics, level);
    g.lifePt = NaviLifePtForLevel(m_layout.metrics, level);
    g.bold = slot == 1;
    g.tag = slot;
    return g;
}

TNaviBoxGeometry TNavigatorView::childGeometry(int i) const
{
    TNaviBoxGeometry g;
    g.rect = m_layout.childBoxes[i];
    // Children use level 0 for both font sizes, whatever the number of generations shown.
    g.namePt = NaviFontPtForLevel(m_layout.metrics, 0);
    g.lifePt = NaviLifePtForLevel(m_layout.metrics, 0);
    g.child = true;
    g.tag = i;
    return g;
}

void TNavigatorView::refillBoxes()
{
    // Computed afresh on each call, since the box sizes depend on the model, the panel size and
    // the generation count, which may have changed.
    m_layout = Layout();
    const TNaviFillOptions options = CurrentNaviFillOptions();
    const TNaviRenderCache &cache = NaviRenderCache();
    // Five columns give 16 slots, six give 32 and seven all 64; without a centre none is filled.
    const int shown = m_model.Centre() ? GetNaviShownSlotCount(m_generations) : 0;
    for (int slot = NaviSlotCount - 1; slot >= 0; --slot) {
        TNaviBox &box = m_slotBoxes[slot];
        if (slot >= shown || m_layout.slotBoxes[slot].isEmpty()) {
            // Resetting the box drops its person too, so a slot that has left the screen is not
            // stored later with old texts.
            box = TNaviBox();
            continue;
        }
        FillNaviBox(box, slotGeometry(slot), m_model.SlotPerson(slot),
                    m_model.SlotPerson(GetNaviPairSlot(slot)), m_model, options, &cache);
    }
    refillChildBoxes();
    updateMarkers();
    // Noted after the filling. As soon as something invalidates the cache the two numbers differ,
    // and StoreNaviBoxes refuses these boxes until the next refill.
    m_filledAt = NaviRenderCache().Generation();
}

void TNavigatorView::refillChildBoxes()
{
    const TNaviFillOptions options = CurrentNaviFillOptions();
    const TNaviRenderCache &cache = NaviRenderCache();
    for (int i = 0; i < NaviChildPageSize; ++i) {
        TNaviBox &box = m_childBoxes[i];
        // An empty rectangle means that the layout has no box at this place of the page.
        if (!m_model.Centre() || m_layout.childBoxes[i].isEmpty()) {
            box = TNaviBox();
            continue;
        }
        // The pair argument is null, because a child box has no partner slot beside it.
        FillNaviBox(box, childGeometry(i), m_model.ChildOnPage(i), nullptr, m_model, options, &cache);
    }
}

void TNavigatorView::updateMarkers()
{
    // Cleared first, so slots without a person and columns no longer shown report 0.
    m_ancestorGenerations.fill(0);
    m_descendantGenerations.fill(0);
    if (!m_model.Centre())
        return;
    // The markers belong to the last shown column, which is the upper half of the slots: with five
    // columns slots 8 to 15 for k = 0 to 7, with seven slots 32 to 63, which just fills the 32
    // places.
    const int first = GetNaviShownSlotCount(m_generations) / 2;
    for (int k = 0; k < first && k < 32; ++k)
        if (TPerson *p = m_model.SlotPerson(first + k))
            m_ancestorGenerations[k] = p->GetAncestorGenerations(10);
    for (int i = 0; i < NaviChildPageSize; ++i)
        if (TPerson *p = m_model.ChildOnPage(i))
            m_descendantGenerations[i] = p->GetDescendantGenerations(10);
}

int TNavigatorView::AncestorMarkerGenerations(int k) const
{
    // An index outside the table answers 0, the same as a slot without a person.
    return (k >= 0 && k < 32) ? m_ancestorGenerations[k] : 0;
}

int TNavigatorView::DescendantMarkerGenerations(int i) const
{
    return (i >= 0 && i < NaviChildPageSize) ? m_descendantGenerations[i] : 0;
}

void TNavigatorView::StoreNaviBoxes()
{
    TNaviRenderCache &cache = NaviRenderCache();
    // Boxes filled before a change or an invalidation may show what is no longer true.
    if (m_filledAt != cache.Generation())
        return;
    auto store = [&cache](const TNaviBox &box) {
        // The lookup comes before MakeNaviSave, so no entry is built just to be thrown away for a
        // person already stored.
        if (box.shown && box.person && !cache.FindNaviSave(box.person))
            cache.StoreNaviSave(MakeNaviSave(box));
    };
    // Child boxes go first: a person shown both as a child and in a slot keeps the entry made from
    // the child box.
    for (const TNaviBox &box : m_childBoxes)
        store(box);
    for (const TNaviBox &box : m_slotBoxes)
        store(box);
}

// ---- picture panel and person text -------------------------------------------------------

void TNavigatorView::clearPicture()
{
    // The panel's text is left alone, as ShowPictureAt sets the reason for the empty panel just
    // before calling this.
    m_picture->SetPicture(QPixmap());
    m_picLast->hide();
    m_picNext->hide();
    m_picturePanel->setToolTip(QString());
    m_backdrop->hide();
}

void TNavigatorView::ShowMainPicture(TPerson *person)
{
    if (!person)
        return ShowPictureAt(person, -1);
    // This index counts all media, while ShowPictureAt wants the place among the pictures, so it
    // is converted.
    const int main = person->GetPrimaryPictureIndex();
    // Its number among the pictures: the pictures before it in the media list.
    int number = -1;
    if (main >= 0) {
        number = 0;
        // With pictures at media 1, 3 and 4 and the main one at 4, number goes from 0 to 1 to 2
        // and stops there. A negative k ends the walk when the pictures run out.
        for (int k = person->GetPictureMediaIndex(0); k >= 0 && k < main;
             k = person->GetPictureMediaIndex(number))
            ++number;
    }
    ShowPictureAt(person, number);
}

void TNavigatorView::ShowPictureAt(TPerson *person, int n)
{
    m_pictureNumber = n;
    const int count = person ? person->CountPictures() : 0;
    // Tested before the setting, so a person without pictures gets that text even when pictures
    // are switched off.
    if (count == 0) {
        SetPanelLook(m_picturePanel, Qt::white, GetLangText("NoPicture"));
        clearPicture();
        return;
    }
    if (!Settings().Allgemein.NavigatorBild) {
        SetPanelLook(m_picturePanel, Qt::white, GetLangText("PictureSwitchedOff"));
        clearPicture();
        return;
    }
    // A person with pictures but no main one arrives with -1 and gets the first picture.
    n = std::max(n, 0);
    const int media = person->GetPictureMediaIndex(n);
    // Without a media index the path is empty, and the title below likewise.
    ShowMediaPreview(media >= 0 ? person->GetMediaFilePath(media) : QString(), m_picturePanel, m_picture);
    // Of three pictures, the first has just the right arrow, the second both and the third just
    // the left one.
    m_picLast->setVisible(n > 0);
    m_picNext->setVisible(n < count - 1);
    const QString title = media >= 0 ? person->GetMediaTitle(media) : QString();
    m_picturePanel->setToolTip(title);
    // The stack frame shows when there is more to leaf through. isVisibleTo asks whether the arrow
    // would show with the view, so the answer also holds while the window is still hidden.
    m_backdrop->setVisible(m_picLast->isVisibleTo(this) || m_picNext->isVisibleTo(this));
}

void TNavigatorView::PicLastClick()
{
    // Stops at the first picture instead of wrapping round.
    if (m_pictureNumber > 0)
        ShowPictureAt(m_model.Centre(), m_pictureNumber - 1);
}

void TNavigatorView::PicNextClick()
{
    TPerson *centre = m_model.Centre();
    if (centre && m_pictureNumber < centre->CountPictures() - 1)
        ShowPictureAt(centre, m_pictureNumber + 1);
}

QString TNavigatorView::PicturePanelText() const
{
    return m_picturePanel->text();
}

bool TNavigatorView::PictureShown() const
{
    return !m_picture->GetPicture().isNull();
}

void TNavigatorView::ShowPersonInfoText(TPerson *person)
{
    if (!person) {
        m_info->clear();
        return;
    }
    QString text;
    // The short text has priority, then a summary hook if one is installed; the data text built
    // from the person's node is the fallback.
    if (Settings().Allgemein.NavigatorTextKurz)
        text = person->BuildSummaryText();
    else if (PersonSummaryTextHook())
        text = PersonSummaryTextHook()(person);
    else
        text = GetPersonDataText(person->GetIndiNode(), false, true, false, false);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line of megabytes would be laid out whole, though the memo shows a few lines of it.
    m_info->setPlainText(CutLongLines(std::move(text)));
}

QString TNavigatorView::PersonInfoText() const
{
    return m_info->toPlainText();
}

// ---- generations ----------------------------------------------------------------------------

void TNavigatorView::SetGenerations(int generations)
{
    m_trackBar->setValue(ClampNaviGenerations(generations));
    // setValue sends valueChanged just for a new value, so this call covers an unchanged slider.
    // After a real change it finds the count already set and returns early.
    trackBarChanged(m_trackBar->value());
}

void TNavigatorView::trackBarChanged(int position)
{
    const int p = ClampNaviGenerations(position);
    m_trackLeft->setEnabled(p > NaviMinGenerations);
    m_trackRight->setEnabled(p < NaviMaxGenerations);
    // Stored before the early return, so the setting matches the slider even when nothing has to
    // be redrawn.
    Settings().Allgemein.NavigatorGenerations = p;
    if (p == m_generations)
        return;
    setCursor(Qt::WaitCursor);
    m_generations = p;
    // Another column count changes the box widths the name lines were fitted for. It comes before
    // the refill, which then notes the raised generation; the other order would mark the fresh
    // boxes as out of date.
    NaviRenderCache().InvalidateNaviMainCaptions();
    refillBoxes();
    updateControls();
    update();
    unsetCursor();
}

// ---- layout of the controls ---------------------------------------------------------------

TNaviLayoutInput TNavigatorView::layoutInput() const
{
    // Reads the widget's size and the model but not m_layout, so the result does not depend on an
    // earlier layout.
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
    in.markerSize = 16;
    return in;
}

TNaviLayout TNavigatorView::Layout() const
{
    return ComputeNaviLayout(layoutInput());
}

void TNavigatorView::updateControls()
{
    auto fill = [](QComboBox *box, QToolButton *button, const QList<TNaviHistoryEntry> &list) {
        box->clear();
        box->addItems(TNaviHistory::Texts(list));
        // Entry 0 is selected for the button beside the list to use; an empty list gets -1, which
        // the click handlers turn away.
        box->setCurrentIndex(list.isEmpty() ? -1 : 0);
        box->setEnabled(!list.isEmpty());
        button->setVisible(!list.isEmpty());
    };
    fill(m_backBox, m_back, m_history.Back());
    fill(m_forwardBox, m_forward, m_history.Forward());
    const bool shown = m_model.Centre() != nullptr;
    // The lists stay in view, disabled, while there is a centre but no history; just their buttons
    // vanish.
    m_backBox->setVisible(shown);
    m_forwardBox->setVisible(shown);
    m_swap->setVisible(shown && m_model.CanSwap());
    m_up->setVisible(shown && m_model.HasPreviousChildPage());
    m_down->setVisible(shown && m_model.HasNextChildPage());
    for (QWidget *w : std::initializer_list<QWidget *>{m_edit, m_add, m_addPartner, m_colorize,
                                                       m_picturePanel, m_info, m_trackBarPanel})
        w->setVisible(shown);
    // The editor's button works once the editor is installed.
    m_edit->setEnabled(bool(EditorHooks().EditPerson));
    m_add->setEnabled(bool(RelativeHooks().AddChild));
    m_addPartner->setEnabled(bool(RelativeHooks().AddPartner));
    // This can hide the picture arrows but does not show them, since that depends on the picture
    // number and is settled in ShowPictureAt.
    if (!shown) {
        m_picLast->hide();
        m_picNext->hide();
        m_backdrop->hide();
    }
    // Last, and based on m_layout as it stands: a caller that changed the model must have run
    // refillBoxes first.
    placeWidgets();
}

void TNavigatorView::placeWidgets()
{
    const TNaviLayout &layout = m_layout;
    const QRect centre = layout.slotBoxes[1];
    const QRect partner = layout.slotBoxes[0];
    const QRect father = layout.slotBoxes[2];
    const QRect slot4 = layout.slotBoxes[4];
    const QRect firstChild = layout.childBoxes[0];
    // The last box on the page, held at index 0 or above so that the table is not read before its
    // start.
    const QRect lastChild = layout.childBoxes[std::max(0, m_model.ChildBoxCountOnPage() - 1)];

    m_edit->move(centre.left(), centre.top() - 4 - m_edit->height());
    m_colorize->move(father.left() - 42, m_edit->y());
    // QRect's bottom is the last row inside the box, so 1 is added to get below it and 4 more for
    // the gap.
    m_swap->move(partner.left(), partner.bottom() + 1 + 4);
    // A fifth of the box height below the centre box: top 300 and height 50 give 360.
    m_addPartner->move(centre.left(), navigatorViewRoundHalfUp(centre.top() + 1.2 * centre.height()));
    m_up->move(firstChild.left(), firstChild.top() - 4 - m_up->height());
    m_down->move(lastChild.left(), lastChild.bottom() + 1 + 4);
    m_add->move(firstChild.right() + 1 - m_add->width(), firstChild.top() - 4 - m_add->height());

    // Picture panel at the top left, as wide as a child box (at most 180), down to the father.
    const int panelTop = 8;
    const int panelLeft = 24;
    // A child box of 250 gives 180 and an empty one 40, so the panel keeps a usable width without
    // a layout of children.
    const int panelWidth = std::min(180, std::max(40, firstChild.width()));
    const int panelHeight = std::max(40, father.top() - panelTop - 10);
    m_picturePanel->setGeometry(panelLeft, panelTop, panelWidth, panelHeight);
    m_picture->setGeometry(m_picturePanel->rect().adjusted(5, 5, -5, -5));
    // The frame reaches 8 pixels beyond the panel on each side, so inside its own picture the
    // panel lies at (8, 8).
    const QRect frame = m_picturePanel->geometry().adjusted(-8, -8, 8, 8);
    m_backdrop->setGeometry(frame);
    m_backdrop->setPixmap(QPixmap::fromImage(
        DrawPictureStackFrame(frame.size(), QRect(8, 8, panelWidth, panelHeight),
                              WinColorToQColor(Settings().Allgemein.NavigatorLineColor), Qt::white,
                              WinColorToQColor(Settings().Allgemein.NavigatorColor))));
    // Puts the frame behind its sibling widgets, so the panel covers its middle and the arrows
    // stay on top.
    m_backdrop->lower();
    // Arrows 16 pixels high end 3 pixels above the panel's lower edge.
    const int arrowTop = m_picturePanel->geometry().bottom() + 1 - 19;
    m_picLast->move(panelLeft - 16, arrowTop);
    m_picNext->move(panelLeft + panelWidth, arrowTop);

    // The person text right of the picture, to the middle of the father's box.
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPointSize(std::max(6, std::min(12, layout.metrics.fontPt)));
    m_info->setFont(textFont);
    // Leaves room for the right picture arrow, 16 wide, and a gap of 6: a panel of 180 puts the
    // text at 226.
    const int infoLeft = panelLeft + panelWidth + 16 + 6;
    // At least 60 pixels wide even when the father's box lies too far left; the history lists
    // start from this edge and move along.
    const int infoRight = std::max(infoLeft + 60, father.center().x());
    m_info->setGeometry(infoLeft, panelTop, infoRight - infoLeft,
                        std::min(panelHeight, father.top() - panelTop - 10));

    // History lists right of the text, to the middle of the grandfather's box.
    const int comboLeft = infoRight + 4;
    const int comboRight = std::max(comboLeft + 80, slot4.center().x());
    m_backBox->setGeometry(comboLeft, panelTop, comboRight - comboLeft, 23);
    m_forwardBox->setGeometry(comboLeft, panelTop + 23 + 4, comboRight - comboLeft, 23);
    m_back->move(comboRight + 4, panelTop);
    m_forward->move(comboRight + 4, panelTop + 23 + 4);

    // The generation slider above the last column.
    const QRect track = layout.trackBar;
    const int trackHeight = std::max(track.height(), 22);
    m_trackBarPanel->setGeometry(track.left(), track.top(), track.width(), trackHeight);
    m_trackLeft->setGeometry(0, 0, 20, trackHeight);
    m_trackRight->setGeometry(track.width() - 20, 0, 20, trackHeight);
    // The two arrows take 20 pixels each, so a track of 120 leaves 80 for the slider, and a very
    // narrow one still 10.
    m_trackBar->setGeometry(20, 0, std::max(10, track.width() - 40), trackHeight);
}

void TNavigatorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The name lines were fitted for the old box widths. Emptied before the refill, so the new
    // lines are fitted and count as current.
    NaviRenderCache().InvalidateNaviMainCaptions();
    refillBoxes();
    updateControls();
    // Follows updateControls, which has given the picture its new rectangle, so the preview is
    // loaded for the new size.
    if (m_model.Centre() && m_picture->isVisibleTo(this))
        ShowPictureAt(m_model.Centre(), m_pictureNumber);
}
