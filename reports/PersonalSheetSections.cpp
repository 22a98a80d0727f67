// The sections of a personal sheet.
#include "reports/PersonalSheetSections.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DateSort.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/ShownDates.h"
#include "model/ChildLineIndex.h"
#include "model/FactCaptions.h"
#include "model/FactStatistics.h"
#include "model/GedcomTagInfo.h"
#include "model/GodparentTexts.h"
#include "model/MarriageStatus.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonDataText.h"
#include "model/PersonDisplayTexts.h"
#include "model/RecordRenderer.h"
#include "model/TextListHelpers.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"

#include <QSet>

#include <functional>

#include <algorithm>

namespace
{

// Ends the labels built by labelText, boldLabelText and caption, and joins tag and value in
// GetLabelledValue. PersonalSheetLabelColumn measures its labels with it too, so a change here
// moves the column along with the text.
const QString kLabelEnd = QStringLiteral(": ");

QString labelText(const char *key)
{
    return GetLangText(key) + kLabelEnd;
}

QString boldLabelText(const char *key)
{
    return UpperFirstChar(GetLangText(key)) + kLabelEnd;
}

/// How many persons of a list of relatives are told apart (a sibling reached through both
/// parents is one).
template <typename TNth> int distinctCount(int count, TNth nth)
{
    // Null entries are left out and a repeated person counts once: for the list A, B, A the result
    // is 2. siblings() and children() use it to choose between the singular and the plural label.
    QSet<const TPerson *> persons;
    for (int i = 0; i < count; ++i)
        if (const TPerson *person = nth(i))
            persons.insert(person);
    return int(persons.size());
}

bool placeBeforeDate()
{
    return Settings().Druck.PlaceBeforeDate;
}

bool callNameOnly()
{
    return Settings().Allgemein.NurRufnamenImNavigator;
}

// Without the tag table every flag reads as false, so the optional parts of a fact's text drop
// out.
bool indiFlag(const TMyData *node, TagFlag::Position position)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return info && info->GetIndiTagFlag(node->GetTag(), position);
}

/// A fact the complete mode lists: an unwritten event of the record of the classes
/// 1 or 5, not a note.
bool passesFactFilter(const TMyData *node)
{
    // The output mark is how the sections avoid repeating a fact: whatever is written ahead of the
    // general list gets marked and is refused here. A node already marked on entry is left out in
    // the same way.
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!info || node->GetOutputMark() || node->GetLevel() > 1 || node->GetTag() == "NOTE" ||
        !node->IsEvent())
        return false;
    const int tagClass = info->GetTagClass(node->GetTag());
    return tagClass == 1 || tagClass == 5;
}

// The blank in front belongs to the result, so callers append it straight to a name. An empty
// summary yields nothing at all, which avoids a pair of empty brackets.
QString summaryInBrackets(const QString &summary)
{
    return summary.isEmpty() ? QString() : QStringLiteral(" [") + summary + u']';
}

QString lifeSummary(const TPerson *person)
{
    return GetLifeSummaryText(person, false);
}

QString relativeName(const TPerson *person)
{
    return person->GetNameTextMarked(true, callNameOnly());
}

/// The child relation of a CHIL entry ("_FREL"/"_MREL") in the reader's language;
/// empty when it is the birth relation.
QString relationText(const QString &value, bool defaultToBirth)
{
    // A value without a translation is shown as it stands in the record. defaultToBirth matters
    // only for an empty value: it then names the birth relation instead of leaving the relation
    // out.
    const QString birth = GetLangText("GEDCOM.CHIL.REL.birth");
    if (value.isEmpty())
        return defaultToBirth ? birth : QString();
    const QString translated = LookupLangText(QByteArray("GEDCOM.CHIL.REL.") + value.toUtf8(), false);
    const QString text = translated.isEmpty() ? value : translated;
    return text == birth ? QString() : text;
}

/// Writes the lines of one sheet and counts them, so the sections know whether an
/// empty line is due.
class TSheetWriter
{
public:
    // m_childLines is bound to the caller's index if there is one, otherwise to the writer's own,
    // so the sections use one name for both. The printer is fetched for the preview alone and
    // stays null for other targets; the positioning helpers test for that.
    TSheetWriter(TPerson *person, int options, int labelColumn, int target, QIODevice *file,
                 TChildLineIndex *childLines)
        : m_person(person), m_options(options), m_column(labelColumn), m_target(target), m_file(file),
          m_printer(target == ListTargetPreview ? GetListPagePrinter() : nullptr),
          m_childLines(childLines ? *childLines : m_ownChildLines)
    {
        if (m_printer)
            m_printer->SetIndent(m_column);
    }

