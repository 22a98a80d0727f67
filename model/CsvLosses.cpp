// The census of what a CSV export leaves out, walking the records as the export collects its
// columns: a path numbers only the facts of a record, so a second entry of one kind below a fact
// has no column; a link is written only as a note's or a source's text or a person's id.
#include "model/CsvLosses.h"

#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/CsvExport.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QSet>

namespace
{

struct TCsvLossCounts {
    int FurtherCitations = 0, FurtherEntries = 0, Links = 0, FactMedia = 0, EmptyEntries = 0, LinkDetails = 0,
        MissingLinks = 0, EmptyFamilies = 0, SameCouple = 0, ChildOrder = 0;
};

bool isLinkLine(const QByteArray &tag, bool family)
{
    return family ? tag == "HUSB" || tag == "WIFE" || tag == "CHIL" : tag == "FAMS" || tag == "FAMC";
}

void add(TCsvLossCounts &to, const TCsvLossCounts &from)
{
    to.FurtherCitations += from.FurtherCitations;
    to.FurtherEntries += from.FurtherEntries;
    to.Links += from.Links;
    to.FactMedia += from.FactMedia;
    to.EmptyEntries += from.EmptyEntries;
    to.LinkDetails += from.LinkDetails;
}

/// A partner, child or family line naming a record the file does not hold: a row can only name
/// persons it has, so the line is gone.
bool linksToMissingRecord(const TMyData *line, bool family, const TAllData &data)
{
    const QString value = line->GetValue();
    if (!IsXref(value))
        return false;
    return family ? !data.FindPerson(QStringView(value)) : !data.FindRecord("FAM", QStringView(value));
}

bool countBelow(const TMyData *node, int level, const TAllData &data, TCsvLossCounts &counts);

// One entry and what lies below it, counted into `counts` unless the entry holds no value at all
// (then it counts as one empty entry). Returns whether it holds a value. Each node is visited
// once, so a deep entry costs its size, not its size times its depth.
bool countEntry(const TMyData *entry, int level, const TAllData &data, TCsvLossCounts &counts)
{
    TCsvLossCounts below;
    const bool valueBelow = countBelow(entry, level + 1, data, below);
    if (IsXref(entry->GetValue()) || !entry->IsValueEmpty() || valueBelow) {
        add(counts, below);
        return true;
    }
    ++counts.EmptyEntries;
    return false;
}

// The nodes below a fact (level 2 and deeper) and the facts themselves; whether any holds a value.
bool countBelow(const TMyData *node, int level, const TAllData &data, TCsvLossCounts &counts)
{
    QSet<QByteArray> seen;
    bool holds = false;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *child = node->GetChild(i);
        const QByteArray tag = child->GetTag();
        if (level >= 1 && seen.contains(tag)) {
            // The numbers of a column count facts only: this one has no column of its own.
            ++(tag == "SOUR" ? counts.FurtherCitations : counts.FurtherEntries);
            holds = holds || HoldsAnyValue(child);
            continue;
        }
        seen.insert(tag);
        const QString value = child->GetValue();
        if (IsXref(value)) {
            const bool text = tag == "NOTE" || tag == "SOUR";
            const bool person = data.FindPerson(QStringView(value)) != nullptr;
            if (tag == "OBJE")
                ++counts.FactMedia;
            else if (!text && !person && tag != "_LOC")
                ++counts.Links;
        }
        holds = countEntry(child, level, data, counts) || holds;
    }
    return holds;
}

void countRecord(const TMyData *record, bool family, const TAllData &data, TCsvLossCounts &counts)
{
    QSet<QByteArray> seen;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        const TMyData *fact = record->GetChild(i);
        const QByteArray tag = fact->GetTag();
        if (isLinkLine(tag, family)) {
            if (linksToMissingRecord(fact, family, data))
                ++counts.MissingLinks;
            for (int d = 0; d < fact->GetChildCount(); ++d) {
                const QByteArray detail = fact->GetChild(d)->GetTag();
                // A child's statuses and a person's parents' status travel with the link.
                if (!(family ? detail == "_FREL" || detail == "_MREL"
                             : detail == "PEDI" || detail == "_FREL" || detail == "_MREL"))
                    ++counts.LinkDetails;
            }
            continue;
        }
        if (!family && tag == "OBJE")
            continue; // the person's media have columns of their own
        const QString value = fact->GetValue();
        if (IsXref(value) && tag != "NOTE" && tag != "SOUR" && !data.FindPerson(QStringView(value)))
            ++counts.Links;
        countEntry(fact, 0, data, counts);
    }
}

void countFamilies(const TAllData &data, TCsvLossCounts &counts)
{
    const TRecordList *families = data.GetRecordList("FAM");
    QSet<QString> couples;
    for (int i = 0; families && i < families->Count(); ++i) {
        const TMyData *family = families->At(i);
        if (!family)
            continue;
        TPerson *husband = nullptr, *wife = nullptr;
        family->GetPartners(husband, wife);
        // No row names a family of one partner without children or values, nor none at all.
        bool holds = husband && wife;
        for (int c = 0; c < family->GetChildCount() && !holds; ++c) {
            const TMyData *line = family->GetChild(c);
            holds = line->GetTag() == "CHIL" ||
                    (line->GetTag() != "HUSB" && line->GetTag() != "WIFE" && HoldsAnyValue(line));
        }
        if (!holds)
            ++counts.EmptyFamilies;
        // A couple, or one partner, of two families: the partner columns give one.
        if (husband || wife) {
            const QString couple = QString::fromLatin1((husband ? husband->GetXref() : QByteArray()) + ' ' +
                                                       (wife ? wife->GetXref() : QByteArray()));
            if (couples.contains(couple))
                ++counts.SameCouple;
            couples.insert(couple);
        }
        countRecord(family, true, data, counts);
    }
}

QString counted(const char *key, int count)
{
    return count > 0 ? FormatLangTextInt(key, count) : QString();
}

} // namespace

QString DescribeCsvLosses(const TOpenFamily &family)
{
    const TAllData *data = family.Database;
    if (!data)
        return QString();
    TCsvLossCounts counts;
    if (const TRecordList *persons = data->GetRecordList("INDI")) {
        for (int i = 0; i < persons->Count(); ++i)
            if (const TMyData *person = persons->At(i))
                countRecord(person, false, *data, counts);
    }
    countFamilies(*data, counts);
    CsvRowOrder(GetFirstPersonInChain(family), *data, &counts.ChildOrder);
    QString result = data->DescribeOtherRecordTypes();
    const std::pair<const char *, int> kinds[] = {
        {"CsvLossFurtherCitations", counts.FurtherCitations}, {"CsvLossFurtherEntries", counts.FurtherEntries},
        {"CsvLossLinks", counts.Links},                       {"CsvLossFactMedia", counts.FactMedia},
        {"CsvLossEmptyEntries", counts.EmptyEntries},         {"CsvLossLinkDetails", counts.LinkDetails},
        {"CsvLossMissingLinks", counts.MissingLinks},         {"CsvLossEmptyFamilies", counts.EmptyFamilies},       {"CsvLossSameCouple", counts.SameCouple},
        {"CsvLossChildOrder", counts.ChildOrder}};
    for (const auto &[key, count] : kinds)
        result = JoinWithComma(result, counted(key, count));
    return result;
}
