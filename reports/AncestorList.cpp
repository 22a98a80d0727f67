/*
 * Walks the ancestors of a start person generation by generation through a queue and writes them
 * by number or by surname line. Each queued entry carries its own number, while the person's Mark
 * keeps the first number it was met under; a difference between the two shows an ancestor reached
 * by a second path. By numbers, entries are written as they come up in the queue. By lines, that
 * pass just sets the Marks, and the lines are formed from them afterwards, with Group telling who
 * is still to be written. Both fields live in the shared person records and must be cleared before
 * a walk.
 */
#include "reports/AncestorList.h"

#include "foundation/MessageBox.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/LivingPrivacy.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/SurnameLines.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonEntry.h"

#include <deque>
#include <limits>
#include <memory>
#include <unordered_set>
#include <vector>

namespace
{

// Up to this many repeated ancestors in one generation, their ancestries are listed again in full;
// beyond it the walk stops following known couples.
constexpr int kRepeatLimit = 256;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

/// One queued ancestor: the person, the number it is listed under (0 when beyond 63
/// bits: unnumbered) and its generation.
struct TAncestorEntry {
    TPerson *person;
    std::int64_t number;
    int generation;
};

// Group above 0 marks a listed person here. Women give false whatever their children are, because
// a line normally passes on through the father.
bool isFatherOfListedChild(const TPerson *person)
{
    if (person->GetSex() != SexMale)
        return false;
    for (int i = 0, n = person->GetChildCount(); i < n; ++i)
        if (const TPerson *child = person->GetChild(i); child && child->Group > 0)
            return true;
    return false;
}

/// A stand-in for a sibling the file names without a person record; never registered in
/// the database and freed with the list.
TPerson *makePlaceholder(std::vector<std::unique_ptr<TPerson>> &owned, const QString &nameText)
{
    auto person = std::make_unique<TPerson>(nullptr);
    QString given;
    QString surname;
    SplitNameIntoGivenAndSurname(StripOuterParentheses(nameText), given, surname);
    person->SetSurname(surname);
    person->SetGivenNames(given);
    // The vector owns the person through a pointer, so the raw pointer handed out stays valid when
    // the vector grows.
    owned.push_back(std::move(person));
    return owned.back().get();
}

class TAncestorListRun
{
public:
    TAncestorListRun(TPerson *proband, int target, int type, int flags)
        : m_proband(proband), m_target(target), m_type(type), m_flags(flags), m_druck(Settings().Druck)
    {
    }
    int Run();

private:
    QString title();
    void queueStartEntries();
    void processQueue();
    void processEntry(const TAncestorEntry &entry);
    void beginGeneration();
    bool passesListing(const TPerson *person) const;
    void writeEntry(std::int64_t number, TPerson *person);
    void queueParent(TPerson *parent, const TAncestorEntry &child, bool mother, bool parentsNumberedBefore);
    void writeLines();
    void writeLineFrom(TPerson *lineStart);
    TPerson *findLineStart(const std::vector<TPerson *> &sorted) const;

