// The second half of a GEDCOM import: header information for the report, the
// decision about a file cut off before its end, the clean-up walks over the
// persons and place records, the hand-over to the open family and the
// summary the user sees.
#include "fileformats/GedcomImportRun.h"

#include "fileformats/CallNameMarks.h"
#include "fileformats/FamilyFileState.h"
#include "localisation/LangDateContext.h"
#include "model/OpenFamily.h"

#include "foundation/HugePageBlocks.h"
#include "foundation/MessageBox.h"
#include "foundation/SecondCore.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextFormat.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "model/AllData.h"
#include "model/BackReferences.h"
#include "model/DataSort.h"
#include "model/LinkedPersons.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NameLineCheck.h"
#include "model/NodePrefetch.h"
#include "model/NullLinks.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "model/TagTable.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{

constexpr int kPersonsPerProgressStep = 1024;

QString labelled(const char *key, const QString &text)
{
    return GetLangText(key) + QStringLiteral(": ") + text;
}

void appendLines(QStringList &list, const QString &text)
{
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        list << line;
    }
}

// The child links of every family, resolved in one go before the persons' child lists are
// built from them (each list would otherwise wait for its children's lookups one by one).
// The families are walked as they lie in memory.
void resolveChildLinks(const TAllData &db)
{
    const TRecordList *families = db.GetRecordList("FAM");
    if (!families)
        return;
    std::vector<TMyData *> records;
    records.reserve(std::size_t(families->Count()));
    for (int i = 0; i < families->Count(); ++i)
        records.push_back(families->At(i));
    std::sort(records.begin(), records.end(), std::less<>());
    const TagId childTag[] = {KnownTag::CHIL};
    ResolveFamilyLinks(db, records, childTag);
}

// The events GEDCOM knows (no attributes) and an event of a type of its own: without any detail
// below them (a type at most), the line says that the event happened. Compared by tag id, as every
// line of a large file passes here.
bool isEventTag(TagId tag)
{
    static const std::vector<TagId> events = [] {
        std::vector<TagId> ids;
        for (const char *event : {"BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM",
                                  "BLES", "CHRA", "CONF", "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS",
                                  "PROB", "WILL", "GRAD", "RETI", "ANUL", "DIV",  "DIVF", "ENGA", "MARB",
                                  "MARC", "MARR", "MARL", "MARS", "EVEN"})
            ids.push_back(InternTag(event));
        return ids;
    }();
    return std::find(events.begin(), events.end(), tag) != events.end();
}

// "1 MARR" alone says a marriage took place, details unknown: such an event keeps the line as
// GEDCOM writes it ("1 MARR Y") instead of being cleaned away as an empty line.
void markEventsWithoutDetails(TMyData *record)
{
    for (int i = 0; record && i < record->GetChildCount(); ++i) {
        TMyData *event = record->GetChild(i);
        if (event && event->IsValueEmpty() && isEventTag(event->GetTagId()) && event->IsEmpty())
            event->SetValue(QStringLiteral("Y"));
    }
}

// Hands the person to the look-ahead under the xref of its first own family, which its child
// list reaches.
template <class Handler>
void pushPersonAhead(TLookAhead<TPerson *> &ahead, const TRecordList *families, TPerson *person, Handler &handle)
{
    const TMyData *indi = person->GetIndiNode();
    if (const TMyData *family = indi ? indi->FindChildById(KnownTag::FAMS) : nullptr)
        PushLinkLookup(ahead, families, family->RawValue(), person, handle);
    else
        ahead.Push(nullptr, {}, person, handle);
}

} // namespace

