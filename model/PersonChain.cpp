#include "model/PersonChain.h"

#include "foundation/DateTriples.h"
#include "foundation/HugePageBlocks.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/NodePrefetch.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonSortNames.h"
#include "model/SmallHelpers.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace
{

TChainProgressFunc &chainProgressFunc()
{
    static TChainProgressFunc func;
    return func;
}

// The order the chain is sorted in: sort names case-folded (not every collator honours case
// insensitivity in its sort keys: the C locale compares code points) and compared in the
// user's locale; equal names by birth key. The full sort ranks the names by its keys; the
// insertion of a new person and the re-sort after an edit compare by it: all three agree.
class TChainNameOrder
{
public:
    TChainNameOrder() { m_collator.setCaseSensitivity(Qt::CaseInsensitive); }
    QCollatorSortKey Key(const QString &folded) const { return m_collator.sortKey(folded); }
    int Compare(const QString &folded1, const QString &folded2) const
    {
        const int r = m_collator.compare(folded1, folded2);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }

private:
    QCollator m_collator;
};

QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// A person's place in the chain order: the folded sort name and the birth key.
struct TChainKey {
    QString Name;
    int Birth = 0;
};

TChainKey chainKeyOf(const TPerson *person, const TDateContext &dates)
{
    return {foldedName(GetPersonSortName(person)), GetPersonBirthSortKey(person, dates)};
}

int compareChainKeys(const TChainNameOrder &order, const TChainKey &a, const TChainKey &b)
{
    const int r = order.Compare(a.Name, b.Name);
    return r != 0 || a.Birth == b.Birth ? r : (a.Birth > b.Birth ? 1 : -1);
}

// Output order of xrefs: the shorter first, equal lengths without regard to case.
int compareXrefs(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    const int r = qstricmp(a.constData(), b.constData());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// One person in the chain sort. Names are ranks into the sorted table of distinct
// names; the xref is kept as its length and first 15 lower-cased bytes, which
// order it exactly as compareXrefs does unless it is longer.
struct TSortEntry {
    TPerson *Person = nullptr;
    int NameRank = 0;
    int DateKey = 0;
    quint64 Xref1 = 0; // length in the top byte, then bytes 0..6
    quint64 Xref2 = 0; // bytes 7..14
    int Position = 0;
    bool LongXref = false;
};

void setXrefKey(TSortEntry &e, const QByteArray &xref)
{
    const qsizetype n = xref.size();
    e.LongXref = n > 15;
    e.Xref1 = static_cast<quint64>(std::min<qsizetype>(n, 255)) << 56;
    e.Xref2 = 0;
    for (qsizetype i = 0; i < n && i < 15; ++i) {
        unsigned char ch = static_cast<unsigned char>(xref[i]);
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<unsigned char>(ch + 32);
        const quint64 c = ch;
        if (i < 7)
            e.Xref1 |= c << (8 * (6 - i));
        else
            e.Xref2 |= c << (8 * (14 - i));
    }
}

bool entryLess(const TSortEntry &a, const TSortEntry &b)
{
    if (a.NameRank != b.NameRank)
        return a.NameRank < b.NameRank;
    if (a.DateKey != b.DateKey)
        return a.DateKey < b.DateKey;
    if (a.Xref1 != b.Xref1)
        return a.Xref1 < b.Xref1;
    if (a.Xref2 != b.Xref2)
        return a.Xref2 < b.Xref2;
    if (a.LongXref && b.LongXref) {
        const int x = compareXrefs(a.Person->GetXref(), b.Person->GetXref());
        if (x != 0)
            return x < 0;
    }
    return a.Position < b.Position;
}

// The entries of the persons in their order, names as indexes into the table; with
// numberPersons each person's mark is set to its place. Each person read is told to `read`
// (the progress), a batch at a time.
TBigVector<TSortEntry> readSortEntries(const std::vector<TPerson *> &persons, const TDateContext &dates,
                                       bool numberPersons, TSortNameTable &names,
                                       const std::function<void(std::size_t)> &read)
{
    TBigVector<TSortEntry> entries;
    entries.reserve(persons.size());
    TBirthKeyCache births(dates);
    QVarLengthArray<char16_t, 64> buffer;
    QString spare;
    // Each batch of persons is read first, asking for the table slots their keys will be
    // looked up in, and then looked up: the lookups of one batch need not wait for each other.
    constexpr std::size_t batch = 64;
    struct TPendingKeys {
        quint32 nameHash;
        quint32 nameOffset;
        quint32 nameLength;
        TBirthKeyCache::TDateText birth;
    };
    std::vector<TPendingKeys> pending(batch);
    std::vector<char16_t> nameChars;
    for (std::size_t start = 0; start < persons.size(); start += batch) {
        const std::size_t end = std::min(persons.size(), start + batch);
        nameChars.clear();
        for (std::size_t i = start; i < end; ++i) {
            // The nodes of the persons a few places on are asked for while this one's are read.
            PrefetchPersonsAhead(persons, i, 2);
            if (i + 8 < persons.size())
                __builtin_prefetch(persons[i + 8]->GetXref().constData());
            TPerson *p = persons[i];
            if (numberPersons)
                p->Mark = std::int64_t(i);
            const QStringView name = FoldedPersonSortName(p, buffer, spare);
            TPendingKeys &keys = pending[i - start];
            keys.nameHash = TSortNameTable::Hash(name);
            keys.nameOffset = quint32(nameChars.size());
            keys.nameLength = quint32(name.size());
            nameChars.insert(nameChars.end(), name.utf16(), name.utf16() + name.size());
            names.Prefetch(keys.nameHash);
            keys.birth = births.Read(p);
            TSortEntry e;
            e.Person = p;
            e.Position = int(i);
            setXrefKey(e, p->GetXref());
            entries.push_back(e);
        }
        for (std::size_t i = start; i < end; ++i) {
            const TPendingKeys &keys = pending[i - start];
            const QStringView name(nameChars.data() + keys.nameOffset, keys.nameLength);
            entries[i].NameRank = names.IndexOf(name, keys.nameHash);
            entries[i].DateKey = births.KeyOf(keys.birth);
            if (read)
                read(i);
        }
    }
    return entries;
}

// Rank of each name in collation order; names that collate equal share a rank.
std::vector<int> rankNames(const std::vector<QString> &names)
{
    const TChainNameOrder nameOrder;
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const QString &name : names)
        keys.push_back(nameOrder.Key(name));
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int r = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        if (r != 0)
            return r < 0;
        return names[static_cast<std::size_t>(a)] < names[static_cast<std::size_t>(b)];
    });
    std::vector<int> ranks(names.size());
    int rank = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto k = static_cast<std::size_t>(order[i]);
        if (i == 0 || keys[static_cast<std::size_t>(order[i - 1])].compare(keys[k]) != 0)
            ++rank;
        ranks[k] = rank;
    }
    return ranks;
}

