// Adding, deleting and replacing facts through the buttons beside the fact tree.
#include "editor/FactPanel.h"

#include "editor/FactSelectForm.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/ui/WindowHelpers.h"
#include "localisation/LangTexts.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/Person.h"
#include "model/ReportTexts.h"
#include "model/TextListHelpers.h"

#include <QLineEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

namespace
{
// Splits a kind into its head and its type ("EVEN.Konfirmation": EVEN and Konfirmation).
void splitKind(const QByteArray &kind, QByteArray &head, QString &type)
{
    const int dot = kind.indexOf('.');
    head = dot < 0 ? kind : kind.left(dot);
    type = dot < 0 ? QString() : AnsiOrUtf8ToWide(kind.mid(dot + 1));
}

bool isEvenOrFact(const QByteArray &head)
{
    return head == "EVEN" || head == "FACT";
}

int runFactDialog(TFactSelectForm &dialog, TPerson *person, bool family, int familyIndex)
{
    if (family)
        dialog.SetupForFamily(person, familyIndex);
    else
        dialog.SetupForPerson(person);
    return dialog.exec();
}
} // namespace

TMyData *TFactPanel::FindOrAddFact(const QByteArray &kind)
{
    QByteArray head;
    QString type;
    splitKind(kind, head, type);
    TMyData *record = m_record;
    if (isEvenOrFact(head)) {
        if (TMyData *reuse = FindChildWithTagAndType(record, head, type))
            return reuse;
        TMyData *fact = record->AddValueAt(head, QString());
        if (!type.isEmpty())
            fact->AddValueAt("TYPE", type);
        return fact;
    }
    if (TMyData *reuse = FindEmptyChildWithTag(record, head))
        return reuse;
    return record->AddValueAt(head, QString());
}

void TFactPanel::AfterAddOrReplace(TMyData *fact, bool typed)
{
    m_fact = fact;
    RebuildTree();
    const bool was = m_filling;
    m_filling = true;
    SelectRow(RowOf(fact));
    m_filling = was;
    ShowFact(fact);
    ShowFirstVisibleTab(PageControl);
    ShowFirstVisibleTab(FactSourcePageControl);
    if (typed && fact->GetTag() == "EVEN" && FaktDate->isVisibleTo(this))
        FaktDate->setFocus();
    else
        FocusFirstEditField(PageControl);
}

void TFactPanel::FactAddClick()
{
    if (!m_person || !m_record)
        return;
    if (m_fact && !StoreFact())
        return;
    TFactSelectForm &dialog = FactSelectForm();
    if (runFactDialog(dialog, m_person, ForFamily(), m_familyIndex) != QDialog::Accepted ||
        dialog.SelectedTag.isEmpty())
        return;
    const QByteArray kind = dialog.SelectedTag;
    TMyData *fact = FindOrAddFact(kind);
    AfterAddOrReplace(fact, kind.contains('.'));
    if (!ForFamily() && fact->GetTag() == "ASSO") {
        FactAssoPersonEditClick();
        if (m_fact == fact && fact->IsValueEmpty())
            FactDelClick(false);
    }
}

bool TFactPanel::CanDelete(TMyData *fact) const
{
    const QByteArray &tag = fact->GetTag();
    const TMyData *record = fact->GetParent();
    if (tag == "SEX" && (ForFamily() || CountChildrenWithTag(record, "SEX") == 1))
        return false;
    return !(tag == "NAME" && CountChildrenWithTag(record, "NAME") == 1);
}

void TFactPanel::FactDelClick(bool ask)
{
    TMyData *fact = m_fact;
    if (!fact || !fact->GetParent())
        return;
    const QString caption = GetFactCaption(fact, false);
    if (!CanDelete(fact)) {
        ShowAppMessageBox(FormatLangTextStr("CannotDeleteThisFact", caption), MB_ICONWARNING);
        FocusFirstEditField(PageControl);
        return;
    }
    if (ask && ShowAppMessageBox(FormatLangTextStr("DeleteThisFact", caption),
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        FocusFirstEditField(PageControl);
        return;
    }
    // The row is found by its node, so the row removed and the node destroyed are the same.
    const int row = RowOf(fact);
    const bool was = m_filling;
    m_filling = true;
    if (row >= 0)
        Model->removeRow(row);
    MarkChanged(!fact->IsEmpty());
    TMyData *parent = fact->GetParent();
    parent->DeleteChildAt(parent->IndexOfChild(fact));
    m_fact = nullptr;
    m_citation = nullptr;
    const int next = row < 0 ? 0 : qMin(row, Model->rowCount() - 1);
    m_fact = RowNode(next);
    SelectRow(next);
    m_filling = was;
    ShowFact(m_fact);
    FocusFirstEditField(PageControl);
}

void TFactPanel::FactReplaceClick()
{
    if (m_fact && !StoreFact())
        return;
    TMyData *fact = m_fact;
    if (!fact || !fact->GetParent())
        return;
    const QString caption = GetFactCaption(fact, false);
    if (ShowAppMessageBox(FormatLangTextStr("ChangeEventNow", AppendFactDatePlaceText(fact, caption)),
                          MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    TFactSelectForm &dialog = FactSelectForm();
    const QString title = dialog.windowTitle();
    dialog.setWindowTitle(GetLangText("ReplaceFact"));
    const int result = runFactDialog(dialog, m_person, ForFamily(), m_familyIndex);
    dialog.setWindowTitle(title);
    const QByteArray kind = dialog.SelectedTag;
    if (result != QDialog::Accepted || kind.isEmpty() || kind == WideToUtf8(GetFactKindKey(fact)))
        return;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    QByteArray head;
    QString type;
    splitKind(kind, head, type);
    const bool same = ForFamily() ? info->IsSameFamTagKind(kind, fact->GetTag())
                                  : info->IsSameIndiTagKind(kind, fact->GetTag());
    const QString chosen = GetFactTypeText(kind);
    if (!same) {
        ShowAppMessageBox(FormatLangTextStrStr("NotCompatibleFacts", caption, chosen), MB_ICONINFORMATION);
        return;
    }
    if (ShowAppMessageBox(FormatLangTextStrStr("ReplaceThisFact", caption, chosen),
                          MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    if (isEvenOrFact(fact->GetTag()))
        while (fact->HasChild("TYPE"))
            fact->DeleteAt("TYPE");
    if (isEvenOrFact(head)) {
        fact->SetTag(head);
        fact->SetValue(QString());
        if (!type.isEmpty())
            fact->SetValueAt("TYPE", type);
    } else {
        fact->SetTag(kind);
    }
    TMyData *parent = fact->GetParent();
    parent->SetChildListTag(parent->IndexOfChild(fact), fact->GetTag());
    MarkChanged(true);
    AfterAddOrReplace(fact, !type.isEmpty());
}
