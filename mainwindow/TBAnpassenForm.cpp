#include "mainwindow/TBAnpassenForm.h"

#include "foundation/IniValues.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "mainwindow/MainForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

TTBAnpassenForm::TTBAnpassenForm(TMainForm *mainForm, QWidget *parent)
    : TTntForm(parent ? parent : mainForm), m_mainForm(mainForm)
{
    setObjectName(QStringLiteral("TBAnpassenForm"));
    setWindowTitle(QStringLiteral("Symbolleiste anpassen"));
    SetHelpContext(431);
    auto *layout = new QVBoxLayout(this);
    // Its entries are the tool bar's captions, put in when shown.
    TBButtonsListe = new QListWidget(this);
    TBButtonsListe->setObjectName(QStringLiteral("_TBButtonsListe"));
    TBButtonsListe->setMinimumSize(260, 360);
    layout->addWidget(TBButtonsListe);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ButtonOK = new QPushButton(QStringLiteral("&OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonNein = new QPushButton(QStringLiteral("&Abbrechen"), this);
    ButtonNein->setObjectName(QStringLiteral("ButtonNein"));
    row->addWidget(ButtonOK);
    row->addWidget(ButtonNein);
    row->addWidget(HelpButton());
    layout->addLayout(row);
    connect(ButtonOK, &QPushButton::clicked, this, [this] {
        ButtonOKClick();
        accept();
    });
    connect(ButtonNein, &QPushButton::clicked, this, &QDialog::reject);
    PrepareForm(this);
}

void TTBAnpassenForm::FillButtonList()
{
    TBButtonsListe->clear();
    for (QAction *action : m_mainForm->CustomisableToolButtons()) {
        auto *item = new QListWidgetItem(action->text().remove(u'&'), TBButtonsListe);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(action->isVisible() ? Qt::Checked : Qt::Unchecked);
    }
}

QByteArray TTBAnpassenForm::VisibilityOfList() const
{
    QByteArray visibility;
    for (int i = 0; i < TBButtonsListe->count(); ++i)
        visibility += TBButtonsListe->item(i)->checkState() == Qt::Checked ? '1' : '0';
    return visibility;
}

void TTBAnpassenForm::ButtonOKClick()
{
    const QByteArray visibility = VisibilityOfList();
    m_mainForm->ApplyToolbarButtonVisibility(visibility);
    WriteIniString("Allgemein", "TBButtonVisibility5", visibility);
}

void TTBAnpassenForm::ReloadAndApply()
{
    FillButtonList();
    ButtonOKClick();
}

void TTBAnpassenForm::showEvent(QShowEvent *event)
{
    QPalette palette = TBButtonsListe->palette();
    palette.setColor(QPalette::Base, IsHighContrast() ? palette.color(QPalette::Button) : QColor(Qt::white));
    TBButtonsListe->setPalette(palette);
    FillButtonList();
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    ButtonOK->setFocus();
}
