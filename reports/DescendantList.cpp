/*
 * Writes the numbered descendant list of one person or the family list of the whole open family,
 * to the preview or to a file. Each run takes a starting person from nextStart and works through a
 * queue: a written person's children are written together below a line naming the parent's number,
 * then queued themselves, which gives the order generation by generation. The run keeps its state
 * in the persons' own work fields, so these are cleared before the first entry and hold the result
 * afterwards. The output must be open before anything is written.
 */
#include "reports/DescendantList.h"

#include "foundation/FileHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/Progress.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonNodeAccess.h"
#include "model/SurnameLines.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListDruckForm.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/PersonEntry.h"

#include <QComboBox>
#include <QSet>

#include <algorithm>
#include <deque>
#include <memory>

namespace
{

// Work fields: Mark the list number (0 or below: not written; -1 climbed or an in-law
// waiting for the appendix), WorkNumber how often the person was written, Group the generation.

/// Which children the descendant list follows (the dialog's "Zu druckende Nachfahren").
int descendantChoice()
{
    // The choice made in the dialog counts while the dialog exists; otherwise the stored setting
    // does, with 2 (all children) as default.
    if (const TListDruckForm *form = ListDruckFormIfMade())
        return form->ZuDruckendeNF->currentIndex();
    return int(ReadIniInteger("Druck", "ZuDruckendeNF", 2));
}

/// The person's children in the order the family sort gives them (by birth), without
/// changing the file.
std::vector<TPerson *> sortedChildren(const TPerson *person)
{
    std::vector<TPerson *> children;
    for (int i = 0, n = person->GetChildCount(); i < n; ++i)
        if (TPerson *child = person->GetChild(i))
            children.push_back(child);
    // The sort works on a copy of the child list. Each birth key is worked out once per child
    // instead of at every comparison, and the stable sort leaves children with equal keys in their
    // file order: keys 0, 5, 3 become 3, 5, 0.
    if (Settings().Sort.SortAllChildren && children.size() > 1) {
        std::vector<std::pair<int, TPerson *>> keyed;
        const TDateContext dates = CurrentFamily().Dates.Context();
        for (TPerson *child : children)
            keyed.emplace_back(GetPersonBirthSortKey(child, dates), child);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
            // Children without date keep their places after the dated ones.
            if ((a.first == 0) != (b.first == 0))
                return b.first == 0;
            return a.first < b.first;
        });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            children[i] = keyed[i].second;
    }
    return children;
}

// One list from start to end. An object serves a single run, since numbers, cursor and queue are
// not set back.
class TFamilyListRun
{
public:
    TFamilyListRun(TPerson *proband, int target, int mode, int flags, bool filter)
        : m_proband(proband), m_target(target), m_mode(mode), m_flags(flags), m_filter(filter)
    {
    }
    int Run();

private:
    // Rests on the order of the mode constants: the family list modes come after
    // DescendantListNoInLaws.
    bool familyList() const { return m_mode > DescendantListNoInLaws; }
    QString title() const;
    bool applyFilter();
    void heading(int generation);
    void writeEntry(TPerson *person);
    bool qualifies(const TPerson *parent, const TPerson *child) const;
    void processWritten(TPerson *parent);
    TPerson *climb(TPerson *start);
    TPerson *nextStart();

    TPerson *m_proband;
    int m_target;
    int m_mode;
    int m_flags;
    bool m_filter;
    int m_choice = 2;
    TListOutput m_output;
    std::vector<TPerson *> m_sorted;
    // Position of nextStart in the sorted persons. It only moves forward, so the search for
    // starting persons passes over the family once and not once per start.
    std::size_t m_cursor = 0;
    std::deque<TPerson *> m_queue;
    // Starts at 1 because a Mark of 0 means that the person is not written yet.
    std::int64_t m_nextNumber = 1;
    // The generation whose heading was written last; it also becomes the generation of an entry
    // that has none of its own.
    int m_heading = 1;
    // The Mark that partners get while they wait for the appendix. Its value also steers the
    // queue: at 0 a person is written and dropped at once, at -1 it stays in front so that its
    // children follow.
    int m_inLawMarker = -1;
    /// The family list's progress window, one step per written person.
    std::unique_ptr<TProgressRun> m_progress;
};

