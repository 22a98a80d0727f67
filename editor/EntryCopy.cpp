/*
 * Prepares media and citations for sharing and adds them to the targets ticked in the copy dialog.
 * An embedded medium or a text citation is first turned into a link to a new record, because a
 * medium is copied by its value alone and that must then be the record's xref.
 * CopyEntryToTargets() goes through the persons first and then the facts, skips targets that hold
 * the entry already, and marks the family file as changed for each one added.
 */
#include "editor/EntryCopy.h"

#include "editor/CopyDataForm.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QListWidget>

namespace
{
/// Puts the last child of the parent at position `index`.
void moveLastTo(TMyData *parent, int index)
{
    // Neighbours are swapped step by step, so the other children keep their order. With A, B, C, X
    // and index 1, X changes places with C and then with B, which gives A, X, B, C.
    for (int i = parent->GetChildCount() - 1; i > index; --i)
        parent->GetChild(i)->SwapPosition(parent->GetChild(i - 1));
}

/// Adds the entry below the target: a link to the same record, or a copy of the citation.
void addEntry(TMyData *target, const TMyData *entry, bool citation)
{
    if (citation)
        CopyNodeTree(target, entry);
    else
        target->AddValueAt(entry->GetTag(), entry->GetValue());
}

void reportPresent(const QListWidgetItem *line)
{
    ShowAppMessageBox(GetLangText("AlreadyExisting") + QStringLiteral("\n\n") + line->text(),
                      MB_ICONINFORMATION);
}
} // namespace

TMyData *MakeMediaEntryRecord(TMyData *entry, QString *date)
{
    TAllData *db = CurrentFamily().Database;
    const bool fileLine = entry && entry->GetTag() == "FILE";
    // A FILE line is converted whatever its value looks like; the test for a link applies to other
    // entries only. Without an open database the entry comes back unconverted.
    if (!entry || !db || (!fileLine && entry->ValueIsXref()))
        return entry;
    TMyData *owner = entry->GetParent();
    TMyData *record = db->NewRecord("OBJE");
    const QString xref = QString::fromLatin1(record->GetXref());
    if (fileLine) {
        // The position must be read before the line leaves its owner. With NAME, FILE, NOTE it is
        // 1: FILE moves out, the new OBJE is added at the end as 2 and is then moved back to 1.
        const int index = owner->IndexOfChild(entry);
        MoveNodeUnder(record, entry);
        owner->AddValueAt("OBJE", xref);
        moveLastTo(owner, index);
        return owner->GetChild(index);
    }
    if (TMyData *file = entry->FindChild("FILE")) {
        MoveNodeUnder(record, file);
        // The title goes below the file, not directly below the record. Without a FILE line it
        // stays in the entry.
        if (TMyData *title = entry->FindChild("TITL"))
            MoveNodeUnder(file, title);
    }
    if (TMyData *dated = entry->FindChild("_DATE")) {
        // The caller's string is written only when a _DATE line exists, so it should be empty
        // beforehand if "no date" is to be recognised.
        if (date)
            *date = dated->GetValue();
        MoveNodeUnder(record, dated);
    }
    entry->SetValue(xref);
    return entry;
}

QList<TMyData *> MoveCitationLinesTo(TMyData *citation, TMyData *record)
{
    // The lines are collected before the first one is moved, since moving them during the walk
    // would shift the child indexes and skip lines. A null citation gives an empty list.
    QList<TMyData *> moved;
    for (int i = 0; citation && i < citation->GetChildCount(); ++i) {
        TMyData *line = citation->GetChild(i);
        const QByteArray tag = line->GetTag().toUpper();
        if (tag == "TEXT" || tag == "NOTE" || tag == "OBJE")
            moved.append(line);
    }
    for (TMyData *line : moved)
        MoveNodeUnder(record, line);
    return moved;
}

TMyData *LinkCitationToNewSource(TMyData *citation)
{
    TAllData *db = CurrentFamily().Database;
    if (!citation || !db || citation->ValueIsXref())
        return nullptr;
    TMyData *record = db->NewRecord("SOUR");
    // The citation's text must become the title before SetValue() below replaces it with the xref.
    record->SetValueAt("TITL", citation->GetValue());
    MoveCitationLinesTo(citation, record);
    citation->SetValue(QString::fromLatin1(record->GetXref()));
    return record;
}

namespace
{
// A person holds the entry also when one of its families does.
bool personHolds(const TPerson *person, const TMyData *entry)
{
    if (person->GetIndiNode()->ContainsEqualNode(entry))
        return true;
    for (const TMyData *family : person->GetFamilies())
        if (family && family->ContainsEqualNode(entry))
            return true;
    return false;
}
} // namespace

bool CopyEntryToTargets(TCopyDataForm &dialog, const TMyData *entry, bool citation, const QString &date)
{
    bool intoOwnData = false;
    TPerson *current = dialog.Person;
    for (int p = 0; p < dialog.PersonsListBox->count(); ++p) {
        QListWidgetItem *line = dialog.PersonsListBox->item(p);
        TPerson *person = CopyLinePerson(line);
        if (line->checkState() != Qt::Checked || !person)
            continue;
        TMyData *family = dialog.GetTargetFamily(person);
        // Without a target family the entry goes to the person's own record.
        TMyData *target = family ? family : person->GetIndiNode();
        if (!target)
            continue;
        // With a target family only that family is searched; otherwise an entry in one of the
        // person's families also counts as present.
        if (family ? family->ContainsEqualNode(entry) : personHolds(person, entry)) {
            reportPresent(line);
            continue;
        }
        addEntry(target, entry, citation);
        SetDataChanged(CurrentFamily(), true);
        person->StampChangeDate();
        if (family) {
            // A family's data belongs to both partners, so the other one, if there is one, gets
            // the change date too.
            if (TPerson *partner = GetOtherPartner(family, person))
                partner->StampChangeDate();
            intoOwnData = intoOwnData || (current && person->IsPartnerOf(current));
        }
    }
    for (int f = 0; f < dialog.FactsListBox->count(); ++f) {
        QListWidgetItem *line = dialog.FactsListBox->item(f);
        TMyData *fact = CopyLineFact(line);
        if (line->checkState() != Qt::Checked || !fact)
            continue;
        // Only the fact itself is searched here, so the same entry at another fact of the person
        // does not stop the copy.
        if (fact->ContainsEqualNode(entry)) {
            reportPresent(line);
            continue;
        }
        addEntry(fact, entry, citation);
        SetDataChanged(CurrentFamily(), true);
        intoOwnData = true;
        // The medium's date only fills a gap: a fact that has a date keeps it, and a citation
        // never sets one.
        if (!citation && !date.isEmpty() && fact->GetValueAt("DATE").isEmpty())
            fact->SetValueAt("DATE", date);
    }
    return intoOwnData;
}
