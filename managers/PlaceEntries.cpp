/*
 * Keeps the place-name index in step with the records and answers which places are in use.
 * Everything rests on walk, which visits a record's whole subtree, and on isPlaceTag, which picks
 * the nodes that hold a place. RefreshPlaceEntries works on the open family's index for a few
 * persons, whereas TPlaceUsage takes a snapshot of all records that does not follow later edits
 * and has to be collected again after them.
 */
#include "managers/PlaceEntries.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"

#include <functional>
#include <vector>

namespace
{

bool isPlaceTag(const TMyData *node)
{
    const QByteArray &tag = node->GetTag();
    return tag == "PLAC" || tag == "CITY";
}

/// Calls visit for every node of the subtree, the node itself included.
void walk(const TMyData *root, const std::function<void(const TMyData *)> &visit)
{
    // An explicit stack replaces recursion, so deep nesting costs no call depth. Children are
    // pushed last to first: for A and B, B goes in before A, so A is popped and visited first, in
    // record order.
    std::vector<const TMyData *> stack{root};
    while (!stack.empty()) {
        const TMyData *node = stack.back();
        stack.pop_back();
        visit(node);
        for (int i = node->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *child = node->GetChild(i))
                stack.push_back(child);
        }
    }
}

bool matchesAny(const QString &value, const QStringList &names)
{
    for (const QString &name : names) {
        if (value.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void listPlaces(const TMyData *root, const QStringList &names, TPerson *first, TPerson *second)
{
    // The names only filter; the index gets the value as the record spells it, so "BERLIN" matched
    // by "Berlin" is listed as "BERLIN".
    walk(root, [&](const TMyData *node) {
        if (isPlaceTag(node) && !node->IsValueEmpty() && matchesAny(node->GetValue(), names))
            AddPlaceToIndex(CurrentFamily(), node->GetValue(), first, second, QByteArray());
    });
}

/// A family without partners whose events name the place (the index lists such a place
/// without users).
bool usedByFamilyWithoutPartners(const QString &name)
{
    const TAllData *db = CurrentFamily().Database;
    const TRecordList *families = db ? db->GetRecordList("FAM") : nullptr;
    for (int i = 0; families && i < families->Count(); ++i) {
        const TMyData *family = families->At(i);
        if (!family || family->GetXref().isEmpty())
            continue;
        TPerson *husband;
        TPerson *wife;
        family->GetPartners(husband, wife);
        // A family with at least one partner is skipped here because its places are listed under
        // that partner.
        if (husband || wife)
            continue;
        bool found = false;
        walk(family, [&](const TMyData *node) {
            // The walk cannot be stopped early, so a match once found is carried through the
            // remaining nodes.
            found = found || (isPlaceTag(node) && node->GetValue().compare(name, Qt::CaseInsensitive) == 0);
        });
        if (found)
            return true;
    }
    return false;
}

} // namespace

bool RekeyPlaceEntry(const QString &oldName, const QString &newName)
{
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    // Both lookups come before any change. When newName finds the very entry of oldName, as with
    // an unchanged name, the rename is allowed; only a different entry under newName blocks it.
    const auto other = index.find(newName);
    const auto entry = index.find(oldName);
    if (entry == index.end() || (other != index.end() && other != entry))
        return false;
    // A map key cannot be changed in place, so the node is taken out, given its new key and put
    // back. The list of users stays where it is in memory, and pointers to it remain valid.
    auto node = index.extract(entry);
    node.key() = newName;
    index.insert(std::move(node));
    return true;
}

void RefreshPlaceEntries(const QStringList &names, const QList<QByteArray> &personXrefs)
{
    TAllData *db = CurrentFamily().Database;
    if (!db)
        return;
    // All listed persons are removed first and added again below, so a person whose events no
    // longer name the place drops out.
    for (const QString &name : names) {
        if (TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), name)) {
            for (const QByteArray &xref : personXrefs)
                entry->Remove(xref);
        }
    }
    for (const QByteArray &xref : personXrefs) {
        // A person no longer in the database is not listed again and so stays removed.
        TPerson *person = db->FindPerson(QByteArrayView(xref));
        if (!person || !person->GetIndiNode())
            continue;
        listPlaces(person->GetIndiNode(), names, person, nullptr);
        for (const TMyData *family : person->GetFamilies()) {
            if (!family)
                continue;
            TPerson *husband;
            TPerson *wife;
            family->GetPartners(husband, wife);
            // A family's place is listed with both partners, even if only one of them is among
            // personXrefs.
            listPlaces(family, names, husband, wife);
        }
    }
    TPlaceNameIndex &index = CurrentFamily().PlaceNameIndex;
    for (const QString &name : names) {
        const auto entry = index.find(name);
        if (entry == index.end() || !entry->second)
            continue;
        // The search through all families is the costly test and comes last, so it runs only for
        // entries with neither users nor a record link.
        if (entry->second->Count() == 0 && entry->second->LocationXref.isEmpty() &&
            !usedByFamilyWithoutPartners(name))
            index.erase(entry);
    }
}

TPlaceUsage TPlaceUsage::Collect()
{
    TPlaceUsage usage;
    const TAllData *db = CurrentFamily().Database;
    for (int t = 0; db && t < db->GetRecordTypeCount(); ++t) {
        const TRecordList *list = db->GetRecordListAt(t);
        if (db->GetRecordType(t) == "_LOC")
            continue; // a place record names its place; it does not use it
        for (int i = 0; i < list->Count(); ++i) {
            const TMyData *record = list->At(i);
            if (!record)
                continue;
            walk(record, [&usage](const TMyData *node) {
                if (node->IsValueEmpty())
                    return;
                if (isPlaceTag(node))
                    usage.m_names.insert(node->GetValue().toCaseFolded());
                else if (node->GetTag() == "_LOC")
                    usage.m_links.insert(node->GetValue().trimmed().toCaseFolded());
            });
        }
    }
    return usage;
}

// Tests the entry's own users first, then the name, then the link to its place record. Both sides
// of the link are trimmed and case-folded, so " L1" in a record matches "l1" in the entry.
bool TPlaceUsage::IsUsed(const QString &name, const TOrteBackList &entry) const
{
    if (entry.Count() > 0 || m_names.contains(name.toCaseFolded()))
        return true;
    return !entry.LocationXref.isEmpty() &&
           m_links.contains(QString::fromLatin1(entry.LocationXref).trimmed().toCaseFolded());
}