QString TFamilyListRun::title() const
{
    QString text;
    if (familyList()) {
        // A family list saved as HTML is titled with the family file's name, its first letter made
        // large: "miller" appears as "Miller". The preview keeps the ordinary title.
        if (m_target != ListTargetPreview && ListState().ListOutputFormat == ListFormatHtml) {
            text = GetLangText("Family");
            QString file = ExtractFileTitle(OpenFamilyFileName());
            if (!file.isEmpty())
                text += u' ' + file.left(1).toUpper() + file.mid(1);
            return text;
        }
        text = GetLangText("FamilyList");
    } else if (m_choice == 2) {
        text = AppendSiblingsToListEntry(CurrentFamily(), GetLangText("DescendantList"), m_proband);
    } else {
        text = (GetLangText("MainList") + u' ' + m_proband->GetDisplayNameWithoutId()).trimmed();
    }
    const QString suffix = m_target == ListTargetPreview ? GetListHeaderSuffix() : QString();
    return suffix.isEmpty() ? text : text + u' ' + suffix;
}

int TFamilyListRun::Run()
{
    // The family list needs no starting person, so a null one is refused only for the descendant
    // list.
    if (!CurrentFamily().PersonChainHead || (!familyList() && !m_proband)) {
        ShowNoFamilyAvailableMessage();
        return 0;
    }
    TLivingStateWalk livingWalk(CurrentFamily());
    TListWriterState &state = ListState();
    state.ListContinuation = true;
    // Must be set before title() is called below, because the title depends on it.
    m_choice = familyList() ? 2 : descendantChoice();
    if (!OpenListUnderTitle(m_output, m_target, title()))
        return 0;
    // The filter, the search for starting persons and the final count all go through this one
    // sorted copy, so it has to exist before applyFilter.
    m_sorted = SortedPersonChain(CurrentFamily());
    if (familyList())
        m_progress = std::make_unique<TProgressRun>(GetLangText("CreateFamilyList"), int(m_sorted.size()));
    ClearPersonGroup(CurrentFamily());
    state.ListLine.clear();
    if ((m_flags & PersDatenBits::Creator) != 0)
        WriteSubmitterBlock(m_target, m_output.File());
    if (!applyFilter()) {
        ShowAppMessageBox(GetLangText("NoPersonFound"), 0);
        return 0; // the output, not closed, leaves no file behind
    }
    // In the alphabetical list each person is written alone in name order. The other modes keep a
    // written person in the queue for its children.
    m_inLawMarker = m_mode == FamilyListAlphabetical ? 0 : -1;
    if (!familyList())
        heading(1);

    bool stopped = false;
    TPerson *start = familyList() ? nextStart() : m_proband;
    while (start && !stopped) {
        if (m_mode == FamilyListChronological)
            start = climb(start);
        m_queue.push_back(start);
        // The climb leads to one person only, and children are reached through their parents;
        // brothers and sisters of that topmost person would otherwise not stand beside it.
        if (m_mode == FamilyListChronological)
            for (int i = 0, n = start->GetSiblingCount(); i < n; ++i)
                if (TPerson *sibling = start->GetSibling(i))
                    m_queue.push_back(sibling);
        while (!m_queue.empty() && !ListPreviewIsFull(m_target)) {
            TPerson *person = m_queue.front();
            // A person may pass here twice: first unwritten, to be written, then with its number,
            // to have its children listed. Children queued by processWritten already have their
            // number and go straight to the second step.
            if (person->Mark <= 0) {
                writeEntry(person);
                if (m_inLawMarker == 0)
                    m_queue.pop_front();
            } else {
                processWritten(person);
                m_queue.pop_front();
            }
        }
        // Persons left in the queue mean that the preview reached its page limit. The list then
        // ends early but is still closed and counted like a complete one.
        if (!m_queue.empty()) {
            ShowAppMessageBox(FormatLangTextCount("TooManyPrintPages", ListPreviewPageLimit),
                              MB_ICONEXCLAMATION);
            stopped = true;
            break;
        }
        if (m_mode == FamilyListChronological)
            EndListLine(1, m_target, m_output.File());
        start = nextStart();
    }
    CloseListOutput(m_output);
    // Turns the list numbers into plain marks, 1 for written, so that the count below is right.
    // WorkNumber decides, not Mark, because the filter gives left-out persons a Mark of 1 too.
    for (TPerson *p : m_sorted)
        p->Mark = p->WorkNumber > 0 ? 1 : 0;
    ShowListPersonCount(CountMarkedPersons());
    if (familyList())
        state.ListTitle.clear();
    m_progress.reset();
    return 1;
}