int TGedcomImportRun::complete()
{
    reportIgnoredLines();
    reportHeaderInformation();
    takeHeader();
    m_family.PersonChainHead = m_firstPerson;

    m_report.AllgemeinList << QString()
                           << labelled("NumberOfPersons",
                                       FormatText(QStringLiteral("%.0n"), {double(m_personCount)}));
    bool accepted = !m_premature;
    if (m_premature) {
        m_report.AllgemeinList << QString() << GetLangText("PrematureEOF");
        if (!m_silent) {
            const TGedcomImportHooks &hooks = GedcomImportHooks();
            if (hooks.ProgressClose)
                hooks.ProgressClose();
            ShowAppMessageBox(GetLangText("PrematureEOF"), MB_OK | MB_ICONWARNING);
            if (m_personCount > 0)
                accepted =
                    askYesNo(FormatLangTextCountOneOrMany("OnePersonLoadedUseItAnyway",
                                                          "SomePersonsLoadedUseThemAnyway", m_personCount),
                             MB_YESNO | MB_ICONQUESTION);
        }
    }
    if (!accepted) {
        discard();
        return 0;
    }

    postProcessPersons();
    convertPlaceRecords();
    // Links into the part of a cut-off file that is missing lead nowhere. Those of a whole file
    // are listed beside the name sort of the hand-over when nothing between here and there can
    // change them or add lines to the report before theirs: no media files to download, and an
    // open family without records, which takes the lists read as they are.
    const bool listBesideSort = !m_premature && !m_merge && m_internetFiles <= 0 &&
                                m_live->GetRecordTypeCount() == 0;
    if (m_premature && m_data->DeleteNullLinks(nullptr) > 0)
        m_changed = true;
    else if (!m_merge && !listBesideSort)
        reportMissingLinks(listMissingLinks(*m_data));
    downloadWebMedia();
    handOver(listBesideSort);
    showResult();
    return 1;
}

void TGedcomImportRun::reportIgnoredLines()
{
    for (const TGedcomIgnoredLine &line : m_reader.TakeIgnoredLines())
        m_report.IgnoriertList << FormatLangTextInt("UncorrectLineFound", line.LineNumber) << line.Text
                               << QString();
    m_reader.Close();
}

QStringList TGedcomImportRun::listMissingLinks(const TAllData &data)
{
    QStringList links;
    data.ListNullLinks(&links);
    return links;
}

// Links the file holds to records it does not hold (a child whose person record is missing):
// they stay as they are, and the report names how many and the first of them.
void TGedcomImportRun::reportMissingLinks(const QStringList &links)
{
    if (links.isEmpty())
        return;
    constexpr qsizetype kShownLinks = 20;
    m_report.SonstigesList << FormatLangTextCountOneOrMany("LinkToMissingRecord", "LinksToMissingRecords",
                                                           int(links.size()));
    for (qsizetype i = 0; i < std::min(links.size(), kShownLinks); ++i)
        m_report.SonstigesList << QStringLiteral("  ") + links[i];
    if (links.size() > kShownLinks)
        m_report.SonstigesList << QStringLiteral("  \u2026");
    m_report.SonstigesList << QString();
}

void TGedcomImportRun::reportHeaderInformation()
{
    if (!m_header)
        return;
    TMyData *submitter = nullptr;
    if (const TMyData *link = m_header->FindChild("SUBM"))
        submitter = m_data->FindRecord("SUBM", QStringView(link->GetValue()));
    if (m_creationDate.isEmpty() && submitter) {
        const QString changed = submitter->GetValueAt("CHAN.DATE");
        if (!changed.isEmpty()) {
            m_creationDate = displayDate(changed);
            m_report.AllgemeinList << labelled("CreationDate", m_creationDate);
        }
    }
    if (submitter) {
        const QString name = submitter->GetValueAt("NAME");
        if (!name.isEmpty())
            m_report.AllgemeinList << QString() << labelled("SUBM", name);
    }
    for (const char *tag : {"NOTE", "COPR"}) {
        const QString text = m_header->GetValueAt(tag);
        if (text.isEmpty())
            continue;
        m_report.AllgemeinList << QString() << GetLangText(tag) + u':';
        appendLines(m_report.AllgemeinList, text);
    }
}

