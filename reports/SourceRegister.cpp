// The source register: the source records of the file, by persons (each person's
// citations, then the numbered register with the sources' details) or by sources (each
// with its details and the persons citing it).
#include "reports/AddressRegisters.h"

#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/NodeQueries.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/RegisterFrame.h"

#include <QHash>

#include <algorithm>

namespace
{

// source() writes the details in this order. TITL is listed too, but is dropped there when the
// heading already shows the same words.
const char *const DetailTags[] = {"TITL", "AUTH", "PUBL", "TEXT", "NOTE"};

/// Every source a person's data cite (its families' too), once per citation.
TLinkedRecordList citationsOf(const TPerson *person)
{
    TLinkedRecordList list;
    // A person without a record node gives an empty list, so the loop in CreateSourceList passes
    // over it.
    if (person->GetIndiNode())
        CollectLinkedRecords(person->GetIndiNode(), "SOUR", list);
    return list;
}

// Writes the two parts of the register to an output the caller has opened. Both parts share the
// columns worked out in the constructor.
class TSourceRegister
{
public:
    TSourceRegister(TRegisterOutput &out, int sort) : m_out(out), m_sort(sort)
    {
        const int b = out.TextWidth(QStringLiteral("    "));
        // The value column lies right of the widest of these four labels. With a blank of 20, a
        // widest label of 60 and a colon of 5, values start at 20 + 65 + 20 = 105 when sort is 0,
        // else at 125.
        int labels = 0;
        for (const char *tag : {"AUTH", "PUBL", "TEXT", "NOTE"})
            labels = std::max(labels, out.TextWidth(GetLangText(tag)));
        labels += out.TextWidth(QStringLiteral(": "));
        m_labelX = b;
        m_valueX = b + labels + (sort == 0 ? b : 2 * b);
    }

    void personPart(const std::vector<TRegisterEntry> &citations, const std::vector<TRegisterEntry> &sources);
    void source(int number, const TRegisterEntry &entry, const QList<TPerson *> &citing);

private:
    TRegisterOutput &m_out;
    int m_sort;
    int m_labelX = 0;
    int m_valueX = 0;
};

void TSourceRegister::personPart(const std::vector<TRegisterEntry> &citations,
                                 const std::vector<TRegisterEntry> &sources)
{
    // Numbers are positions in the sources vector counted from 1, the same count CreateSourceList
    // passes to source(), so both parts agree only while they get the same vector in the same
    // order.
    QHash<const TMyData *, int> numbers;
    for (std::size_t i = 0; i < sources.size(); ++i)
        numbers.insert(sources[i].node, int(i) + 1);
    const TPerson *previous = nullptr;
    for (const TRegisterEntry &entry : citations) {
        // The citations come sorted by name and title, so a change of person starts a new heading,
        // after the entry before it is ended.
        if (entry.person != previous) {
            if (previous)
                m_out.EndEntry();
            m_out.BoldHeading(RegisterPersonText(entry.person));
        }
        m_out.MoveTo(m_labelX);
        QString line = entry.node->GetValueAt("TITL");
        // A source missing from the hash gives 0, which is why numbering starts at 1. Such a
        // source is cited by its title alone, without a bracketed number.
        if (const int number = numbers.value(entry.node))
            line += QStringLiteral(" [") + QString::number(number) + u']';
        ListState().ListContinuation = true;
        ListState().ListFlatEntries = false;
        m_out.Line(line);
        previous = entry.person;
    }
    // The separator stands between two parts, so it is left out when either is empty.
    if (!citations.empty() && !sources.empty())
        WriteListSeparator(m_out.Target(), m_out.File());
}

void TSourceRegister::source(int number, const TRegisterEntry &entry, const QList<TPerson *> &citing)
{
    const QString abbreviation = GetSourceAbbreviation(entry.node);
    m_out.BoldHeading(m_sort == 0 ? u'[' + QString::number(number) + QStringLiteral("] ") + abbreviation
                                  : abbreviation);
    ListState().ListContinuation = true;
    ListState().ListFlatEntries = false;
    bool details = false;
    for (const char *tag : DetailTags) {
        // A linked note shows its record's text, not its xref.
        const TMyData *child = entry.node->FindChild(tag);
        const QString value = child ? child->GetNoteOrSourceText() : QString();
        // An absent child gives an empty text and is skipped like an empty one. A TITL of "Parish
        // book" under the heading "Parish book" is skipped as well, while a longer title is
        // written in full.
        if (value.isEmpty() || (QByteArrayView(tag) == "TITL" && value == abbreviation))
            continue;
        m_out.MoveTo(m_labelX);
        WriteListText(GetLangText(tag) + QStringLiteral(": "), m_out.Target(), m_out.File());
        m_out.MoveTo(m_valueX);
        m_out.Line(value);
        details = true;
    }
    if (details)
        m_out.EndEntry();
    // When sort is 0, personPart has already tied the persons to their sources, and citing is
    // empty.
    if (m_sort == 0)
        return;
    m_out.MoveTo(m_labelX);
    for (const TPerson *person : citing)
        m_out.Line(RegisterPersonText(person));
    if (!citing.isEmpty())
        m_out.EndEntry();
}

} // namespace

// Sort 0 lists by persons, and every other value by sources. The checks for persons and sources
// come before Open, so an output is not begun when there is nothing to list.
bool CreateSourceList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    const TAllData *data = CurrentFamily().Database;
    // Without a database or a SOUR list the loop does not run, and HasEntries sees an empty
    // vector.
    const TRecordList *records = data ? data->GetRecordList("SOUR") : nullptr;
    std::vector<TRegisterEntry> sources;
    for (int i = 0, n = records ? records->Count() : 0; i < n; ++i)
        if (TMyData *record = records->At(i))
            sources.push_back({GetSourceAbbreviation(record), record});
    if (!TRegisterOutput::HasEntries(sources, "NoSourcesInFamily"))
        return false;
    // Citations per person (by persons) or citing persons per source (by sources).
    std::vector<TRegisterEntry> citations;
    QHash<const TMyData *, QList<TPerson *>> citing;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        for (const TLinkedRecord &cited : citationsOf(p)) {
            // Only the container the chosen order needs is filled. The key is the name, a tab and
            // the title, so sorting puts a person's citations in title order.
            if (sort == 0)
                citations.push_back(
                    {p->GetNameTextSurnameFirst(false) + u'\t' + cited.Record->GetValueAt("TITL"),
                     cited.Record, p});
            else
                citing[cited.Record].append(p);
        }
    SortRegister(citations);
    SortRegister(sources);
    // This runs before personPart numbers the sources, so the numbers have no gaps. Of three
    // sources where the second has only a title, the first and third become 1 and 2. If none has
    // details, only the persons' part is written.
    if (sort == 0) {
        // Only sources with details are numbered in the register.
        std::erase_if(sources, [](const TRegisterEntry &s) {
            for (const char *tag : {"AUTH", "PUBL", "TEXT", "NOTE"})
                if (CountChildrenWithTag(s.node, tag) > 0)
                    return false;
            return true;
        });
    }
    TRegisterOutput out(target);
    if (!out.Open("Sources"))
        return false;
    TSourceRegister writer(out, sort);
    if (sort == 0)
        writer.personPart(citations, sources);
    // A source nobody cites has no key in citing, and value() then gives an empty list.
    for (std::size_t i = 0; i < sources.size(); ++i)
        writer.source(int(i) + 1, sources[i], citing.value(sources[i].node));
    return out.Close();
}
