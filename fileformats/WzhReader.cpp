#include "fileformats/WzhReader.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhIntegrity.h"
#include "fileformats/WzhMediaPaths.h"
#include "fileformats/WzhNodeSection.h"
#include "fileformats/WzhPassedPages.h"
#include "fileformats/WzhPersonsAhead.h"
#include "fileformats/WzhReadContext.h"
#include "model/OpenFamily.h"

#include "foundation/MessageBox.h"
#include "foundation/SecondCore.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "model/UniqueIds.h"
#include "model/VerbatimValues.h"
#include "model/XrefSets.h"
#include "platform/CodePages.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

const char *const LegacyDefaultCopyright =
    "Erstellt mit Wurzelhain - dem Ahnenprogramm von Wurzelhain Software";

namespace
{

constexpr qsizetype MaxOriginChain = 200;

/// A 212 to 214 text appended to its chain.
void wzhReaderAppendOrigin(QByteArray &chain, QByteArrayView text)
{
    if (!chain.isEmpty() && !text.isEmpty())
        chain += " + ";
    chain += text;
    if (chain.size() > MaxOriginChain)
        chain = "... " + chain.right(194);
}

// Leaves the place index alone while nodes are made; restores the flag after.
class TPlaceIndexPause
{
public:
    explicit TPlaceIndexPause(TOpenFamily &family) : m_family(family), m_was(family.PlaceIndexSuspended)
    {
        family.PlaceIndexSuspended = true;
    }
    ~TPlaceIndexPause() { m_family.PlaceIndexSuspended = m_was; }
    TPlaceIndexPause(const TPlaceIndexPause &) = delete;
    TPlaceIndexPause &operator=(const TPlaceIndexPause &) = delete;

private:
    TOpenFamily &m_family;
    bool m_was;
};

class TProgressThrottle
{
public:
    /// beforeEvents runs before events are processed.
    TProgressThrottle(qint64 maximum, std::function<void()> beforeEvents)
        : m_max(maximum), m_step(std::max<qint64>(maximum / 200, 1 << 16)),
          m_beforeEvents(std::move(beforeEvents))
    {
    }
    void At(qint64 position)
    {
        if (position - m_last < m_step)
            return;
        m_last = position;
        const TFamilyFileHooks &hooks = FamilyFileHooks();
        if (hooks.Progress)
            hooks.Progress(position, m_max);
        if (hooks.ProcessEvents) {
            m_beforeEvents();
            hooks.ProcessEvents();
        }
    }

private:
    qint64 m_max;
    qint64 m_step;
    qint64 m_last = 0;
    std::function<void()> m_beforeEvents;
};

struct THeaderTexts {
    QString copyright;
    QString note;
    QString submitter;
    bool hasCopyright = false;
    int startMode = 0;
    qint64 startIndex = -1;
    qint64 colourIndex = -1;
    QByteArray creator;
    bool hasCreator = false;
    QByteArray origIds;
    QByteArray origNames;
    QByteArray origVersions;
    bool hasWriteProtect = false;
    bool writeProtected = false;
};

class TWzhFileReader
{
public:
    TWzhFileReader(TWzhReadContext &ctx, TWzhReadResult &result, TWzhPassedPages *pages)
        : m_ctx(ctx), m_result(result), m_pages(pages)
    {
    }

    /// The test of wholeness that goes over the pages before they are handed back: the persons
    /// read on a second core take it over their bytes there, so that no byte is read twice.
    void CheckAlong(TWzhWholenessCheck *check) { m_check = check; }

    /// Reads the sections a first pass has found.
    void ReadSections(const TWzhLayout &layout)
    {
        TProgressThrottle progress(m_ctx.reader.Size(), [this] { personsBack(); });
        if (m_ctx.OldFormat())
            makeOldPersons(layout.personSections);
        // The first pass has been over every page; the read comes back to them one by one.
        if (m_pages)
            m_pages->All();
        for (const TWzhLayout::Section &section : layout.sections) {
            m_ctx.reader.Seek(section.offset);
            readSection(section, progress);
        }
    }

    /// Reads the sections as they come and counts them in the layout: a read that
    /// needs not know them beforehand passes over the file once.
    void ReadSectionsAsMet(TWzhLayout &layout)
    {
        TProgressThrottle progress(m_ctx.reader.Size(), [this] { personsBack(); });
        m_ctx.reader.Seek(FirstWzhSectionOffset);
        TWzhLayout::Section section{};
        while (EnterWzhSection(m_ctx.reader, layout, section)) {
            if (m_ahead && section.offset >= m_ahead->Start() && takeAhead(section, layout))
                continue;
            readSection(section, progress);
        }
        m_ahead.reset();
    }

