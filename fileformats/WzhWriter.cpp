#include "fileformats/WzhWriter.h"
#include "localisation/LangDateContext.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhFamilyIndex.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"
#include "fileformats/WzhItemReader.h"
#include "fileformats/WzhItemWriter.h"
#include "fileformats/WzhMediaPaths.h"
#include "fileformats/WzhSpanStore.h"
#include "fileformats/WzhTagTexts.h"
#include "fileformats/WzhWriterLinks.h"
#include "model/OpenFamily.h"

#include "foundation/FileHelpers.h"
#include "foundation/HugePageBlocks.h"
#include "foundation/MediaPaths.h"
#include "foundation/SecondCore.h"
#include "foundation/TextUtils.h"
#include "localisation/MediaFolders.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/LinkedPersons.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NamePartTags.h"
#include "model/NodePrefetch.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/ProgramFiles.h"
#include "model/RecordList.h"
#include "model/VerbatimValues.h"
#include "platform/CodePages.h"
#include "platform/SaveFiles.h"

#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace
{

bool isMarked(const TPerson *person)
{
    return person && person->Mark != 0;
}

class TWzhFileWriter
{
public:
    TWzhFileWriter(const TOpenFamily &family, const TWzhWriteOptions &options, TWzhItemWriter &out)
        : m_family(family), m_db(*family.Database), m_opt(options), m_out(&out), m_families(m_db),
          m_linkedItems(m_db)
    {
    }

    void Write(TPerson *chainPerson)
    {
        // The family's own numbers come back when the writer is done. The chain holds the
        // persons the person list does.
        const TRecordList *personList = m_db.GetRecordList("INDI");
        m_keeper.emplace(chainPerson, personList ? size_t(std::max(personList->Count(), 0)) : 0);
        m_numbered = m_keeper->Persons();
        if (m_opt.onlyMarked) {
            for (TPerson *p : m_keeper->Persons())
                if (isMarked(p))
                    m_marked.push_back(p);
            m_numbered = m_marked;
        }
        const int n = int(m_numbered.size());
        rankPersons();
        m_out->WideRefs = n > Wzh::MaxNarrowPersons;
        m_childListOwnName = Settings().Allgemein.NoSurname3;
        const TRecordList *families = m_db.GetRecordList("FAM");
        m_familiesTwice = families && families->AcceptsDuplicates();
        m_personsTwice = personList && personList->AcceptsDuplicates();
        m_out->KeepCheckValue();
        writeHeader(n);
        writeRecords();
        writeCheckSection();
        m_out->RawByte(Wzh::SectionFileEnd);
    }

private:
    // ---- numbers and progress

    /// The persons are written in the chain's order, which need not be the order their nodes
    /// lie in memory: then everything a person's relatives are asked for is made in the order
    /// of the persons' nodes, where relatives read together lie near each other. Each written
    /// person has its rank in that order as its WorkNumber while the file is written.
    void rankPersons()
    {
        TBigVector<std::pair<const TMyData *, qint32>> order(m_numbered.size());
        for (size_t n = 0; n < m_numbered.size(); ++n)
            order[n] = {m_numbered[n]->GetIndiNode(), qint32(n)};
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) {
            return std::less<const TMyData *>()(a.first, b.first) ||
                   (a.first == b.first && a.second < b.second);
        });
        m_numberOfRank.resize(order.size());
        for (size_t r = 0; r < order.size(); ++r) {
            TPerson *p = m_numbered[size_t(order[r].second)];
            m_numberOfRank[r] = order[r].second;
            p->WorkNumber = qint32(r);
        }
    }

    /// The written persons in the order of their ranks.
    struct TByRank {
        std::span<TPerson *const> numbered;
        const TBigVector<qint32> &numberOfRank;
        size_t size() const { return numberOfRank.size(); }
        TPerson *operator[](size_t rank) const { return numbered[size_t(numberOfRank[rank])]; }
    };
    TByRank byRank() const { return {m_numbered, m_numberOfRank}; }

    /// Rank of a person written in this file, -1 for any other.
    qint64 rankOf(const TPerson *p) const
    {
        if (!p)
            return -1;
        const qint64 r = p->WorkNumber;
        return r >= 0 && r < qint64(m_numberOfRank.size()) && byRank()[size_t(r)] == p ? r : -1;
    }

    /// File number of a person written in this file, -1 for any other.
    qint64 numberOf(const TPerson *p) const
    {
        const qint64 r = rankOf(p);
        return r < 0 ? -1 : m_numberOfRank[size_t(r)];
    }

    void step()
    {
        ++m_done;
        const TFamilyFileHooks &hooks = FamilyFileHooks();
        if (hooks.Progress && (m_done & 0x3FF) == 0)
            hooks.Progress(m_done, m_total);
    }

    // ---- header

    void writeHeader(int personCount)
    {
        m_out->RawBytes(QByteArrayView(Wzh::Magic, 2));
        m_out->RawWord(Wzh::FormatVersion);
        m_out->RawByte(Wzh::SectionHeader);
        m_out->Word(Wzh::CodePage, quint16(kAnsiCodePage));
        m_out->AnsiText(Wzh::Creator, Wzh::CreatorText);
        m_out->WideText(Wzh::Copyright, m_db.GetHeaderCopyright(), false);
        m_out->WideText(Wzh::HeaderNote, m_db.GetHeaderNote(), false);
        m_out->WideText(Wzh::SubmitterText, m_db.GetSubmitterText(), true);
        m_out->WideText(Wzh::SubmitterPhone, m_db.GetSubmitterPhone(), true);
        m_out->WideText(Wzh::SubmitterEmail, m_db.GetSubmitterEmail(), true);
        m_out->Count(Wzh::PersonCount, personCount);
        if (!m_opt.onlyMarked) {
            m_out->Word(Wzh::StartMode, quint16(m_opt.startPersonMode));
            m_out->PersonRef(Wzh::StartPersonRef, numberOf(m_opt.startPerson));
            m_out->PersonRef(Wzh::ColourPersonRef, numberOf(m_opt.colourPerson));
        } else if (m_opt.chosenPerson) {
            m_out->Word(Wzh::StartMode, 2);
            m_out->PersonRef(Wzh::StartPersonRef, numberOf(m_opt.chosenPerson));
        }
        const int sep = WideCharToAnsiByte(m_opt.dateSeparator.unicode());
        m_out->Byte(Wzh::DateSeparator, quint8(sep < 0 ? '.' : sep));
        m_out->AnsiText(Wzh::ShortDateFormat, m_opt.shortDateFormat);
        if (!m_opt.origIds.isEmpty())
            m_out->AnsiText(Wzh::OrigIds, m_opt.origIds);
        if (!m_opt.origNames.isEmpty())
            m_out->AnsiText(Wzh::OrigNames, m_opt.origNames);
        if (!m_opt.origVersions.isEmpty())
            m_out->AnsiText(Wzh::OrigVersions, m_opt.origVersions);
        m_out->Byte(Wzh::CheckValueWritten, 1);
        m_out->RawByte(Wzh::SectionEnd);
    }

    // ---- sections

    /// The check value of every byte before it, which a later read compares.
    void writeCheckSection()
    {
        const qint64 covered = m_out->Size();
        QByteArray section;
        AppendWzhCheckSection(section, m_out->CheckValue(), covered);
        m_out->RawBytes(section);
    }

    void writeRecords()
    {
        for (int t = 0; t < m_db.GetRecordTypeCount(); ++t)
            m_total += m_db.GetRecordListAt(t)->Count();
        // The persons count twice: once for their relations, once for their own entries.
        m_total += qint64(m_numbered.size());
        bool personsWritten = false;
        if (!m_db.GetRecordList("INDI")) {
            writePersons();
            personsWritten = true;
        }
        for (int t = 0; t < m_db.GetRecordTypeCount(); ++t) {
            const TRecordList *list = m_db.GetRecordListAt(t);
            if (list->GetType() == "INDI") {
                if (!personsWritten)
                    writePersons();
                personsWritten = true;
            } else if (!m_opt.onlyMarked) {
                for (int i = 0; i < list->Count(); ++i) {
                    const TMyData *record = list->At(i);
                    if (record && !record->GetXref().isEmpty())
                        writeRecordSection(record);
                    step();
                }
            } else {
                writeReferencedRecords();
            }
        }
        // Records that persons reference are written even when no record type follows the persons.
        if (m_opt.onlyMarked)
            writeReferencedRecords();
    }

    /// Where the chain's order is the order the persons lie in memory (a family as it was
    /// read from its own file), one walk writes each person's nodes and then its relations.
    /// Otherwise the persons go in ranges of file numbers, each in two walks: the relations of
    /// the range's persons are made in the order the persons lie in memory, where a person's
    /// relatives lie near it, and kept as bytes; then each person's own nodes are written in
    /// the chain's order, followed by its relations. A range holds as many persons as the
    /// relations made so far say fit into a few blocks of a store. Two stores take turns: with
    /// a second core the relations of the next range are made on it while the persons of one
    /// are written, and each store takes the blocks its last range has copied out again.
    void writePersons()
    {
        m_rel = m_out;
        if (chainIsInMemoryOrder()) {
            writePersonsInOneWalk();
            return;
        }
        TRelationRange ranges[2] = {TRelationRange(m_opt.relationBlockBytes, m_out->WideRefs),
                                    TRelationRange(m_opt.relationBlockBytes, m_out->WideRefs)};
        reserveRelationTables();
        const size_t count = m_numbered.size();
        const qint64 budget = RangeBlocks * ranges[0].store.BlockBytes();
        // Only the walks of a whole family are split: one of marked persons notes the records
        // they name as it goes.
        const bool worker = !m_opt.onlyMarked && SecondCoreAtHand();
        prepareRelations(ranges[0], 0, std::min(size_t(std::max<qint64>(budget / GuessedRelationBytes, 1)), count));
        for (int k = 0;; k ^= 1) {
            TRelationRange &range = ranges[k];
            TRelationRange &next = ranges[k ^ 1];
            const size_t first = range.end;
            const size_t end = first < count ? first + std::min(nextWidth(ranges, budget, first), count - first) : first;
            {
                std::optional<TSecondCoreTask> maker;
                if (worker && first < count)
                    maker.emplace([&] {
                        prepareRelations(next, first, end);
                    });
                writePersonRange(range);
                if (maker)
                    maker->Wait(); // and what the worker threw comes out here
            }
            range.store.LetGoBefore(range.relations.Size());
            if (first >= count)
                break;
            if (!worker)
                prepareRelations(next, first, end);
        }
        freeRelationData();
    }

    /// Relation bytes a range of persons may fill, in blocks of the store; and what a person's
    /// relations are taken to need before any are made.
    static constexpr qint64 RangeBlocks = 2;
    static constexpr qint64 GuessedRelationBytes = 512;
    static constexpr size_t MostRanges = 32;
    /// Bytes a range's relations gather before they are copied into its store.
    static constexpr qsizetype RelationFlushBytes = 64 << 10;

    struct TRelationSpan {
        qint64 begin = 0;
        qint64 end = 0;
    };

    /// The relations of the persons with a file number in [first, end), kept as bytes until
    /// those persons are written.
    struct TRelationRange {
        TRelationRange(qint64 blockBytes, bool wideRefs)
            : store(blockBytes), relations(&store, RelationFlushBytes)
        {
            relations.WideRefs = wideRefs;
        }
        TWzhSpanStore store;
        TWzhItemWriter relations;        // into the store
        TBigVector<TRelationSpan> spans; // by file number within the range
        size_t first = 0;
        size_t end = 0;
    };

    /// Persons the range from the file number first on takes: as many as the relations made so
    /// far say fill the budget.
    size_t nextWidth(const TRelationRange (&ranges)[2], qint64 budget, size_t first) const
    {
        const qint64 made = ranges[0].relations.Size() + ranges[1].relations.Size();
        const qint64 perPerson = made / qint64(std::max<size_t>(first, 1));
        const size_t width = perPerson > 0 ? size_t(std::max<qint64>(budget / perPerson, 1)) : m_numbered.size();
        // Each range walks every person once: a family far larger than the store's blocks
        // takes wider ranges, so the walks stay few and the save linear in the persons.
        return std::max(width, (m_numbered.size() + MostRanges - 1) / MostRanges);
    }

    /// Each person of the range writes its nodes and the relations the range keeps for it.
    void writePersonRange(const TRelationRange &range)
    {
        for (size_t i = range.first; i < range.end; ++i) {
            PrefetchPersonsAhead(m_numbered, i, 3);
            if (i + 8 < range.end)
                prefetchSpan(range.store, range.spans[i + 8 - range.first]);
            const TRelationSpan span = range.spans[i - range.first];
            m_out->RawByte(Wzh::SectionPerson);
            writeTree(m_numbered[i]->GetIndiNode(), true);
            range.store.ForEachPiece(span.begin, span.end,
                                     [this](QByteArrayView piece) { m_out->RawBytes(piece); });
            m_out->RawByte(Wzh::SectionEnd);
            step(); // its relations
            step(); // its own entries
        }
    }

    /// Whether the chain mostly follows the persons' nodes in memory: a family read from its
    /// own file, and persons added since. Each large block of nodes may lie below the one
    /// before it, so the chain is allowed a break now and then.
    bool chainIsInMemoryOrder() const
    {
        const size_t count = m_numberOfRank.size();
        size_t breaks = 0;
        for (size_t r = 1; r < count; ++r)
            if (m_numberOfRank[r] != m_numberOfRank[r - 1] + 1)
                ++breaks;
        return breaks <= count / 256;
    }

    /// Each person's relations follow its nodes straight into the file: the same bytes as
    /// the two walks write, since what relations show does not hang on the order they are
    /// made in.
    void writePersonsInOneWalk()
    {
        reserveRelationTables();
        makeRelativeTables();
        const size_t count = m_numbered.size();
        for (size_t i = 0; i < count; ++i) {
            PrefetchPersonsAhead(m_numbered, i, 3);
            const TPerson *person = m_numbered[i];
            m_out->RawByte(Wzh::SectionPerson);
            writeTree(person->GetIndiNode(), true);
            makeRelations(person);
            m_out->RawByte(Wzh::SectionEnd);
            step();
            step();
        }
        freeRelationData();
    }

    /// The relation bytes of a person lie anywhere in the store: those of a person a few
    /// steps ahead are asked for before they are copied.
    static void prefetchSpan(const TWzhSpanStore &store, TRelationSpan span)
    {
        constexpr qint64 Line = 64;
        const qint64 end = std::min(span.end, span.begin + 4 * Line);
        for (qint64 at = span.begin; at < end; at += Line)
            store.ForEachPiece(at, at + 1, [](QByteArrayView piece) { __builtin_prefetch(piece.data()); });
    }

    /// Writes the relations of the persons with a file number in [first, end) into the range,
    /// in the order of their ranks, and notes where each lies. Only the tables of relatives
    /// and the range are touched: this may run beside the walk that writes the file.
    void prepareRelations(TRelationRange &range, size_t first, size_t end)
    {
        range.first = first;
        range.end = end;
        m_rangePersons.clear();
        m_rangePersons.reserve(end - first);
        m_rangeNumbers.clear();
        m_rangeNumbers.reserve(end - first);
        for (size_t r = 0; r < m_numberOfRank.size(); ++r) {
            const size_t number = size_t(m_numberOfRank[r]);
            if (number >= first && number < end) {
                m_rangePersons.push_back(m_numbered[number]);
                m_rangeNumbers.push_back(qint32(number));
            }
        }
        range.spans.resize(end - first);
        TWzhItemWriter &relations = range.relations;
        m_rel = &relations;
        for (size_t i = 0; i < m_rangePersons.size(); ++i) {
            // The names and the lines that lead to relatives lie in the first two levels.
            PrefetchPersonsAhead(m_rangePersons, i, 2);
            const qint64 begin = relations.Size();
            makeRelations(m_rangePersons[i]);
            range.spans[size_t(m_rangeNumbers[i]) - first] = {begin, relations.Size()};
        }
        relations.Flush();
    }

    /// What relatives are asked for, made for every family and person in the order they lie
    /// in memory: a walk then finds a relative's name, families and children in these tables
    /// rather than in its nodes, wherever they lie.
    void makeRelativeTables()
    {
        // A file of marked persons asks for few families: theirs are made when asked for.
        if (!m_opt.onlyMarked) {
            // The persons that partner and child lines name, looked up in one go rather than
            // one by one as each family is made.
            const TagId linkTags[] = {KnownTag::HUSB, KnownTag::WIFE, KnownTag::CHIL};
            ResolveFamilyLinks(m_db, m_families.BySlot(), linkTags);
            for (qsizetype slot = 0; slot < m_families.SlotCount(); ++slot)
                if (const TMyData *family = m_families.BySlot()[size_t(slot)])
                    factsOf(family, slot);
            lookUpRelativeRanks();
        }
        const TByRank persons = byRank();
        for (size_t r = 0; r < persons.size(); ++r) {
            PrefetchPersonsAhead(persons, r, 2);
            makeNames(persons[r]);
            familiesOf(persons[r]);
        }
    }

    /// The rank of each partner and child the families made so far name, each asked for a
    /// few ahead; and whether each child's line names it by its exact xref, which its
    /// walk over its siblings asks.
    void lookUpRelativeRanks()
    {
        constexpr size_t Ahead = 8;
        const auto ask = [](const TPerson *p) {
            if (p)
                __builtin_prefetch(&p->WorkNumber);
        };
        m_partnerRanks.resize(m_familyFacts.size());
        for (size_t f = 0; f < m_familyFacts.size(); ++f) {
            if (f + Ahead < m_familyFacts.size()) {
                ask(m_familyFacts[f + Ahead].husband);
                ask(m_familyFacts[f + Ahead].wife);
            }
            const TFamilyFacts &facts = m_familyFacts[f];
            m_partnerRanks[f] = {qint32(rankOf(facts.husband)), qint32(rankOf(facts.wife))};
        }
        // The child's link xref is asked for once the person has come in.
        const auto child = [](const TMyData *chilLine) { return chilLine->GetLinkedPersonCache(); };
        const auto askXref = [&](const TMyData *chilLine) {
            __builtin_prefetch(child(chilLine)->GetXref().constData());
            __builtin_prefetch(chilLine);
        };
        // The children of the indexed families: those after them are walked again when asked.
        const size_t kids = m_sharedKids;
        m_kidLookups.resize(kids);
        for (size_t k = 0; k < kids; ++k) {
            if (k + Ahead < kids)
                ask(child(m_kidPool[k + Ahead]));
            if (k + Ahead / 2 < kids)
                askXref(m_kidPool[k + Ahead / 2]);
            const TMyData *chilLine = m_kidPool[k];
            m_kidLookups[k] = {qint32(rankOf(child(chilLine))),
                               qint8(hasXrefText(chilLine, linkXref(child(chilLine))))};
        }
    }

    /// Room the tables take as they fill: memory not filled is never touched, and a table
    /// that does not move as it grows is never there twice.
    void reserveRelationTables()
    {
        const size_t count = m_numberOfRank.size();
        m_familyRanges.resize(count);
        m_nameBytes.reserve(count * (m_childListOwnName ? 32 : 16));
        m_kidPool.reserve(count);
        if (const TRecordList *families = m_db.GetRecordList("FAM")) {
            m_ownFamilies.reserve(2 * size_t(families->Count()));
            m_marriageBytes.reserve(64 * size_t(families->Count()));
        }
    }

    void makeRelations(const TPerson *person)
    {
        // The person's names are made while its nodes are at hand: its relatives ask for them.
        makeNames(person);
        writeRelations(person);
    }

    void makeNames(const TPerson *person)
    {
        storedName(person);
        if (m_childListOwnName)
            storedName(person, true);
    }

    template <class T> static void release(T &container) { T().swap(container); }

    void freeRelationData()
    {
        release(m_nameSpans[0]);
        release(m_nameSpans[1]);
        release(m_nameBytes);
        release(m_familyRanges);
        release(m_ownFamilies);
        release(m_familyFacts);
        release(m_kidPool);
        release(m_partnerRanks);
        release(m_kidLookups);
        release(m_rangePersons);
        release(m_rangeNumbers);
        release(m_marriageBytes);
        m_sharedFamilies = m_sharedKids = m_sharedMarriageBytes = 0;
    }

    void writeRecordSection(const TMyData *record)
    {
        m_out->RawByte(Wzh::SectionRecord);
        writeTree(record, false);
        m_out->RawByte(Wzh::SectionEnd);
    }

    void writeReferencedRecords()
    {
        while (m_nextReferenced < m_referenced.size()) {
            const auto [type, xref] = m_referenced[m_nextReferenced++];
            if (const TMyData *record = m_db.FindRecord(type, QByteArrayView(xref)))
                writeRecordSection(record);
        }
    }

    /// The stored form of a written person's display name (or its name in child
    /// and sibling lists), made once per write.
    QByteArrayView storedName(const TPerson *p, bool childList = false)
    {
        return storedNameAt(rankOf(p), p, childList);
    }

    /// storedName of the person of the rank.
    QByteArrayView storedNameAt(qint64 rank, const TPerson *p, bool childList)
    {
        // Without the setting that leaves surnames out, the child-list name is the display name.
        if (childList && !m_childListOwnName)
            childList = false;
        TBigVector<quint32> &spans = m_nameSpans[childList ? 1 : 0];
        if (spans.empty())
            spans.resize(m_numberOfRank.size(), NameNotMade);
        quint32 &span = spans[size_t(rank)];
        if (span == NameNotMade) {
            const QString name = childList ? p->GetChildListName() : p->GetDisplayName();
            // The name goes after room for its longest length; a short one moves down to its byte.
            const size_t at = m_nameBytes.size();
            m_nameBytes.resize(at + 3);
            if (!appendAscii(name)) {
                const QByteArray stored = WzhStoredText(name);
                m_nameBytes.insert(m_nameBytes.end(), stored.constData(), stored.constData() + stored.size());
            }
            const size_t size = std::min(m_nameBytes.size() - at - 3, size_t(Wzh::MaxItemLength - 1));
            char *head = m_nameBytes.data() + at;
            const size_t lengthBytes = size < 0xFF ? 1 : 3;
            if (lengthBytes == 1)
                std::memmove(head + 1, head + 3, size);
            head[0] = char(lengthBytes == 1 ? size : 0xFF);
            if (lengthBytes == 3) {
                head[1] = char(size & 0xFF);
                head[2] = char(size >> 8);
            }
            m_nameBytes.resize(at + lengthBytes + size);
            if (at >= NameNotMade) {
                // Past the offsets' reach (gigabytes of names) the name is made at each call.
                m_nameOverflow = QByteArray(m_nameBytes.data() + at + lengthBytes, qsizetype(size));
                m_nameBytes.resize(at);
                return m_nameOverflow;
            }
            span = quint32(at);
        }
        const char *head = m_nameBytes.data() + span;
        const auto byte = [&](int i) { return size_t(static_cast<unsigned char>(head[i])); };
        if (byte(0) < 0xFF)
            return QByteArrayView(head + 1, qsizetype(byte(0)));
        return QByteArrayView(head + 3, qsizetype(byte(1) | byte(2) << 8));
    }

    /// An ASCII text is its own stored form: appended to the name bytes as it is; false
    /// (and nothing appended) for any other.
    bool appendAscii(QStringView text)
    {
        if (!WzhIsAscii(text))
            return false;
        const size_t at = m_nameBytes.size();
        m_nameBytes.resize(at + size_t(text.size()));
        char *to = m_nameBytes.data() + at;
        for (QChar c : text)
            *to++ = char(c.unicode());
        return true;
    }

    // ---- families, their partners and children, and each person's own families: each
    // looked up once per write and kept together, so a person's relations are written
    // from a few compact records instead of the family nodes

    /// A rank kept in a table before it was looked up.
    static constexpr qint64 NotLookedUp = -2;

    /// A child of a family: its CHIL line, which keeps the person it leads to, and what was
    /// looked up of it ahead (a walk in the order of memory looks up all children at once).
    struct TFamilyKid {
        const TMyData *chilLine;
        qint32 rank = NotLookedUp; // the child's rank once looked up, -1 for a child not written
        qint8 namesChild = -1;     // whether the line names the child by its exact link xref, -1: not known
        const TPerson *child() const { return chilLine->GetLinkedPersonCache(); }
    };
    /// What the lookup ahead found of a child in the pool.
    struct TKidLookup {
        qint32 rank;
        qint8 namesChild;
    };
    TFamilyKid kidAt(size_t k) const
    {
        if (k < m_kidLookups.size())
            return {m_kidPool[k], m_kidLookups[k].rank, m_kidLookups[k].namesChild};
        return {m_kidPool[k]};
    }
    /// One for each family of the index, 32 bytes: the marriage's size, flags and the high
    /// bits of its place in the marriage bytes share a word.
    struct TFamilyFacts {
        static constexpr int SizeBits = 18;
        static constexpr int HighBits = 10;
        TPerson *husband = nullptr; // the partners as PartnerLinksOf gives them
        TPerson *wife = nullptr;
        quint32 firstKid = 0;       // its children (CHIL lines that name a person, in order) in the pool
        quint32 kidCount = 0;
        // Of a married family: where the items of its marriage's date and place lie in the
        // marriage bytes (low and high bits), and their size.
        quint32 marriageLow = 0;
        quint32 marriageSize : SizeBits = 0;
        quint32 marriageHigh : HighBits = 0;
        quint32 hasHusband : 1 = 0;
        quint32 hasWife : 1 = 0;
        quint32 known : 1 = 0;
        quint32 married : 1 = 0;
        TPartnerLinks partners() const { return {bool(hasHusband), bool(hasWife), husband, wife}; }
        void setPartners(const TPartnerLinks &links)
        {
            hasHusband = links.hasHusband;
            hasWife = links.hasWife;
            husband = links.husband;
            wife = links.wife;
        }
        size_t marriageAt() const { return size_t(quint64(marriageHigh) << 32 | marriageLow); }
        /// Notes where the marriage's items lie; throws when the marriage bytes outgrow
        /// what the facts can point into (terabytes).
        void setMarriage(size_t at, size_t size)
        {
            if (quint64(at) >> (32 + HighBits) != 0 || size >> SizeBits != 0)
                throw std::length_error("marriage bytes");
            marriageLow = quint32(at);
            marriageHigh = quint32(quint64(at) >> 32);
            marriageSize = quint32(size);
        }
    };
    // Two items of at most MaxItemLength bytes with their heads.
    static_assert(2 * (3 + Wzh::MaxItemLength) < (1 << TFamilyFacts::SizeBits));
    static_assert(sizeof(void *) != 8 || sizeof(TFamilyFacts) == 32, "a family's facts grew");
    /// The partners' ranks of an indexed family, when looked up ahead.
    struct TPartnerRanks {
        qint32 husband;
        qint32 wife;
    };
    /// A relative with its rank, -1 for one not written.
    struct TRelative {
        const TPerson *person = nullptr;
        qint64 rank = -1;
    };
    /// One for each FAMS line, 12 bytes; the family it names is the index's at the slot, or
    /// looked up.