void rememberChainOrder(const TOpenFamily &family, const std::vector<TPerson *> &persons)
{
    TKeptChainOrder &known = family.KeptChainOrder;
    known.Edits = TPerson::ChainEdits();
    known.Persons = persons;
    known.Numbered = false;
}

bool keptOrderCurrent(const TKeptChainOrder &known)
{
    return !known.Persons.empty() && known.Edits == TPerson::ChainEdits();
}

// The person's place in the order kept, 0 when that order is out of date or does not hold it.
// The place stored in the person counts only where the order holds the person at that place.
int knownPlaceOf(const TKeptChainOrder &known, const TPerson *person)
{
    const std::int32_t place = person->ChainPlace;
    const bool holds = known.Edits == TPerson::ChainEdits() && place > 0 &&
                       std::size_t(place) <= known.Persons.size() && known.Persons[place - 1] == person;
    return holds ? place : 0;
}

void numberKnownChainOrder(TKeptChainOrder &known)
{
    for (std::size_t i = 0; i < known.Persons.size(); ++i) {
        if (i + 16 < known.Persons.size())
            __builtin_prefetch(known.Persons[i + 16]);
        known.Persons[i]->ChainPlace = std::int32_t(i + 1);
    }
    known.Numbered = true;
}

int countFrom(TPerson *first)
{
    int n = 0;
    for (TPerson *p = first; p; p = p->GetNext())
        ++n;
    return n;
}

