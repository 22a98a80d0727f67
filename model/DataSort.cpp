#include "model/DataSort.h"

#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"
#include "model/RecordList.h"
#include "model/TagTable.h"

#include "foundation/DateTriples.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace
{

// What the order of two CHIL lines depends on, read once per family.
struct TChildKey {
    TMyData *line;
    bool hasPerson;
    bool dated;
    int key;
};

// True when the pair (a before b) is to exchange places.
bool childrenOutOfOrder(const TChildKey &a, const TChildKey &b)
{
    if (!b.hasPerson)
        return false;
    if (!a.hasPerson)
        return true;
    if (a.dated && b.dated && a.key > 0 && b.key > 0)
        return a.key > b.key;
    if (a.dated != b.dated)
        return !a.dated;
    return a.key == 0 && b.key > 0;
}

// The order the exchanges of neighbours out of order give: with every key of a dated child
// positive (a key is never negative but where a year too large for it ran over) the lines in
// the order of that comparison, the equal ones as they stood.
int rankOf(const TChildKey &k)
{
    return !k.hasPerson ? 3 : !k.dated ? 2 : k.key > 0 ? 0 : 1;
}

// Puts the family's CHIL lines (keys in their order) into order, the entries they fill keeping
// their places; true when any line moved.
bool sortChildLines(TMyData *record, std::vector<TChildKey> &keys)
{
    const bool ranked = std::none_of(keys.begin(), keys.end(), [](const TChildKey &k) { return k.key < 0; });
    if (!ranked) { // neighbours exchanged as they come
        bool moved = false;
        for (size_t last = keys.size() - 1; last >= 1; --last) {
            for (size_t i = 0; i < last; ++i) {
                if (childrenOutOfOrder(keys[i], keys[i + 1]) &&
                    keys[i].line->SwapPosition(keys[i + 1].line)) {
                    std::swap(keys[i], keys[i + 1]);
                    moved = true;
                }
            }
        }
        return moved;
    }
    std::vector<TChildKey> sorted = keys;
    std::stable_sort(sorted.begin(), sorted.end(), [](const TChildKey &a, const TChildKey &b) {
        const int ra = rankOf(a), rb = rankOf(b);
        return ra != rb ? ra < rb : ra == 0 && a.key < b.key;
    });
    bool moved = false;
    for (size_t i = 0; i < keys.size() && !moved; ++i)
        moved = sorted[i].line != keys[i].line;
    if (!moved)
        return false;
    // Each entry takes its line with the tag it was listed under.
    std::vector<int> entries;
    QHash<const TMyData *, QByteArray> listedTags;
    for (int i = 0, n = record->GetChildCount(); i < n; ++i) {
        const TMyData *line = record->GetChild(i);
        if (line && line->HasTag(KnownTag::CHIL)) {
            entries.push_back(i);
            listedTags.insert(line, record->GetChildTagAnsi(i));
        }
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        record->SetChild(entries[k], sorted[k].line);
        record->SetChildListTag(entries[k], QByteArrayView(listedTags.value(sorted[k].line)));
    }
    keys = std::move(sorted);
    return true;
}

} // namespace

bool TAllData::SortFamilyChildren(TOpenFamily &family, int phase, int phaseCount)
{
    TRecordList *families = GetRecordList("FAM");
    if (!families)
        return false;
    const TChainProgressFunc &progress = GetChainProgress();
    const bool report = phase > 0 && progress;
    const int total = families->Count();
    const TDateContext context = family.Dates.Context();
    bool result = false;
    std::vector<TChildKey> keys;
    for (int f = 0; f < total; ++f) {
        TMyData *record = families->At(f);
        const int count = record ? record->GetFamilyChildCount() : 0;
        if (count >= 2) {
            keys.clear();
            for (int i = 0, n = record->GetChildCount(); i < n; ++i) {
                TMyData *line = record->GetChild(i);
                if (!line || !line->HasTag(KnownTag::CHIL))
                    continue;
                TPerson *child = line->GetLinkedPerson();
                TChildKey k{line, child != nullptr, false, 0};
                if (child) {
                    QString date = child->GetBirthDate();
                    if (date.isEmpty())
                        date = child->GetChristeningDate();
                    k.dated = !date.isEmpty();
                    k.key = k.dated ? DateSortKey(context, date) : 0;
                }
                keys.push_back(k);
            }
            const bool moved = sortChildLines(record, keys);
            if (moved) {
                SetDataChanged(family, true);
                result = true;
            }
            if (moved) {
                // The partners' cached child lists follow the new order.
                TPerson *h = nullptr;
                TPerson *w = nullptr;
                record->GetPartners(h, w);
                for (TPerson *parent : {h, w})
                    if (parent && !parent->GetChildList().empty())
                        parent->RebuildChildList();
            }
        }
        if (report)
            progress(f + 1, total, phase, phaseCount);
    }
    return result;
}

