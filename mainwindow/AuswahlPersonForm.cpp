/*
 * Lets the user pick one person from several candidates. ChooseOnePerson refills the one kept
 * dialog, answers by itself when fewer than two entries remain, and otherwise runs it modally.
 * Rows carry the person pointer as item data, and m_choice remembers the row that holds the tick,
 * so that a tick elsewhere can take the old one away. The list is emptied in done, so OKClick has
 * to put the answer into ChosenPerson before it calls accept.
 */
#include "mainwindow/AuswahlPersonForm.h"

#include <QEvent>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/MessageBox.h"
#include "foundation/ui/FormSetup.h"
#include "foundation/ui/UserSortedItems.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"

namespace
{
TPerson *personOf(const QListWidgetItem *item)
{
    // A null item gives a null person, so callers may pass the result of item(row) for a row that
    // does not exist.
    return item ? static_cast<TPerson *>(item->data(Qt::UserRole).value<void *>()) : nullptr;
}
} // namespace

TAuswahlPersonForm::TAuswahlPersonForm(QWidget *parent) : TTntForm(parent)
{
    setObjectName(QStringLiteral("AuswahlPersonForm"));
    setWindowTitle(QStringLiteral("Mehrere Personen gefunden"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    PersonenListe = new QListWidget(this);
    PersonenListe->setObjectName(QStringLiteral("PersonenListe"));
    PersonenListe->setSortingEnabled(true);
    PersonenListe->setMinimumSize(360, 180);
    layout->addWidget(PersonenListe, 1);
    AddOkCancelRow(layout, OK, Abbruch, QStringLiteral("&OK"), false);
    connect(OK, &QPushButton::clicked, this, &TAuswahlPersonForm::OKClick);
    connect(PersonenListe, &QListWidget::itemClicked, this, &TAuswahlPersonForm::PersonenListeClick);
    // A tick set with the keyboard (space) moves like a click.
    connect(PersonenListe, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // Unticking, and a tick on the row already chosen, are left alone; only a tick on another
        // row moves the choice.
        if (item->checkState() == Qt::Checked && PersonenListe->row(item) != m_choice)
            PersonenListeClick(item);
    });
    PrepareForm(this);
}

QString TAuswahlPersonForm::EntryText(const TPerson *person)
{
    return GetPersonNameWithLifeSummary(person);
}

void TAuswahlPersonForm::AddPerson(TPerson *person)
{
    if (!person)
        return;
    // Duplicates are found by pointer, not by text, so two different persons with the same name
    // and dates both get an entry.
    for (int i = 0; i < PersonenListe->count(); ++i)
        if (personOf(PersonenListe->item(i)) == person)
            return;
    auto *item = new TUserSortedListItem(EntryText(person));
    item->setData(Qt::UserRole, QVariant::fromValue<void *>(person));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // Without a check state set, the entry would show no check box, even though its flags allow
    // one.
    item->setCheckState(Qt::Unchecked);
    PersonenListe->addItem(item);
}

TPerson *TAuswahlPersonForm::PersonAt(int row) const
{
    return personOf(PersonenListe->item(row));
}

bool TAuswahlPersonForm::IsCouple() const
{
    if (PersonenListe->count() != 2)
        return false;
    const TPerson *first = PersonAt(0);
    const TPerson *second = PersonAt(1);
    return first && second && first->IsPartnerOf(second);
}

void TAuswahlPersonForm::applyListColour()
{
    QPalette palette = PersonenListe->palette();
    palette.setColor(QPalette::Base, IsHighContrast() ? palette.color(QPalette::Button) : QColor(Qt::white));
    PersonenListe->setPalette(palette);
}

void TAuswahlPersonForm::FormShow()
{
    applyListColour();
    CenterOnMainForm(this);
    // The ticks set here must not reach the itemChanged handler, which would treat them as a
    // choice made by the user.
    const QSignalBlocker block(PersonenListe);
    for (int i = 0; i < PersonenListe->count(); ++i)
        PersonenListe->item(i)->setCheckState(Qt::Unchecked);
    // The last entry of the sorted list is the proposed answer.
    m_choice = int(PersonenListe->count()) - 1;
    if (m_choice >= 0) {
        PersonenListe->item(m_choice)->setCheckState(Qt::Checked);
        PersonenListe->setCurrentRow(m_choice);
    }
    OK->setFocus();
}

void TAuswahlPersonForm::PersonenListeClick(QListWidgetItem *item)
{
    if (!item)
        return;
    const QSignalBlocker block(PersonenListe);
    // Unticking comes before ticking: when the chosen row is clicked again, old and item are the
    // same entry and it ends up ticked. With m_choice at -1 there is no old entry.
    if (QListWidgetItem *old = PersonenListe->item(m_choice))
        old->setCheckState(Qt::Unchecked);
    m_choice = PersonenListe->row(item);
    item->setCheckState(Qt::Checked);
}

void TAuswahlPersonForm::OKClick()
{
    OK->setFocus();
    QListWidgetItem *item = PersonenListe->item(m_choice);
    // The space key can untick the chosen entry while m_choice still points to it, so the tick is
    // tested as well as the row.
    if (!item || item->checkState() != Qt::Checked) {
        ShowAppMessage(GetLangText("NoPersonChoosen"));
        return;
    }
    // Read before accept, because accept leads to done, which deletes the entries.
    ChosenPerson = personOf(item);
    accept();
}

void TAuswahlPersonForm::FormClose()
{
    PersonenListe->clear();
    m_choice = -1;
}

void TAuswahlPersonForm::showEvent(QShowEvent *event)
{
    TTntForm::showEvent(event);
    FormShow();
}

void TAuswahlPersonForm::done(int result)
{
    FormClose();
    TTntForm::done(result);
}

void TAuswahlPersonForm::changeEvent(QEvent *event)
{
    // The colour is set on the list's palette, not the form's, so this does not trigger itself
    // again.
    if (event->type() == QEvent::PaletteChange && PersonenListe && isVisible())
        applyListColour();
    TTntForm::changeEvent(event);
}

TAuswahlPersonForm &AuswahlPersonForm()
{
    // The pointer turns null when the form is deleted, for instance with its parent, and the next
    // call then makes a new one.
    static QPointer<TAuswahlPersonForm> form;
    if (!form)
        form = new TAuswahlPersonForm(MainForm());
    return *form;
}

TPerson *ChooseOnePerson(const QList<TPerson *> &candidates)
{
    TAuswahlPersonForm &form = AuswahlPersonForm();
    form.PersonenListe->clear();
    for (TPerson *p : candidates)
        form.AddPerson(p);
    if (form.PersonenListe->count() < 2) {
        // Fetched before FormClose empties the list. The same person passed twice leaves one entry
        // and is returned without a question; an empty list gives null.
        TPerson *only = form.PersonAt(0);
        form.FormClose();
        return only;
    }
    return form.exec() == QDialog::Accepted ? form.ChosenPerson : nullptr;
}