    void write()
    {
        if (Settings().Druck.PrintAllData3)
            writeComplete();
        else
            writeStandard();
    }

private:
    // The three tests read single bits of the options: with 5 (1 + 4) notes and church events are
    // on and sources are off.
    bool notes() const { return m_options & SheetOptionBits::Notes; }
    bool sources() const { return m_options & SheetOptionBits::Sources; }
    bool church() const { return m_options & SheetOptionBits::ChurchEvents; }

    // Ends a line that has content and counts it. Empty lines go through FlushListLine directly
    // and stay uncounted, so comparing m_lines before and after a block tells whether the block
    // wrote anything.
    void lineEnd()
    {
        FlushListLine(1, m_target, m_file, true);
        ++m_lines;
    }
    // Takes the value m_lines had when the block began: 3 before and 5 now gives an empty line, 3
    // and 3 gives none, so an empty block leaves no gap.
    void emptyLineAfter(int linesBefore)
    {
        if (m_lines > linesBefore)
            FlushListLine(1, m_target, m_file, true);
    }
    // Both flags live in the shared list state and not in this object, so values set by earlier
    // output would otherwise carry over into the section about to start.
    void clearFlags()
    {
        ListState().ListContinuation = false;
        ListState().ListFlatEntries = false;
    }
    // Bold text has its own width, so the printer is switched to bold for the measurement. It is
    // left non-bold afterwards, whatever it was before. Without a printer the width is 0.
    int labelWidth(const QString &label, bool bold) const
    {
        if (!m_printer)
            return 0;
        if (!bold)
            return m_printer->TextWidth(label);
        m_printer->SetBold(true);
        const int width = m_printer->TextWidth(label);
        m_printer->SetBold(false);
        return width;
    }
    /// The label, in the preview right-aligned to end at the column (`shift` pixels left of it).
    void writeLabel(const QString &label, bool bold, int shift = 0)
    {
        // With the column at 120 and a label 80 wide, writing starts at 40 and ends at the column.
        // A label wider than the column would give a negative start and begins at 0 instead.
        if (m_printer)
            m_printer->SetCurrentX(std::max(0, m_column - shift - labelWidth(label, bold)));
        if (bold)
            WriteListBold(label, m_target, m_file);
        else
            WriteListText(label, m_target, m_file);
    }
    /// In the preview the next entry of a block starts at the column.
    void atColumn(int shift = 0)
    {
        if (m_printer)
            m_printer->SetCurrentX(std::max(0, m_column - shift));
    }
    void labelledLine(const QString &label, const QString &value)
    {
        writeLabel(label, false);
        WriteListText(value, m_target, m_file);
        lineEnd();
    }
    /// A fact's line with its notes on the same line and its sources on the next.
    void factLine(const QString &label, const QString &value, const TMyData *node)
    {
        // The label is written even if the value is empty. With sources the fact takes two lines
        // and both are counted.
        writeLabel(label, false);
        WriteListText(value, m_target, m_file);
        if (const QString text = notes() ? GetNotesTextWithoutComments(node) : QString(); !text.isEmpty())
            WriteListText(QStringLiteral(", ") + text, m_target, m_file);
        if (const QString text = sources() ? GetSourcesTextWithoutComments(node) : QString();
            !text.isEmpty()) {
            lineEnd();
            WriteListText(text, m_target, m_file);
        }
        lineEnd();
    }
    // The fact's text is complete before factLine runs, so the place below the fact already
    // carries its output mark when notes and sources are collected.
    void caption(TMyData *fact)
    {
        factLine(GetFactCaption(fact, false) + kLabelEnd, GetSheetFactText(fact, m_options), fact);
    }

    // ---- shared sections

    void gender()
    {
        // A record without SEX gets no line at all; one whose value is neither male (1) nor female
        // (2) gets the word for unknown.
        if (!m_person->HasPath("SEX"))
            return;
        const int sex = int(m_person->GetSex());
        labelledLine(labelText("gender"), GetLangText(sex == 1 ? "male" : sex == 2 ? "female" : "unknown"));
    }

