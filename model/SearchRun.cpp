/*
 * Fills a family's person group with the persons that match the search, and replaces text in that
 * group and in the place records. A search builds the group, which a later replace or count then
 * walks. Replacing and counting share one routine that differs by a flag, so that the count
 * follows the same choice of records. The options in the settings decide whether places take part
 * and whether case matters.
 */
#include "model/SearchRun.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "model/SubtreeSearch.h"

namespace
{

/// Every name of the place index with the search text replaced; an entry whose new name
/// meets another entry's joins its users.
void ReplaceInPlaceIndex(TOpenFamily &family, const QString &search, const QString &replacement,
                         Qt::CaseSensitivity cs)
{
    TPlaceNameIndex &index = family.PlaceNameIndex;
    // The names are the keys of the index, so a renamed copy is built and swapped in at the end.
    TPlaceNameIndex renamed;
    for (auto &[name, users] : index) {
        const QString newName = QString(name).replace(search, replacement, cs);
        // When the new name is already there, try_emplace leaves users unmoved, so they can be
        // merged below. This happens when "Alt" becomes "Neu" and both "Altdorf" and "Neudorf"
        // exist.
        auto [it, added] = renamed.try_emplace(newName, std::move(users));
        if (added || !it->second || !users)
            continue;
        for (const QByteArray &xref : users->Xrefs())
            it->second->Add(xref);
        // The entry that came first keeps its place record; the other's is taken only where it has
        // none.
        if (it->second->LocationXref.isEmpty())
            it->second->LocationXref = users->LocationXref;
    }
    index.swap(renamed);
}

/// The place record's own data by the search areas, and its names, which are the place's
/// name in every other record (the search areas leave a record's own NAME out).
int ReplaceInLocationRecord(TMyData *record, const QString &search, const QString &replacement,
                            Qt::CaseSensitivity cs, bool countOnly)
{
    int count = ReplaceInNode(record, search, replacement);
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *child = record->GetChild(i);
        // Values are counted, not occurrences: a name that holds the text twice adds 1.
        if (!child || child->GetTag() != "NAME" || !child->GetValue().contains(search, cs))
            continue;
        if (!countOnly)
            child->SetValue(child->GetValue().replace(search, replacement, cs));
        ++count;
    }
    return count;
}

// The replace over the group and the places, or (countOnly) the count of the values it would
// change.
int replaceRun(TOpenFamily &family, const QString &search, const QString &replacement, bool countOnly)
{
    // QString finds an empty text in every string, so without this return each place name would
    // count as a hit.
    if (search.isEmpty())
        return 0;
    // The earlier state is kept and put back at the end, so a caller that had already suspended
    // the index finds it still suspended.
    const bool wasSuspended = family.PlaceIndexSuspended;
    family.PlaceIndexSuspended = true;
    int count = 0;
    int placeCount = 0;
    {
        // One run: a record reached from several persons changes once.
        TReplaceRunScope run;
        // ReplaceInNode is called alike in both modes and gets no flag, so this must be set before
        // the first call.
        run.CountOnly = countOnly;
        // The group pointer may stand on a later node, and starting there would miss the persons
        // before it. Rewinding moves it to the first node even when only counting.
        for (TPersonGroupNode *node = RewindPersonGroup(family); node; node = node->Next) {
            if (!node->Person)
                continue;
            count += countOnly ? ReplaceInNode(node->Person->GetIndiNode(), search, replacement)
                               : node->Person->ReplaceText(search, replacement);
        }
        const TSearchSettings &options = Settings().Search;
        if (options.Places || options.AllFields) {
            const TAllData *db = family.Database;
            const TRecordList *places = db ? db->GetRecordList("_LOC") : nullptr;
            const Qt::CaseSensitivity cs = options.UpperLowerCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
            for (int i = 0; places && i < places->Count(); ++i)
                if (TMyData *record = places->At(i))
                    placeCount += ReplaceInLocationRecord(record, search, replacement, cs, countOnly);
            // The index is renamed in one go after the records, and never while counting.
            if (!countOnly)
                ReplaceInPlaceIndex(family, search, replacement, cs);
        }
    }
    family.PlaceIndexSuspended = wasSuspended;
    // Persons mark their own changes; a change to place records alone counts as well.
    if (placeCount > 0 && !countOnly)
        SetDataChanged(family, true);
    return count + placeCount;
}

} // namespace

// In identifier mode allFields has no effect.
bool PersonMatchesSearchIn(TPerson *person, bool allFields, bool identifierMode)
{
    if (!person)
        return false;
    return identifierMode ? person->MatchesIdentifierSearch() : person->MatchesSearch(allFields);
}

bool PersonMatchesSearch(TPerson *person)
{
    return PersonMatchesSearchIn(person, Settings().Search.AllFields, false);
}

int SearchPersonsIntoGroup(TOpenFamily &family, bool allFields, bool identifierMode)
{
    if (!family.PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return 0;
    }
    const TAllData *db = family.Database;
    if (!db || db->SearchTerms.isEmpty()) {
        ShowAppMessageBox(GetLangText("NoSearchWords"), MB_ICONEXCLAMATION);
        return 0;
    }
    // Cleared only after both checks above, so a refused search leaves the previous group as it
    // was.
    ClearPersonGroup(family);
    const int total = NumberPersonsInChain(family);
    const TModelServices &services = ModelServices();
    // True only if a progress callback exists and its call returned true; the step and end
    // callbacks are tied to it.
    const bool window = services.ProgressBegin && services.ProgressBegin("Searching", total);
    TPersonGroupNode *node = nullptr;
    int hits = 0;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        if (PersonMatchesSearchIn(p, allFields, identifierMode)) {
            node = AppendToPersonGroup(node, p); // the walk meets each person once
            ++hits;
        }
        // Steps for each person, hit or not, to match the total given at the start.
        if (window && services.ProgressStep)
            services.ProgressStep();
    }
    // This is the node the last append returned, or null without hits, so readers go through
    // RewindPersonGroup to reach the first.
    family.PersonGroupHead = node;
    if (window && services.ProgressEnd)
        services.ProgressEnd();
    if (hits == 0)
        ShowAppMessage(GetLangText("NoMatchFound"));
    return hits;
}

int RunSearch(TOpenFamily &family)
{
    return SearchPersonsIntoGroup(family, Settings().Search.AllFields, false);
}

int RunIdentifierSearch(TOpenFamily &family)
{
    return SearchPersonsIntoGroup(family, false, true);
}

TPersonGroupNode *RewindPersonGroup(TOpenFamily &family)
{
    // A reference to the family's own pointer, so the loop moves the group itself and not a copy.
    TPersonGroupNode *&head = family.PersonGroupHead;
    while (head && head->Prev)
        head = head->Prev;
    return head;
}

int ReplaceInGroupAndPlaces(TOpenFamily &family, const QString &search, const QString &replacement)
{
    return replaceRun(family, search, replacement, false);
}

int CountReplacePlaces(TOpenFamily &family, const QString &search, const QString &replacement)
{
    return replaceRun(family, search, replacement, true);
}

// One object for the whole program, made on the first call; a change through the reference is seen
// by every later caller.
TReplaceTexts &ReplaceTexts()
{
    static TReplaceTexts texts;
    return texts;
}
