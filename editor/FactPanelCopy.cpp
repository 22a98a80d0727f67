// Copying the selected medium or the shown citation of a fact to other facts of the person and
// to other persons through the copy dialog. A copy from the person's or the family's own record
// into the person's own facts or families is a move: the entry leaves the record.
#include "editor/CopyDataForm.h"
#include "editor/EntryCopy.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QListWidget>

namespace
{
bool onRecordItself(const TMyData *entry)
{
    const TMyData *owner = entry ? entry->GetParent() : nullptr;
    return owner && !owner->GetParent();
}
} // namespace

void TFactPanel::FactPicCopyClick()
{
    if (!m_fact || !m_person || !StoreFact())
        return;
    TMyData *owner = FactMedia->Record();
    TMyData *entry = owner ? owner->GetMediaEntry(FactMedia->CurrentIndex()) : nullptr;
    if (!entry)
        return;
    TCopyDataForm dialog(window());
    dialog.AddFact = AddPersonFact;
    if (dialog.ShowMediaTargets(m_person, m_fact) != QDialog::Accepted)
        return;
    QString date;
    entry = MakeMediaEntryRecord(entry, &date);
    m_person->SetChanged(true);
    // Only the family record's own media carry a date to the facts they are copied to.
    if (!ForFamily())
        date.clear();
    const bool own = CopyEntryToTargets(dialog, entry, false, date);
    if (own && onRecordItself(entry))
        FactMedia->RemoveEntry(entry);
    AfterCopy(own);
}

void TFactPanel::FactSourceCopyClick()
{
    if (!m_fact || !m_person || !StoreFact())
        return;
    TMyData *citation = m_citation;
    if (!citation)
        return;
    TCopyDataForm dialog(window());
    dialog.AddFact = AddPersonFact;
    if (dialog.ShowCitationTargets(m_person, m_fact) != QDialog::Accepted)
        return;
    // The remembered citation, also when the dialog added a fact that the panel shows now.
    if (!citation->ValueIsXref() && LinkCitationToNewSource(citation))
        MarkChanged(true);
    if (!citation->ValueIsXref())
        return;
    const bool own = CopyEntryToTargets(dialog, citation, true, QString());
    if (own && onRecordItself(citation))
        RemoveCitation(citation);
    AfterCopy(own);
}

void TFactPanel::RemoveCitation(TMyData *citation)
{
    for (int row = 0; row < FactSourceList->count(); ++row)
        if (FactSourceList->item(row)->data(Qt::UserRole).value<quintptr>() == quintptr(citation))
            delete FactSourceList->takeItem(row);
    if (m_citation == citation)
        m_citation = nullptr;
    if (TMyData *owner = citation->GetParent())
        owner->DeleteChildAt(owner->IndexOfChild(citation));
    MarkChanged(true);
}

void TFactPanel::AfterCopy(bool intoOwnData)
{
    if (intoOwnData) {
        m_person->SetChanged(true);
        if (ForFamily() && m_record)
            if (TPerson *partner = GetOtherPartner(m_record, m_person))
                partner->StampChangeDate();
    }
    // The shown fact's lines changed (a link in place of an embedded medium or a text
    // citation, or an entry moved away): show it anew without storing.
    TMyData *fact = m_fact;
    const int media = FactMedia->CurrentIndex();
    RebuildTree();
    ShowFact(fact);
    FactMedia->SelectEntry(qMin(media, FactMedia->Count() - 1));
}