#pragma pack(push, 4)
    struct TOwnFamily {
        static constexpr qsizetype MostSlots = qsizetype(1) << 29;
        TOwnFamily() : line(nullptr), slot(-1) {}
        TOwnFamily(const TMyData *familyLine, qsizetype indexSlot)
            // A slot past the bits is looked up like a line the index does not know.
            : line(familyLine), slot(indexSlot < MostSlots ? qint32(indexSlot) : -1)
        {
        }
        const TMyData *line;
        qint32 slot : 30;            // its place in the family index, -1 when it has none
        qint32 namesFamily : 2 = -1; // whether the line names the family by its exact xref, -1: not known
    };
#pragma pack(pop)
    static_assert(sizeof(void *) != 8 || sizeof(TOwnFamily) == 12, "a family line's entry grew");
    /// The family record the line names, null for none.
    TMyData *familyOf(const TOwnFamily &own) const
    {
        return own.slot >= 0 ? m_families.BySlot()[size_t(own.slot)] : m_families.Lookup(own.line).family;
    }
    struct TFamilyRange {
        static constexpr quint32 Unknown = ~quint32(0);
        quint32 firstFamily = Unknown; // Unknown while not made
        quint32 familyCount = 0;
        bool known() const { return firstFamily != Unknown; }
    };

    /// What the family says of its partners, marriage and children. A family the index
    /// knows is walked once per write, though each partner and child asks; any other is
    /// walked again at each call, its children at the pool's end.
    const TFamilyFacts &factsOf(const TMyData *family, qsizetype slot)
    {
        if (slot >= 0 && m_familyFacts.empty())
            m_familyFacts.resize(size_t(m_families.SlotCount()));
        TFamilyFacts &facts = slot >= 0 ? m_familyFacts[size_t(slot)] : m_looseFacts;
        if (slot >= 0 && facts.known)
            return facts;
        if (slot < 0) {
            // What was walked for an unindexed family before is dropped.
            m_kidPool.resize(m_sharedKids);
            m_marriageBytes.resize(m_sharedMarriageBytes);
        }
        facts = TFamilyFacts();
        facts.known = true;
        facts.setPartners(PartnerLinksOf(family));
        facts.married = IsMarried(family);
        if (facts.married) {
            const TMyData *marriage = family->FindChildById(KnownTag::MARR);
            const size_t at = m_marriageBytes.size();
            appendMarriageItems(marriage);
            facts.setMarriage(at, m_marriageBytes.size() - at);
        }
        facts.firstKid = quint32(m_kidPool.size());
        const int m = family->GetChildCount();
        for (int k = 0; k < m; ++k) {
            TMyData *chil = family->GetChild(k);
            if (!chil || !chil->HasTag(KnownTag::CHIL))
                continue;
            if (chil->GetLinkedPerson())
                m_kidPool.push_back(chil);
        }
        facts.kidCount = quint32(m_kidPool.size() - facts.firstKid);
        if (slot >= 0) {
            m_sharedKids = m_kidPool.size();
            m_sharedMarriageBytes = m_marriageBytes.size();
        }
        return facts;
    }

    /// Appends the items of the marriage's date and place as each partner's relations show
    /// them to the marriage bytes, once per family.
    void appendMarriageItems(const TMyData *marriage)
    {
        m_scratch.Clear();
        for (const auto &[code, tag] :
             {std::pair(Wzh::MarriageDate, KnownTag::DATE), std::pair(Wzh::MarriagePlace, KnownTag::PLAC)}) {
            const TMyData *part = marriage ? marriage->FindChildById(tag) : nullptr;
            if (part)
                m_scratch.WideText(quint8(code), part->RawValue(), true, false);
            else
                m_scratch.WideText(quint8(code), QStringView(), true, false);
        }
        const QByteArrayView items = m_scratch.Bytes();
        m_marriageBytes.insert(m_marriageBytes.end(), items.begin(), items.end());
    }

    /// Appends the person's own families (FAMS lines in order) to the pool.
    void collectFamilies(const TPerson *p)
    {
        const TMyData *indi = p->GetIndiNode();
        const int n = indi ? indi->GetChildCount() : 0;
        for (int i = 0; i < n; ++i) {
            const TMyData *line = indi->GetChild(i);
            if (!line || !line->HasTag(KnownTag::FAMS))
                continue;
            const TWzhFamilyIndex::THit hit = m_families.Lookup(line);
            m_ownFamilies.push_back(TOwnFamily(line, hit.slot));
        }
    }

    /// The person's range in the pool; persons written in this file keep theirs for
    /// the whole write, any other person's is made again at the pool's end.
    TFamilyRange familiesOf(const TPerson *p, qint64 rank = NotLookedUp)
    {
        const qint64 n = rankOrLookUp(rank, p);
        if (n >= 0 && m_familyRanges[size_t(n)].known())
            return m_familyRanges[size_t(n)];
        // A range made for another person before is dropped.
        m_ownFamilies.resize(m_sharedFamilies);
        TFamilyRange r;
        r.firstFamily = quint32(m_ownFamilies.size());
        collectFamilies(p);
        r.familyCount = quint32(m_ownFamilies.size() - r.firstFamily);
        if (n >= 0) {
            m_familyRanges[size_t(n)] = r;
            m_sharedFamilies = m_ownFamilies.size();
        }
        return r;
    }

    /// Hands each of the person's own families that names a record (FAMS lines in order) to
    /// f with what the family says. The facts of a family the index does not know lie at the
    /// pools' end until the next such family is walked: f must not ask for a family's facts,
    /// nor for a person's families.
    template <class F> void forEachOwnFamily(const TPerson *p, F &&f, qint64 rank = NotLookedUp)
    {
        const TFamilyRange r = familiesOf(p, rank);
        for (quint32 i = 0; i < r.familyCount; ++i) {
            TOwnFamily &own = m_ownFamilies[size_t(r.firstFamily) + i];
            if (TMyData *family = familyOf(own))
                f(own, factsOf(family, own.slot));
        }
    }

    /// Hands each child of the person's own families (CHIL lines that name a person, in the
    /// order of the FAMS lines and then of the CHIL lines) to f with the family's line.
    template <class F> void forEachChild(const TPerson *p, F &&f, qint64 rank = NotLookedUp)
    {
        forEachChildWhile(p, nullptr, [&](TOwnFamily &own, const TFamilyKid &kid) {
            f(own, kid);
            return true;
        }, rank);
    }

    /// forEachChild until f returns false, passing over the families whose line names the
    /// family left out (none: null).
    template <class F>
    void forEachChildWhile(const TPerson *p, const TMyData *leftOut, F &&f, qint64 rank = NotLookedUp)
    {
        const TFamilyRange r = familiesOf(p, rank);
        for (quint32 i = 0; i < r.familyCount; ++i) {
            TOwnFamily &own = m_ownFamilies[size_t(r.firstFamily) + i];
            TMyData *family = familyOf(own);
            if (!family || (leftOut && ownLineNamesFamily(own, family, leftOut)))
                continue;
            const TFamilyFacts &facts = factsOf(family, own.slot);
            for (size_t k = facts.firstKid; k < size_t(facts.firstKid) + facts.kidCount; ++k)
                if (!f(own, kidAt(k)))
                    return;
        }
    }

    /// The xref under which links name the person: its own, else its database entry.
    QByteArray linkXref(const TPerson *p) const
    {
        if (!p->GetXref().isEmpty())
            return p->GetXref();
        return m_db.GetPersonXref(p);
    }

    void writeChildName(quint8 nameCode, quint8 refCode, const TPerson *c)
    {
        writeRelativeName(nameCode, refCode, {c, rankOf(c)}, true);
    }

    void writeChildName(quint8 nameCode, quint8 refCode, const TFamilyKid &kid)
    {
        const TPerson *child = kid.child();
        writeRelativeName(nameCode, refCode, {child, rankOrLookUp(kid.rank, child)}, true);
    }

    qint64 rankOrLookUp(qint64 rank, const TPerson *p) const
    {
        return rank == NotLookedUp ? rankOf(p) : rank;
    }

    /// The partners' ranks of the family at the slot as looked up ahead, else NotLookedUp.
    TPartnerRanks partnerRanksAt(qsizetype slot) const
    {
        if (slot >= 0 && size_t(slot) < m_partnerRanks.size())
            return m_partnerRanks[size_t(slot)];
        return {qint32(NotLookedUp), qint32(NotLookedUp)};
    }
    TRelative husbandOf(const TFamilyFacts &facts, qsizetype slot) const
    {
        return {facts.husband, rankOrLookUp(partnerRanksAt(slot).husband, facts.husband)};
    }
    TRelative wifeOf(const TFamilyFacts &facts, qsizetype slot) const
    {
        return {facts.wife, rankOrLookUp(partnerRanksAt(slot).wife, facts.wife)};
    }

    /// The partner other than the person of the family at the slot (none: no person).
    TRelative otherPartnerOf(const TFamilyFacts &facts, qsizetype slot, const TPerson *person) const
    {
        const TPerson *partner = GetOtherPartner(facts.partners(), person);
        if (!partner)
            return {};
        return partner == facts.husband ? husbandOf(facts, slot) : wifeOf(facts, slot);
    }

    bool isWritten(TRelative relative) const
    {
        return relative.rank >= 0 && (!m_opt.onlyMarked || isMarked(relative.person));
    }

    /// The relative's name and reference, when the relative is written in this file.
    void writeRelativeName(quint8 nameCode, quint8 refCode, TRelative relative, bool childList)
    {
        if (!isWritten(relative))
            return;
        m_rel->StoredText(nameCode, storedNameAt(relative.rank, relative.person, childList), false);
        m_rel->PersonRef(refCode, m_numberOfRank[size_t(relative.rank)]);
    }

    /// Whether the line names the record. A line that leads to another record (or none)
    /// cannot name it by its exact xref while no xref is listed twice, so only a line
    /// that leads to it has its text compared.
    /// The xref's bytes are taken as Latin-1 characters.
    static bool namesExactly(const TMyData *line, const void *found, const void *record, bool listedTwice,
                             QByteArrayView xref)
    {
        if (found && found != record && !listedTwice)
            return false;
        return hasXrefText(line, xref);
    }

    static bool hasXrefText(const TMyData *line, QByteArrayView xref)
    {
        return line->RawValue().equals(QLatin1StringView(xref.data(), xref.size()));
    }

    /// namesExactly for a child line and the person; whether a line names its own child
    /// was looked up with the ranks.
    bool kidNamesPerson(const TFamilyKid &kid, const TPerson *person)
    {
        const TPerson *child = kid.child();
        if (child == person && kid.namesChild >= 0)
            return kid.namesChild != 0;
        return namesExactly(kid.chilLine, child, person, m_personsTwice, selfXref(person));
    }

    /// namesExactly for a partner's family line (which leads to found) and the family; the
    /// answer for the line's own family is kept, as each of the family's children asks.
    bool ownLineNamesFamily(TOwnFamily &own, const TMyData *found, const TMyData *family)
    {
        if (found != family)
            return namesExactly(own.line, found, family, m_familiesTwice, family->GetXref());
        if (own.namesFamily < 0)
            own.namesFamily = hasXrefText(own.line, family->GetXref()) ? 1 : 0;
        return own.namesFamily != 0;
    }

    /// A person lists the siblings among the first this many children of its parents it meets
    /// (all of them in every family of common size). Only readers of the fixed fields of old
    /// versions read siblings, to put the children of a family without partners into one family,
    /// for which each child naming the first children does; a family of thousands of children
    /// is then written in time and room linear in them, not in their square.
    static constexpr int MostSiblings = 64;

    /// The children of the parent's families but the one left out (none: null), without
    /// the lines that name the person, as siblings, while some of the person's are left.
    void writeSiblingsFrom(TRelative parent, const TMyData *excludedFamily, const TPerson *person, int &left)
    {
        if (left <= 0)
            return;
        forEachChildWhile(
            parent.person, excludedFamily,
            [&](TOwnFamily &, const TFamilyKid &kid) {
                if (kidNamesPerson(kid, person))
                    return true;
                writeChildName(Wzh::SiblingName, Wzh::SiblingRef, kid);
                return --left > 0;
            },
            parent.rank);
    }

    /// The person's link xref, looked up once per person asked.
    const QByteArray &selfXref(const TPerson *person)
    {
        if (person != m_selfXrefOf) {
            m_selfXrefOf = person;
            m_selfXref = linkXref(person);
        }
        return m_selfXref;
    }

    void writeSiblings(const TPerson *person, const TWzhFamilyIndex::THit &parents, TRelative father,
                       TRelative mother)
    {
        if (!parents.family)
            return;
        int left = MostSiblings;
        if (father.person) {
            writeSiblingsFrom(father, nullptr, person, left);
            if (mother.person)
                writeSiblingsFrom(mother, parents.family, person, left);
        } else if (mother.person) {
            writeSiblingsFrom(mother, nullptr, person, left);
        } else {
            // The other children of a family without partners.
            const TFamilyFacts &facts = factsOf(parents.family, parents.slot);
            for (size_t k = facts.firstKid; k < size_t(facts.firstKid) + facts.kidCount && left > 0; ++k) {
                const TFamilyKid kid = kidAt(k);
                if (kidNamesPerson(kid, person))
                    continue;
                writeChildName(Wzh::SiblingName, Wzh::SiblingRef, kid);
                --left;
            }
        }
    }

    void writeRelations(const TPerson *person)
    {
        // Names and references of relatives are single items: a continuation would join the wrong value.
        const TSexCode sex = person->GetSex();
        if (sex != SexNone)
            m_rel->Word(Wzh::SexCode, quint16(sex));
        const TWzhFamilyIndex::THit parents = m_families.FirstParent(person);
        TRelative father;
        TRelative mother;
        if (parents.family) {
            const TFamilyFacts &facts = factsOf(parents.family, parents.slot);
            father = husbandOf(facts, parents.slot);
            mother = wifeOf(facts, parents.slot);
        }
        writeRelativeName(Wzh::FatherName, Wzh::FatherRef, father, false);
        writeRelativeName(Wzh::MotherName, Wzh::MotherRef, mother, false);
        writeSiblings(person, parents, father, mother);
        forEachChild(person, [this](const TOwnFamily &, const TFamilyKid &kid) {
            writeChildName(Wzh::ChildName, Wzh::ChildRef, kid);
        });
        forEachOwnFamily(person, [&](const TOwnFamily &own, const TFamilyFacts &facts) {
            if (!facts.married)
                return;
            const TRelative relative = otherPartnerOf(facts, own.slot, person);
            if (!isWritten(relative))
                return;
            m_rel->RawBytes(QByteArrayView(m_marriageBytes.data() + facts.marriageAt(), facts.marriageSize));
            writeRelativeName(Wzh::PartnerName, Wzh::PartnerRef, relative, false);
        });
    }

    // ---- node trees

    struct TTreeFrame {
        const TMyData *node;
        int pathId;
        int next;
        int front; // child written first, -1 for none
        bool frontDone;
        bool media; // a media file whose alternative folder was written from the lookup
    };

    void writeTree(const TMyData *root, bool fieldCodes)
    {
        // The stack is kept from tree to tree; this tree's frames lie above base.
        std::vector<TTreeFrame> &stack = m_treeStack;
        const size_t base = stack.size();
        const auto enter = [&](const TMyData *node, int pathId, bool parentIsMedia) {
            // That alternative folder is not written a second time.
            if (parentIsMedia && node->HasTag(KnownTag::_ALTPATH))
                return;
            int front = -1;
            bool media = false;
            if (writeNode(node, fieldCodes ? m_codes.Code(pathId) : -1, front, media))
                stack.push_back({node, pathId, 0, front, front < 0, media});
        };
        enter(root, fieldCodes ? m_codes.RootPath(root->GetTagId()) : -1, false);
        while (stack.size() > base) {
            TTreeFrame &f = stack.back();
            int index;
            if (!f.frontDone) {
                index = f.front;
                f.frontDone = true;
            } else {
                if (f.next == f.front)
                    ++f.next;
                if (f.next >= f.node->GetChildCount()) {
                    stack.pop_back();
                    continue;
                }
                index = f.next++;
            }
            const TMyData *child = f.node->GetChild(index);
            const int childPath = fieldCodes ? m_codes.ChildPath(f.pathId, child->GetTagId()) : -1;
            enter(child, childPath, f.media); // may move the stack: f is not used after this
        }
    }

    /// The bytes of a node's tag item, made once per tag and write.
    const QByteArray &tagItem(TagId tag)
    {
        auto it = m_tagItems.constFind(tag);
        if (it == m_tagItems.constEnd()) {
            TWzhItemWriter item;
            item.StoredText(Wzh::NodeTag, WzhStoredText(WzhBytesToWide(TagText(tag))), true);
            it = m_tagItems.insert(tag, item.Bytes().toByteArray()); // just the bytes, not the buffer
        }
        return it.value();
    }

    void writeLevel(int level) { m_out->Byte(Wzh::NodeLevel, quint8(std::clamp(level, 0, 255))); }

    /// The level item and the tag item of a node, kept together once per level and tag.
    void writeLevelAndTag(int level, TagId tag)
    {
        const quint8 shownLevel = quint8(std::clamp(level, 0, 255));
        const char head[4] = {char(Wzh::NodeLevel), 1, 0, char(shownLevel)};
        if (shownLevel >= HeadLevels || tag >= MaxHeadTag) {
            m_out->RawBytes(QByteArrayView(head, 4));
            m_out->RawBytes(tagItem(tag));
            return;
        }
        const size_t key = size_t(tag) * HeadLevels + shownLevel;
        if (key >= m_headItems.size())
            m_headItems.resize(key + 1);
        QByteArray &item = m_headItems[key];
        if (item.isNull())
            item = QByteArray(head, 4) + tagItem(tag);
        m_out->RawBytes(item);
    }

    /// Whether the surname or given names the own file keeps of the node's NAME are the
    /// node's own value: the node is the name's first part of its kind, and none of the
    /// parts that the kept form adds (prefixes, suffix, call and nick names) is there.
    static bool composedIsOwnValue(const TMyData *node, int code)
    {
        const TMyData *name = node->GetParent();
        if (!name || !name->HasTag(KnownTag::NAME))
            return false;
        const TNamePartTags &tags = NamePartTags();
        const bool surname = code == Wzh::Surname;
        const TagId own = surname ? KnownTag::SURN : KnownTag::GIVN;
        const TagId added[3] = {surname ? tags.SPFX : tags.NPFX, surname ? tags.NSFX : tags.NICK,
                                surname ? tags.NSFX : tags.RUFNAME};
        bool ownSeen = false;
        const int n = name->GetChildCount();
        for (int i = 0; i < n; ++i) {
            const TagId tag = name->GetChild(i)->GetTagId();
            if (!ownSeen && TagsEqualIgnoringCase(tag, own)) {
                if (name->GetChild(i) != node)
                    return false;
                ownSeen = true;
            } else if (TagsEqualIgnoringCase(tag, added[0]) || TagsEqualIgnoringCase(tag, added[1]) ||
                       TagsEqualIgnoringCase(tag, added[2])) {
                return false;
            }
        }
        return ownSeen;
    }

    /// Writes one node's items; false when the node and its subtree are left out.
    /// media tells that the node's alternative folder was written with it.
    bool writeNode(const TMyData *node, int code, int &front, bool &media)
    {
        if (m_opt.onlyMarked && node->ValueIsXref() && !noteReference(node))
            return false;
        writeLevelAndTag(node->GetLevel(), node->GetTagId());
        if (node->GetLevel() == 0 && !node->GetXref().isEmpty())
            writeXref(node->GetXref());

        const TNodeValue &value = node->RawValue();
        switch (code) {
        case -1:
            if (node->HasTag(KnownTag::FILE) && node->GetParent() &&
                node->GetParent()->HasTag(KnownTag::OBJE)) {
                writeMediaFile(node, MediaMode::Plain);
                media = true;
            } else
                m_out->WideText(Wzh::NodeValue, value, true);
            break;
        case Wzh::Surname:
        case Wzh::GivenNames: {
            if (composedIsOwnValue(node, code)) {
                codedValue(quint8(code), value);
                break;
            }
            const TMyData *name = node->GetParent();
            const QString composed = !name                  ? QString()
                                     : code == Wzh::Surname ? name->GetSurnameForNativeFile()
                                                            : name->GetGivenNamesForNativeFile();
            if (node->ValueEquals(composed)) {
                codedValue(quint8(code), value);
            } else {
                m_out->WideText(Wzh::NodeValue, value, true);
                m_out->WideText(quint8(code), composed, true, false);
            }
            break;
        }
        case Wzh::Note:
        case Wzh::Source: {
            const QByteArray *linked =
                node->ValueIsXref() ? m_linkedItems.ItemOf(node, code == Wzh::Note) : nullptr;
            if (linked) {
                m_out->WideText(Wzh::NodeValue, value, true);
                m_out->RawBytes(*linked);
            } else {
                codedValue(quint8(code), value);
            }
            break;
        }
        case Wzh::PictureFile:
            writeMediaFile(node, MediaMode::Person);
            media = true;
            break;
        case Wzh::MediaLink:
            if (node->ValueIsXref()) {
                m_out->WideText(Wzh::NodeValue, value, true);
                if (const TMyData *media = m_db.FindRecord("OBJE", QStringView(node->GetValue())))
                    if (const TMyData *file = media->FindChild("FILE"))
                        writeMediaFile(file, MediaMode::FixedPicture);
            } else {
                // The picture's file goes first, as the fixed fields expect it.
                const int file = node->IndexOfChildTag("FILE");
                front = file > 0 ? file : -1;
            }
            break;
        default:
            codedValue(quint8(code), value);
            break;
        }
        if (IsVerbatimValue(node))
            m_out->Data(Wzh::VerbatimValue, {});
        return true;
    }

    void writeXref(const QByteArray &xref)
    {
        // An ASCII xref is its own stored form.
        for (char c : xref)
            if (static_cast<unsigned char>(c) >= 0x80) {
                m_out->StoredText(Wzh::NodeXref, WzhStoredText(WzhBytesToWide(xref)), false);
                return;
            }
        m_out->StoredText(Wzh::NodeXref, xref, false);
    }

    void codedValue(quint8 code, const TNodeValue &value)
    {
        m_out->Byte(Wzh::CodedValue, code);
        m_out->WideText(code, value, true);
    }

    /// Only-marked mode: records that a link needs are listed for writing; false
    /// when the link (with its subtree) is left out.
    bool noteReference(const TMyData *node)
    {
        const QString value = node->GetValue();
        QByteArray type;
        if (node->HasTag(KnownTag::FAMC)) {
            const TMyData *family = m_db.FindRecord("FAM", QStringView(value));
            if (!family || (!isMarked(m_db.FindPerson(QStringView(family->GetValueAt("HUSB")))) &&
                            !isMarked(m_db.FindPerson(QStringView(family->GetValueAt("WIFE"))))))
                return false;
            type = "FAM";
        } else if (node->HasTag(KnownTag::FAMS)) {
            const TMyData *family = m_db.FindRecord("FAM", QStringView(value));
            if (!family || countMarkedMembers(family) <= 1)
                return false;
            type = "FAM";
        } else if (node->GetKind() == ValueKind::PersonLink) {
            return isMarked(m_db.FindPerson(QStringView(value)));
        } else {
            type = node->GetTag();
        }
        const QByteArray xref = WzhWideToBytes(value);
        const QByteArray key = type + '@' + xref.toUpper();
        if (!m_referencedKeys.contains(key)) {
            m_referencedKeys.insert(key);
            m_referenced.append({type, xref});
        }
        return true;
    }

    int countMarkedMembers(const TMyData *family) const
    {
        int n = 0;
        for (int i = 0; i < family->GetChildCount(); ++i) {
            const TMyData *c = family->GetChild(i);
            if ((c->HasTag(KnownTag::HUSB) || c->HasTag(KnownTag::WIFE) || c->HasTag(KnownTag::CHIL)) &&
                isMarked(m_db.FindPerson(QStringView(c->GetValue()))))
                ++n;
        }
        return n;
    }

    // ---- media links

    enum class MediaMode { Person, FixedPicture, Plain };

    void writeMediaFile(const TMyData *node, MediaMode mode)
    {
        const QString v = node->GetValue();
        const bool web = IsFileUrl(v);
        const QString name = ExtractNamePart(v);
        const QString stored = web ? QString() : ExtractFolderPart(v);
        const QString alt = node->GetValueAt("_ALTPATH");
        const QString &exportFolder = m_opt.exportMediaFolder;
        const QString &target = m_opt.targetPath;
        bool relative = m_opt.relativeMediaPaths;

        QString folder;
        QString spare;
        if (!exportFolder.isEmpty()) {
            folder = exportFolder;
        } else if (!web) {
            const QString found = FindMediaFile(name, stored, alt, m_opt.dataFileName);
            if (found.isEmpty()) {
                folder = stored;
                spare = alt;
            } else {
                folder = ExtractFolderPart(found);
                // A link read relative to the family file stays relative, to the file written.
                relative = relative || IsRelativeMediaLink(v);
            }
            if (relative) {
                folder = MakeRelativeMediaPath(target, folder);
                spare.clear();
            }
        }

        QString other;
        if (!exportFolder.isEmpty()) {
            spare = exportFolder.size() > 1 && exportFolder[1] == QLatin1Char(':')
                        ? MakeRelativeMediaPath(target, exportFolder)
                        : QString();
        } else if (relative) {
            spare.clear();
        } else if (!web && !folder.isEmpty()) {
            if (spare.isEmpty()) {
                if (!FindMediaFile(name, stored, folder, m_opt.dataFileName).isEmpty())
                    other = MakeRelativeMediaPath(target, folder);
            } else {
                const QString dataFolder = ExtractFolderPart(m_opt.dataFileName);
                const QString candidate =
                    JoinMediaFolderAndName(JoinMediaFolderAndName(dataFolder, spare), name);
                if (!dataFolder.isEmpty() && FileOrUrlExists(candidate)) {
                    QString local = candidate;
                    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
                    folder = ExtractFolderPart(QFileInfo(local).absoluteFilePath());
                    other = MakeRelativeMediaPath(target, folder);
                }
            }
        }
        if (other.isEmpty() || other == folder)
            other = spare;
        const bool withAlt = !other.isEmpty() && other != folder;

        switch (mode) {
        case MediaMode::Person: {
            const char codes[2] = {char(Wzh::PictureFolder), char(Wzh::PictureFile)};
            m_out->Data(Wzh::MediaValue, QByteArrayView(codes, 2));
            m_out->WideText(Wzh::PictureFile, web ? v : name, true, false);
            m_out->WideText(Wzh::PictureFolder, folder, true, false);
            if (withAlt) {
                writeLevel(node->GetLevel() + 1);
                m_out->StoredText(Wzh::NodeTag, "_ALTPATH", true);
                m_out->Byte(Wzh::CodedValue, Wzh::PictureAltFolder);
                m_out->WideText(Wzh::PictureAltFolder, other, true);
            }
            break;
        }
        case MediaMode::FixedPicture: {
            m_out->WideText(Wzh::PictureFile, web ? v : name, true, false);
            m_out->WideText(Wzh::PictureFolder, folder, true, false);
            if (withAlt)
                m_out->WideText(Wzh::PictureAltFolder, other, true, false);
            m_out->WideText(Wzh::PictureTitle, node->GetValueAt("TITL"), false, false);
            break;
        }
        case MediaMode::Plain:
            m_out->WideText(Wzh::NodeValue, web ? v : JoinMediaFolderAndName(folder, name), true);
            if (withAlt) {
                writeLevel(node->GetLevel() + 1);
                m_out->StoredText(Wzh::NodeTag, "_ALTPATH", true);
                m_out->WideText(Wzh::NodeValue, other, true);
            }
            break;
        }
    }

    const TOpenFamily &m_family;
    const TAllData &m_db;
    const TWzhWriteOptions &m_opt;
    TWzhItemWriter *m_out; // the file
    TWzhItemWriter *m_rel = nullptr; // where relations go: the file, or a range's relation store
    const TWzhFamilyIndex m_families;
    TWzhFieldCodeCache m_codes;
    QHash<TagId, QByteArray> m_tagItems;
    static constexpr size_t HeadLevels = 8;
    static constexpr TagId MaxHeadTag = 1 << 16;
    std::vector<QByteArray> m_headItems; // level and tag items by tag and level
    std::vector<TTreeFrame> m_treeStack;
    std::optional<TWorkNumberKeeper> m_keeper; // the chain, and its own numbers for afterwards
    std::span<TPerson *const> m_numbered; // the written persons in the chain's order
    std::vector<TPerson *> m_marked;      // those of a file of marked persons
    TBigVector<qint32> m_numberOfRank; // by rank (the order the persons lie in memory): file numbers
    TBigVector<TPerson *> m_rangePersons;      // the persons of the range in the order of their ranks
    TBigVector<qint32> m_rangeNumbers;         // and their file numbers
    /// Where a name lies in the name bytes, as its length (one byte below 255, else 255 and
    /// two bytes) and its bytes: a name is shorter than an item.
    static constexpr quint32 NameNotMade = ~quint32(0);
    static_assert(Wzh::MaxItemLength - 1 <= 0xFFFF);
    TBigVector<quint32> m_nameSpans[2]; // by rank: display names, child-list names
    TBigVector<char> m_nameBytes;
    QByteArray m_nameOverflow; // a name made past the offsets' reach
    bool m_childListOwnName = false;
    TBigVector<TFamilyRange> m_familyRanges; // by rank
    TBigVector<TOwnFamily> m_ownFamilies;
    size_t m_sharedFamilies = 0;            // pool entries kept for written persons
    TBigVector<TFamilyFacts> m_familyFacts; // by the family's place in m_families
    TFamilyFacts m_looseFacts;              // of the last family the index does not know
    TBigVector<const TMyData *> m_kidPool;  // CHIL lines that name a person, family by family
    TBigVector<TKidLookup> m_kidLookups;    // by the pool's entries, when looked up ahead
    TBigVector<TPartnerRanks> m_partnerRanks; // by the family's place in m_families, when looked up ahead
    size_t m_sharedKids = 0; // pool entries kept for indexed families
    TBigVector<char> m_marriageBytes; // the marriage items of the families
    size_t m_sharedMarriageBytes = 0; // bytes kept for indexed families
    // Whether an xref is listed twice: a line then has its text compared whatever it leads to.
    bool m_familiesTwice = false;
    bool m_personsTwice = false;
    const TPerson *m_selfXrefOf = nullptr;
    QByteArray m_selfXref;
    QList<std::pair<QByteArray, QByteArray>> m_referenced;
    qsizetype m_nextReferenced = 0;
    QSet<QByteArray> m_referencedKeys;
    TWzhLinkedItems m_linkedItems; // what note and source links show
    TWzhItemWriter m_scratch;      // items made once and kept as bytes
    qint64 m_total = 0;
    qint64 m_done = 0;
};

} // namespace