    // Goes through all parent families, so a person with, say, birth and adoptive parents gets a
    // father and a mother line for each family that has them.
    void parents()
    {
        const int families = m_person->CountParentFamilies();
        const QString xref = QString::fromUtf8(m_person->GetXref());
        bool fatherKnown = false;
        for (int i = 0; i < families; ++i) {
            TMyData *family = m_person->GetParentFamily(i);
            // The person's own child line in this family holds the relation to the father in _FREL
            // and to the mother in _MREL. With more than one parent family a missing relation is
            // spelled out as birth, so that the families can be told apart.
            const TMyData *entry = m_childLines.Find(family, xref);
            parentLine(family ? family->GetHusband() : nullptr, "Father", entry, "_FREL", families > 1);
            parentLine(family ? family->GetWife() : nullptr, "Mother", entry, "_MREL", families > 1);
            // True when the first family has a husband or a wife; it decides on the empty line
            // after the block.
            if (i == 0)
                fatherKnown = family && (family->GetHusband() || family->GetWife());
        }
        if (fatherKnown)
            FlushListLine(1, m_target, m_file, true);
    }
    void parentLine(const TPerson *parent, const char *key, const TMyData *entry, const char *relTag,
                    bool several)
    {
        clearFlags();
        if (!parent)
            return;
        writeLabel(boldLabelText(key), true);
        WriteListText(relativeName(parent), m_target, m_file);
        // Relation and life summary share one pair of brackets, and summaryInBrackets drops the
        // brackets when both are empty.
        const QString relation = relationText(entry ? entry->GetValueAt(relTag) : QString(), several);
        WriteListText(summaryInBrackets(JoinWithComma(relation, lifeSummary(parent))), m_target, m_file);
        lineEnd();
    }

    void siblings()
    {
        const int count = m_person->GetSiblingCount();
        if (count <= 0)
            return;
        clearFlags();
        const int before = m_lines;
        // Holds the siblings already written. It skips someone listed through both parents, and
        // while it is still empty the next line is the first and needs the label.
        QSet<const TPerson *> written;
        for (int i = 0; i < count; ++i) {
            const TPerson *sibling = m_person->GetSibling(i);
            if (!sibling || written.contains(sibling))
                continue;
            // The label depends on distinct persons and not on the list's length: a list with the
            // same sibling twice gets the singular "BroSis". Later lines have no label and just
            // start at the column.
            if (written.isEmpty())
                writeLabel(
                    boldLabelText(distinctCount(count, [this](int n) { return m_person->GetSibling(n); }) == 1
                                      ? "BroSis"
                                      : "Siblings"),
                    true);
            else
                atColumn();
            written.insert(sibling);
            WriteListText(relativeName(sibling) + summaryInBrackets(lifeSummary(sibling)), m_target, m_file);
            lineEnd();
        }
        emptyLineAfter(before);
    }

    void personNotes()
    {
        // Holds the notes and sources of the person as a whole, each subject to its option bit.
        // Both modes call this once, before the partners or after the children, as
        // ListNoteSourceAtEnd says.
        const int before = m_lines;
        if (const QString text = m_person->GetNotesForOutput(); notes() && !text.isEmpty())
            labelledLine(labelText("Infos"), text);
        if (const QString text = m_person->GetSourcesForOutput(); sources() && !text.isEmpty())
            labelledLine(labelText("Sources"), text);
        emptyLineAfter(before);
    }

