// The person editor's online-match buttons: shown by the setting "InternetPersonButton" with the
// person's stored match count drawn on them; a click asks the matching service for the person.
#include "editor/EingabeForm.h"

#include "editor/OnlineMatchHook.h"
#include "localisation/Settings.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

namespace
{

/// The button's picture with the count (or "?") on a white square at its lower right.
QIcon countIcon(QStyle *style, bool found, int count)
{
    // The style's picture may be smaller than the button's 24 x 24 (a 16 x 16 one only): it is
    // drawn to the full size, so that the badge lies on it.
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    style->standardIcon(found ? QStyle::SP_DialogApplyButton : QStyle::SP_DriveNetIcon).paint(&painter, picture.rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(11, 11, 12, 12);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(7);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(11, 11, 12, 12), Qt::AlignCenter,
                     count < 0 ? QStringLiteral("?") : QString::number(count));
    return QIcon(picture);
}

} // namespace

void TEingabeForm::BuildInternetButtons(QWidget *panel)
{
    for (QToolButton **button : {&SBtnInternet, &SBtnInternetFound}) {
        auto *b = new QToolButton(panel);
        b->setObjectName(button == &SBtnInternet ? QStringLiteral("SBtnInternet")
                                                 : QStringLiteral("SBtnInternetFound"));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QToolButton::clicked, this, &TEingabeForm::SBtnInternetClick);
        *button = b;
    }
    ShowInternetIcon = new QAction(QStringLiteral("Internetsuche zeigen"), this);
    ShowInternetIcon->setObjectName(QStringLiteral("ShowInternetIcon"));
    ShowInternetIcon->setCheckable(true);
    connect(ShowInternetIcon, &QAction::triggered, this, &TEingabeForm::ShowInternetIconClick);
}

void TEingabeForm::UpdateInternetButtons()
{
    TPerson *person = CurrentFamily().CurrentPerson;
    const int setting = Settings().InternetSearch.InternetPersonButton;
    const int count = person ? person->GetMatchCount() : -1;
    if (OnlineMatchHook() && person && setting != 0 && (setting == 2 || count > 0)) {
        ShowMatchCount(count);
    } else {
        SBtnInternet->hide();
        SBtnInternetFound->hide();
    }
    ShowInternetIcon->setVisible(bool(OnlineMatchHook()));
    ShowInternetIcon->setChecked(SBtnInternet->isVisibleTo(this) || SBtnInternetFound->isVisibleTo(this));
}

void TEingabeForm::ShowMatchCount(int count)
{
    const bool found = count > 0;
    SBtnInternet->setVisible(!found);
    SBtnInternetFound->setVisible(found);
    QToolButton *button = found ? SBtnInternetFound : SBtnInternet;
    button->setIcon(countIcon(style(), found, count));
    if (TPerson *person = CurrentFamily().CurrentPerson)
        button->setToolTip(person->GetMatchCountText());
}

void TEingabeForm::SBtnInternetClick()
{
    if (!OnlineMatchHook() || !StorePersonEx(true, false))
        return;
    TPerson *person = CurrentFamily().CurrentPerson;
    OnlineMatchHook()(person);
    if (person && person == CurrentFamily().CurrentPerson)
        ShowMatchCount(person->GetMatchCount());
}

void TEingabeForm::ShowInternetIconClick()
{
    const bool shown = SBtnInternet->isVisibleTo(this) || SBtnInternetFound->isVisibleTo(this);
    Settings().InternetSearch.InternetPersonButton = shown ? 0 : 2;
    UpdateInternetButtons();
}