void TGedcomImportRun::takeHeader()
{
    if (!m_header)
        return;
    if (m_merge) {
        // The open family keeps its own header.
        delete m_header;
    } else {
        m_header->SetXref("HEAD");
        m_data->AddRecord("HEAD", "HEAD", m_header);
    }
    m_header = nullptr;
}

void TGedcomImportRun::postProcessPersons()
{
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    if (hooks.ProgressOpen)
        hooks.ProgressOpen(GetLangText("PostProcessing"));
    m_data->InlinePlaceNoteReferences();
    resolveChildLinks(*m_data);
    for (TMyData *family : m_families)
        markEventsWithoutDetails(family);
    const std::vector<NameLine> differing = nameLinesDifferingFromParts();
    const qint64 total = qint64(m_personCount) * 2;
    if (!completePersonsOnTwoCores(total))
        completePersonsInOrder(total);
    reportNameLines(differing);
}

std::vector<TGedcomImportRun::NameLine> TGedcomImportRun::nameLinesDifferingFromParts() const
{
    std::vector<NameLine> lines;
    for (TPerson *person = m_firstPerson; person; person = person->GetNext()) {
        const TMyData *indi = person->GetIndiNode();
        int ordinal = 0;
        for (int i = 0; indi && i < indi->GetChildCount(); ++i) {
            const TMyData *name = indi->GetChild(i);
            if (!name || !name->HasTag(KnownTag::NAME))
                continue;
            if (NameLineDisagreesWithParts(*name))
                lines.push_back({person, ordinal, name->GetValue()});
            ++ordinal;
        }
    }
    return lines;
}

// Each name whose line gave way to its parts, as the parts give it now.
void TGedcomImportRun::reportNameLines(const std::vector<NameLine> &lines)
{
    for (const NameLine &line : lines) {
        const TMyData *name = line.Person->FindNode("NAME", line.Ordinal);
        const QString kept = name ? name->FormatNameGedcom() : QString();
        m_report.ErsetztList << FormatLangTextStrStrStr(
            "NameLineDiffersFromParts", kept, QString::fromLatin1(line.Person->GetXref()), line.Value);
    }
}

void TGedcomImportRun::completePersonsInOrder(qint64 total)
{
    int n = 0;
    auto postProcess = [&](TPerson *person) {
        if (++n % kPersonsPerProgressStep == 0)
            progress(n, total);
        completePerson(person, nullptr);
    };
    // The persons are taken in order, each some persons after its first own family has been
    // asked for (the child list reaches the family by its xref).
    const TRecordList *families = m_data->GetRecordList("FAM");
    TLookAhead<TPerson *> ahead;
    for (TPerson *person = m_firstPerson; person; person = person->GetNext())
        pushPersonAhead(ahead, families, person, postProcess);
    ahead.Finish(postProcess);
    // Godparent and witness back-references are registered by the after-load steps
    // (RunAfterLoadSteps) for the whole family, the data read here included.
}

void TGedcomImportRun::completePerson(TPerson *person, std::vector<TMyData *> *familiesToSweep)
{
    person->NormalizeImportedNames(ConvertRufnameMarks);
    person->RebuildChildList();
    if (m_godparentLines) {
        const QString godparents = person->GetGodparents();
        if (godparents.contains(u'@')) {
            const QString named = ReplaceGodparentIds(
                m_family, godparents, [](TPerson *godparent) { return godparent->GetDisplayName(); }, m_xrefPrefix);
            if (named != godparents)
                person->SetGodparents(named);
        }
    }
    person->NormalizeImportedResidences();
    markEventsWithoutDetails(person->GetIndiNode());
    person->DeleteEmptyNodes(nullptr, nullptr, familiesToSweep);
}