int numberFrom(TPerson *first)
{
    int n = 0;
    for (TPerson *p = first; p; p = p->GetNext())
        p->Mark = n++;
    return n;
}

TPerson *findNumberFrom(TPerson *first, std::int32_t number)
{
    const std::int64_t wanted = number;
    for (TPerson *p = first; p; p = p->GetNext())
        if (p->Mark == wanted)
            return p;
    return nullptr;
}

} // namespace

std::vector<TPerson *> ChainPersonsOf(TPerson *anyPerson, std::size_t expected)
{
    std::vector<TPerson *> persons;
    persons.reserve(expected);
    for (TPerson *p = anyPerson; p; p = p->GetPrev())
        persons.push_back(p);
    std::reverse(persons.begin(), persons.end());
    for (TPerson *p = anyPerson ? anyPerson->GetNext() : nullptr; p; p = p->GetNext())
        persons.push_back(p);
    return persons;
}

TPerson *GetFirstPersonInChain(TPerson *person)
{
    if (!person)
        return nullptr;
    while (person->GetPrev())
        person = person->GetPrev();
    return person;
}

TPerson *GetFirstPersonInChain(const TOpenFamily &family)
{
    // The sort leaves the family's head on the last person: the order it found answers without
    // a walk back over the whole chain, as long as no link has changed since.
    const TKeptChainOrder &known = family.KeptChainOrder;
    if (family.PersonChainHead && keptOrderCurrent(known) && family.PersonChainHead == known.Persons.back())
        return known.Persons.front();
    return GetFirstPersonInChain(family.PersonChainHead);
}

TPerson *GetLastPersonInChain(TPerson *person)
{
    if (!person)
        return nullptr;
    while (person->GetNext())
        person = person->GetNext();
    return person;
}

int CountPersonsInChain(TPerson *person)
{
    return countFrom(GetFirstPersonInChain(person));
}

int CountPersonsInChain(const TOpenFamily &family)
{
    return countFrom(GetFirstPersonInChain(family));
}

std::pair<int, int> ChainPlaceOf(const TOpenFamily &family, TPerson *person)
{
    if (!person)
        return {0, 0};
    TKeptChainOrder &known = family.KeptChainOrder;
    int place = knownPlaceOf(known, person);
    if (!place && known.Edits == TPerson::ChainEdits() && !known.Numbered) {
        numberKnownChainOrder(known);
        place = knownPlaceOf(known, person);
    }
    if (!place) {
        // The chain changed, or the order kept is another's: its order is found and numbered
        // once, from the person's own chain.
        rememberChainOrder(family, ChainPersonsOf(person));
        numberKnownChainOrder(known);
        place = knownPlaceOf(known, person);
    }
    return {place, int(known.Persons.size())};
}

int NumberPersonsInChain(TPerson *person)
{
    return numberFrom(GetFirstPersonInChain(person));
}

int NumberPersonsInChain(const TOpenFamily &family)
{
    return numberFrom(GetFirstPersonInChain(family));
}

TPerson *FindPersonByNumber(TPerson *person, std::int32_t number)
{
    return findNumberFrom(GetFirstPersonInChain(person), number);
}

TPerson *FindPersonByNumber(const TOpenFamily &family, std::int32_t number)
{
    return findNumberFrom(GetFirstPersonInChain(family), number);
}

