/*
 * Lets the user pick one of three input modes and stores the choice in the settings and the ini
 * file. showEvent rebuilds the whole state from the stored mode, and done() writes the new one
 * back. MustChoose turns the same dialog into a forced question: it blocks Cancel, Escape and the
 * close box, and it is reset once the dialog ends. ChooseInputModeForced sets it up that way.
 */
#include "mainwindow/InputmodeForm.h"

#include "foundation/IniValues.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/Settings.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TInputmodeForm::TInputmodeForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("InputmodeForm"));
    setWindowTitle(QStringLiteral("Eingabemodus"));
    SetHelpContext(4391);
    auto *layout = new QVBoxLayout(this);
    TopLabel =
        new QLabel(QStringLiteral("Wie ausführlich möchten Sie Personen eingeben? Der einfache Modus zeigt "
                                  "nur die wichtigsten Angaben, der vollständige alle Seiten."),
                   this);
    TopLabel->setObjectName(QStringLiteral("TopLabel"));
    TopLabel->setWordWrap(true);
    layout->addWidget(TopLabel);
    TntGroupBox1 = new QGroupBox(QStringLiteral("Eingabemodus"), this);
    TntGroupBox1->setObjectName(QStringLiteral("TntGroupBox1"));
    auto *group = new QVBoxLayout(TntGroupBox1);
    rb_readonly = new QRadioButton(QStringLiteral("nur lesen (nur Lebenslauf)"), TntGroupBox1);
    rb_readonly->setObjectName(QStringLiteral("rb_readonly"));
    rb_simple = new QRadioButton(QStringLiteral("einfach (beste Übersichtlichkeit)"), TntGroupBox1);
    rb_simple->setObjectName(QStringLiteral("rb_simple"));
    rb_complete = new QRadioButton(QStringLiteral("vollständig (größte Detailtiefe)"), TntGroupBox1);
    rb_complete->setObjectName(QStringLiteral("rb_complete"));
    for (QRadioButton *button : {rb_readonly, rb_simple, rb_complete}) {
        group->addWidget(button);
        // clicked comes from the user and not from setChecked, so preselecting a button in
        // showEvent does not move the focus to OK.
        connect(button, &QRadioButton::clicked, this, [this] {
            OK->setEnabled(true);
            OK->setFocus();
        });
    }
    layout->addWidget(TntGroupBox1);
    BottomLabel = new QLabel(QStringLiteral("Sie können den Modus jederzeit im Menü Ansicht ändern."), this);
    BottomLabel->setObjectName(QStringLiteral("BottomLabel"));
    BottomLabel->setWordWrap(true);
    layout->addWidget(BottomLabel);
    AddOkCancelRow(layout, OK, Abbruch);
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    PrepareForm(this);
}

void TInputmodeForm::showEvent(QShowEvent *event)
{
    QRadioButton *buttons[] = {rb_readonly, rb_simple, rb_complete};
    // Auto-exclusive buttons cannot be all unchecked; switch that off while clearing.
    for (QRadioButton *button : buttons) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    const int mode = Settings().Allgemein.InputMode;
    // The stored mode is the index into the array: 0 read only, 1 simple, 2 complete. A value
    // outside 0 to 2, or one whose button is hidden, preselects nothing, and OK then starts
    // disabled.
    if (mode >= 0 && mode <= 2 && !buttons[mode]->isHidden())
        buttons[mode]->setChecked(true);
    const bool anyChecked = rb_readonly->isChecked() || rb_simple->isChecked() || rb_complete->isChecked();
    OK->setEnabled(anyChecked);
    Abbruch->setEnabled(!MustChoose);
    TTntForm::showEvent(event);
    CenterOnMainForm(this);
    // The keys start on the mode shown: the arrows choose another, Enter takes it.
    OK->setDefault(true);
    // The focus goes to the checked button, or to the first one that is not hidden when none is
    // checked.
    for (QRadioButton *button : buttons)
        if (button->isChecked() || (!anyChecked && !button->isHidden())) {
            button->setFocus();
            break;
        }
}

void TInputmodeForm::done(int result)
{
    // Escape arrives here as a rejection; returning early keeps the dialog open until a mode is
    // accepted.
    if (result != QDialog::Accepted && MustChoose && isVisible())
        return;
    if (result == QDialog::Accepted) {
        Settings().Allgemein.InputMode = rb_readonly->isChecked() ? 0 : rb_simple->isChecked() ? 1 : 2;
        // The choice holds from now on, also when the program does not end normally.
        WriteIniInteger("Allgemein", "InputMode", Settings().Allgemein.InputMode);
    }
    // Both are put back for the next showing of this form, which then offers all three modes and a
    // Cancel again.
    MustChoose = false;
    rb_readonly->setVisible(true);
    TTntForm::done(result);
}

void TInputmodeForm::closeEvent(QCloseEvent *event)
{
    // The close box is refused here, before the base class handles the event.
    if (MustChoose && isVisible()) {
        event->ignore();
        return;
    }
    TTntForm::closeEvent(event);
}

void ChooseInputModeForced(QWidget *parent)
{
    TInputmodeForm form(parent);
    form.MustChoose = true;
    // Read only is not offered in the forced question, so a stored mode of 0 leaves nothing
    // preselected.
    form.rb_readonly->hide();
    form.exec();
    Settings().Allgemein.InputmodeQuestion = true;
    WriteIniInteger("Allgemein", "InputmodeQuestion", 1); // asked once, even if the program is killed
}