    void Finish()
    {
        personsBack();
        if (!m_ctx.table.empty()) {
            m_result.firstPerson = m_ctx.table.front();
            m_result.lastPerson = m_ctx.table[m_ctx.personsRead - 1];
        }
        m_result.startPerson = personAt(m_header.startIndex);
        m_result.colourPerson = personAt(m_header.colourIndex);
        if (m_ctx.OldFormat())
            ConvertOldWzhPersons(m_ctx);
    }

    /// The header's values for the family and the database read into (m_ctx.db).
    void ApplyHeader()
    {
        TAllData &db = *m_ctx.db;
        TOpenFamily &family = *m_ctx.family;
        if (m_header.hasCreator)
            family.OwnFileCreatorText = m_header.creator;
        wzhReaderAppendOrigin(family.OrigSourceIds, m_header.origIds);
        wzhReaderAppendOrigin(family.OrigSourceNames, m_header.origNames);
        wzhReaderAppendOrigin(family.OrigSourceVersions, m_header.origVersions);
        if (m_header.hasWriteProtect)
            db.WriteProtected = m_header.writeProtected;
        if (!m_ctx.merge)
            family.StartPersonMode = m_result.startPerson ? m_header.startMode : 0;

        if (m_ctx.merge) {
            const QString fileText = m_header.submitter;
            const QString current = db.GetSubmitterText();
            if (!current.isEmpty() && fileText.contains(current))
                db.SetSubmitter(fileText);
            else if (!fileText.isEmpty() && !current.contains(fileText))
                db.SetSubmitter(current.isEmpty() ? fileText : current + QStringLiteral("\n\n") + fileText);
            return;
        }
        // The submitter record came with the records already; its text is set
        // again only when the header says something else, so that an address
        // kept in sub-lines only is not dropped.
        const QString submitter = TrimTrailingLineFeeds(m_header.submitter);
        if (submitter != TrimTrailingLineFeeds(db.GetSubmitterText()))
            db.SetSubmitter(submitter);
        db.SetHeaderNote(WideTrimBlanks(m_header.note));
        if (m_header.copyright == QLatin1String(LegacyDefaultCopyright))
            db.SetHeaderCopyright(QString());
        else if (m_header.hasCopyright)
            db.SetHeaderCopyright(m_header.copyright);
    }

private:
    // Reads one section from its first item; the reader ends after its byte 1, or at the
    // end of the bytes when it has none.
    void readSection(const TWzhLayout::Section &section, TProgressThrottle &progress)
    {
        progress.At(section.offset);
        if (m_pages)
            m_pages->Before(section.offset);
        m_ctx.reader.PrefetchAhead();
        switch (section.kind) {
        case Wzh::SectionHeader:
            personsBack();
            readHeader();
            break;
        case Wzh::SectionPerson:
            personsBack();
            if (m_firstPersonAt < 0)
                m_firstPersonAt = section.offset;
            readPerson();
            break;
        case Wzh::SectionRecord:
            orderPersonsAside();
            readRecord();
            break;
        default:
            m_ctx.reader.SkipSection();
            break;
        }
    }

    TPerson *personAt(qint64 index) const
    {
        return index >= 0 && index < m_ctx.personsRead ? m_ctx.table[size_t(index)] : nullptr;
    }

    void chain(TPerson *person)
    {
        if (!m_ctx.table.empty()) {
            TPerson *last = m_ctx.table.back();
            last->SetNext(person);
            person->SetPrev(last);
        }
        m_ctx.table.push_back(person);
    }

    void makeOldPersons(int count)
    {
        m_ctx.oldPersonsExpected = count;
        m_ctx.table.reserve(size_t(count));
        m_ctx.old.resize(size_t(count));
        for (int i = 0; i < count; ++i) {
            auto *person = new TPerson(m_ctx.family->Database);
            person->GetIndiNode()->DeleteAt("CHAN"); // the file's own change date, or none
            m_ctx.fileNumbers.insert(person, i);
            chain(person);
        }
    }