bool SortPersonFamiliesByDate(TOpenFamily &family, TPerson *person)
{
    if (!person)
        return false;
    const int k = person->GetFamilyCount();
    if (k < 2)
        return false;
    const TDateContext context = family.Dates.Context();
    std::vector<QString> dates(k);
    for (int i = 0; i < k; ++i)
        dates[i] = person->GetFamilySortDate(i);
    bool changed = false;
    for (int i = k - 1; i >= 1; --i) {
        for (int j = 0; j < i; ++j) {
            if (dates[j].isEmpty())
                continue;
            int m = j + 1;
            while (m <= i && dates[m].isEmpty())
                ++m;
            if (m > i)
                continue;
            const int kj = DateSortKey(context, dates[j]);
            const int km = DateSortKey(context, dates[m]);
            if ((kj == 0 && km > 0) || (km > 0 && km < kj)) {
                if (person->SwapFamilyLinks(j, m)) {
                    std::swap(dates[j], dates[m]);
                    SetDataChanged(family, true);
                    changed = true;
                }
            }
        }
    }
    if (changed && !person->GetChildList().empty())
        person->RebuildChildList();
    return changed;
}

void SortData(TOpenFamily &family, bool personsOnly, bool showEndMessage)
{
    if (!family.PersonChainHead) {
        if (showEndMessage)
            ShowNoFamilyAvailableMessage();
        return;
    }
    const TFamilySortSettings &sort = Settings().Sort;
    // Numbering the chain and remembering its order are one walk; walks over a large
    // chain cost a memory access per person, so each one counts.
    std::vector<TPerson *> before;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        p->Mark = std::int64_t(before.size());
        before.push_back(p);
    }
    const int count = int(before.size());
    const TModelServices &services = ModelServices();
    const bool window = services.ProgressBegin && services.ProgressBegin("SortData", count);

    int phaseCount = 2;
    if (!personsOnly) {
        if (sort.SortAllChildren)
            phaseCount = 3;
        if (sort.SortAllPartners || sort.SortAllEvents)
            ++phaseCount;
    }
    const TChainProgressFunc &progress = GetChainProgress();
    if (progress)
        progress(0, count, 1, phaseCount);

    // The chain sort reports no change itself: compare the order before and after.
    SortPersonChainByName(family, true, phaseCount);
    // The sort links the same persons anew: the order is unchanged when each still follows the
    // one it followed. Asked of each person in turn, which need not wait for each other as a
    // walk along the new chain (scattered in memory) would.
    bool chainChanged = before.front()->GetPrev() != nullptr;
    for (std::size_t at = 0; at < before.size() && !chainChanged; ++at)
        chainChanged = before[at]->GetNext() != (at + 1 < before.size() ? before[at + 1] : nullptr);
    bool changed = chainChanged;
    if (chainChanged)
        SetDataChanged(family, true);

    if (!personsOnly) {
        if (sort.SortAllChildren)
            if (TAllData *db = family.Database; db && db->SortFamilyChildren(family, 3, phaseCount)) {
                SetDataChanged(family, true);
                changed = true;
            }
        if (sort.SortAllPartners || sort.SortAllEvents) {
            int number = 0;
            for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext(), ++number) {
                p->Mark = number;
                if (progress)
                    progress(number, count, phaseCount, phaseCount);
                if (sort.SortAllPartners && SortPersonFamiliesByDate(family, p))
                    changed = true;
                if (sort.SortAllEvents && p->SortEventsByDate()) {
                    SetDataChanged(family, true);
                    changed = true;
                }
            }
        }
    }
    if (window && services.ProgressEnd)
        services.ProgressEnd();

    if (showEndMessage) {
        // A family already in order is left as it was, and the notice says so.
        const QString text = GetLangText(changed ? "SortFinished" : "SortNothingChanged");
        const bool showAlways = ShowAgain(TShowAgainFlag::EndOfSortInfo);
        const TModelHooks &hooks = ModelHooks();
        if (hooks.ShowInfoWithShowAgain)
            StoreShowAgainAnswer(TShowAgainFlag::EndOfSortInfo,
                                 hooks.ShowInfoWithShowAgain(text, showAlways));
        else
            ShowAppMessage(text);
    }
}