    void children()
    {
        const int count = m_person->GetChildCount();
        if (count <= 0)
            return;
        clearFlags();
        const int families = m_person->GetFamilyCount();
        const int sex = int(m_person->GetSex());
        QSet<const TPerson *> written;
        // Runs parallel to the children: entry n is the family whose child line led to
        // GetChild(n). The index n must therefore be used for both, even though repeated children
        // are skipped.
        const QList<TMyData *> lineFamilies = m_person->GetFamiliesOfChildLines();
        for (int n = 0; n < count; ++n) {
            TPerson *child = m_person->GetChild(n);
            if (!child || written.contains(child))
                continue;
            if (written.isEmpty())
                writeLabel(
                    boldLabelText(distinctCount(count, [this](int i) { return m_person->GetChild(i); }) == 1
                                      ? "Child"
                                      : "Children"),
                    true);
            else
                atColumn();
            written.insert(child);
            QString numbers;
            // With several partnerships the child is preceded by the numbers of those it belongs
            // to: a child of the first and third partner gets "I./III. ". With a single
            // partnership the loop does not run and no number appears.
            for (int j = 0; families > 1 && j < families; ++j)
                if (const TPerson *partner = m_person->GetPartner(j); partner && partner->HasChild(child))
                    numbers = JoinNonEmpty(numbers, ToRomanNumeral(j + 1) + u'.', QStringLiteral("/"));
            if (!numbers.isEmpty())
                WriteListText(numbers + u' ', m_target, m_file);
            // value(n) gives null instead of failing when the family list is shorter than the
            // child list.
            const TMyData *entry =
                m_childLines.Find(lineFamilies.value(n), QString::fromUtf8(child->GetXref()));
            // The relation wanted is the one to this person, so a man reads _FREL and a woman
            // _MREL. For an unknown sex neither applies and no relation is shown; a missing
            // relation is not spelled out as birth here.
            const char *relTag = sex == 1 ? "_FREL" : sex == 2 ? "_MREL" : nullptr;
            const QString relation =
                relationText(entry && relTag ? entry->GetValueAt(relTag) : QString(), false);
            WriteListText(relativeName(child) +
                              summaryInBrackets(JoinWithComma(relation, lifeSummary(child))),
                          m_target, m_file);
            lineEnd();
        }
        FlushListLine(1, m_target, m_file, true);
    }

    // ---- standard mode

    QString eventText(const QString &place, const QString &date) const
    {
        return AppendEventDetailsShort(QString(), QString(), place, date, placeBeforeDate()).trimmed();
    }
    /// The event's place and date, then what `extend` adds to that text.
    void eventLine(const QString &label, const QString &place, const QString &date,
                   const std::function<QString(QString)> &extend = {})
    {
        // Place or date must be present for a line to appear. As extend runs after this test, an
        // address or godparents alone do not bring up the event.
        if (place.isEmpty() && date.isEmpty())
            return;
        const QString text = eventText(place, date);
        labelledLine(label, extend ? extend(text) : text);
    }
    // Starts with a blank so that it can be appended to the event's text; the address lines are
    // joined with commas to fit on one line.
    static QString addressInParentheses(const QString &address)
    {
        return address.isEmpty() ? QString() : QStringLiteral(" (") + JoinLinesWithComma(address) + u')';
    }

    void writeStandard()
    {
        // The counter is taken twice, here and again ahead of the life events, because each group
        // decides for itself whether an empty line follows. Religion, christening, confirmation
        // and burial depend on the church option; birth, death and occupation do not.
        int before = m_lines;
        gender();
        if (const QString religion = m_person->GetReligion(); church() && !religion.isEmpty())
            labelledLine(labelText("RELI"), religion);
        if (const QString occupation = m_person->GetOccupation(); !occupation.isEmpty())
            labelledLine(labelText("Occupation"), occupation);
        emptyLineAfter(before);
        parents();
        siblings();
        before = m_lines;
        eventLine(labelText("Birth"), m_person->GetBirthPlace(), ShownBirthDate(m_person));
        if (church()) {
            eventLine(labelText("Christening"), m_person->GetChristeningPlace(),
                      ShownChristeningDate(m_person), [this](QString text) {
                          text += addressInParentheses(m_person->GetChristeningAddress());
                          // Godparents follow the address after a comma, with their own label
                          // inside the christening line.
                          if (const QString godparents = m_person->GetGodparents(); !godparents.isEmpty())
                              text =
                                  JoinWithComma(text, GetLangText("GodParents") + u':') + u' ' + godparents;
                          return text;
                      });
            eventLine(GetFactTypeText("CONF") + kLabelEnd, m_person->GetConfirmationPlace(),
                      m_person->GetConfirmationDate(), [this](const QString &text) {
                          return text + addressInParentheses(m_person->GetConfirmationAddress());
                      });
        }
        eventLine(labelText("Death"), m_person->GetDeathPlace(), ShownDeathDate(m_person));
        if (church())
            eventLine(labelText("Burial"), m_person->GetBurialPlace(), ShownBurialDate(m_person));
        emptyLineAfter(before);
        const bool atEnd = Settings().Druck.ListNoteSourceAtEnd;
        if (!atEnd)
            personNotes();
        partnersStandard();
        children();
        if (atEnd)
            personNotes();
    }