    /// A header text is complete once the item after it is no continuation.
    void takeHeaderText(quint8 code, const QString &text)
    {
        switch (code) {
        case Wzh::Copyright:
            m_header.copyright = text;
            m_header.hasCopyright = true;
            break;
        case Wzh::SubmitterText:
            m_header.submitter = m_header.submitter.isEmpty() ? text : m_header.submitter + u'\n' + text;
            break;
        case Wzh::HeaderNote:
            m_header.note = JoinNonEmpty(m_header.note, text, QStringLiteral("\n"));
            break;
        default:
            break;
        }
    }

    // The person list makes room for the persons the header announces, as far as the file
    // can hold them (a damaged count asks for no more).
    void expectPersons()
    {
        constexpr qint64 SmallestPersonBytes = 16;
        const qint64 count = std::min(m_ctx.personCount, m_ctx.reader.Size() / SmallestPersonBytes);
        if (count > 0)
            m_ctx.db->ExpectRecords("INDI", std::size_t(count));
    }

    void readHeader()
    {
        TWzhItem item;
        quint8 textCode = 0;
        QString text;
        while (m_ctx.reader.NextItem(item) == TWzhItemReader::Next::Item) {
            const QByteArrayView d = item.data;
            if (item.code == Wzh::Continuation) {
                if (textCode)
                    text += m_ctx.decoder.HeaderText(d);
                continue;
            }
            if (textCode) {
                takeHeaderText(textCode, text);
                textCode = 0;
            }
            switch (item.code) {
            case Wzh::Copyright:
            case Wzh::SubmitterText:
            case Wzh::HeaderNote:
                textCode = item.code;
                text = m_ctx.decoder.HeaderText(d);
                break;
            case Wzh::Creator:
                m_header.creator = WzhItemText(d).toByteArray();
                m_header.hasCreator = true;
                break;
            case Wzh::PersonCount:
                m_ctx.personCount = ReadWzhCount(d);
                m_ctx.wideRefs = m_ctx.personCount > Wzh::MaxNarrowPersons;
                expectPersons();
                break;
            case Wzh::StartMode:
                m_header.startMode = int(ReadWzhCount(d));
                break;
            case Wzh::StartPersonRef:
                m_header.startIndex = ReadWzhCount(d);
                break;
            case Wzh::ColourPersonRef:
                m_header.colourIndex = ReadWzhCount(d);
                break;
            case Wzh::DateSeparator:
                if (!d.isEmpty()) {
                    m_result.hasDateSeparator = true;
                    m_result.dateSeparator = QChar(AnsiByteToWide(quint8(d[0])));
                }
                break;
            case Wzh::ShortDateFormat:
                m_result.hasShortDateFormat = true;
                m_result.shortDateFormat = WzhItemText(d).toByteArray();
                break;
            case Wzh::CodePage:
                m_ctx.decoder.FileCodePage = int(ReadWzhCount(d));
                break;
            case Wzh::OrigIds:
                wzhReaderAppendOrigin(m_header.origIds, WzhItemText(d));
                break;
            case Wzh::OrigNames:
                wzhReaderAppendOrigin(m_header.origNames, WzhItemText(d));
                break;
            case Wzh::OrigVersions:
                wzhReaderAppendOrigin(m_header.origVersions, WzhItemText(d));
                break;
            case Wzh::WriteProtect:
                m_header.hasWriteProtect = true;
                m_header.writeProtected = !d.isEmpty() && d[0] != 0;
                break;
            default:
                break;
            }
        }
        if (textCode)
            takeHeaderText(textCode, text);
    }

    void readPerson()
    {
        TPerson *person = nullptr;
        const int number = m_ctx.personsRead;
        if (m_ctx.OldFormat()) {
            person = m_ctx.table[size_t(number)];
            TWzhItem item;
            while (m_ctx.reader.NextItem(item) == TWzhItemReader::Next::Item)
                ReadWzhFixedItem(m_ctx, number, item);
        } else {
            person = new TPerson(TPerson::TDetached{});
            chain(person);
        }
        ++m_ctx.personsRead;

        QByteArray xref;
        if (!m_ctx.persons)
            m_ctx.persons = m_ctx.db->GetRecordList("INDI");
        TWzhNodeSectionReader section(m_ctx, person->GetIndiNode(), m_ctx.merge ? nullptr : m_ctx.persons);
        section.Read(xref);
        noteRelations(person, section.Relations());
        // Old files keep the ids their persons got above: the families built
        // from their references already name them.
        if (!m_ctx.OldFormat())
            listPerson(person, xref);
        if (m_ctx.merge && m_ctx.foldersDiffer)
            person->ResolveMediaPaths(m_ctx.path);
        if (m_ctx.personsRead == TWzhPersonsAhead::Tuning().startAfter)
            startAhead();
    }

