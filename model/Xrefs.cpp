// Cross-reference ids of the database: new xrefs, output order, padding of a
// file added to a filled database, and shortening of overlong xrefs with every
// link to them.
#include "model/AllData.h"

#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NullLinks.h"
#include "model/UniqueIds.h"
#include "model/WalkStack.h"

#include <algorithm>

namespace
{

constexpr int LongestXref = 20;
constexpr int RemapDepthLimit = 19;

void trace(const QString &line)
{
    if (auto sink = ModelServices().Trace)
        sink(line);
}

bool tracing()
{
    return ModelServices().Trace != nullptr;
}

// The letter of a type's new xrefs: its first letter, else "X".
char xrefLetter(QByteArrayView type)
{
    for (char c : type) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return c;
    }
    return 'X';
}

} // namespace

// Remaps the xrefs below a node with the first of the maps that knows them.
int remapXrefs(TMyData *node, const std::vector<const TXrefMap *> &maps);

namespace
{

QByteArray xrefOfNumber(char letter, qint64 n)
{
    QByteArray xref;
    xref.reserve(24);
    xref.append('@').append(letter).append(QByteArray::number(n)).append('@');
    return xref;
}

} // namespace

bool TAllData::HoldsXref(QByteArrayView xref) const
{
    xref = XrefText::Trimmed(xref);
    return !xref.isEmpty() && std::any_of(m_types.begin(), m_types.end(), [xref](const auto &list) {
        return list->Contains(xref);
    });
}

// The records of the type in the database this one is to join, counted as if they were here.
qint64 TAllData::joinedCount(QByteArrayView type) const
{
    const TRecordList *list = JoinsInto ? JoinsInto->listForMapped(type, false) : nullptr;
    return list ? qint64(list->Count()) : 0;
}

// A new xref names one record in the whole file, whatever its type: a submitter's @S1@ must not
// be a source's too, nor a CONC record's @C1@ a CONT record's. Lists of the same letter skip
// their numbers in use at once; a list of another letter may still hold such an xref now and then.
// Without a list of its own (a type not yet listed) only the exclusion is skipped at first.
qint64 TAllData::numberFreeEverywhere(const TRecordList *own, qint64 start, char letter,
                                      const TXrefSet *exclusion) const
{
    const auto nextFree = [own, letter, exclusion](qint64 after) {
        if (own)
            return own->nextFreeNumber(after, letter, exclusion);
        qint64 n = after + 1;
        while (exclusion && exclusion->ContainsNumber(letter, n))
            ++n;
        return n;
    };
    qint64 n = nextFree(start);
    for (bool moved = true; moved;) {
        moved = false;
        for (const TAllData *db : {this, static_cast<const TAllData *>(JoinsInto)}) {
            if (!db)
                continue;
            for (const auto &list : db->m_types) {
                if (list.get() == own)
                    continue;
                const qint64 free = XrefText::Fold(list->m_letter) == XrefText::Fold(letter)
                                        ? list->nextFreeNumber(n - 1, letter, nullptr)
                                        : (list->Contains(xrefOfNumber(letter, n)) ? n + 1 : n);
                if (free != n) {
                    n = nextFree(free - 1);
                    moved = true;
                }
            }
        }
    }
    return n;
}

QByteArray TAllData::MakeNewXrefExcluding(QByteArrayView type, bool create, const TXrefSet *exclusion)
{
    if (type.isEmpty())
        return QByteArrayLiteral("@NOTHING@");
    // FAMS and FAMC records are families: their ids are counted among the families'. An xref only
    // asked for makes no list: a database another one's records join is not changed by a lookup.
    const TRecordList *list = listForMapped(type, create);
    const char letter = xrefLetter(type);
    const qint64 start =
        (list ? qint64(list->Count()) : 0) + joinedCount(type) + (exclusion ? exclusion->Size() : 0);
    const QByteArray xref = xrefOfNumber(letter, numberFreeEverywhere(list, start, letter, exclusion));
    if (create)
        CreateRecord(type, xref);
    return xref;
}

QByteArray TAllData::MakeXrefNamedNowhere(QByteArrayView type, bool create)
{
    if (type.isEmpty())
        return QByteArrayLiteral("@NOTHING@");
    if (!m_linkTargetsNamedNowhere) {
        m_linkTargetsNamedNowhere = std::make_unique<TXrefSet>();
        addLinkTargets(linksNamingNowhere(nullptr));
    }
    // Counted from the record count as MakeNewXref does, the targets skipped on the way.
    const TXrefSet &targets = *m_linkTargetsNamedNowhere;
    TRecordList *list = listForMapped(type, true);
    const char letter = xrefLetter(type);
    const QByteArray xref = xrefOfNumber(
        letter, numberFreeEverywhere(list, qint64(list->Count()) + joinedCount(type), letter, &targets));
    if (create)
        CreateRecord(type, xref);
    return xref;
}