    // Writes one line per partnership: the label or the column, the word for married or unmarried,
    // the marriage details with the partner's name, then the partner's life summary and a divorce.
    void partnersStandard()
    {
        const int families = m_person->GetFamilyCount();
        if (families <= 0)
            return;
        clearFlags();
        const TTextBlockSettings &words = Settings().Textbausteine;
        // The label is written without its closing blank because every entry brings its own.
        // Shifting by a blank's width makes up for that: with the column at 120 and a blank of 5,
        // the label ends at 115 and the text after the blank starts at 120. Later entries start at
        // 115 for the same reason.
        const int blank = m_printer ? m_printer->TextWidth(QStringLiteral(" ")) : 0;
        for (int i = 0; i < families; ++i) {
            if (i == 0)
                writeLabel(UpperFirstChar(GetLangText("Partner")) + u':', true, blank);
            else
                atColumn(blank);
            QString prefix = m_person->IsMarriedInFamily(i) ? words.geheiratet : words.unverheiratet;
            // Partnerships are numbered from I, and only if there are several, to match the
            // numerals that children() puts before the names.
            if (families > 1)
                prefix += u' ' + ToRomanNumeral(i + 1) + u'.';
            const QString text = AppendEventDetails(QString(), prefix, m_person->GetMarriagePlace(i),
                                                    m_person->GetMarriageDate(i), m_person->GetPartnerName(i),
                                                    true, placeBeforeDate());
            if (!text.isEmpty())
                WriteListText(u' ' + text, m_target, m_file);
            // The partner's name may come from GetPartnerName even where no person is linked; the
            // life summary needs the linked person.
            if (const TPerson *partner = m_person->GetPartner(i)) {
                WriteListText(summaryInBrackets(lifeSummary(partner)), m_target, m_file);
                const TMyData *family = m_person->GetFamily(i);
                if (IsDivorced(family))
                    WriteListText(divorceText(family), m_target, m_file);
            }
            lineEnd();
        }
        FlushListLine(1, m_target, m_file, true);
    }
    static QString divorceText(const TMyData *family)
    {
        QString text = QStringLiteral(" (");
        const QString word = Settings().Textbausteine.geschieden;
        text += word;
        // The opening " (" is 2 characters long, so a size above 2 means something already follows
        // it and a blank is due. With the word "divorced", the date 1900 and the place Ulm the
        // result is " (divorced 1900 Ulm)"; with an empty word it is " (1900 Ulm)".
        for (const char *path : {"DIV.DATE", "DIV.PLAC"})
            if (const QString value = family->GetValueAt(path); !value.isEmpty())
                text += (text.size() > 2 ? QStringLiteral(" ") : QString()) + value;
        return text + u')';
    }

    // ---- complete mode

    void nameDetails()
    {
        // True for the plain text format outside the preview. The bold marks in the name are then
        // removed, and notes and sources are requested without marks.
        const bool text = m_target != ListTargetPreview && ListState().ListOutputFormat == ListFormatText;
        TMyData *record = m_person->GetIndiNode();
        bool any = false;
        for (int i = 0; record && i < record->GetChildCount(); ++i) {
            TMyData *name = record->GetChild(i);
            if (name->GetTag() != "NAME")
                continue;
            // A name is listed here for the sake of its notes or sources; one that has neither, or
            // whose option is off, is passed over.
            const bool withNotes = notes() && name->FindNthChild("NOTE", 0);
            const bool withSources = sources() && name->FindNthChild("SOUR", 0);
            if (!withNotes && !withSources)
                continue;
            QString value = name->GetDisplayNameMarked(false, true);
            if (text)
                value.remove(ListMark::BoldOn).remove(ListMark::BoldOff);
            if (notes())
                value = JoinWithComma(value,
                                      GetTagInstancesText(name, "NOTE", QStringLiteral(", "), !text, false));
            if (sources())
                value = JoinWithComma(value,
                                      GetTagInstancesText(name, "SOUR", QStringLiteral(", "), !text, false));
            labelledLine(labelText("NAME"), value);
            any = true;
        }
        if (any)
            FlushListLine(1, m_target, m_file, true);
    }

