// The links of the fact panel to other persons: the godparents of an event or the witnesses
// of a marriage, and the person an association names; going to the linked person.
#include "editor/FactPanel.h"

#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "mainwindow/InputForm.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDisplayTexts.h"
#include "model/ValueTexts.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

namespace
{
// The person chosen in the program's person choice; null for Cancel or none.
TPerson *choosePerson()
{
    TPersSuche3Form &form = PersSuche3Form();
    form.SetMode(4);
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    return form.ChosenPerson;
}

void setTabFilled(QTabWidget *control, QWidget *tab, bool filled)
{
    control->setTabIcon(control->indexOf(tab),
                        filled ? control->style()->standardIcon(QStyle::SP_FileIcon) : QIcon());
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
    const QString date = FaktDate->text();
    if (!date.isEmpty() && !chosen->CouldBeAliveAt(date)) {
        const QString life = GetLifeSummaryTextEx(chosen, false, true);
        const QString name = life.isEmpty() ? chosen->GetDisplayName()
                                            : chosen->GetDisplayName() + QStringLiteral(" [") + life + u']';
        ShowAppMessageBox(FormatLangTextStrStr("PersonNotLivingAtEvent", name, date), MB_ICONEXCLAMATION);
        return;
    }
    TMyData *link = m_fact->AddValueAt("_ASSO", QString::fromLatin1(chosen->GetXref()));
    link->AddValueAt("RELA", witness ? QStringLiteral("Witness_of_Marriage") : QStringLiteral("Godparent"));
    if (witness)
        chosen->AddWitnessEvent(m_fact);
    else
        chosen->AddGodparentEvent(m_fact);
    auto *item = new QListWidgetItem(LinkedPersonName(chosen), TaufpatenList);
    item->setData(Qt::UserRole, QVariant::fromValue(quintptr(chosen)));
    TaufpatenList->setCurrentRow(TaufpatenList->count() - 1);
    MarkChanged(true);
    UpdateListButtons();
}

void TFactPanel::GodparentDelClick()
{
    if (ShowAppMessageBox(GetLangText("RemoveLink"), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    const int row = TaufpatenList->currentRow();
    if (row < 0 || !m_fact)
        return;
    const bool witness = ForFamily();
    TPerson *p = witness ? m_fact->GetWitness(row) : m_fact->GetGodparent(row);
    TMyData *link = witness ? m_fact->GetWitnessNode(row) : m_fact->GetGodparentNode(row);
    delete TaufpatenList->takeItem(row);
    if (p)
        witness ? p->RemoveWitnessEvent(m_fact) : p->RemoveGodparentEvent(m_fact);
    if (link && link->GetParent())
        link->GetParent()->DeleteChildAt(link->GetParent()->IndexOfChild(link));
    MarkChanged(true);
    TaufpatenList->setCurrentRow(qMin(row, TaufpatenList->count() - 1));
    UpdateListButtons();
}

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
    setTabFilled(GodParentsPageControl, PersonenPatenTab, listed);
    setTabFilled(GodParentsPageControl, TextPatenTab, text);
    setTabFilled(PageControl, GodParentsTab, listed || text);
    QListWidgetItem *item = TaufpatenList->currentItem();
    TaufpateGoTo->setVisible(canLeavePerson());
    TaufpateGoTo->setEnabled(item && item->data(Qt::UserRole).value<quintptr>() != 0);
}

// ---- association -------------------------------------------------------------------------------

void TFactPanel::ShowAssoButtons(const TPerson *associated)
{
    GoToAssoButton->setEnabled(associated != nullptr);
    GoToAssoButton->setVisible(canLeavePerson());
    FactPersonAddAsso->setEnabled(
        associated && m_person &&
        !associated->FindChildWithValue("ASSO", QString::fromLatin1(m_person->GetXref())));
}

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
    const TMyData *fact = m_fact;
    if (!StoreFact() || m_fact != fact)
        return;
    if (TPerson *associated = AssociatedPerson(); associated && canLeavePerson())
        emit GoToPersonRequested(associated);
}

bool TFactPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FactAssoPersonEdit && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && FactAssoPersonEdit->isEnabled()) {
        FactAssoPersonEditClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFactPanel::ChooseAssoPerson()
{
    if (!m_fact || !m_person || ForFamily())
        return;
    TPerson *chosen = choosePerson();
    if (!chosen)
        return;
    if (chosen == m_person) {
        ShowAppMessageBox(GetLangText("PersonSelfNotChoosable"), MB_ICONEXCLAMATION);
        return;
    }
    const QString xref = QString::fromLatin1(chosen->GetXref());
    MarkChanged(m_fact->GetValue() != xref);
    m_fact->SetValue(xref);
    FactAssoPersonEdit->setText(LinkedPersonName(chosen));
    FactAssoPersonEdit->setToolTip(GetPersonInfoText(chosen));
    ShowAssoButtons(chosen);
}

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
        TMyData *back = associated->AddValueAt("ASSO", self);
        TInputForm input(window());
        input.setWindowTitle(GetLangText("ASSO"));
        input._Text->setText(FactAssoRelaEdit->text());
        input.KeepText = true;
        if (input.exec() != QDialog::Accepted) {
            if (back && back->GetParent())
                back->GetParent()->DeleteChildAt(back->GetParent()->IndexOfChild(back));
            return;
        }
        SetRelaFromDisplayText(back, input._Text->text());
        associated->SetChanged(true);
    }
    FactPersonAddAsso->setEnabled(false);
}
