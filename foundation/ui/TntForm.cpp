/*
 * Gives dialogs a shared way to their help topic and a ready-made closing row. F1 and the Help
 * button both end in ShowFormHelp, while UpdateHelpButton alone decides whether the button is
 * visible; it runs when the topic changes, when the button is made and at every showing.
 */
#include "foundation/ui/TntForm.h"

#include "foundation/ui/WindowHelpers.h"

#include "foundation/ui/HelpFiles.h"
#include "localisation/LangTexts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

TTntForm::TTntForm(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void TTntForm::SetHelpContext(int helpContext)
{
    m_helpContext = helpContext;
    UpdateHelpButton();
}

QPushButton *TTntForm::HelpButton()
{
    if (!m_helpButton) {
        m_helpButton = new QPushButton(GetLangText("HelpButton"), this);
        m_helpButton->setObjectName(QStringLiteral("_HelpButton"));
        m_helpButton->setAutoDefault(false);
        connect(m_helpButton, &QPushButton::clicked, this, &TTntForm::ShowFormHelp);
        UpdateHelpButton();
    }
    return m_helpButton;
}

// `ok` and `cancel` are outputs: both are overwritten with new buttons that belong to the form.
void TTntForm::AddOkCancelRow(QBoxLayout *layout, QPushButton *&ok, QPushButton *&cancel,
                              const QString &okText, bool withHelp)
{
    auto *buttons = new QHBoxLayout;
    if (withHelp)
        buttons->addWidget(HelpButton());
    buttons->addStretch(1);
    ok = new QPushButton(okText, this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    cancel = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cancel->setObjectName(QStringLiteral("Abbruch"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TTntForm::ShowFormHelp()
{
    // The number is tested first, so a dialog without a topic never gets as far as the help call.
    return m_helpContext > 0 && ShowHelpTopicOrSay(m_helpContext);
}

void TTntForm::changeEvent(QEvent *event)
{
    // A button made later reads its text in the language of that moment, so only an existing one
    // needs the change.
    if (event->type() == QEvent::LanguageChange && m_helpButton)
        m_helpButton->setText(GetLangText("HelpButton"));
    QDialog::changeEvent(event);
}

void TTntForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        // The key is used up here even when there is no topic to show; F1 with a modifier goes on
        // to QDialog.
        ShowFormHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTntForm::showEvent(QShowEvent *event)
{
    // Asks again whether there is a help file, as the answer may have changed since the button was
    // made. A subclass that overrides showEvent has to call this one to keep that.
    UpdateHelpButton();
    WidenToShowTitle(this); // the caption is never cut at the default size
    QDialog::showEvent(event);
}

void TTntForm::UpdateHelpButton()
{
    if (m_helpButton)
        m_helpButton->setVisible(m_helpContext > 0 && HasHelpFile());
}