// The persons of a large file are completed on two cores, a slice of the chain at a time. A
// person's completion changes its own record and child list and reads the families it belongs
// to, which nothing changes meanwhile: their sweep for empty lines follows on this thread, in
// the order one thread sweeps them. Godparents named by id take the names of persons completed
// before them, so a file with godparents is completed on one thread, as is an addition.
bool TGedcomImportRun::completePersonsOnTwoCores(qint64 total)
{
    TGedcomCompletionSplit &split = GedcomCompletionSplit();
    if (m_merge || m_godparentLines || m_personCount < split.MinimumPersons || !SecondCoreAtHand())
        return false;
    // Families read at once on other threads count here as well.
    std::atomic_ref<int>(split.Splits).fetch_add(1, std::memory_order_relaxed);
    std::vector<TPerson *> persons;
    persons.reserve(std::size_t(m_personCount));
    for (TPerson *person = m_firstPerson; person; person = person->GetNext())
        persons.push_back(person);
    const std::size_t slice = std::size_t(std::max(1, split.SlicePersons));
    const std::size_t slices = (persons.size() + slice - 1) / slice;
    std::vector<std::vector<TMyData *>> sweeps(slices);
    const TRecordList *families = m_data->GetRecordList("FAM");
    const std::thread::id here = std::this_thread::get_id();
    std::atomic<qint64> done{0};
    ForEachOnTwoCores(slices, 2, [&](std::size_t s) {
        std::vector<TMyData *> &sweep = sweeps[s];
        const auto complete = [this, &sweep](TPerson *person) { completePerson(person, &sweep); };
        const std::size_t end = std::min(persons.size(), (s + 1) * slice);
        TLookAhead<TPerson *> ahead;
        for (std::size_t i = s * slice; i < end; ++i)
            pushPersonAhead(ahead, families, persons[i], complete);
        ahead.Finish(complete);
        const qint64 now = done.fetch_add(qint64(end - s * slice)) + qint64(end - s * slice);
        if (std::this_thread::get_id() == here)
            progress(now, total);
    });
    for (const std::vector<TMyData *> &sweep : sweeps)
        for (TMyData *record : sweep)
            record->DeleteEmptyNodes(nullptr, nullptr);
    return true;
}

void TGedcomImportRun::convertPlaceRecords()
{
    if (m_places.empty())
        return;
    m_report.ErsetztList << FormatLangTextCountOneOrMany("GedcomPlacLocConversionOne",
                                                         "GedcomPlacLocConversion", int(m_places.size()));
    TNameValueLookup lookup;
    for (const Place &place : m_places) {
        const QString key = place.Name.toCaseFolded();
        if (key.isEmpty() || lookup.contains(key))
            continue;
        QByteArrayList pairs;
        pairs << "_LOC=" + place.Record->GetXref();
        QByteArrayList coordinates;
        for (const char *path : {"MAP.LATI", "MAP.LONG"}) {
            if (place.Record->HasPathThroughLinks(path))
                coordinates << QByteArray(path) + '=' + WideToAnsiOrUtf8(place.Record->GetValueAt(path));
        }
        // The record's coordinates replace the event's own; a record without any leaves the
        // event's coordinates alone rather than losing them.
        if (!coordinates.isEmpty())
            pairs << "MAP=" << coordinates;
        lookup.insert(key, pairs);
    }
    if (lookup.isEmpty())
        return;
    const qint64 total = m_personCount + qint64(m_families.size());
    qint64 n = 0;
    for (TPerson *person = m_firstPerson; person; person = person->GetNext()) {
        if (++n % kPersonsPerProgressStep == 0)
            progress(total + n, 2 * total);
        person->GetIndiNode()->ApplyValuesByLookup("PLAC", lookup);
    }
    for (TMyData *family : m_families) {
        if (++n % kPersonsPerProgressStep == 0)
            progress(total + n, 2 * total);
        family->ApplyValuesByLookup("PLAC", lookup);
    }
}

