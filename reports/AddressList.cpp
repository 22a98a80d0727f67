// The residence and address list: every residence with an address, per person with its
// dates, or per place and address with the persons who lived there.
#include "reports/AddressRegisters.h"

#include "foundation/CommonHelpers.h"
#include "foundation/DateSort.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/LivingPrivacy.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "model/TextListHelpers.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/RegisterFrame.h"

#include <algorithm>

namespace
{

/// The residences with an address among the direct children of a person or family record.
std::vector<TMyData *> residences(const TMyData *record)
{
    std::vector<TMyData *> found;
    if (!record)
        return found;
    for (int i = 0; i < record->GetChildCount(); ++i) {
        TMyData *child = record->GetChild(i);
        // Residences without a postal address are dropped here, so no entry reaches
        // CreateAddressList with an empty address. Its grouping relies on that, because an empty
        // previous address there means that none has been written yet.
        if (child && child->GetTag() == "RESI" && !GetPostalAddressText(child).isEmpty())
            found.push_back(child);
    }
    return found;
}

/// The place of a residence: its PLAC, else its own value unless that is "Y".
QString residencePlace(const TMyData *resi)
{
    const QString place = resi->GetValueAt("PLAC");
    if (!place.isEmpty())
        return place;
    const QString value = resi->GetValue();
    return value == QStringLiteral("Y") ? QString() : value;
}

// Gathers one register entry for each pairing of person and residence. The caller runs either
// allResidences() or latestResidences(), then sorts the entries. A key begins with what the list
// is grouped by, so that the entries of one group come to stand together.
class TAddressCollector
{
public:
    TAddressCollector(int sort, bool livingOnly)
        : m_sort(sort), m_livingOnly(livingOnly), m_context(CurrentDateContext())
    {
    }

    void allResidences();
    void latestResidences();
    std::vector<TRegisterEntry> entries;

private:
    bool passes(const TPerson *person) const { return person && (!m_livingOnly || person->IsLiving()); }
    QString dateKey(const TMyData *resi) const { return DateSortString(m_context, resi->GetValueAt("DATE")); }
    void add(TPerson *person, TMyData *resi)
    {
        const QString name = person->GetNameTextSurnameFirst(false);
        // By persons the key is name and date; otherwise it is place, address, date and name,
        // joined without separators. Two residences of one person thus share the name part and
        // differ from the date on.
        const QString key = m_sort == 0
                                ? name + dateKey(resi)
                                : residencePlace(resi) + GetPostalAddressText(resi) + dateKey(resi) + name;
        entries.push_back({key, resi, person});
    }

    int m_sort;
    bool m_livingOnly;
    // Held for the whole run, so that all date keys are built with the same context and can be
    // compared with each other.
    TDateContext m_context;
};

void TAddressCollector::allResidences()
{
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (passes(p))
            for (TMyData *resi : residences(p->GetIndiNode()))
                add(p, resi);
    // A family's residence counts for both partners: it gives one entry for each partner who
    // passes the filter, and passes() drops a missing one. Without a database or FAM list the loop
    // has zero rounds.
    const TAllData *data = CurrentFamily().Database;
    const TRecordList *families = data ? data->GetRecordList("FAM") : nullptr;
    for (int i = 0, n = families ? families->Count() : 0; i < n; ++i) {
        TMyData *family = families->At(i);
        TPerson *husband = nullptr;
        TPerson *wife = nullptr;
        if (family)
            family->GetPartners(husband, wife);
        for (TMyData *resi : residences(family))
            for (TPerson *partner : {husband, wife})
                if (passes(partner))
                    add(partner, resi);
    }
}

void TAddressCollector::latestResidences()
{
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        if (!passes(p))
            continue;
        // The person's own residences go in before those of the families, and this order decides
        // ties below.
        std::vector<TMyData *> candidates = residences(p->GetIndiNode());
        for (int i = 0; i < p->GetFamilyCount(); ++i)
            for (TMyData *resi : residences(p->GetFamily(i)))
                candidates.push_back(resi);
        TMyData *latest = nullptr;
        QString latestKey;
        for (TMyData *resi : candidates) {
            const QString key = dateKey(resi);
            // The comparison is strict, so among equal keys the earlier candidate stays. The test
            // for a null latest lets the first candidate in even if its key is empty, so a person
            // with nothing but undated residences is still listed.
            if (!latest || latestKey.compare(key, Qt::CaseInsensitive) < 0) {
                latest = resi;
                latestKey = key;
            }
        }
        if (latest)
            add(p, latest);
    }
}