    TPerson *m_proband;
    int m_target;
    int m_type;
    int m_flags;
    const TPrintSettings &m_druck;
    TListOutput m_output;
    std::deque<TAncestorEntry> m_queue;
    std::vector<std::unique_ptr<TPerson>> m_placeholders;
    std::int64_t m_start = 1;
    int m_generation = 0;
    int m_startEntries = 0;
    int m_repeats = 0;
    bool m_relistRepeats = true;
};

int TAncestorListRun::Run()
{
    if (!CurrentFamily().PersonChainHead || !m_proband) {
        ShowNoFamilyAvailableMessage();
        return 0;
    }
    TLivingStateWalk livingWalk(CurrentFamily());
    // A start number of 0 or below falls back to 1. The numbering needs a positive start, since
    // doubling 0 would give 0, the sign for unnumbered.
    m_start = m_druck.ALStartNoMode && m_druck.ALStartNo > 0 ? m_druck.ALStartNo : 1;
    ClearPersonGroup(CurrentFamily());
    ResetPersonWorkFields(CurrentFamily());
    TListWriterState &state = ListState();
    if (!OpenListUnderTitle(m_output, m_target, title()))
        return 0;
    // Cleared again so that the walk starts from zero whatever happened while the title was formed
    // and the output opened: queueParent() takes a Mark other than 0 as "already met".
    ClearPersonGroup(CurrentFamily());
    ResetPersonWorkFields(CurrentFamily());
    state.ListLine.clear();
    if ((m_flags & PersDatenBits::Creator) != 0)
        WriteSubmitterBlock(m_target, m_output.File());

    queueStartEntries();
    // Has to run before writeLines(), which takes its persons and numbers from the Marks set here.
    processQueue();
    if (m_type == AncestorListByLines)
        writeLines();
    CloseListOutput(m_output);
    ShowListPersonCount(CountMarkedPersons());
    // The generation limit empties the queue, so entries left over mean that the preview was full.
    // The list still counts as made.
    if (!m_queue.empty())
        ShowAppMessageBox(FormatLangTextCount("TooManyPrintPages", ListPreviewPageLimit), MB_ICONEXCLAMATION);
    ClearPersonGroup(CurrentFamily());
    return 1;
}

QString TAncestorListRun::title()
{
    QString text;
    if (m_druck.Linie == 1)
        text = GetLangText("MainLine");
    else if (m_druck.Linie == 2)
        text = GetLangText("MothersMain");
    else if (m_druck.GenArt == 2)
        text = GetLangText("AncestorPeaks");
    else
        text = GetLangText("AncestorList");
    TPerson *named = m_proband;
    if (m_druck.Geschwister && ListState().ListKind == 0)
        named = GetLastMatchingSibling(m_proband);
    text = AppendSiblingsToListEntry(CurrentFamily(), text, named);
    const QString suffix = GetListHeaderSuffix();
    return suffix.isEmpty() ? text : text + u' ' + suffix;
}

void TAncestorListRun::queueStartEntries()
{
    // The generation follows from the number: start 1 has one bit and is generation 0, start 5
    // (binary 101) has three bits and is generation 2. All start persons share the same number.
    const int generation = GetBitLength(m_start) - 1;
    auto add = [this, generation](TPerson *person) {
        person->Mark = m_start;
        m_queue.push_back({person, m_start, generation});
    };
    TPerson *father = m_proband->GetFather();
    TPerson *mother = m_proband->GetMother();
    if (!m_druck.Geschwister) {
        add(m_proband);
    } else if (father || mother) {
        // The full siblings in family order, the proband among them.
        TPerson *parent = father ? father : mother;
        TPerson *partner = father ? mother : nullptr;
        for (int i = 0, n = parent->CountChildLinksWithPartner(partner); i < n; ++i) {
            TPerson *child = parent->GetChildWithPartner(i, partner);
            add(child ? child : makePlaceholder(m_placeholders, QStringLiteral("...")));
        }
        // Parents without usable child links would leave the queue empty; the proband is then the
        // sole start person.
        if (m_queue.empty())
            add(m_proband);
    } else {
        add(m_proband);
        for (int i = 0, n = m_proband->GetSiblingCount(); i < n; ++i) {
            TPerson *sibling = m_proband->GetSibling(i);
            add(sibling ? sibling : makePlaceholder(m_placeholders, QStringLiteral("...")));
        }
    }
    ListState().ExtraStartPersons = int(m_queue.size()) - 1;
    ListState().NextStartSuffix = u'a';
    // Set to the start persons' own generation, so that their entries do not trigger
    // beginGeneration().
    m_generation = generation;
}

void TAncestorListRun::processQueue()
{
    while (!m_queue.empty()) {
        if (ListPreviewIsFull(m_target))
            return;
        // The entry stays at the front while it is processed. The queue can therefore be empty
        // afterwards only if processEntry() cleared it, which is how the generation limit is told
        // from a normal step.
        const TAncestorEntry entry = m_queue.front();
        processEntry(entry);
        if (m_queue.empty()) // the generation limit ended the list
            return;
        m_queue.pop_front();
    }
}

void TAncestorListRun::beginGeneration()
{
    ++m_generation;
    if (m_type == AncestorListByNumbers) {
        EndListLine(1, m_target, m_output.File());
        // With a single line chosen, at most one parent is followed per person, so generation
        // headings are left out.
        if (m_druck.Linie == 0) {
            WriteListBold(FormatLangTextInt("xAncestorGen", m_generation), m_target, m_output.File());
            EndListLine(2, m_target, m_output.File());
        }
    }
    if (m_relistRepeats && m_repeats > kRepeatLimit)
        ShowAppMessage(FormatLangTextIntIntInt("TooManyDuplicatesInOneGeneration", kRepeatLimit, m_generation,
                                               m_repeats));
    // m_repeats holds the count of the generation just finished: 256 keeps relisting on, 257 turns
    // it off. It is not turned on again during the run, so the message appears at most once.
    m_relistRepeats = m_relistRepeats && m_repeats <= kRepeatLimit;
    m_repeats = 0;
}

// With GenArt 2 just the persons whose surname line ends within GenLetzt generations are written,
// with 1 as the least value. It decides the writing alone: processEntry() queues the parents of a
// rejected person all the same.
bool TAncestorListRun::passesListing(const TPerson *person) const
{
    return m_druck.GenArt < 2 || SurnameLineEndsWithin(person, std::max(1, m_druck.GenLetzt));
}

void TAncestorListRun::writeEntry(std::int64_t number, TPerson *person)
{
    const bool notes = (m_flags & PersDatenBits::Notes) != 0;
    const bool sources = (m_flags & PersDatenBits::Sources) != 0;
    if (number > 0) {
        WritePersonEntry(number, person, notes, sources, false, m_target, m_output.File());
        return;
    }
    // Beyond 63 bits: a new entry without number.
    if (TListPagePrinter *printer = m_target == ListTargetPreview ? GetListPagePrinter() : nullptr)
        printer->SetCurrentX(0);
    ListState().ListContinuation = false;
    WritePersonEntry(-1, person, notes, sources, false, m_target, m_output.File());
}

void TAncestorListRun::processEntry(const TAncestorEntry &entry)
{
    TPerson *person = entry.person;
    // Derived numbers are larger than the start number or 0, so a match means a start person.
    if (entry.number == m_start)
        ++m_startEntries;
    if (entry.generation > m_generation) {
        // With start number 1 and GenMax 3, generations 0 to 3 are listed, and the first entry of
        // generation 4 clears the queue.
        if (m_druck.GenArt == 1 && m_generation >= m_druck.GenMax) {
            m_queue.clear();
            return;
        }
        beginGeneration();
    }
    // An ancestor first met as 8 and now reached as 12 has Mark 8 and entry number 12, which makes
    // this entry a repeat.
    const bool repeat = entry.number > 0 && person->Mark > 0 && entry.number != person->Mark;
    if (passesListing(person)) {
        if (m_type == AncestorListByNumbers) {
            if (repeat) {
                if (TListPagePrinter *printer =
                        m_target == ListTargetPreview ? GetListPagePrinter() : nullptr)
                    printer->SetCurrentX(0);
                ListState().ListContinuation = false;
                ++m_repeats;
            }
            writeEntry(entry.number, person);
        } else if (repeat && m_relistRepeats) {
            ++m_repeats;
        }
    }
    // Siblings listed as start persons share the first one's parents.
    if (entry.number != m_start || m_startEntries == 1) {
        TPerson *father = m_druck.Linie == 2 ? nullptr : person->GetFather();
        TPerson *mother = m_druck.Linie == 1 ? nullptr : person->GetMother();
        // Must be worked out before the first queueParent() call, which sets the father's Mark. A
        // missing parent counts as numbered.
        const bool numberedBefore = (!father || father->Mark != 0) && (!mother || mother->Mark != 0);
        if (father)
            queueParent(father, entry, false, numberedBefore);
        if (mother)
            queueParent(mother, entry, true, numberedBefore);
    }
}

void TAncestorListRun::queueParent(TPerson *parent, const TAncestorEntry &child, bool mother,
                                   bool parentsNumberedBefore)
{
    // A person entered as their own parent is not followed.
    if (parent == child.person)
        return;
    // The parent's number, or 0 (unnumbered) when it no longer fits in 63 bits.
    const std::int64_t limit = mother ? (kMax - 1) / 2 : kMax / 2;
    // The child 5 gives the father 10 and the mother 11. The limit is tested before doubling, so
    // the product cannot overflow; 0 is passed on to all further ancestors of that path.
    const std::int64_t number =
        child.number > 0 && child.number <= limit ? 2 * child.number + (mother ? 1 : 0) : 0;
    const bool metBefore = parent->Mark != 0;
    if (!metBefore)
        parent->Mark = number > 0 ? number : -1;
    // This also ends loops met under numbers: each round at least doubles the number, so it runs
    // out of bits and arrives here.
    if (number == 0) {
        // Unnumbered ancestries are followed once per person: a loop or a collapse beyond
        // 63 bits ends instead of queueing for ever.
        if (metBefore)
            return;
    } else if (!(m_relistRepeats || !metBefore || !parentsNumberedBefore)) {
        return;
    }
    if (parent->Group == 0)
        parent->Group = child.person->Group + 1;
    m_queue.push_back({parent, number, child.generation + 1});
}

// Picks the next line start: a person still to be written who is not the father of another such
// person, since a father is reached through his child's line. Among the following persons with a
// matching surname the lowest Mark wins. The scan stops at the first other surname, so it needs
// the list sorted by surname.
TPerson *TAncestorListRun::findLineStart(const std::vector<TPerson *> &sorted) const
{
    std::size_t i = 0;
    while (i < sorted.size() && !(sorted[i]->Group > 0 && !isFatherOfListedChild(sorted[i])))
        ++i;
    if (i == sorted.size())
        return nullptr;
    TPerson *start = sorted[i];
    const QString name = start->GetSurname();
    for (std::size_t j = i + 1; j < sorted.size(); ++j) {
        TPerson *next = sorted[j];
        if (!MatchesNamePrefix(next->GetSurnameWithPrefix(), name))
            break;
        if (next->Group > 0 && next->Mark < start->Mark && !isFatherOfListedChild(next))
            start = next;
    }
    return start;
}

void TAncestorListRun::writeLines()
{
    const std::vector<TPerson *> sorted = SortedPersonChain(CurrentFamily());
    for (TPerson *p : sorted)
        p->Group = p->Mark > 0 ? 1 : 0;
    // writeLineFrom() sets the Group of its start to 0, so each round removes at least one
    // candidate and the loop ends.
    while (TPerson *lineStart = findLineStart(sorted)) {
        writeLineFrom(lineStart);
        EndListLine(1, m_target, m_output.File());
    }
}

void TAncestorListRun::writeLineFrom(TPerson *lineStart)
{
    std::int64_t number = lineStart->Mark;
    TPerson *person = lineStart;
    while (person) {
        bool ends = false;
        if (passesListing(person)) {
            writeEntry(number, person);
            // Reached under another number than its Mark, the person is written here once more and
            // the line stops, because the ancestry belongs to the path of the Mark.
            ends = number > 0 && person->Mark > 0 && number != person->Mark;
        }
        if (person->Group == 0)
            ends = true;
        // Cleared at once, so that a line running back into itself stops at the second visit.
        person->Group = 0;
        if (ends)
            return;
        TPerson *next = person->GetFather();
        bool viaMother = false;
        if (!next) {
            TPerson *mother = person->GetMother();
            const QString own = person->GetSurname();
            // Without a father the line goes on through a mother of the same surname, as with a
            // child who bears her name. Empty surnames do not count as equal.
            if (mother && !own.isEmpty() && own.compare(mother->GetSurname(), Qt::CaseInsensitive) == 0) {
                next = mother;
                viaMother = true;
            }
        }
        const std::int64_t limit = viaMother ? (kMax - 1) / 2 : kMax / 2;
        number = number > 0 && number <= limit ? 2 * number + (viaMother ? 1 : 0) : 0;
        person = next;
    }
}

} // namespace

int GetBitLength(std::int64_t value)
{
    if (value <= 0)
        return 0;
    int bits = 0;
    // Shifts an unsigned copy until nothing is left: 5 takes three rounds, 8 takes four.
    for (std::uint64_t v = std::uint64_t(value); v; v >>= 1)
        ++bits;
    return bits;
}

int CreateAncestorList(TPerson *proband, int target, int type, int flags)
{
    TAncestorListRun run(proband, target, type, flags);
    return run.Run();
}