namespace
{

template <typename F> void walkBackwardsToFirst(TOpenFamily &family, F &&f)
{
    if (!family.PersonChainHead)
        return;
    for (TPerson *p = GetLastPersonInChain(family.PersonChainHead); p; p = p->GetPrev()) {
        f(p);
        family.PersonChainHead = p;
    }
}

} // namespace

void SetAllPersonMarks(TOpenFamily &family, std::int32_t value)
{
    walkBackwardsToFirst(family, [value](TPerson *p) { p->Mark = value; });
}

void ClearAllPersonMarks(TOpenFamily &family)
{
    SetAllPersonMarks(family, 0);
}

void ResetPersonWorkFields(TOpenFamily &family)
{
    walkBackwardsToFirst(family, [](TPerson *p) {
        p->Mark = 0;
        p->WorkNumber = 0;
        p->Group = 0;
    });
}

std::vector<TPerson *> ChainPersonsOf(const TOpenFamily &family)
{
    TPerson *head = family.PersonChainHead;
    const TKeptChainOrder &known = family.KeptChainOrder;
    if (head && keptOrderCurrent(known) && (head == known.Persons.front() || head == known.Persons.back()))
        return known.Persons;
    std::vector<TPerson *> persons = ChainPersonsOf(head);
    if (!persons.empty())
        rememberChainOrder(family, persons);
    return persons;
}

TWorkNumberKeeper::TWorkNumberKeeper(const TOpenFamily &family) : TWorkNumberKeeper(ChainPersonsOf(family)) {}

TWorkNumberKeeper::TWorkNumberKeeper(TPerson *anyPerson, std::size_t expected)
    : TWorkNumberKeeper(ChainPersonsOf(anyPerson, expected))
{
}

TWorkNumberKeeper::TWorkNumberKeeper(std::vector<TPerson *> persons) : m_persons(std::move(persons))
{
    // The persons lie scattered in memory: those a few places on are asked for ahead.
    m_numbers.reserve(m_persons.size());
    for (std::size_t i = 0; i < m_persons.size(); ++i) {
        if (i + 16 < m_persons.size())
            __builtin_prefetch(m_persons[i + 16]);
        m_numbers.push_back(m_persons[i]->WorkNumber);
    }
}

TWorkNumberKeeper::~TWorkNumberKeeper()
{
    for (std::size_t i = 0; i < m_persons.size(); ++i)
        m_persons[i]->WorkNumber = m_numbers[i];
}

QString GetPersonSortName(const TPerson *person)
{
    if (!person)
        return {};
    const QString surname = person->GetSurname().trimmed();
    const QString given = person->GetGivenNames().trimmed();
    if (surname.isEmpty())
        return given;
    if (given.isEmpty())
        return surname;
    return surname + QStringLiteral(", ") + given;
}

void SetChainProgress(TChainProgressFunc func)
{
    chainProgressFunc() = std::move(func);
}

const TChainProgressFunc &GetChainProgress()
{
    return chainProgressFunc();
}

int GetPersonBirthSortKey(const TPerson *person, const TDateContext &context)
{
    const TMyData *date = BirthSortDateNode(person);
    return date && !date->IsValueEmpty() ? DateSortKey(context, date->GetValue()) : 0;
}

const TMyData *BirthSortDateNode(const TPerson *person)
{
    const TMyData *indi = person ? person->GetIndiNode() : nullptr;
    const TMyData *birth = indi ? indi->FindChildById(KnownTag::BIRT) : nullptr;
    const TMyData *date = birth ? birth->FindChildById(KnownTag::DATE) : nullptr;
    if (date && !date->IsValueEmpty())
        return date;
    const TMyData *christening = indi ? person->GetChristeningNode() : nullptr;
    return christening ? christening->FindChildById(KnownTag::DATE) : nullptr;
}

