// The links of the fact panel to other persons: the godparents of an event or the witnesses
// of a marriage, and the person an association names; going to the linked person.
#include "editor/FactPanel.h"

#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/InputForm.h"
#include "model/AllData.h"
#include "model/BackReferences.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/ValueTexts.h"

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace
{
// The person chosen in the program's person choice; null for Cancel or none.
TPerson *choosePerson(bool *accepted = nullptr)
{
    // The chooser is obtained by reference, so its result has to be read from ChosenPerson after
    // exec() returns; the pointer is handed on only when the dialog was accepted.
    TPersSuche3Form &form = PersSuche3Form();
    form.SetMode(4);
    const bool ok = form.exec() == QDialog::Accepted;
    // Null is returned both for Cancel and for OK with nobody chosen. The flag tells the two apart
    // for ChooseAssoPerson, which clears the link in the second case; GodparentAddClick treats
    // both as nothing to do.
    if (accepted)
        *accepted = ok;
    return ok ? form.ChosenPerson : nullptr;
}

// Persons can be left for another one unless a closed group of persons is being edited.
bool canLeavePerson()
{
    return !CurrentFamily().PersonGroupHead;
}
} // namespace

// ---- godparents and witnesses ---------------------------------------------------------------

void TFactPanel::GodparentAddClick()
{
    // All refusals below come before the first write, so a rejected choice leaves the fact, the
    // chosen person and the list as they were.
    if (!m_fact || !m_person)
        return;
    TPerson *chosen = choosePerson();
    if (!chosen)
        return;
    const bool witness = ForFamily();
    if (chosen == m_person) {
        ShowAppMessageBox(FormatLangTextStr(witness ? "PersonNotOwnWitness" : "PersonNotOwnGodparent",
                                            m_person->GetDisplayName()),
                          MB_ICONEXCLAMATION);
        return;
    }
    if (witness ? m_fact->HasWitness(chosen) : m_fact->HasGodparent(chosen)) {
        ShowAppMessageBox(FormatLangTextStr(witness ? "PersonIsAlreadyWitness" : "PersonIsAlreadyGodparent",
                                            chosen->GetDisplayName()),
                          MB_ICONEXCLAMATION);
        return;
    }
    // The date is taken from the edit field, so one that is typed but not yet stored already
    // counts. Without a date the lifetime check is skipped.
    const QString date = FaktDate->text();
    if (!date.isEmpty() && !chosen->CouldBeAliveAt(date)) {
        const QString life = GetLifeSummaryTextEx(chosen, false, true);
        const QString name = life.isEmpty() ? chosen->GetDisplayName()
                                            : chosen->GetDisplayName() + QStringLiteral(" [") + life + u']';
        ShowAppMessageBox(FormatLangTextStrStr("PersonNotLivingAtEvent", name, date), MB_ICONEXCLAMATION);
        return;
    }
    // The link is kept on both sides: as an _ASSO node below the fact and as an event entry at the
    // chosen person. GodparentDelClick has to undo both.
    TMyData *link = m_fact->AddValueAt("_ASSO", QString::fromLatin1(chosen->GetXref()));
    link->AddValueAt("RELA", witness ? QStringLiteral("Witness_of_Marriage") : QStringLiteral("Godparent"));
    if (witness)
        chosen->AddWitnessEvent(m_fact);
    else
        chosen->AddGodparentEvent(m_fact);
    // The new row goes last. Deleting and moving use the row number as the index into the fact's
    // godparents or witnesses, so the list and the nodes must stay in the same order.
    auto *item = new QListWidgetItem(LinkedPersonName(chosen), TaufpatenList);
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(chosen)));
    item->setToolTip(GetPersonInfoText(chosen));
    TaufpatenList->setCurrentRow(TaufpatenList->count() - 1);
    MarkChanged(true);
    UpdateListButtons();
}