QStringList TAllData::linksNamingNowhere(const TMyData *record) const
{
    QStringList links; // "value [TAG]"
    TNullLinkList walk(*this, &links);
    if (record) {
        walk.AddSubtree(record);
    } else {
        for (const auto &list : m_types) {
            for (int i = 0; i < list->Count(); ++i)
                walk.AddRecordAt(*list, i);
        }
    }
    walk.Finish();
    return links;
}

void TAllData::addLinkTargets(const QStringList &links)
{
    for (const QString &link : links)
        m_linkTargetsNamedNowhere->Insert(link.left(link.lastIndexOf(QLatin1String(" ["))).trimmed().toLatin1());
}

// The targets are kept up to date rather than walked again: a record listed adds what its own
// links name in vain (a new, empty record names nothing), and a record unlisted adds its id,
// which links elsewhere may still name, so it is not given out again while they are known.
void TAllData::noteRecordListed(const TMyData *record)
{
    if (m_linkTargetsNamedNowhere && record->GetChildCount() > 0)
        addLinkTargets(linksNamingNowhere(record));
}

void TAllData::noteRecordUnlisted(const QByteArray &xref)
{
    if (m_linkTargetsNamedNowhere)
        m_linkTargetsNamedNowhere->Insert(xref);
}

TMyData *TAllData::NewRecord(QByteArrayView type)
{
    if (type.isEmpty())
        return nullptr;
    const QByteArray xref = MakeXrefNamedNowhere(type, true);
    TMyData *record = FindRecord(type, QByteArrayView(xref));
    if (record)
        record->SetKind(type == QByteArrayView("FAM") ? ValueKind::Text : ValueKind::OtherRecord);
    return record;
}

void TAllData::SortRecordListsForOutput()
{
    for (const auto &list : m_types)
        list->sortForOutput();
}

void TAllData::RestoreSortedRecordLists()
{
    for (const auto &list : m_types)
        list->restoreSorted();
}

int TAllData::UpdateXrefPrefixLength()
{
    int longest = 0;
    for (const auto &list : m_types) {
        for (const auto &e : list->m_entries) {
            if (e.node)
                longest = qMax(longest, CountXrefPadding(QByteArrayView(e.xref)));
        }
    }
    XrefPrefixLength = longest + 1;
    return longest;
}

bool TAllData::IsXrefUnused(QByteArrayView xref, const TXrefSet &pending) const
{
    if (pending.Contains(xref))
        return false;
    // While shortening: the new xrefs of the types done before, whose lists
    // still hold the old ones.
    if (m_chosenWhileShortening && m_chosenWhileShortening->Contains(xref))
        return false;
    for (const auto &list : m_types) {
        if (list->Contains(xref))
            return false;
    }
    return true;
}

QByteArray TAllData::MakeShortXref(QByteArrayView type, const QByteArray &xref, const TXrefSet &pending)
{
    if (xref.size() >= 5) {
        const char c = xref.at(1);
        int run = 0;
        while (1 + run < xref.size() && xref.at(1 + run) == c)
            ++run;
        if (run >= 3) {
            QByteArray candidate;
            candidate.reserve(xref.size());
            candidate.append('@')
                .append(c)
                .append(QByteArray::number(run))
                .append(xref.constData() + 1 + run, xref.size() - 1 - run);
            if (candidate.size() <= LongestXref && IsXrefUnused(candidate, pending))
                return candidate;
        }
    }
    if (xref.size() <= 10)
        return xref;
    return MakeNewXrefExcluding(type, false, &pending);
}

