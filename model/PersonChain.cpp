#include "model/PersonChain.h"

#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/SmallHelpers.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace {

TDateSortKeyFunc &dateSortKeyFunc()
{
    static TDateSortKeyFunc func;
    return func;
}

TChainProgressFunc &chainProgressFunc()
{
    static TChainProgressFunc func;
    return func;
}

// Plain key of a date text in day-month-year order (the default short date format):
// the numbers of the text, the last one the year, the one before it the month, the
// one before that the day. Qualifier words and placeholder characters are skipped.
int defaultDateSortKey(const QString &text)
{
    std::vector<int> numbers;
    int current = -1;
    for (const QChar c : text) {
        if (c.isDigit()) {
            current = (current < 0 ? 0 : current) * 10 + c.digitValue();
            if (current > 99999)
                current = 99999;
        } else if (current >= 0) {
            numbers.push_back(current);
            current = -1;
        }
    }
    if (current >= 0)
        numbers.push_back(current);
    if (numbers.empty())
        return 0;
    const int n = static_cast<int>(numbers.size());
    const int year = numbers[n - 1];
    int month = n >= 2 ? numbers[n - 2] : 0;
    int day = n >= 3 ? numbers[n - 3] : 0;
    if (month > 12)
        month = day = 0;
    if (day > 31)
        day = 0;
    return year * 416 + month * 32 + day;
}

QCollator makeNameCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Names are case-folded before collation: not every collator honours case
// insensitivity in its sort keys (the C locale compares code points), and the
// sort and the insertion must agree.
QString foldedName(const QString &name)
{
    return name.toCaseFolded();
}

// Output order of xrefs: the shorter first, equal lengths without regard to case.
int compareXrefs(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return qstricmp(a.constData(), b.constData());
}

} // namespace

TPerson *GetFirstPersonInChain(TPerson *person)
{
    if (!person)
        return nullptr;
    while (person->GetPrev())
        person = person->GetPrev();
    return person;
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
    int n = 0;
    for (TPerson *p = GetFirstPersonInChain(person); p; p = p->GetNext())
        ++n;
    return n;
}

int NumberPersonsInChain(TPerson *person)
{
    int n = 0;
    for (TPerson *p = GetFirstPersonInChain(person); p; p = p->GetNext())
        p->Mark = n++;
    return n;
}

TPerson *FindPersonByNumber(TPerson *person, std::int32_t number)
{
    const std::int64_t wanted = number;
    for (TPerson *p = GetFirstPersonInChain(person); p; p = p->GetNext())
        if (p->Mark == wanted)
            return p;
    return nullptr;
}

namespace {

template <typename F> void walkBackwardsToFirst(F &&f)
{
    if (!PersonChainHead)
        return;
    for (TPerson *p = GetLastPersonInChain(PersonChainHead); p; p = p->GetPrev()) {
        f(p);
        PersonChainHead = p;
    }
}

} // namespace

void SetAllPersonMarks(std::int32_t value)
{
    walkBackwardsToFirst([value](TPerson *p) { p->Mark = value; });
}

void ClearAllPersonMarks()
{
    SetAllPersonMarks(0);
}

void ResetPersonWorkFields()
{
    walkBackwardsToFirst([](TPerson *p) {
        p->Mark = 0;
        p->WorkNumber = 0;
        p->Group = 0;
    });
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

void SetChainDateSortKey(TDateSortKeyFunc func)
{
    dateSortKeyFunc() = std::move(func);
}

void SetChainProgress(TChainProgressFunc func)
{
    chainProgressFunc() = std::move(func);
}

int GetPersonBirthSortKey(const TPerson *person)
{
    if (!person)
        return 0;
    QString date = person->GetBirthDate();
    if (date.isEmpty())
        date = person->GetChristeningDate();
    if (date.isEmpty())
        return 0;
    const TDateSortKeyFunc &f = dateSortKeyFunc();
    return f ? f(date) : defaultDateSortKey(date);
}

int ComparePersonsByNameAndBirth(const QString &name1, const TPerson *person1, const QString &name2,
                                 const TPerson *person2)
{
    int r = makeNameCollator().compare(foldedName(name1), foldedName(name2));
    r = r < 0 ? -1 : (r > 0 ? 1 : 0);
    if (r == 0 && person1 && person2) {
        const int k1 = GetPersonBirthSortKey(person1);
        const int k2 = GetPersonBirthSortKey(person2);
        if (k1 != k2)
            r = k1 > k2 ? 1 : -1;
    }
    return r;
}

int SortPersonChainByName(bool showProgress, int phaseCount)
{
    if (!PersonChainHead)
        return 0;
    const TChainProgressFunc &progress = chainProgressFunc();
    const bool report = showProgress && progress;

    // Each person's sort name and date key are built once; names are compared through
    // collation keys, so the sort does no locale work per comparison.
    struct Entry {
        TPerson *Person;
        QCollatorSortKey Key;
        int DateKey;
        int Position;
    };
    const QCollator collator = makeNameCollator();
    const int total = CountPersonsInChain(PersonChainHead);
    if (showProgress)
        NumberPersonsInChain(PersonChainHead);
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(total));
    int position = 0;
    for (TPerson *p = GetFirstPersonInChain(PersonChainHead); p; p = p->GetNext()) {
        entries.push_back({p, collator.sortKey(foldedName(GetPersonSortName(p))), GetPersonBirthSortKey(p), position});
        if (report)
            progress(position, total, 1, phaseCount);
        ++position;
    }

    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        const int r = a.Key.compare(b.Key);
        if (r != 0)
            return r < 0;
        if (a.DateKey != b.DateKey)
            return a.DateKey < b.DateKey;
        const int x = compareXrefs(a.Person->GetXref(), b.Person->GetXref());
        if (x != 0)
            return x < 0;
        return a.Position < b.Position;
    });

    TPerson *prev = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        TPerson *p = entries[i].Person;
        p->SetPrev(prev);
        if (prev)
            prev->SetNext(p);
        prev = p;
        PersonChainHead = p;
        if (report)
            progress(static_cast<int>(i), total, 2, phaseCount);
    }
    if (prev)
        prev->SetNext(nullptr);
    return 0;
}