void TGedcomImportRun::downloadWebMedia()
{
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    if (m_internetFiles <= 0 || m_silent || !hooks.DownloadMediaFiles)
        return;
    if (!askYesNo(FormatLangTextOneOrMany("OneInternetFileDownloadNow", "XInternetFilesDownloadNow",
                                          m_internetFiles),
                  MB_YESNO | MB_ICONQUESTION))
        return;
    if (hooks.ProgressOpen)
        hooks.ProgressOpen(GetLangText("DownloadFiles"));
    const QString folder = hooks.GetMediaFolder ? hooks.GetMediaFolder(m_fileName) : QString();
    const int downloaded = hooks.DownloadMediaFiles(*m_data, folder, &m_report.SonstigesList);
    if (hooks.ProgressClose)
        hooks.ProgressClose();
    if (hooks.BusyCursor)
        hooks.BusyCursor(false);
    ShowAppMessageBox(FormatLangTextIntIntStr("XofYFilesDownloaded", downloaded, m_internetFiles, folder),
                      MB_OK);
    if (hooks.BusyCursor)
        hooks.BusyCursor(true);
    if (downloaded > 0)
        m_changed = true;
}

void TGedcomImportRun::handOver(bool listMissingLinksBesideSort)
{
    // The dates were stored in the import's format; it stays in force for the family read into,
    // and everything that reads them from here on (the sorting below first) reads them in it.
    m_family.Dates.SetFormat({m_dates.dateSeparator, m_dates.shortDateFormat.toUtf8()});
    AttachDatabase(m_family, m_live);
    m_live->TakeRecordsFrom(*m_data);
    m_data.reset();
    m_family.PlaceIndexSuspended = m_placeIndexWasSuspended;
    if (m_merge && m_liveHead) {
        TPerson *last = GetLastPersonInChain(m_liveHead);
        if (m_firstPerson) {
            last->SetNext(m_firstPerson);
            m_firstPerson->SetPrev(last);
        }
        m_family.PersonChainHead = m_liveHead;
    } else {
        m_family.PersonChainHead = m_firstPerson;
    }
    if (listMissingLinksBesideSort) {
        // The sort changes the person chain and the persons' marks only: the listing on the
        // second core reads the nodes and the record lists, settled before it starts. Once
        // sorted, this thread takes its share of the records still to list.
        m_live->SettleRecordLists();
        TNullLinkChunks chunks(*m_live);
        TSecondCoreTask listing([this, &chunks] {
            chunks.Work();
        });
        SortData(m_family, true, false);
        chunks.Work();
        listing.Wait();
        const QStringList links = chunks.Links();
        reportMissingLinks(links);
    } else {
        SortData(m_family, true, false);
    }
    if (m_merge)
        m_live->MergeSubmitterRecords();
    if (!m_merge || !m_liveHead) {
        SetDataFileName(m_family, m_fileName);
        m_family.FamilyFilePath = m_fileName;
    }
    if (!m_merge) {
        m_family.MoveCurrentPerson(m_family.StartPerson);
        ClearDataChanged(m_family);
    }
    SetDataChanged(m_family, m_changed);
}

void TGedcomImportRun::showResult()
{
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    if (hooks.ProgressClose)
        hooks.ProgressClose();
    if (hooks.BusyCursor)
        hooks.BusyCursor(false);
    if (ShowAgain(TShowAgainFlag::ShowGedcomReport) && !m_silent) {
        if (hooks.ShowReport)
            hooks.ShowReport();
        return;
    }
    if (!ShowAgain(TShowAgainFlag::Info))
        return;
    QString text;
    if (!m_originalFileName.isEmpty())
        text += labelled("OriginalFileName", m_originalFileName) + u'\n';
    if (!m_family.ImportSourceName.isEmpty())
        text += labelled("OriginProgram", AnsiOrUtf8ToWide(m_family.ImportSourceName)) + u'\n';
    if (!m_creationDate.isEmpty())
        text += labelled("CreationDate", m_creationDate) + u'\n';
    text += u'\n' + FormatLangTextCountOneOrMany("OnePersonLoaded", "xPersonsLoaded", m_personCount);
    const auto &showInfo = FamilyFileHooks().ShowInfoWithCheckBox;
    if (!showInfo) {
        ShowAppMessageBox(text, MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!showInfo(text, true))
        StoreShowAgainAnswer(TShowAgainFlag::Info, false);
}