int TAllData::ShortenLongXrefs()
{
    qint64 total = 0;
    for (const auto &list : m_types)
        total += list->Count();
    const TModelServices &services = ModelServices();
    const bool progress = services.ProgressBegin && services.ProgressBegin("CorrectingLinks", total);

    // Every type first chooses its new xrefs; one walk over all records then
    // changes the links of all types. New xrefs have at most 20 characters and
    // old ones more, so no link changed for one type can match another type's
    // old xrefs, and the single walk gives what one walk per type gives.
    TXrefSet pending;
    TXrefSet chosenEarlier;
    m_chosenWhileShortening = &chosenEarlier;
    std::vector<std::pair<TRecordList *, TXrefMap>> remaps;
    for (std::size_t t = 0; t < m_types.size(); ++t) {
        TRecordList *list = m_types[t].get();
        const QByteArray type = list->GetType();
        const bool persons = type == "INDI";
        pending.Clear();
        const int count = list->Count();
        std::vector<QByteArray> newByPosition;
        for (int p = 0; p < count; ++p) { // XrefAt orders the list: p is the list position
            if (progress && services.ProgressStep)
                services.ProgressStep();
            const QByteArray listed = list->XrefAt(p);
            if (listed.size() <= LongestXref)
                continue;
            const QByteArray newXref = MakeShortXref(type, listed, pending);
            pending.Insert(newXref);
            if (newByPosition.empty())
                newByPosition.resize(std::size_t(count));
            newByPosition[std::size_t(p)] = newXref;
            if (tracing())
                trace(QString::fromLatin1(listed + " = " + QByteArray::number(p) + " = " + newXref));
            // The record takes the new xref at once; the list keeps the old one until the links changed.
            TMyData *record = list->At(p);
            TPerson *person = persons ? record->GetOwnerPersonField() : nullptr;
            if (person && services.Person.SetXref)
                services.Person.SetXref(person, newXref);
            else
                record->SetXref(newXref);
        }
        if (newByPosition.empty())
            continue;
        for (const QByteArray &x : newByPosition) {
            if (!x.isEmpty())
                chosenEarlier.Insert(x);
        }
        remaps.emplace_back(list, TXrefMap(list, std::move(newByPosition)));
    }
    m_chosenWhileShortening = nullptr;

    int changedLinks = 0;
    if (!remaps.empty()) {
        std::vector<const TXrefMap *> maps;
        for (const auto &r : remaps)
            maps.push_back(&r.second);
        changedLinks = changeLinks(maps);
        trace(QStringLiteral("CorrectingLinks 2:"));
        // Positions are those of the ordering above; each list is re-sorted when next asked.
        for (const auto &[list, remap] : remaps) {
            for (int p = 0; p < int(list->m_entries.size()); ++p) {
                const QByteArray &newXref = remap.NewXrefAt(std::size_t(p));
                if (newXref.isEmpty())
                    continue;
                if (tracing())
                    trace(QString::fromLatin1(list->m_entries[std::size_t(p)].xref + " = " +
                                              QByteArray::number(p) + " = " + newXref));
                list->setXrefAt(p, newXref);
            }
        }
    }

    if (progress && services.ProgressEnd)
        services.ProgressEnd();
    return changedLinks;
}

int TAllData::ChangeLinks(const TXrefMap &remap)
{
    return changeLinks({&remap});
}

int TAllData::changeLinks(const std::vector<const TXrefMap *> &maps)
{
    trace(QStringLiteral("ChangeLink:"));
    forgetLinkTargets();
    int changed = 0;
    // Every record once; the order does not matter for the result, so the
    // lists are walked as stored, without ordering them first.
    for (const auto &list : m_types) {
        const bool persons = list->GetType() == "INDI";
        for (const auto &e : list->m_entries) {
            if (e.node && (persons || !e.node->GetXref().isEmpty()))
                changed += remapXrefs(e.node, maps);
        }
    }
    return changed;
}

int RemapXrefsInNode(TMyData *node, const TXrefMap &remap)
{
    return remapXrefs(node, {&remap});
}

int remapXrefs(TMyData *node, const std::vector<const TXrefMap *> &maps)
{
    if (!node)
        return 0;
    int changed = 0;
    struct Frame {
        TMyData *node;
        int depth;
    };
    TWalkStack<Frame> stack;
    stack.push({node, 0});
    while (!stack.empty()) {
        const Frame f = stack.top();
        stack.pop();
        TMyData *n = f.node;
        if (n->ValueIsXref()) {
            const QByteArray *newXref = nullptr;
            for (std::size_t m = 0; m < maps.size() && !newXref; ++m)
                newXref = maps[m]->Find(n->m_value);
            if (newXref) {
                if (tracing())
                    trace(n->GetValue() + QLatin1String(" = ") + QString::fromLatin1(*newXref));
                n->m_value.assign(QString::fromLatin1(*newXref));
                n->forgetLinkedPerson();
                ++changed;
            }
        }
        if (f.depth >= RemapDepthLimit)
            continue;
        for (quint32 i = n->count(); i-- > 0;) {
            if (TMyData *c = n->m_kids[i])
                stack.push({c, f.depth + 1});
        }
    }
    return changed;
}