    /// Sub-nodes of the record: undated ones are written at once, dated ones returned.
    TFactDateList undatedFacts(TMyData *record)
    {
        // Writing and collecting happen in one pass: undated facts go out in record order while
        // dated ones wait, so that writeComplete can put parents and siblings in between. A null
        // record gives an empty list.
        TFactDateList dated;
        const TDateContext context = CurrentDateContext();
        const TTextBlockSettings &words = Settings().Textbausteine;
        for (int i = 0; record && i < record->GetChildCount(); ++i) {
            TMyData *node = record->GetChild(i);
            // Setting the mark makes passesFactFilter refuse the node just below.
            if (node->GetTag() == "REFN" && words.NoAfterName == 2 && words.NumInOutputs)
                node->SetOutputMark(true);
            if (!passesFactFilter(node))
                continue;
            // The presence of a DATE node decides, not its content, so a fact with an empty date
            // still goes to the dated list.
            if (const TMyData *date = node->FindNthChild("DATE", 0))
                dated.append(qMakePair(DateSortString(context, date->GetValue()), node));
            else
                caption(node);
        }
        // Equal dates keep the record's order.
        SortFactDates(dated);
        return dated;
    }
    // Expects the list already sorted by undatedFacts and closes it with an empty line if it had
    // entries.
    void datedFacts(const TFactDateList &dated)
    {
        for (const auto &entry : dated)
            caption(entry.second);
        if (!dated.isEmpty())
            FlushListLine(1, m_target, m_file, true);
    }

    // Gender, religion and main occupation have fixed places at the top. They are written and
    // marked before undatedFacts runs, since the general list would otherwise repeat them. The
    // record must exist, which WritePersonalSheetSections checks.
    void writeComplete()
    {
        nameDetails();
        int before = m_lines;
        gender();
        if (TMyData *sex = m_person->GetIndiNode()->FindNthChild("SEX", 0))
            sex->SetOutputMark(true);
        // A religion with a date is not written or marked here; it is left to undatedFacts, which
        // can place it by date.
        if (church() && m_person->GetIndiNode()->GetValueAt("RELI.DATE").isEmpty())
            if (TMyData *religion = m_person->GetIndiNode()->FindNthChild("RELI", 0)) {
                factLine(labelText("RELI"), GetSheetFactText(religion, m_options), religion);
                religion->SetOutputMark(true);
            }
        mainOccupation();
        const TFactDateList dated = undatedFacts(m_person->GetIndiNode());
        emptyLineAfter(before);
        parents();
        siblings();
        datedFacts(dated);
        const bool atEnd = Settings().Druck.ListNoteSourceAtEnd;
        if (!atEnd)
            personNotes();
        partnersComplete();
        children();
        if (atEnd)
            personNotes();
    }

    void mainOccupation()
    {
        // A negative index, meaning no primary occupation, falls back to the first OCCU entry.
        TMyData *occupation =
            m_person->GetNthTagNode("OCCU", std::max(0, m_person->GetPrimaryOccupationIndex()));
        if (!occupation || (m_person->GetOccupation().isEmpty() && occupation->IsEmpty()))
            return;
        if (occupation->FindNthChild("DATE", 0))
            return; // listed with the dated facts
        factLine(labelText("Occupation"), GetSheetFactText(occupation, m_options), occupation);
        // Keeps undatedFacts from listing the same occupation again; any further occupations stay
        // unmarked.
        occupation->SetOutputMark(true);
    }

    // Unlike the standard mode, each partner gets a heading line of its own, followed by the
    // facts, notes and sources of the family record.
    void partnersComplete()
    {
        const int families = m_person->GetFamilyCount();
        if (families <= 0)
            return;
        clearFlags();
        for (int i = 0; i < families; ++i) {
            writeLabel(boldLabelText("Partner"), true);
            if (families > 1)
                WriteListText(ToRomanNumeral(i + 1) + QStringLiteral(". "), m_target, m_file);
            const TPerson *partner = m_person->GetPartner(i);
            WriteListText(partner ? relativeName(partner) + summaryInBrackets(lifeSummary(partner))
                                  : QStringLiteral("..."),
                          m_target, m_file);
            // Stands in for lineEnd() because the first argument differs, so the line has to be
            // counted by hand.
            FlushListLine(2, m_target, m_file, true);
            ++m_lines;
            TMyData *family = m_person->GetFamily(i);
            if (!family)
                continue;
            // A family belongs to both partners and can be visited again for the other one's
            // sheet. Marks left on it would make passesFactFilter drop its facts, so they are
            // cleared first.
            family->SetOutputMarkDeep(false);
            const int before = m_lines;
            const TFactDateList dated = undatedFacts(family);
            emptyLineAfter(before);
            datedFacts(dated);
            // Notes and sources of the family are a block of their own; a fresh count keeps the
            // facts above from causing an empty line here.
            const int beforeNotes = m_lines;
            if (const QString text = notes() ? GetNotesTextWithoutComments(family) : QString();
                !text.isEmpty())
                labelledLine(labelText("Infos"), text);
            if (const QString text = sources() ? GetSourcesTextWithoutComments(family) : QString();
                !text.isEmpty())
                labelledLine(labelText("Sources"), text);
            emptyLineAfter(beforeNotes);
        }
    }