int ComparePersonsByNameAndBirth(const TOpenFamily &family, const QString &name1, const TPerson *person1,
                                 const QString &name2, const TPerson *person2)
{
    int r = TChainNameOrder().Compare(foldedName(name1), foldedName(name2));
    if (r == 0 && person1 && person2) {
        const TDateContext context = family.Dates.Context();
        const int k1 = GetPersonBirthSortKey(person1, context);
        const int k2 = GetPersonBirthSortKey(person2, context);
        if (k1 != k2)
            r = k1 > k2 ? 1 : -1;
    }
    return r;
}

int SortPersonChainByName(TOpenFamily &family, bool showProgress, int phaseCount)
{
    if (!family.PersonChainHead)
        return 0;
    const TChainProgressFunc &progress = chainProgressFunc();
    const bool report = showProgress && progress;
    const std::vector<TPerson *> persons = ChainPersonsOf(family);
    const int total = report ? int(persons.size()) : 0;

    // Phase 1: one visit per person. Equal names share one entry in the name
    // table, so the collation is asked once per distinct name.
    TSortNameTable names;
    std::function<void(std::size_t)> read;
    if (report)
        read = [&](std::size_t i) { progress(int(i), total, 1, phaseCount); };
    TBigVector<TSortEntry> entries =
        readSortEntries(persons, family.Dates.Context(), showProgress, names, read);
    // The distinct names in collation order; names the collation holds equal get
    // the same rank, so that the birth decides between them as it does for equal names.
    const std::vector<int> ranks = rankNames(names.Names());
    for (TSortEntry &e : entries)
        e.NameRank = ranks[static_cast<std::size_t>(e.NameRank)];

    // Phase 2: the entries carry everything they are compared by, so the sort
    // touches no person and no text.
    std::sort(entries.begin(), entries.end(), entryLess);

    TPerson *prev = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The persons lie scattered in the new order: those a few places on are asked for ahead.
        if (i + 16 < entries.size())
            __builtin_prefetch(entries[i + 16].Person, 1);
        TPerson *p = entries[i].Person;
        p->SetPrev(prev);
        if (prev)
            prev->SetNext(p);
        prev = p;
        family.PersonChainHead = p;
        if (report)
            progress(static_cast<int>(i), total, 2, phaseCount);
    }
    if (prev)
        prev->SetNext(nullptr);
    std::vector<TPerson *> order;
    order.reserve(entries.size());
    for (const TSortEntry &e : entries)
        order.push_back(e.Person);
    rememberChainOrder(family, order);
    return 0;
}

std::vector<TPerson *> SortedPersonChain(const TOpenFamily &family)
{
    // Each distinct name is ranked once by its collation key; persons then sort by rank
    // and birth, keeping the chain order among equals.
    struct Entry {
        TPerson *person;
        int rank;
        int birth;
    };
    const TDateContext dates = family.Dates.Context();
    std::vector<Entry> entries;
    TSortNameTable names;
    TBirthKeyCache births(dates);
    QVarLengthArray<char16_t, 64> buffer;
    QString spare;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext())
        entries.push_back({p, names.IndexOf(FoldedPersonSortName(p, buffer, spare)), births.KeyOf(p)});
    const std::vector<int> ranks = rankNames(names.Names());
    for (Entry &e : entries)
        e.rank = ranks[std::size_t(e.rank)];
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &x, const Entry &y) {
        return x.rank != y.rank ? x.rank < y.rank : x.birth < y.birth;
    });
    std::vector<TPerson *> persons;
    persons.reserve(entries.size());
    for (const Entry &e : entries)
        persons.push_back(e.person);
    return persons;
}

int SortPersonChain(TOpenFamily &family, bool showProgress)
{
    return SortPersonChainByName(family, showProgress, 2);
}

int SortPersonChainNoProgress(TOpenFamily &family)
{
    return SortPersonChain(family, false);
}

