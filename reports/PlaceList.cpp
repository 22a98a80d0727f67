// The list of places: every place of the place index with the number of persons whose
// facts name it, the place's own record and, as chosen, the surnames, the persons or
// the events at that place.
#include "reports/RegisterLists.h"

#include "foundation/DateSort.h"
#include "foundation/PlaceTexts.h"
#include "foundation/TextUtils.h"
#include "localisation/EventDetailTexts.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/ShownDates.h"
#include "model/FactCaptions.h"
#include "model/FactStatistics.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonDisplayTexts.h"
#include "model/ReportTexts.h"
#include "reports/ListBuilderSupport.h"
#include "reports/ListOutput.h"
#include "reports/ListPagePrinter.h"
#include "reports/ListWriter.h"
#include "reports/ListWriterState.h"
#include "reports/RegisterFrame.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace
{

enum TPlaceListOption { OnlyPlaces = 0, Surnames = 1, PersonNames = 2, Events = 3 };

// A fact at a place, as met by the walk over the chain: through which person, and when.
struct TPlacedFact {
    TMyData *Fact;
    const TPerson *Person;
};

class TPlaceListRun
{
public:
    TPlaceListRun(int target, QIODevice *file) : m_target(target), m_file(file) {}
    /// For the events: the facts at each place of the index, gathered in one walk over the chain.
    void GatherEvents(const TOpenFamily &family);
    void writePlace(const QString &place, const TOrteBackList &users);

private:
    bool writeDetails(const TOrteBackList &users);
    bool writeSurnames(const QList<TPerson *> &persons);
    bool writePersonNames(const QList<TPerson *> &persons);
    void writeEvents(const QString &place);
    void line(const QString &text)
    {
        ListState().ListContinuation = true;
        WriteListText(text, m_target, m_file);
        EndListLine(1, m_target, m_file);
    }

    int m_target;
    QIODevice *m_file;
    const TPrintSettings &m_druck = Settings().Druck;
    // The facts of each place name of the index spelled exactly so, in the chain's order.
    QHash<QString, std::vector<TPlacedFact>> m_placed;
};

void TPlaceListRun::GatherEvents(const TOpenFamily &family)
{
    for (const auto &[place, users] : family.PlaceNameIndex)
        if (users)
            m_placed.insert(place, {});
    // The persons lie in memory in about the chain's order: one walk along it reads each once,
    // where a walk place by place would jump between them for every place.
    for (const TPerson *person = GetFirstPersonInChain(family); person; person = person->GetNext())
        ForEachPlacedFact(person, [&](const QString &place, TMyData *fact) {
            if (const auto at = m_placed.find(place); at != m_placed.end())
                at->push_back({fact, person});
        });
}

void TPlaceListRun::writePlace(const QString &place, const TOrteBackList &users)
{
    const int option = m_druck.OLOption;
    StartListEntry(m_target);
    const QString counted = place + QStringLiteral(" [") + QString::number(users.Count()) + u']';
    if (option == Events)
        WriteListBold(place, m_target, m_file);
    else if (option == OnlyPlaces && !m_druck.OLOrtsDetails)
        WriteListText(counted, m_target, m_file);
    else
        WriteListBold(counted, m_target, m_file);
    IndentPreviewEntry(m_target);
    EndListLine(1, m_target, m_file);
    const bool details = m_druck.OLOrtsDetails && writeDetails(users);
    ListState().ListContinuation = true;

    QList<TPerson *> persons;
    if (option == Surnames || option == PersonNames)
        if (const TAllData *data = CurrentFamily().Database)
            for (const QByteArray &xref : users.Xrefs())
                if (TPerson *person = data->FindPerson(xref))
                    persons.append(person);
    bool names = false;
    if (option == Surnames)
        names = writeSurnames(persons);
    else if (option == PersonNames)
        names = writePersonNames(persons);
    else if (option == Events)
        writeEvents(place);
    if ((m_druck.OLOrtsDetails || option != OnlyPlaces) && (names || !details))
        WritePreviewGap(m_target, m_file);
}

bool TPlaceListRun::writeDetails(const TOrteBackList &users)
{
    const TAllData *data = CurrentFamily().Database;
    TMyData *record =
        users.LocationXref.isEmpty() || !data ? nullptr : data->FindRecord("_LOC", users.LocationXref);
    if (!record)
        return false;
    record->SetOutputMarkDeep(false);
    const bool callNameCodes =
        m_target == ListTargetPreview || ListState().ListOutputFormat != ListFormatText;
    const QString text = BuildRecordDetailsText(record, callNameCodes, false);
    if (text.isEmpty())
        return false;
    if (m_target == ListTargetPreview) {
        WritePreviewMarked(text);
        if (TListPagePrinter *printer = GetListPagePrinter())
            printer->NewLine();
        WritePreviewGap(m_target, m_file);
    } else {
        WriteListText(text, m_target, m_file);
        EndListLine(1, m_target, m_file);
    }
    return true;
}

bool TPlaceListRun::writeSurnames(const QList<TPerson *> &persons)
{
    // Spellings that differ only in case count under the one met first.
    std::vector<std::pair<QString, int>> surnames;
    QHash<QString, std::size_t> at;
    for (const TPerson *person : persons) {
        const QString surname = person->GetSurname();
        const QString key = surname.toCaseFolded();
        const auto known = at.constFind(key);
        if (known == at.cend()) {
            at.insert(key, surnames.size());
            surnames.emplace_back(surname, 1);
        } else {
            ++surnames[known.value()].second;
        }
    }
    SortByCollation(surnames, [](const auto &entry) { return entry.first; });
    for (std::size_t i = 0; i < surnames.size(); ++i) {
        ListState().ListContinuation = true;
        const QString entry =
            surnames[i].first + QStringLiteral(" [") + QString::number(surnames[i].second) + u']';
        WriteListText(i == 0 ? entry : QStringLiteral(", ") + entry, m_target, m_file);
    }
    if (surnames.empty())
        return false;
    EndListLine(1, m_target, m_file);
    return true;
}

bool TPlaceListRun::writePersonNames(const QList<TPerson *> &persons)
{
    QStringList lines;
    for (const TPerson *person : persons) {
        QString name = person->FormatPrimaryNameSurnameFirst(true);
        name.remove(QChar(1)).remove(QChar(2));
        const QString summary = GetLifeSummaryTextEx(person, false, true);
        lines.append(summary.isEmpty() ? name : name + QStringLiteral(" [") + summary + u']');
    }
    SortByCollation(lines, [](const QString &line) { return line; });
    for (const QString &text : lines)
        line(text);
    return !lines.isEmpty();
}

void TPlaceListRun::writeEvents(const QString &place)
{
    // The facts in the order of their persons' xrefs (the users' order), each person's in the
    // order met; a family fact reached through both partners is listed once.
    std::vector<TPlacedFact> placed = m_placed.take(place);
    std::stable_sort(placed.begin(), placed.end(), [](const TPlacedFact &a, const TPlacedFact &b) {
        return a.Person->GetXref() < b.Person->GetXref();
    });
    TFactDateList events;
    QSet<const TMyData *> listed;
    const TDateContext dates = CurrentFamily().Dates.Context();
    for (const TPlacedFact &entry : placed)
        if (!listed.contains(entry.Fact)) {
            listed.insert(entry.Fact);
            events.append(qMakePair(DateSortString(dates, entry.Fact->GetValueAt("DATE")), entry.Fact));
        }
    SortByCollation(events, [](const auto &entry) { return entry.first; });
    for (const auto &[key, fact] : events) {
        const QString label = BuildFactCaption(fact, false, true) + u':';
        const QString details = AppendEventDetailsShort(QString(), label, place, ShownDateAt(fact, "DATE"),
                                                        m_druck.PlaceBeforeDate);
        line(GetRecordOwnerNameEx(fact, false) + QStringLiteral(" [") + details + u']');
    }
}

} // namespace

bool CreatePlaceList(int target)
{
    if (!CurrentFamily().PersonChainHead) {
        ShowNoFamilyAvailableMessage();
        return false;
    }
    TListOutput output;
    TListOpenOptions options;
    options.utf8Signature = true; // text files are written in UTF-8 and say so
    if (!OpenListUnderTitle(output, target, JoinWithBlank(GetLangText("ListOfPlaces"), GetListHeaderSuffix()), options))
        return false;
    WriteListTitleLine(target, output.File());
    TPlaceListRun run(target, output.File());
    if (Settings().Druck.OLOption == Events)
        run.GatherEvents(CurrentFamily());
    for (const auto &[place, users] : CurrentFamily().PlaceNameIndex)
        if (users)
            run.writePlace(place, *users);
    return CloseListOutput(output);
}