    TPerson *m_person;
    int m_options;
    // Label column in the printer's pixels; it has an effect only together with m_printer.
    int m_column;
    int m_target;
    QIODevice *m_file;
    // Null unless the target is the preview. Not owned.
    TListPagePrinter *m_printer;
    TChildLineIndex m_ownChildLines;
    // Refers to the caller's index or to m_ownChildLines. The caller's index must outlive the
    // writer, and a copy of the writer would still refer to the original's member.
    TChildLineIndex &m_childLines;
    // Lines with content so far, without the empty ones.
    int m_lines = 0;
};

QString placeText(TMyData *fact, int options)
{
    TMyData *place = fact->FindNthChild("PLAC", 0);
    if (!place)
        return QString();
    // The marks of the place and its sub-nodes are cleared for rendering and set again afterwards,
    // whatever they were before. Without a PLAC node nothing is touched.
    place->SetOutputMarkDeep(false);
    const QString text = GetNodeTextFiltered(place, nullptr, QString(), QString(), true,
                                             options & SheetOptionBits::Notes, false, false, false, 31);
    place->SetOutputMarkDeep(true);
    return text.trimmed();
}

QString joinedAddress(const TMyData *fact)
{
    // Goes from the street lines to the country. Postal code and city form one part, such as
    // "89073 Ulm", and the other parts are set off by commas.
    QString address = JoinLinesWithComma(fact->GetValueAt("ADDR"));
    address =
        JoinWithComma(address, JoinWithBlank(fact->GetValueAt("ADDR.POST"), fact->GetValueAt("ADDR.CITY")));
    address = JoinWithComma(address, fact->GetValueAt("ADDR.STAE"));
    return JoinWithComma(address, fact->GetValueAt("ADDR.CTRY"));
}

/// The linked persons' names joined to the text of the persons written as text.
QString linkedPersons(QString list, const TMyData *fact, bool witnesses)
{
    // One loop serves both roles, as they differ only in the accessors. Linked persons come after
    // those written as text, and links that lead to no person are skipped.
    const int count = witnesses ? fact->GetWitnessCount() : fact->GetGodparentCount();
    if (list.isEmpty() && count == 0)
        return list;
    for (int n = 0; n < count; ++n)
        if (const TPerson *p = witnesses ? fact->GetWitness(n) : fact->GetGodparent(n))
            list = JoinNonEmpty(list, p->GetNameText(true), QStringLiteral(", "));
    return list;
}

} // namespace

QString GetLabelledValue(const TMyData *node, const char *tag)
{
    const QString value = node->GetValueAt(tag);
    // The tag serves both as path of the value and as key of the language text. With the label
    // "Phone" and the value 123 the result is "Phone: 123".
    return value.isEmpty() ? QString() : JoinNonEmpty(GetLangText(tag), value, kLabelEnd);
}