TPerson *GetChainFirstPerson(TPerson *person)
{
    return FindChainStart(person);
}

int NumberPersonsForWzhFile(TPerson *person, bool onlyMarked)
{
    int n = 0;
    for (TPerson *p = GetChainFirstPerson(person); p; p = p->GetNext()) {
        if (!onlyMarked || isMarked(p))
            p->WorkNumber = n++;
    }
    return n;
}

TWzhWriteOptions WzhWriteOptionsOf(const TOpenFamily &family, const TAllData &db, const QString &targetPath,
                                   bool onlyMarked)
{
    TWzhWriteOptions options;
    options.onlyMarked = onlyMarked;
    options.startPersonMode = family.StartPersonMode == 0 ? 1 : family.StartPersonMode;
    options.startPerson = options.startPersonMode == 2 ? family.StartPerson : family.CurrentPerson;
    options.colourPerson = family.ColourCodingPerson;
    const TFamilyDateFormat format = family.Dates.Format();
    options.dateSeparator = format.separator;
    options.shortDateFormat = format.shortDateFormat;
    options.origIds = family.OrigSourceIds;
    options.origNames = family.OrigSourceNames;
    options.origVersions = family.OrigSourceVersions;
    options.targetPath = targetPath;
    options.dataFileName = DataFileName(family);
    options.relativeMediaPaths = db.RelativeMediaPaths;
    options.exportMediaFolder = QString::fromUtf8(family.ExportMediaFolder);
    return options;
}