bool TFamilyListRun::applyFilter()
{
    // Done even without a filter, since numbers left from an earlier list would make persons look
    // written.
    ResetPersonWorkFields(CurrentFamily());
    if (!m_filter)
        return true;
    const TOpenFamily &family = CurrentFamily();
    const QStringList surnames = family.ListFilterSurnames.split(u'\t', Qt::SkipEmptyParts);
    const QStringList tags = family.ListFilterEvents.split(u'\t', Qt::SkipEmptyParts);
    const QStringList places = family.ListFilterPlaces.split(u'\t', Qt::SkipEmptyParts);
    QSet<QString> names;
    for (const QString &name : surnames)
        names.insert(name.toCaseFolded());
    bool any = false;
    for (TPerson *p : m_sorted) {
        // Every person is first marked as if already written, which makes nextStart, qualifies and
        // climb pass over it. Only a match takes the mark away again.
        p->Mark = 1;
        if (!names.isEmpty() && !names.contains(p->GetSurname().toCaseFolded()))
            continue;
        // A fact of the person or of one of its families is enough; the loop over the families
        // stops at the first match. The surname test above must hold as well.
        bool fact = HasFactMatchingFilter(p->GetIndiNode(), tags, places);
        for (int i = 0, n = p->GetFamilyCount(); !fact && i < n; ++i)
            fact = HasFactMatchingFilter(p->GetFamily(i), tags, places);
        if (fact) {
            p->Mark = 0;
            any = true;
        }
    }
    return any;
}

void TFamilyListRun::heading(int generation)
{
    WriteListBold(DescendantGenerationHeading(generation), m_target,
                  m_output.File());
    EndListLine(2, m_target, m_output.File());
}

void TFamilyListRun::writeEntry(TPerson *person)
{
    person->Mark = m_nextNumber++;
    ++person->WorkNumber;
    // Children get their generation before they come here, so this serves the starting persons:
    // the first one of a descendant list gets 1.
    if (person->Group == 0)
        person->Group = m_heading;
    WritePersonEntry(0, person, (m_flags & PersDatenBits::Notes) != 0,
                     (m_flags & PersDatenBits::Sources) != 0, m_mode == DescendantListPartnersInText,
                     m_target, m_output.File());
    EndListLine(1, m_target, m_output.File());
    if (m_progress)
        m_progress->Step(int(m_nextNumber - 1));
}

// Tells whether the child belongs below this parent. A child with a number is refused, so someone
// descended by two lines appears once, under the parent handled first.
bool TFamilyListRun::qualifies(const TPerson *parent, const TPerson *child) const
{
    if (child->Mark > 0)
        return false;
    if (familyList())
        return parent->IsSurnameLineParentOf(child);
    switch (m_choice) {
    // Follows the male line: a daughter is still listed under her father, but her own children are
    // not, as their father is someone else.
    case 0:
        return child->GetFather() == parent;
    case 1:
        return MatchesNamePrefix(child->GetSurnameWithPrefix(), parent->GetSurname());
    default:
        return true;
    }
}