    /// A file without check value is held to what its persons' relation items say: a save wrote
    /// them only for the families it found, so their family lines must lead to families read.
    void noteRelations(TPerson *person, int relations)
    {
        if (m_checkRelations && relations)
            m_related.push_back({person, relations});
    }

public:
    void CheckRelations() { m_checkRelations = true; }

    bool RelationsLeadToFamilies() const
    {
        const auto anyFamily = [](int count, auto family) {
            for (int i = 0; i < count; ++i)
                if (family(i))
                    return true;
            return false;
        };
        for (const auto &[listed, relations] : m_related) {
            // A structured binding cannot be captured by every compiler the project builds with.
            const auto person = listed;
            if ((relations & TWzhNodeSectionReader::ParentRefs) &&
                !anyFamily(person->CountParentFamilies(), [person](int i) { return person->GetParentFamily(i); }))
                return false;
            if ((relations & TWzhNodeSectionReader::OwnFamilyRefs) &&
                !anyFamily(person->GetFamilyCount(), [person](int i) { return person->GetFamily(i); }))
                return false;
        }
        return true;
    }

private:
    /// Lists a person of the node format read from its section under the xref it brought.
    void listPerson(TPerson *person, QByteArray &xref)
    {
        // The unique id comes from the file; a person without one gets a
        // new one behind its other entries, where the next save keeps it.
        if (!person->GetIndiNode()->HasChild("_UID"))
            person->GetIndiNode()->AddChild("_UID", AddUidChecksum(NewUid()));
        if (m_ctx.merge)
            xref = PadXref(xref, m_ctx.xrefPrefix);
        if (!listUnderOwnXref(xref, person->GetIndiNode())) {
            xref = m_ctx.db->GetFreeXref("INDI");
            AddWzhRinIfMissing(person->GetIndiNode(), xref);
            m_ctx.db->AddPerson(xref, person->GetIndiNode());
        }
        person->SetXref(xref);
    }

    // With many persons to come, the later part of them is read on a second core meanwhile,
    // from a person section about as far on as the persons read so far let guess. Again after
    // each such part, while enough persons are left.
    void startAhead()
    {
        const TWzhPersonsAhead::TTuning &tuning = TWzhPersonsAhead::Tuning();
        if (m_ahead || m_firstPersonAt < 0 || m_ctx.personCount - m_ctx.personsRead < tuning.startAfter ||
            !TWzhPersonsAhead::Worth(m_ctx))
            return;
        const qint64 at = m_ctx.reader.Pos();
        const double perPerson = double(at - m_firstPersonAt) / m_ctx.personsRead;
        const double left = double(m_ctx.personCount - m_ctx.personsRead) * perPerson;
        const qint64 from = tuning.searchFrom >= 0 ? tuning.searchFrom : at + qint64(left * (1.0 - tuning.share));
        const qint64 start = TWzhPersonsAhead::FindPersonSection(m_ctx.reader.Bytes(), from);
        if (start <= at)
            return;
        std::unique_ptr<TWzhWholenessCheck> part;
        if (m_check) {
            m_check->Advance(at);            // past the header, with the bytes read so far at hand
            part = m_check->Part(start - 1); // from the section's byte
        }
        m_ahead = std::make_unique<TWzhPersonsAhead>(m_ctx, start, m_pages, std::move(part));
    }

    // The read has come to the second core's first section, or past it: at it, the persons read
    // there are chained and listed as if read here and the read goes on after them (true);
    // past it (its start only looked like a section's), they are dropped.
    bool takeAhead(const TWzhLayout::Section &section, TWzhLayout &layout)
    {
        std::unique_ptr<TWzhPersonsAhead> ahead = std::move(m_ahead);
        if (section.offset != ahead->Start() || section.kind != Wzh::SectionPerson)
            return false;
        personsBack();
        qint64 continueAt = 0;
        std::vector<TWzhPersonsAhead::TRead> &read = ahead->Stop(continueAt);
        if (m_check && ahead->Check())
            m_check->Join(*ahead->Check());
        constexpr std::size_t SlotsAhead = 8;
        for (std::size_t i = 0; i < read.size(); ++i) {
            if (i + SlotsAhead < read.size())
                m_ctx.persons->PrefetchSlot(read[i + SlotsAhead].xref);
            TPerson *person = std::exchange(read[i].person, nullptr);
            noteRelations(person, read[i].relations);
            chain(person);
            ++m_ctx.personsRead;
            listPerson(person, read[i].xref);
        }
        layout.personSections += int(read.size()) - 1; // the first was counted on entering
        m_ctx.reader.Seek(continueAt);
        // Stopped before the end of the persons, it takes a part of the rest again.
        startAhead();
        return true;
    }