namespace
{

// The kept order of the family's chain, found by one walk when it no longer describes that
// chain. The head of a chain whose order is kept stands at its first or last person, or at the
// place numbered for it.
std::vector<TPerson *> &keptOrderOfChain(const TOpenFamily &family)
{
    TKeptChainOrder &known = family.KeptChainOrder;
    TPerson *head = family.PersonChainHead;
    const bool holdsHead = keptOrderCurrent(known) &&
                           (head == known.Persons.front() || head == known.Persons.back() ||
                            (known.Numbered && knownPlaceOf(known, head) > 0));
    if (!holdsHead)
        rememberChainOrder(family, ChainPersonsOf(head));
    return known.Persons;
}

// The kept order describes the chain again after the links were changed to match it.
void keptOrderEdited(const TOpenFamily &family)
{
    family.KeptChainOrder.Edits = TPerson::ChainEdits();
    family.KeptChainOrder.Numbered = false;
}

// The person's place in the kept order (its size when it is not there).
std::size_t placeInKeptOrder(const TKeptChainOrder &known, const TPerson *person)
{
    if (const int place = known.Numbered ? knownPlaceOf(known, person) : 0)
        return std::size_t(place - 1);
    return std::size_t(std::find(known.Persons.begin(), known.Persons.end(), person) - known.Persons.begin());
}

// Links the person, taken out of the chain, between the persons around its place in the order.
void linkAtPlace(const std::vector<TPerson *> &order, std::size_t place)
{
    TPerson *person = order[place];
    TPerson *before = place > 0 ? order[place - 1] : nullptr;
    TPerson *after = place + 1 < order.size() ? order[place + 1] : nullptr;
    person->SetPrev(before);
    person->SetNext(after);
    if (before)
        before->SetNext(person);
    if (after)
        after->SetPrev(person);
}

} // namespace

void InsertPersonIntoChainSorted(TOpenFamily &family, TPerson *person)
{
    if (!person)
        return;
    if (!family.PersonChainHead) {
        person->SetPrev(nullptr);
        person->SetNext(nullptr);
        family.PersonChainHead = person;
    } else {
        // The new person goes before the first person that does not sort before it: found by
        // halving the kept order, not by a walk along the chain.
        std::vector<TPerson *> &order = keptOrderOfChain(family);
        const TChainNameOrder names;
        const TDateContext dates = family.Dates.Context();
        const TChainKey key = chainKeyOf(person, dates);
        const auto at = std::partition_point(order.begin(), order.end(), [&](const TPerson *p) {
            return compareChainKeys(names, chainKeyOf(p, dates), key) < 0;
        });
        const std::size_t place = std::size_t(at - order.begin());
        order.insert(at, person);
        linkAtPlace(order, place);
        keptOrderEdited(family);
        family.PersonChainHead = order.back();
    }
    SetDataChanged(family, true);
}

void ResortPersonInList(const TOpenFamily &family, TPerson *person)
{
    if (!person || !family.PersonChainHead)
        return;
    std::vector<TPerson *> &order = keptOrderOfChain(family);
    const std::size_t from = placeInKeptOrder(family.KeptChainOrder, person);
    if (from >= order.size())
        return;
    const TChainNameOrder names;
    const TDateContext dates = family.Dates.Context();
    const TChainKey key = chainKeyOf(person, dates);
    const auto compareAt = [&](std::size_t i) { return compareChainKeys(names, key, chainKeyOf(order[i], dates)); };
    // The place the person takes once out of the order.
    std::size_t to = from;
    if (from + 1 < order.size() && compareAt(from + 1) > 0) {
        // On past every person it sorts after: before the first it sorts before, after the first
        // equal one, or at the end.
        const std::size_t first = std::size_t(
            std::partition_point(order.begin() + std::ptrdiff_t(from) + 1, order.end(),
                                 [&](const TPerson *p) { return compareChainKeys(names, key, chainKeyOf(p, dates)) > 0; }) -
            order.begin());
        to = first == order.size() ? order.size() - 1 : (compareAt(first) < 0 ? first - 1 : first);
    } else if (from > 0 && compareAt(from - 1) < 0) {
        // Back past every person it sorts before: after the first it sorts after, before the
        // first equal one, or at the start.
        const std::size_t last = std::size_t(
            std::partition_point(order.begin(), order.begin() + std::ptrdiff_t(from),
                                 [&](const TPerson *p) { return compareChainKeys(names, key, chainKeyOf(p, dates)) >= 0; }) -
            order.begin());
        to = last == 0 ? 0 : (compareAt(last - 1) > 0 ? last : last - 1);
    }
    if (to == from)
        return;
    if (TPerson *prev = person->GetPrev())
        prev->SetNext(person->GetNext());
    if (TPerson *next = person->GetNext())
        next->SetPrev(person->GetPrev());
    const auto begin = order.begin();
    if (to > from)
        std::rotate(begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from) + 1, begin + std::ptrdiff_t(to) + 1);
    else
        std::rotate(begin + std::ptrdiff_t(to), begin + std::ptrdiff_t(from), begin + std::ptrdiff_t(from) + 1);
    linkAtPlace(order, to);
    keptOrderEdited(family);
}

