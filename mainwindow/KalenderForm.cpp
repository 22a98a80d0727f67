/*
 * Shows a month grid steered by a month list and a year field. A change in either field selects
 * day 1 of the new month and turns the grid to that page. ShowDate works the other way round: it
 * sets both fields and the grid from one date, with the fields' signals blocked. Each showing
 * starts at today's date.
 */
#include "mainwindow/KalenderForm.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TKalenderForm::TKalenderForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("KalenderForm"));
    setWindowTitle(QStringLiteral("Kalender"));
    SetHelpContext(464);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    MonatCB = new QComboBox(this);
    MonatCB->setObjectName(QStringLiteral("MonatCB"));
    MonatCB->addItems({QStringLiteral("Januar"), QStringLiteral("Februar"), QStringLiteral("März"),
                       QStringLiteral("April"), QStringLiteral("Mai"), QStringLiteral("Juni"),
                       QStringLiteral("Juli"), QStringLiteral("August"), QStringLiteral("September"),
                       QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")});
    JahrSE = new QSpinBox(this);
    JahrSE->setObjectName(QStringLiteral("JahrSE"));
    JahrSE->setRange(1, 3000);
    top->addWidget(MonatCB, 1);
    top->addWidget(JahrSE);
    layout->addLayout(top);
    CalView = new QCalendarWidget(this);
    CalView->setObjectName(QStringLiteral("CalView"));
    CalView->setNavigationBarVisible(false);
    // The day names in the program's language, not the system's.
    CalView->setLocale(QLocale(GetLangIsoCode()));
    CalView->setFirstDayOfWeek(Qt::Sunday);
    CalView->setMinimumDate(QDate(1, 1, 1));
    layout->addWidget(CalView);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    row->addWidget(OK);
    row->addWidget(HelpButton());
    layout->addLayout(row);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    // Day 1 first, so a day 31 never meets a shorter month.
    connect(MonatCB, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The index is -1 when the list has no current entry, which would give month 0.
        if (index < 0)
            return;
        // The year is taken from the grid's selected day; the list index counts from 0, so index 1
        // gives month 2, February.
        const QDate shown = CalView->selectedDate();
        CalView->setSelectedDate(QDate(shown.year(), index + 1, 1));
        CalView->setCurrentPage(shown.year(), index + 1);
    });
    connect(JahrSE, &QSpinBox::valueChanged, this, [this](int year) {
        // Only the year is replaced. Day 1 also keeps 29 February from meeting a year without that
        // day.
        const QDate shown = CalView->selectedDate();
        CalView->setSelectedDate(QDate(year, shown.month(), 1));
        CalView->setCurrentPage(year, shown.month());
    });
    PrepareForm(this);
}

void TKalenderForm::ShowDate(const QDate &date)
{
    // Unblocked, the two setters would run the handlers above and turn the grid to day 1 of an
    // in-between month, for example the new month in the old year, before the date itself is set.
    const QSignalBlocker blockMonth(MonatCB);
    const QSignalBlocker blockYear(JahrSE);
    MonatCB->setCurrentIndex(date.month() - 1);
    JahrSE->setValue(date.year());
    CalView->setSelectedDate(date);
    CalView->setCurrentPage(date.year(), date.month());
}

void TKalenderForm::showEvent(QShowEvent *event)
{
    // Set before the base class shows the window, so the month left over from the last showing
    // does not appear.
    ShowDate(QDate::currentDate());
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    OK->setFocus();
}