void TFamilyListRun::processWritten(TPerson *parent)
{
    std::vector<TPerson *> children;
    // A child entered in two of the parent's families comes up twice and is still unnumbered both
    // times, so the list collected so far has to be searched as well.
    for (TPerson *child : sortedChildren(parent))
        if (qualifies(parent, child) && std::find(children.begin(), children.end(), child) == children.end())
            children.push_back(child);
    if (!children.empty()) {
        // A heading is due only when the first parent of a generation has children. The first
        // person has generation 1 and the heading stands at 1, so heading 2 is written; the first
        // child with children brings heading 3, and its siblings, 2 against 3, bring none.
        if (!familyList() && parent->Group >= m_heading)
            heading(++m_heading);
        const int count = int(children.size());
        WriteListText(
            FormatLangTextIntInt(count == 1 ? "XChildOfNoY" : "XChildrenOfNoY", count, int(parent->Mark)),
            m_target, m_output.File());
        EndListLine(2, m_target, m_output.File());
        for (TPerson *child : children) {
            const int generation = parent->Group + 1;
            if (child->Group == 0)
                child->Group = generation;
            writeEntry(child);
            m_queue.push_back(child);
        }
    }
    // Only married partners nobody has marked yet are noted for the appendix. One who later turns
    // out to be a descendant is still written in the normal place, as a negative Mark does not
    // count as written.
    if (!familyList())
        for (int i = 0, n = parent->GetFamilyCount(); i < n; ++i)
            if (TPerson *partner = parent->GetPartner(i);
                partner && partner->Mark == 0 && parent->IsMarriedInFamily(i))
                partner->Mark = m_inLawMarker;
}

// Goes up from parent to parent to find where a family line should begin. A parent with the
// person's surname comes first, the father before the mother; if neither matches, the father is
// taken, or the mother when he is missing.
TPerson *TFamilyListRun::climb(TPerson *start)
{
    TPerson *person = start;
    for (;;) {
        // Leaves a trail that ends a circle: if A has parent B and B has parent A, both are marked
        // by the time A comes up again, and B is returned. Marked persons still count as
        // unwritten.
        if (person->Mark <= 0)
            person->Mark = -1;
        TPerson *father = person->GetFather();
        TPerson *mother = person->GetMother();
        TPerson *next = nullptr;
        if (father && MatchesNamePrefix(father->GetSurname(), person->GetSurname()))
            next = father;
        else if (mother && MatchesNamePrefix(mother->GetSurname(), person->GetSurname()))
            next = mother;
        else
            next = father ? father : mother;
        // Stop at a written parent, a missing one, and a loop in faulty data.
        if (!next || next->Mark > 0 || next->Mark == -1)
            return person;
        person = next;
    }
}

TPerson *TFamilyListRun::nextStart()
{
    if (familyList()) {
        while (m_cursor < m_sorted.size() && m_sorted[m_cursor]->Mark > 0)
            ++m_cursor;
        return m_cursor < m_sorted.size() ? m_sorted[m_cursor] : nullptr;
    }
    if (m_mode != DescendantListAppendix)
        return nullptr;
    // This runs only after the queue of the descendants is empty, so all in-laws have been marked
    // by now and the cursor cannot pass one that is marked later.
    while (m_cursor < m_sorted.size() && m_sorted[m_cursor]->Mark >= 0)
        ++m_cursor;
    if (m_cursor == m_sorted.size())
        return nullptr;
    // True on the first in-law only, so the appendix heading appears once and not at all without
    // in-laws. Setting the marker to 0 also makes the queue write the in-laws without their
    // children.
    if (m_inLawMarker == -1) {
        EndListLine(1, m_target, m_output.File());
        WriteListBold(GetLangText("RelatedByMarriage") + u':', m_target, m_output.File());
        EndListLine(2, m_target, m_output.File());
        m_inLawMarker = 0;
    }
    return m_sorted[m_cursor];
}

} // namespace

QString DescendantGenerationHeading(int generation)
{
    // As the ancestor list heads its generations, in each language.
    return FormatLangTextInt("xAncestorGen", generation);
}

int CreateFamilyList(TPerson *proband, int target, int mode, int flags, bool filter)
{
    // The filter is dropped for the descendant modes, whatever the caller passes; it applies to
    // the family list alone.
    TFamilyListRun run(proband, target, mode, flags, filter && mode > DescendantListNoInLaws);
    return run.Run();
}

int CreateDescendantList(TPerson *proband, int target, int mode, int flags)
{
    return CreateFamilyList(proband, target, mode, flags, false);
}
