/*
 * Asks for one line of text. The text-change handler keeps OK in step with the field, and done()
 * checks again before it accepts an empty text.
 */
#include "mainwindow/InputForm.h"

#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"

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
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&OK"), false);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(_Text, &QLineEdit::textChanged, this,
            [this](const QString &text) { OK->setEnabled(!text.isEmpty()); });
    PrepareForm(this);
}

void TInputForm::showEvent(QShowEvent *event)
{
    if (!KeepText)
        _Text->clear();
    // Clearing a field that is already empty emits no textChanged, so the button's state is set by
    // hand.
    OK->setEnabled(!_Text->text().isEmpty());
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    _Text->setFocus();
}

void TInputForm::done(int result)
{
    // Returning leaves the dialog open; a cancel with empty text still passes.
    if (result == QDialog::Accepted && _Text->text().isEmpty())
        return;
    KeepText = false;
    TTntForm::done(result);
}