QString GetSheetFactText(TMyData *fact, int options)
{
    // The place is rendered first because both branches below need it; the later parts are
    // appended in a fixed order, depending on the flags of the fact's tag.
    const QString place = placeText(fact, options);
    const QString value = fact->GetValue();
    const QString date = fact->GetValueAt("DATE");
    QString text;
    if (date.isEmpty()) {
        // The value "Y" merely states that the event took place. Without a date it becomes the
        // word for yes, so "Y" with the place Ulm reads "yes, Ulm".
        text = JoinNonEmpty(value == QStringLiteral("Y") ? GetLangText("yes") : value, place,
                            QStringLiteral(", "));
    } else {
        text = AppendEventDetailsShort(QString(), QString(), place, date, placeBeforeDate()).trimmed();
        // Next to a date a "Y" adds nothing and is dropped, while a real value follows the place
        // and date after a comma.
        if (value != QStringLiteral("Y"))
            text = JoinNonEmpty(text, value, QStringLiteral(", "));
    }
    if (const QString address = joinedAddress(fact); !address.isEmpty())
        text = JoinWithBlank(text, EncloseInParentheses(address));
    if (indiFlag(fact, TagFlag::Cause))
        if (const QString cause = fact->GetValueAt("CAUS"); !cause.isEmpty())
            text = JoinWithBlank(text, EncloseInParentheses(cause));
    if (indiFlag(fact, TagFlag::PersonPage)) {
        // A value that names nobody keeps the text built so far.
        const TAllData *data = CurrentFamily().Database;
        // When the value is the key of a person, that person's name and summary replace the whole
        // text, including place, date and address. The parts below are still appended to it.
        if (const TPerson *linked = data ? data->FindPerson(value.trimmed()) : nullptr)
            text = relativeName(linked) + summaryInBrackets(lifeSummary(linked));
    }
    if (indiFlag(fact, TagFlag::ContactPage))
        for (const char *tag : {"PHON", "FAX", "EMAIL", "WWW"})
            text = JoinWithComma(text, GetLabelledValue(fact, tag));
    if (indiFlag(fact, TagFlag::Godparents))
        if (const QString list = linkedPersons(GetGodparentsText(fact), fact, false); !list.isEmpty())
            text = JoinNonEmpty(text, labelText("GodParents") + list, QStringLiteral(", "));
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    // The same flag position is read from the family tags here, where it stands for the witnesses
    // of a marriage.
    if (info && info->GetFamTagFlag(fact->GetTag(), TagFlag::Godparents))
        if (const QString list = linkedPersons(GetWitnessesText(fact), fact, true); !list.isEmpty())
            text = JoinNonEmpty(text, labelText("WitnessesOfMarriage") + list, QStringLiteral(", "));
    return text;
}

// Takes the widest label that may occur, so that the right-aligned labels fit: widths of 60, 95
// and 80 give a column at 95. Without a printer or person it is 0.
int PersonalSheetLabelColumn(TPerson *person)
{
    TListPagePrinter *printer = GetListPagePrinter();
    if (!printer || !person)
        return 0;
    int width = 0;
    // These labels are measured whether or not the person has such data, so in the standard mode
    // the column does not depend on the person.
    for (const char *key :
         {"gender", "Occupation", "RELI", "Birth", "Christening", "Death", "Burial", "Father", "Mother",
          "BroSis", "Siblings", "Marriages", "Child", "Children", "Infos", "Sources"})
        width = std::max(width, printer->TextWidth(labelText(key)));
    width = std::max(width, printer->TextWidth(GetFactTypeText("CONF") + kLabelEnd));
    if (Settings().Druck.PrintAllData3) {
        // Uses the same filter and caption text as the complete mode's fact lines, for the
        // person's record and for each family. The two must stay in step, or a long caption could
        // exceed the column.
        const auto captions = [&](TMyData *record) {
            for (int i = 0; record && i < record->GetChildCount(); ++i)
                if (TMyData *node = record->GetChild(i); passesFactFilter(node))
                    width = std::max(width, printer->TextWidth(GetFactCaption(node, false) + kLabelEnd));
        };
        captions(person->GetIndiNode());
        for (int i = 0; i < person->GetFamilyCount(); ++i)
            captions(person->GetFamily(i));
    }
    // Bold labels are measured in bold, as labelWidth does, and the printer is set back before
    // returning.
    printer->SetBold(true);
    for (const char *key : {"FATH", "MOTH", "Child", "Children", "BroSis", "Siblings", "Partner"})
        width = std::max(width, printer->TextWidth(boldLabelText(key)));
    printer->SetBold(false);
    return width;
}

void WritePersonalSheetSections(TPerson *person, int options, int labelColumn, int target, QIODevice *file,
                                TChildLineIndex *childLines)
{
    // Without a person or record nothing is written. The writer relies on this test, as its
    // methods use both without asking again.
    if (person && person->GetIndiNode())
        TSheetWriter(person, options, labelColumn, target, file, childLines).write();
}