int SortPersonChain(bool showProgress)
{
    return SortPersonChainByName(showProgress, 2);
}

int SortPersonChainNoProgress()
{
    return SortPersonChain(false);
}

void InsertPersonIntoChainSorted(TPerson *person)
{
    if (!person)
        return;
    if (!PersonChainHead) {
        person->SetPrev(nullptr);
        person->SetNext(nullptr);
        PersonChainHead = person;
    } else {
        const QCollator collator = makeNameCollator();
        const QString newName = foldedName(GetPersonSortName(person));
        const int newKey = GetPersonBirthSortKey(person);
        PersonChainHead = GetFirstPersonInChain(PersonChainHead);
        for (;;) {
            TPerson *at = PersonChainHead;
            int r = collator.compare(foldedName(GetPersonSortName(at)), newName);
            if (r == 0) {
                const int atKey = GetPersonBirthSortKey(at);
                r = atKey == newKey ? 0 : (atKey > newKey ? 1 : -1);
            }
            if (r < 0) {
                if (at->GetNext()) {
                    PersonChainHead = at->GetNext();
                    continue;
                }
                at->SetNext(person);
                person->SetPrev(at);
                person->SetNext(nullptr);
                break;
            }
            TPerson *before = at->GetPrev();
            person->SetPrev(before);
            person->SetNext(at);
            if (before)
                before->SetNext(person);
            at->SetPrev(person);
            break;
        }
    }
    SetDataChanged(true);
}

void AppendPersonToChain(TPerson *person)
{
    if (!person)
        return;
    TPerson *last = GetLastPersonInChain(PersonChainHead);
    person->SetPrev(last);
    person->SetNext(nullptr);
    if (last)
        last->SetNext(person);
    else
        PersonChainHead = person;
}

void RemovePersonFromChain(TPerson *person)
{
    if (!person)
        return;
    TPerson *prev = person->GetPrev();
    TPerson *next = person->GetNext();
    if (prev)
        prev->SetNext(next);
    if (next)
        next->SetPrev(prev);
    if (PersonChainHead == person)
        PersonChainHead = prev ? prev : next;
    person->SetPrev(nullptr);
    person->SetNext(nullptr);
}

TPersonGroupNode *AddPersonToPersonGroup(TPersonGroupNode *node, TPerson *person, bool allowDuplicates)
{
    auto makeNode = [person](TPersonGroupNode *prev) -> TPersonGroupNode * {
        auto *n = static_cast<TPersonGroupNode *>(CheckedMalloc(sizeof(TPersonGroupNode)));
        if (!n)
            return nullptr;
        n->Person = person;
        n->Next = nullptr;
        n->Prev = prev;
        if (prev)
            prev->Next = n;
        return n;
    };
    if (!node)
        return makeNode(nullptr);
    while (node->Prev)
        node = node->Prev;
    for (;;) {
        if (!allowDuplicates && node->Person == person)
            return node;
        if (!node->Next)
            break;
        node = node->Next;
    }
    TPersonGroupNode *added = makeNode(node);
    return added ? added : node;
}

void ClearPersonGroup()
{
    TPersonGroupNode *node = PersonGroupHead;
    while (node && node->Prev)
        node = node->Prev;
    while (node) {
        TPersonGroupNode *next = node->Next;
        SafeFree(node);
        node = next;
    }
    PersonGroupHead = nullptr;
}

int CountPersonGroup()
{
    TPersonGroupNode *node = PersonGroupHead;
    while (node && node->Prev)
        node = node->Prev;
    int n = 0;
    for (; node; node = node->Next)
        if (node->Person)
            ++n;
    return n;
}