/// The date and its colon as the first word of the line: in HTML its blanks become
/// no-break blanks, so the HTML writer puts the whole date into the first cell.
QString dateWord(QString date, const QString &suffix)
{
    date += suffix;
    if (ListState().ListOutputFormat == ListFormatHtml)
        date.replace(u' ', QChar(0x00A0));
    return date;
}

// An empty date writes no text and sets ListContinuation; a written date clears it. Both ways
// leave the flag defined for the text the caller writes next.
void writeDate(TRegisterOutput &out, const QString &date)
{
    TListWriterState &state = ListState();
    if (date.isEmpty()) {
        state.ListContinuation = true;
    } else {
        // The preview gets the plain form even when the output format is HTML. In an HTML file "12
        // MAY 1900" becomes a single word including its colon, and the ordinary blank added after
        // it ends that word.
        const bool html = !out.Preview() && state.ListOutputFormat == ListFormatHtml;
        WriteListText(html ? dateWord(date, QStringLiteral(":")) + u' ' : date + QStringLiteral(": "),
                      out.Target(), out.File());
        state.ListContinuation = false;
    }
    state.ListFlatEntries = false;
}

} // namespace

// The output is opened after the entries are known to exist, so an empty result opens nothing.
// Past that point the result is what Close() reports.
bool CreateAddressList(int target, int sort)
{
    if (!TRegisterOutput::HasPersons())
        return false;
    const TPrintSettings &druck = Settings().Druck;
    // Set up before the collecting, during which passes() asks IsLiving(), and kept until the
    // function returns.
    TLivingStateWalk livingWalk(CurrentFamily());
    TAddressCollector collector(sort, druck.AdrLivingPersons);
    if (druck.AdrLastAddresses)
        collector.latestResidences();
    else
        collector.allResidences();
    std::vector<TRegisterEntry> &entries = collector.entries;
    if (!TRegisterOutput::HasEntries(entries, "NoAddressesFound"))
        return false;
    SortRegister(entries);
    TRegisterOutput out(target);
    if (!out.Open("Addresses"))
        return false;
    // One value column serves the whole list, placed by the widest date. With b = 20, a widest
    // date of 90 and 6 for colon and blank, the values start at 116 by persons and at 136 by
    // place, where the lines are indented twice.
    const int b = out.TextWidth(QStringLiteral("    "));
    int dateWidth = 0;
    for (const TRegisterEntry &entry : entries)
        dateWidth = std::max(dateWidth, out.TextWidth(entry.node->GetValueAt("DATE")));
    dateWidth += out.TextWidth(QStringLiteral(": "));
    const int valueX = (sort == 0 ? b : 2 * b) + dateWidth;
    const TPerson *previousPerson = nullptr;
    QString previousPlace;
    QString previousAddress;
    bool first = true;
    for (const TRegisterEntry &entry : entries) {
        const QString date = entry.node->GetValueAt("DATE");
        const QString address = GetPostalAddressText(entry.node);
        const QString name = entry.person->GetNameTextSurnameFirst(false);
        if (sort == 0) {
            // Persons are compared by pointer, so two people of the same name do not share a
            // heading.
            if (first || entry.person != previousPerson)
                out.BoldHeading(name);
            out.MoveTo(b);
            writeDate(out, date);
            out.MoveTo(valueX);
            out.Line(TextOrEllipsis(address));
            out.EndEntry();
        } else {
            const QString place = residencePlace(entry.node);
            // An empty place equals the initial previousPlace, so without the test for the first
            // entry a leading group without place would get no heading.
            if (first || place.compare(previousPlace, Qt::CaseInsensitive) != 0) {
                if (!first)
                    out.EndEntry();
                out.BoldHeading(place);
                // The same address text in another place must be written again. The cleared value
                // also keeps the address step below from ending an entry that was just ended here.
                previousAddress.clear();
            }
            out.MoveTo(b);
            if (address.compare(previousAddress, Qt::CaseInsensitive) != 0) {
                if (!previousAddress.isEmpty())
                    out.EndEntry();
                ListState().ListContinuation = true;
                ListState().ListFlatEntries = false;
                WriteListText(address, target, out.File());
                FlushListLine(2, target, out.File(), true);
                previousAddress = address;
            }
            out.MoveTo(2 * b);
            writeDate(out, date);
            out.MoveTo(valueX);
            out.Line(name);
            previousPlace = place;
        }
        previousPerson = entry.person;
        first = false;
    }
    return out.Close();
}