// Removes one link from the three places that hold it: the list row, the person's event entry and
// the node below the fact.
void TFactPanel::GodparentDelClick()
{
    if (ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const int row = TaufpatenList->currentRow();
    if (row < 0 || !m_fact)
        return;
    const bool witness = ForFamily();
    // Person and node are both fetched before anything is removed, while the row number still
    // names this link.
    TPerson *p = witness ? m_fact->GetWitness(row) : m_fact->GetGodparent(row);
    TMyData *link = witness ? m_fact->GetWitnessNode(row) : m_fact->GetGodparentNode(row);
    delete TaufpatenList->takeItem(row);
    // Without a resolved person there is no event entry to take back, but the row and the node
    // still go.
    if (p)
        witness ? p->RemoveWitnessEvent(m_fact) : p->RemoveGodparentEvent(m_fact);
    if (link && link->GetParent())
        link->GetParent()->DeleteChildAt(link->GetParent()->IndexOfChild(link));
    MarkChanged(true);
    // Selects the row that moved up, or the new last one: deleting row 2 of three gives min(2, 1)
    // = 1. Deleting the only row gives -1, which means no selection.
    TaufpatenList->setCurrentRow(qMin(row, TaufpatenList->count() - 1));
    UpdateListButtons();
}

// Exchanges the current entry with the one step rows away, in the fact and in the list; a target
// outside the list, such as row 0 with step -1, does nothing.
void TFactPanel::GodparentMove(int step)
{
    const int row = TaufpatenList->currentRow();
    const int other = row + step;
    if (!m_fact || row < 0 || other < 0 || other >= TaufpatenList->count())
        return;
    const bool witness = ForFamily();
    TMyData *a = witness ? m_fact->GetWitnessNode(row) : m_fact->GetGodparentNode(row);
    TMyData *b = witness ? m_fact->GetWitnessNode(other) : m_fact->GetGodparentNode(other);
    if (!a || !b)
        return;
    // Swapping nodes and re-inserting the row agree only for neighbours. With step 2 on A, B, C
    // the nodes would become C, B, A but the rows B, C, A.
    a->SwapPosition(b);
    QListWidgetItem *item = TaufpatenList->takeItem(row);
    TaufpatenList->insertItem(other, item);
    TaufpatenList->setCurrentRow(other);
    MarkChanged(true);
    UpdateListButtons();
}

void TFactPanel::TaufpatenGoToClick()
{
    QListWidgetItem *item = TaufpatenList->currentItem();
    // The row carries the person's address as a quintptr, so it must be read back as that same
    // type; zero yields null and no jump.
    auto *person = item ? reinterpret_cast<TPerson *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
    if (person && canLeavePerson())
        emit GoToPersonRequested(person);
}

void TFactPanel::UpdateGodparentTabs()
{
    if (!TaufpateGoTo)
        return; // still being built
    const bool listed = TaufpatenList->count() > 0;
    const bool text = !Taufpaten->toPlainText().isEmpty();
    SetTabFilled(GodParentsPageControl, PersonenPatenTab, listed);
    SetTabFilled(GodParentsPageControl, TextPatenTab, text);
    TaufpatenInfoImage->setVisible(listed);
    TaufpatenInfoText->setVisible(listed);
    // The outer tab counts as filled when either inner tab has content, linked persons or free
    // text.
    SetTabFilled(PageControl, GodParentsTab, listed || text);
    QListWidgetItem *item = TaufpatenList->currentItem();
    // While a closed group is edited the button is hidden altogether; otherwise it is shown and
    // merely disabled for a row without a person.
    TaufpateGoTo->setVisible(canLeavePerson());
    TaufpateGoTo->setEnabled(item && item->data(Qt::UserRole).value<quintptr>() != 0);
}

void TFactPanel::ShowBackReferenceMenu(bool witness)
{
    if (!m_person)
        return;
    QList<TBackReferenceMenuItem> items;
    witness ? m_person->FillWitnessEventsMenu(items) : m_person->FillGodparentEventsMenu(items);
    QToolButton *icon = witness ? WitnessAt : GodparentAt;
    // Both icons share this one menu, so it is emptied and filled anew each time for the icon that
    // was clicked.
    QMenu *menu = PopupMenuPateZeuge;
    menu->clear();
    QAction *title = menu->addAction(icon->toolTip());
    title->setObjectName(QStringLiteral("_PateZeugeTitle"));
    title->setEnabled(false);
    menu->addSeparator();
    for (const TBackReferenceMenuItem &item : items) {
        QAction *entry = menu->addAction(item.Caption);
        entry->setData(item.Tag);
        // The tag is captured by value because popup() returns at once, and the local items list
        // is gone by the time an entry is chosen.
        connect(entry, &QAction::triggered, this,
                [this, witness, k = item.Tag] { emit BackReferenceChosen(witness, k); });
    }
    menu->popup(icon->mapToGlobal(QPoint(0, icon->height() + 3)));
}

// ---- association -------------------------------------------------------------------------------

void TFactPanel::ShowAssoButtons(const TPerson *associated)
{
    GoToAssoButton->setEnabled(associated != nullptr);
    GoToAssoButton->setVisible(canLeavePerson());
    // The return link is offered only while the associated person has no ASSO entry naming this
    // person, which keeps it from being added twice.
    FactPersonAddAsso->setEnabled(
        associated && m_person &&
        !associated->FindChildWithValue("ASSO", QString::fromLatin1(m_person->GetXref())));
}

// Resolves the reference stored in the fact, not the name shown in the edit field. The result is
// null without a fact, for a family, or when no person matches.
TPerson *TFactPanel::AssociatedPerson() const
{
    const TAllData *db = m_fact ? m_fact->GetDatabase() : nullptr;
    return db && !ForFamily() ? db->FindPerson(m_fact->GetValue().trimmed()) : nullptr;
}

void TFactPanel::FactAssoPersonEditClick()
{
    if (!m_fact || !m_person || ForFamily())
        return;
    // An association naming nobody yet lets the user choose; the fact is not stored before,
    // which would refuse a relation typed ahead of the person.
    if (!AssociatedPerson()) {
        ChooseAssoPerson();
        return;
    }
    // Storing may be refused or may leave another fact shown. Comparing the pointers catches the
    // second case, so the jump never follows a different fact's link.
    const TMyData *fact = m_fact;
    if (!StoreFact() || m_fact != fact)
        return;
    if (TPerson *associated = AssociatedPerson(); associated && canLeavePerson())
        emit GoToPersonRequested(associated);
}

// A resize is only observed and still goes to the base class. A key press that TypeIntoShownFact
// accepts ends here, so the tree does not act on it as well.
bool TFactPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tree->viewport() && event->type() == QEvent::Resize)
        StretchTextColumns();
    if (watched == Tree && event->type() == QEvent::KeyPress &&
        TypeIntoShownFact(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TFactPanel::ChooseAssoPerson()
{
    if (!m_fact || !m_person || ForFamily())
        return;
    bool accepted = false;
    TPerson *chosen = choosePerson(&accepted);
    if (!accepted)
        return;
    if (!chosen) {
        // OK with nobody chosen: the association names nobody any more.
        MarkChanged(!m_fact->IsValueEmpty());
        m_fact->SetValue(QString());
        FactAssoPersonEdit->clear();
        FactAssoPersonEdit->setToolTip(GetLangText("ChoosePersonByClick"));
        ShowAssoButtons(nullptr);
        return;
    }
    if (chosen == m_person) {
        ShowAppMessageBox(GetLangText("PersonSelfNotChoosable"), MB_ICONEXCLAMATION);
        return;
    }
    const QString xref = QString::fromLatin1(chosen->GetXref());
    // The comparison must come before SetValue, or it would always find equal values. Choosing the
    // same person again therefore passes false.
    MarkChanged(m_fact->GetValue() != xref);
    m_fact->SetValue(xref);
    FactAssoPersonEdit->setText(LinkedPersonName(chosen));
    FactAssoPersonEdit->setToolTip(GetPersonInfoText(chosen));
    ShowAssoButtons(chosen);
}

// Adds the opposite association to the other person's record, pointing back at this person, with a
// relation the user can adjust first.
void TFactPanel::FactPersonAddAssoClick()
{
    if (!m_fact || !m_person || ForFamily())
        return;
    const TMyData *fact = m_fact;
    if (!StoreFact() || m_fact != fact)
        return;
    TPerson *associated = AssociatedPerson();
    if (!associated)
        return;
    const QString self = QString::fromLatin1(m_person->GetXref());
    if (!associated->FindChildWithValue("ASSO", self)) {
        // The node is created before the dialog opens, so Cancel has to delete it again. That path
        // returns before SetChanged and leaves the button enabled for another try.
        TMyData *back = associated->AddValueAt("ASSO", self);
        TInputForm input(window());
        input.setWindowTitle(GetLangText("ASSO"));
        // This side's relation is only the starting text; what the user confirms goes into the new
        // node.
        input._Text->setText(FactAssoRelaEdit->text());
        input.KeepText = true;
        if (input.exec() != QDialog::Accepted) {
            if (back && back->GetParent())
                back->GetParent()->DeleteChildAt(back->GetParent()->IndexOfChild(back));
            return;
        }
        SetRelaFromDisplayText(back, input._Text->text());
        // The new line belongs to the associated person's record, so that person is marked as
        // changed, not the one shown in the panel.
        associated->SetChanged(true);
    }
    // Reached after adding the link and also when it already existed; either way there is nothing
    // left to add.
    FactPersonAddAsso->setEnabled(false);
}
