#include "mainwindow/InputForm.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInputForm::TInputForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("InputForm"));
    setWindowTitle(QStringLiteral("Eingabe"));
    auto *layout = new QVBoxLayout(this);
    _Text = new QLineEdit(this);
    _Text->setObjectName(QStringLiteral("_Text"));
    _Text->setMinimumWidth(320);
    layout->addWidget(_Text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    OK = new QPushButton(QStringLiteral("&OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setDefault(true);
    Abbruch = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Abbruch->setObjectName(QStringLiteral("Abbruch"));
    row->addWidget(OK);
    row->addWidget(Abbruch);
    layout->addLayout(row);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Abbruch, &QPushButton::clicked, this, &QDialog::reject);
    connect(_Text, &QLineEdit::textChanged, this,
            [this](const QString &text) { OK->setEnabled(!text.isEmpty()); });
    PrepareForm(this);
}

void TInputForm::showEvent(QShowEvent *event)
{
    if (!KeepText)
        _Text->clear();
    OK->setEnabled(!_Text->text().isEmpty());
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    _Text->setFocus();
}

void TInputForm::done(int result)
{
    if (result == QDialog::Accepted && _Text->text().isEmpty())
        return;
    KeepText = false;
    TTntForm::done(result);
}
