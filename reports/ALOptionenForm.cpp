/*
 * Lets the user choose the options of an ancestor list: which line, which generations, the start
 * number and whether siblings count as well. The constructor only builds the widgets. Each show
 * loads them from the shared print settings, and OK writes them back before the dialog is
 * accepted, so closing it any other way leaves the settings untouched. One instance is kept and
 * reused through ALOptionenForm().
 */
#include "reports/ALOptionenForm.h"

#include "foundation/TextUtils.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{
// The button group makes the options of one box exclusive, so checking one in FormShow() clears
// the others. The caller still has to place the button in a layout.
QRadioButton *option(QGroupBox *box, QButtonGroup *group, const char *name, const QString &caption)
{
    auto *button = new QRadioButton(caption, box);
    button->setObjectName(QString::fromLatin1(name));
    group->addButton(button);
    return button;
}

/// An edit that takes digits only (typing anything else is discarded).
QLineEdit *numberEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // The pattern also matches the empty text, so OKClick() can meet an empty field. The edit is
    // the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    edit->setMaximumWidth(70);
    return edit;
}
} // namespace

TALOptionenForm::TALOptionenForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("ALOptionenForm"));
    setWindowTitle(QStringLiteral("Ahnenliste - Optionen"));
    SetHelpContext(618);
    auto *layout = new QVBoxLayout(this);

    auto *lines = new QGroupBox(QStringLiteral("welche Linie"), this);
    lines->setObjectName(QStringLiteral("welcheLinie"));
    auto *lineGroup = new QButtonGroup(lines);
    auto *linesLayout = new QVBoxLayout(lines);
    alle = option(lines, lineGroup, "alle", QStringLiteral("alle"));
    Stammlinie = option(lines, lineGroup, "Stammlinie", QStringLiteral("Stammlinie"));
    Mutterstamm = option(lines, lineGroup, "Mutterstamm", QStringLiteral("Mutterstamm"));
    for (QRadioButton *b : {alle, Stammlinie, Mutterstamm})
        linesLayout->addWidget(b);
    layout->addWidget(lines);

    auto *generations = new QGroupBox(QStringLiteral("welche Generationen"), this);
    generations->setObjectName(QStringLiteral("welcheGenerationen"));
    auto *genGroup = new QButtonGroup(generations);
    auto *genLayout = new QGridLayout(generations);
    alle1 = option(generations, genGroup, "alle1", QStringLiteral("alle"));
    biszurGeneration =
        option(generations, genGroup, "biszurGeneration", QStringLiteral("bis zur Generation"));
    dieletzten = option(generations, genGroup, "dieletzten", QStringLiteral("die letzten"));
    GenMax = numberEdit(generations, "GenMax");
    GenLast = numberEdit(generations, "GenLast");
    auto *unit = new QLabel(QStringLiteral("Generationen"), generations);
    unit->setObjectName(QStringLiteral("Generationen"));
    genLayout->addWidget(alle1, 0, 0);
    genLayout->addWidget(biszurGeneration, 1, 0);
    genLayout->addWidget(GenMax, 1, 1);
    genLayout->addWidget(dieletzten, 2, 0);
    genLayout->addWidget(GenLast, 2, 1);
    genLayout->addWidget(unit, 2, 2);
    // The empty last column takes up the spare width and keeps the fields close to their captions.
    genLayout->setColumnStretch(3, 1);
    layout->addWidget(generations);

    auto *start = new QGroupBox(QStringLiteral("Startnummer"), this);
    start->setObjectName(QStringLiteral("StartNumberBox"));
    auto *startGroup = new QButtonGroup(start);
    auto *startLayout = new QGridLayout(start);
    rbNumberStandard = option(start, startGroup, "rbNumberStandard", QStringLiteral("Standard (1)"));
    rbNumberOwn = option(start, startGroup, "rbNumberOwn", QStringLiteral("Eigene Nummer:"));
    editStartNumber = numberEdit(start, "editStartNumber");
    // Replaces the 70 pixels set by numberEdit(), as start numbers may be longer.
    editStartNumber->setMaximumWidth(120);
    startLayout->addWidget(rbNumberStandard, 0, 0);
    startLayout->addWidget(rbNumberOwn, 1, 0);
    startLayout->addWidget(editStartNumber, 1, 1);
    startLayout->setColumnStretch(2, 1);
    layout->addWidget(start);

    GeschwisterauchalsProbanden = new QCheckBox(QStringLiteral("Geschwister auch als Probanden"), this);
    GeschwisterauchalsProbanden->setObjectName(QStringLiteral("GeschwisterauchalsProbanden"));
    layout->addWidget(GeschwisterauchalsProbanden);
    layout->addStretch(1);
    AddOkCancelRow(layout, OK, Abbruch);
    // Must follow AddOkCancelRow(), which supplies the OK button connected here.
    connect(OK, &QPushButton::clicked, this, &TALOptionenForm::OKClick);
    PrepareForm(this);
}

// Loading on show, not in the constructor, matters because the instance is reused: edits abandoned
// last time are replaced by the stored values.
void TALOptionenForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

// A stored choice other than 0 or 1 falls to the last button of its group, so a Linie of 5 shows
// as Mutterstamm and is saved as 2 on OK. Only a start number mode of exactly 1 selects the own
// number.
void TALOptionenForm::FormShow()
{
    CenterOnMainForm(this);
    const TPrintSettings &d = Settings().Druck;
    GeschwisterauchalsProbanden->setChecked(d.Geschwister != 0);
    GenMax->setText(QString::number(d.GenMax));
    GenLast->setText(QString::number(d.GenLetzt));
    (d.Linie == 0 ? alle : d.Linie == 1 ? Stammlinie : Mutterstamm)->setChecked(true);
    (d.GenArt == 0 ? alle1 : d.GenArt == 1 ? biszurGeneration : dieletzten)->setChecked(true);
    (d.ALStartNoMode == 1 ? rbNumberOwn : rbNumberStandard)->setChecked(true);
    editStartNumber->setText(QString::number(d.ALStartNo));
    OK->setFocus();
}

// Maps the buttons back to the numbers FormShow() reads, so both must change together. The number
// fields are stored even when their option is not chosen, and so reappear next time.
void TALOptionenForm::OKClick()
{
    TPrintSettings &d = Settings().Druck;
    d.Linie = alle->isChecked() ? 0 : Stammlinie->isChecked() ? 1 : 2;
    d.GenArt = alle1->isChecked() ? 0 : biszurGeneration->isChecked() ? 1 : 2;
    d.Geschwister = GeschwisterauchalsProbanden->isChecked() ? 1 : 0;
    d.GenMax = LeadingInt(GenMax->text().toLatin1());
    d.GenLetzt = LeadingInt(GenLast->text().toLatin1());
    d.ALStartNoMode = rbNumberOwn->isChecked() ? 1 : 0;
    bool ok = false;
    // The conversion fails for an empty field or a number beyond the int range, such as
    // 3000000000, and the start number becomes 1. An entered 0 is raised to 1 as well.
    const int number = editStartNumber->text().toInt(&ok);
    d.ALStartNo = ok ? std::max(1, number) : 1;
    accept();
}

TALOptionenForm &ALOptionenForm()
{
    // The main window owns the form and may delete it. QPointer then turns null, and the next call
    // creates a new form instead of returning a dangling one.
    static QPointer<TALOptionenForm> form;
    if (!form)
        form = new TALOptionenForm(MainWindow());
    return *form;
}