TWzhWriteOptions CurrentWzhWriteOptions(TOpenFamily &family, const TAllData &db, const QString &targetPath,
                                        bool onlyMarked)
{
    SettleStartPerson(family, false);
    return WzhWriteOptionsOf(family, db, targetPath, onlyMarked);
}

int SerializeWzhFile(const TOpenFamily &family, TPerson *chainPerson, const TWzhWriteOptions &options,
                     QByteArray &out)
{
    TWzhItemWriter writer;
    TWzhFileWriter(family, options, writer).Write(chainPerson);
    out = std::move(writer.Buffer());
    return 0;
}

bool SerializeWzhFileTo(const TOpenFamily &family, QIODevice &device, TPerson *chainPerson,
                        const TWzhWriteOptions &options)
{
    TWzhItemWriter writer(&device);
    TWzhFileWriter(family, options, writer).Write(chainPerson);
    return writer.Flush();
}

int WriteWzhBytesToFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Wzh::CannotCreate;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return Wzh::WriteFailed;
    }
    return CommitSaveFile(file) ? 0 : int(Wzh::WriteFailed);
}

int WriteWzhFileWithOptions(const TOpenFamily &family, const QString &path, TPerson *chainPerson,
                            const TWzhWriteOptions &options)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Wzh::CannotCreate;
    if (!SerializeWzhFileTo(family, file, chainPerson, options)) {
        file.cancelWriting();
        return Wzh::WriteFailed;
    }
    return CommitSaveFile(file) ? 0 : int(Wzh::WriteFailed);
}

int WriteWzhFile(const TOpenFamily &family, const QString &path, bool onlyMarked)
{
    const TAllData *db = family.Database;
    if (!db)
        return Wzh::WriteFailed;
    const TWzhWriteOptions options = WzhWriteOptionsOf(family, *db, path, onlyMarked);
    return WriteWzhFileWithOptions(family, path, family.PersonChainHead, options);
}

bool SaveFamilyToWzhFile(TOpenFamily &family, const QString &path, bool interactive, bool onlyMarked)
{
    const TFamilyFileHooks &hooks = FamilyFileHooks();
    if (hooks.Progress)
        hooks.Progress(0, 1);
    family.PersonChainHead = GetChainFirstPerson(family.PersonChainHead);
    SettleStartPerson(family, false);
    const int result = WriteWzhFile(family, path, onlyMarked);
    if (result != 0) {
        ShowSavingProblemMessage(path);
        return false;
    }
    if (interactive)
        NoteFamilyWritten(family, path, TFileFormat(FileKindOwn), false);
    return true;
}