void AppendPersonToChain(TOpenFamily &family, TPerson *person)
{
    if (!person)
        return;
    TPerson *last = GetLastPersonInChain(family.PersonChainHead);
    person->SetPrev(last);
    person->SetNext(nullptr);
    if (last)
        last->SetNext(person);
    // The head stays on the last person, so appending a whole file is linear.
    family.PersonChainHead = person;
}

void RemovePersonFromChain(TOpenFamily &family, TPerson *person)
{
    if (!person)
        return;
    // The order kept for the chain loses the person too, so that the next new person finds its
    // place without a walk.
    TKeptChainOrder &known = family.KeptChainOrder;
    const bool kept = family.PersonChainHead && keptOrderCurrent(known) &&
                      (family.PersonChainHead == known.Persons.front() || family.PersonChainHead == known.Persons.back());
    const std::size_t place = kept ? placeInKeptOrder(known, person) : 0;
    TPerson *prev = person->GetPrev();
    TPerson *next = person->GetNext();
    if (prev)
        prev->SetNext(next);
    if (next)
        next->SetPrev(prev);
    if (family.PersonChainHead == person)
        family.PersonChainHead = prev ? prev : next;
    person->SetPrev(nullptr);
    person->SetNext(nullptr);
    if (kept && place < known.Persons.size()) {
        known.Persons.erase(known.Persons.begin() + std::ptrdiff_t(place));
        keptOrderEdited(family);
    }
}

TPersonGroupNode *AppendToPersonGroup(TPersonGroupNode *last, TPerson *person)
{
    auto *n = static_cast<TPersonGroupNode *>(CheckedMalloc(sizeof(TPersonGroupNode)));
    if (!n)
        return last;
    n->Person = person;
    n->Next = nullptr;
    n->Prev = last;
    if (last)
        last->Next = n;
    return n;
}

TPersonGroupNode *AddPersonToPersonGroup(TPersonGroupNode *node, TPerson *person, bool allowDuplicates)
{
    if (!node)
        return AppendToPersonGroup(nullptr, person);
    while (node->Prev)
        node = node->Prev;
    for (;;) {
        if (!allowDuplicates && node->Person == person)
            return node;
        if (!node->Next)
            break;
        node = node->Next;
    }
    return AppendToPersonGroup(node, person);
}

void ClearPersonGroup(TOpenFamily &family)
{
    TPersonGroupNode *node = family.PersonGroupHead;
    while (node && node->Prev)
        node = node->Prev;
    while (node) {
        TPersonGroupNode *next = node->Next;
        SafeFree(node);
        node = next;
    }
    family.PersonGroupHead = nullptr;
}

int CountPersonGroup(const TOpenFamily &family)
{
    TPersonGroupNode *node = family.PersonGroupHead;
    while (node && node->Prev)
        node = node->Prev;
    int n = 0;
    for (; node; node = node->Next)
        if (node->Person)
            ++n;
    return n;
}