    /// Lists the person's node under the xref it brought unless that is empty or taken.
    bool listUnderOwnXref(const QByteArray &xref, TMyData *indi)
    {
        if (xref.isEmpty() || (m_ctx.live && m_ctx.live->FindPersonNode(QByteArrayView(xref))))
            return false;
        // The list refuses a taken xref itself, which spares a lookup of its own, when it
        // keeps no duplicates and the xref is compared as the lookups trim it.
        if (!m_ctx.persons)
            m_ctx.persons = m_ctx.db->GetRecordList("INDI");
        const TRecordList *persons = m_ctx.persons;
        if ((persons && persons->AcceptsDuplicates()) || XrefText::Trimmed(xref).size() != xref.size()) {
            if (m_ctx.db->FindPersonNode(QByteArrayView(xref)))
                return false;
        }
        return m_ctx.db->AddPerson(xref, indi);
    }

    void readRecord()
    {
        auto *node = new TMyData;
        QByteArray xref;
        TWzhNodeSectionReader(m_ctx, node).Read(xref);
        const QByteArray type = node->GetTag();
        if (type.isEmpty() || type == "INDI") {
            // Persons travel in person sections only.
            personsBack();
            delete node;
            return;
        }
        if (m_ctx.merge) {
            xref = PadXref(xref, m_ctx.xrefPrefix);
            if (m_ctx.foldersDiffer)
                node->ResolveMediaPaths(m_ctx.path);
            // An id that padding leaves alone (the header's "HEAD") keeps the open family's record.
            if (!xref.isEmpty() && (m_ctx.db->FindRecord(type, QByteArrayView(xref)) ||
                                    m_ctx.live->FindRecord(type, QByteArrayView(xref)))) {
                delete node;
                return;
            }
        }
        if (xref.isEmpty())
            xref = m_ctx.db->GetFreeXref(type);
        node->SetXref(xref);
        // A record that takes the place of one read before frees that one, which may reach persons.
        if (m_personsInOrder && m_ctx.db->FindRecord(type, QByteArrayView(xref)))
            personsBack();
        m_ctx.db->AddRecord(type, xref, node);
    }

    // The person list is put in xref order on a second core while the records after the persons
    // are read (the after-load steps ask for that order first): reading a record touches no
    // person and no other list than its own. Whatever may reach a person waits for it first.
    void orderPersonsAside()
    {
        if (m_personsInOrder || m_ctx.merge || m_ctx.OldFormat() || !m_ctx.persons || !SecondCoreAtHand())
            return;
        const TRecordList *persons = m_ctx.persons;
        m_personsInOrder = std::make_unique<TSecondCoreTask>([persons] { persons->XrefAt(0); });
    }

    void personsBack()
    {
        if (m_personsInOrder) {
            m_personsInOrder->Wait();
            m_personsInOrder.reset();
        }
    }

    TWzhReadContext &m_ctx;
    TWzhReadResult &m_result;
    TWzhPassedPages *m_pages; // of a mapped file; null for bytes of any other kind
    TWzhWholenessCheck *m_check = nullptr;
    THeaderTexts m_header;
    qint64 m_firstPersonAt = -1;
    bool m_checkRelations = false;
    std::vector<std::pair<TPerson *, int>> m_related; // persons with relation items, and which
    std::unique_ptr<TWzhPersonsAhead> m_ahead;
    std::unique_ptr<TSecondCoreTask> m_personsInOrder; // last: waited for before the rest goes
};

// An addition reads into a database of its own, attached to the family meanwhile: its records
// join the open family's only once the whole file was read, and a file refused half-way leaves
// nothing behind.
class TWzhAddition
{
public:
    TWzhAddition(TOpenFamily &family, TAllData &live) : m_family(family), m_live(live)
    {
        m_read.JoinsInto = &live;
        AttachDatabase(family, &m_read);
    }
    ~TWzhAddition()
    {
        if (!m_joined)
            AttachDatabase(m_family, &m_live); // the records read go with m_read
    }
    TWzhAddition(const TWzhAddition &) = delete;
    TWzhAddition &operator=(const TWzhAddition &) = delete;

