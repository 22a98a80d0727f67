/*
 * Asks a yes/no question about a list the caller has filled and hands back a message-box style
 * answer. Execute runs the dialog modally; showing it goes through showEvent to FormShow, which
 * counts the rows, so the list has to be filled before Execute is called.
 */
#include "tools/DelListForm.h"

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDelListForm::TDelListForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("DelListForm"));
    setWindowTitle(QStringLiteral("_Frage"));
    auto *layout = new QVBoxLayout(this);
    HeaderLabel = new QLabel(QStringLiteral("Sollen folgende Einträge gelöscht werden?"), this);
    HeaderLabel->setObjectName(QStringLiteral("HeaderLabel"));
    HeaderLabel->setWordWrap(true);
    layout->addWidget(HeaderLabel);
    _List = new QListWidget(this);
    _List->setObjectName(QStringLiteral("_List"));
    // With sorting on, an inserted row moves to its sorted place, so its row number does not tell
    // the order of adding.
    _List->setSortingEnabled(true);
    _List->setMinimumSize(360, 240);
    layout->addWidget(_List, 1);
    _Entries = new QLabel(this);
    _Entries->setObjectName(QStringLiteral("_Entries"));
    layout->addWidget(_Entries);

    auto *row = new QHBoxLayout;
    row->addStretch(1);
    ButtonYes = new QPushButton(QStringLiteral("&Ja"), this);
    ButtonYes->setObjectName(QStringLiteral("ButtonYes"));
    ButtonNo = new QPushButton(QStringLiteral("&Nein"), this);
    ButtonNo->setObjectName(QStringLiteral("ButtonNo"));
    ButtonNo->setDefault(true);
    row->addWidget(ButtonYes);
    row->addWidget(ButtonNo);
    layout->addLayout(row);
    // IDYES (6) and IDNO (7) differ from QDialog::Rejected (0), which lets Execute tell a button
    // from Escape.
    connect(ButtonYes, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(ButtonNo, &QPushButton::clicked, this, [this] { done(IDNO); });
    PrepareForm(this);
    setSizeGripEnabled(false);
}

int TDelListForm::Execute()
{
    const int result = exec();
    // Escape rejects the dialog; it answers No like the default button.
    if (result == QDialog::Rejected)
        return IDNO;
    return result == IDYES || result == IDNO ? result : IDCANCEL;
}

void TDelListForm::FormShow()
{
    const int count = _List->count();
    // One row has its own text; zero rows take the plural form.
    _Entries->setText(count == 1 ? GetLangText("1Entry") : FormatLangTextInt("XEntries", count));
    // Focus goes to No, so that Enter or the space bar pressed by habit deletes nothing.
    ButtonNo->setFocus();
}

void TDelListForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
    CenterOnMainForm(this);
}