    TAllData &Read() { return m_read; }
    void Join()
    {
        AttachDatabase(m_family, &m_live);
        m_live.TakeRecordsFrom(m_read);
        m_joined = true;
    }

private:
    TOpenFamily &m_family;
    TAllData &m_live;
    TAllData m_read;
    bool m_joined = false;
};

bool sameFolderIgnoringCase(const QString &a, const QString &b)
{
    const auto folder = [](const QString &path) {
        QString p = path;
        p.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QFileInfo(p).absolutePath();
    };
    return folder(a).compare(folder(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TagId WzhTagNumber(QByteArrayView data, const TWzhTextDecoder &decoder)
{
    QByteArrayView text;
    return WzhAsciiItemText(data, text) ? InternTag(text) : InternTag(decoder.Bytes(data));
}

bool TWzhReadContext::OldFormat() const
{
    return version < Wzh::FirstNodeTreeVersion;
}

TPerson *TWzhReadContext::PersonRef(QByteArrayView data) const
{
    qint64 number = -1;
    if (wideRefs) {
        if (data.size() < 4)
            return nullptr;
        number = ReadWzhCount(data.first(4));
    } else {
        if (data.size() < 2)
            return nullptr;
        number = ReadWzhCount(data.first(2));
        if (number == Wzh::NoPersonNarrow)
            return nullptr;
    }
    if (number < 0 || number >= personCount || number >= qint64(table.size()))
        return nullptr;
    return table[size_t(number)];
}

namespace
{

int readBytes(TOpenFamily &family, QByteArrayView bytes, bool merge, const QString &path,
              TWzhReadResult *result, TWzhPassedPages *pages)
{
    TWzhReadResult local;
    TWzhReadResult &out = result ? *result : local;
    out = TWzhReadResult();

    // Adding checks the whole file before it adds anything, and a file of the old format
    // makes its persons before their sections: both find the sections first. An open of the
    // node format learns them while it reads.
    TWzhLayout layout = ReadWzhSignature(bytes);
    const bool scanFirst =
        layout.status == TWzhLayout::Status::Ok && (merge || layout.version < Wzh::FirstNodeTreeVersion);
    if (scanFirst)
        layout = ScanWzhLayout(bytes);
    switch (layout.status) {
    case TWzhLayout::Status::WinAhnen:
        return Wzh::WinAhnenFile;
    case TWzhLayout::Status::FamilienChronik:
        return Wzh::FamilienChronikFile;
    case TWzhLayout::Status::AhnenCo:
        return Wzh::AhnenCoFile;
    case TWzhLayout::Status::NotOwnFile:
        return Wzh::NotOwnFile;
    case TWzhLayout::Status::Ok:
        break;
    }
    out.version = layout.version;
    if (layout.version > Wzh::FormatVersion &&
        ShowAppMessageBox(GetLangText("MadeWithNewerProgramVersion"),
                          MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return Wzh::NewerVersionDeclined;

    // A family without persons (only a header, families, sources, notes or repositories) is a
    // family too; a file that stops before its end byte or holds nothing at all is damaged. A
    // damaged file adds nothing to an open family; one without persons is accepted and adds
    // nothing either (its records belong to no person of the open family).
    if (merge && !(layout.complete && layout.holdsData))
        return Wzh::Damaged;
    if (merge && layout.personSections == 0)
        return 0;

    TAllData *db = family.Database;
    if (!db)
        return Wzh::Damaged;
    if (!merge)
        family.StartPersonMode = 0;

    TWzhReadContext ctx;
    ctx.family = &family;
    ctx.db = db;
    ctx.reader = TWzhItemReader(bytes);
    ctx.version = layout.version;
    ctx.merge = merge;
    ctx.path = path;
    if (merge) {
        const QString open = DataFileName(family);
        ctx.foldersDiffer = !path.isEmpty() && (open.isEmpty() || !sameFolderIgnoringCase(path, open));
        if (!ctx.OldFormat())
            db->UpdateXrefPrefixLength();
        ctx.xrefPrefix = ctx.OldFormat() ? 0 : db->XrefPrefixLength;
    }

    // Whether the file is whole is found beside an open, which the caller drops when it is not:
    // for a mapped file step by step as the read hands its pages back, so that the bytes are
    // read once and never all held at once; else on a second core. An addition knows it before
    // it reads, which spares reading a damaged file at all.
    bool whole = true;
    std::unique_ptr<TWzhWholenessCheck> alongside;
    std::optional<TSecondCoreTask> wholeness;
    if (merge) {
        if (!WzhBytesAreWhole(bytes))
            return Wzh::Damaged;
    } else if (pages) {
        alongside = std::make_unique<TWzhWholenessCheck>(bytes);
        pages->SetPassHook([check = alongside.get()](qint64 at) { check->Advance(at); });
    } else {
        wholeness.emplace([bytes, &whole] { whole = WzhBytesAreWhole(bytes); });
    }

    std::optional<TWzhAddition> addition;
    if (merge) {
        addition.emplace(family, *db);
        ctx.db = &addition->Read();
        ctx.live = db;
    }
    TPlaceIndexPause pause(family);
    TWzhFileReader reader(ctx, out, pages);
    reader.CheckAlong(alongside.get());
    const bool checkRelations = !ctx.OldFormat() && layout.version <= Wzh::FormatVersion && !WzhHasCheckValue(bytes);
    if (checkRelations)
        reader.CheckRelations();
    if (scanFirst)
        reader.ReadSections(layout);
    else
        reader.ReadSectionsAsMet(layout);
    reader.Finish();
    if (alongside) {
        pages->SetPassHook(nullptr);
        whole = alongside->Finish();
    } else if (wholeness) {
        wholeness->Wait();
    }
    const bool readable = whole && layout.complete && layout.holdsData &&
                          (!checkRelations || reader.RelationsLeadToFamilies()) &&
                          !(layout.personSections > 0 && ctx.personsRead == 0);
    if (addition) {
        if (!readable) {
            out.firstPerson = out.lastPerson = out.startPerson = out.colourPerson = nullptr;
            return Wzh::Damaged;
        }
        addition->Join();
        ctx.db = db;
    }
    // An open keeps what it read of a damaged file (its caller drops it).
    reader.ApplyHeader();
    return readable ? ctx.personsRead : Wzh::Damaged;
}

} // namespace

int ReadWzhBytes(TOpenFamily &family, QByteArrayView bytes, bool merge, const QString &path,
                 TWzhReadResult *result)
{
    return readBytes(family, bytes, merge, path, result, nullptr);
}

int ReadWzhFile(TOpenFamily &family, const QString &path, bool merge, TWzhReadResult *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (result)
            result->openError = file.errorString();
        return Wzh::CannotOpen;
    }
    const qint64 size = file.size();
    QByteArray copy;
    QByteArrayView bytes;
    const uchar *mapped = size > 0 ? file.map(0, size) : nullptr;
    if (mapped) {
        bytes = QByteArrayView(reinterpret_cast<const char *>(mapped), size);
    } else if (size > 0) {
        copy = file.readAll();
        bytes = copy;
    }
    TWzhPassedPages pages(mapped, size);
    const int read = readBytes(family, bytes, merge, path, result, mapped ? &pages : nullptr);
    pages.All(); // the read is over: every page goes back (counted where asked)
    return read;
}

int ReadWzhFilePersonCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    char head[4];
    if (file.read(head, 4) != 4 || head[0] != Wzh::Magic[0] || head[1] != Wzh::Magic[1])
        return -1;
    char kind = 0;
    while (file.getChar(&kind)) {
        if (quint8(kind) != Wzh::SectionHeader)
            return -1;
        for (;;) {
            char code = 0;
            if (!file.getChar(&code) || quint8(code) == Wzh::SectionEnd)
                return -1;
            uchar len[2];
            if (file.read(reinterpret_cast<char *>(len), 2) != 2)
                return -1;
            const qint64 length = len[0] | (len[1] << 8);
            if (quint8(code) == Wzh::PersonCount) {
                const QByteArray data = file.read(length);
                if (data.size() != length)
                    return -1;
                return int(ReadWzhCount(data));
            }
            if (!file.seek(file.pos() + length) || file.pos() > file.size())
                return -1;
        }
    }
    return -1;
}
