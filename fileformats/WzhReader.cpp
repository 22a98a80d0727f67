#include "fileformats/WzhReader.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhMediaPaths.h"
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

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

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
    TPlaceIndexPause() : m_was(CurrentFamily().PlaceIndexSuspended)
    {
        CurrentFamily().PlaceIndexSuspended = true;
    }
    ~TPlaceIndexPause() { CurrentFamily().PlaceIndexSuspended = m_was; }

private:
    bool m_was;
};

/// The pages of a mapped file that the read has passed are handed back (they come again
/// from the file cache should they be needed), so that the whole file does not stay in
/// memory beside the family built from it.
class TPassedPages
{
public:
    TPassedPages(const uchar *base, qint64 size) : m_base(base), m_size(size) {}

    /// Hands back the whole pages before the position, in steps of a few megabytes.
    void Before(qint64 position)
    {
        const qint64 end = std::min(position, m_size) / pageSize() * pageSize();
        if (end - m_done >= Step)
            handBack(m_done, end);
    }
    /// Hands back every page; the next Before starts again at the file's start.
    void All()
    {
        handBack(0, m_size);
        m_done = 0;
    }

private:
    static qint64 pageSize()
    {
#ifdef Q_OS_LINUX
        static const qint64 page = std::max<qint64>(sysconf(_SC_PAGESIZE), 1);
        return page;
#else
        return 4096;
#endif
    }

    void handBack(qint64 from, qint64 to)
    {
        m_done = to;
#ifdef Q_OS_LINUX
        if (m_base && to > from)
            madvise(const_cast<uchar *>(m_base) + from, size_t(to - from), MADV_DONTNEED);
#endif
    }

    static constexpr qint64 Step = qint64(8) << 20;
    const uchar *m_base;
    qint64 m_size;
    qint64 m_done = 0;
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

/// A person's record number from its xref, as the first entry (where a file
/// written from it brings it back).
void AddRinIfMissing(TMyData *indi, const QByteArray &xref)
{
    if (indi->FindChild("RIN"))
        return;
    auto *rin = new TMyData;
    rin->SetTag("RIN");
    rin->SetValue(QStringLiteral("WH:") + StripXrefAts(WzhBytesToWide(xref)));
    indi->InsertChild(0, rin);
}

/// Reads the node items of one section into the record node (ReadWzhNode).
/// The xref of item 193 goes to xrefOut.
class TNodeSectionReader
{
public:
    /// The record's xref is to be listed in the list (null: none): its slot is asked for ahead.
    TNodeSectionReader(TWzhReadContext &ctx, TMyData *record, const TRecordList *listedIn = nullptr)
        : m_ctx(ctx), m_record(record), m_current(record), m_listedIn(listedIn)
    {
    }

    /// Returns false when the bytes ended before the byte 1.
    bool Read(QByteArray &xrefOut)
    {
        const bool complete = readItems(xrefOut);
        // A person's record number made from its xref stands first, unless the
        // section brought one of its own.
        if (m_rinFromXref && m_record->GetTag() == "INDI")
            AddRinIfMissing(m_record, xrefOut);
        // The list took room for several lines ahead: it gives back what they did not fill.
        m_record->FitChildList();
        return complete;
    }

private:
    bool readItems(QByteArray &xrefOut)
    {
        // The reader works on a copy of its own, whose position the compiler may keep in a
        // register (the context's may change with any byte written), and hands it back at the end.
        struct THandBack {
            TWzhItemReader &to;
            TWzhItemReader reader;
            ~THandBack() { to = reader; }
        } own{m_ctx.reader, m_ctx.reader};
        TWzhItemReader &reader = own.reader;
        TWzhItem item;
        for (;;) {
            const auto next = reader.NextItem(item);
            if (next != TWzhItemReader::Next::Item) {
                flush();
                return next == TWzhItemReader::Next::SectionEnd;
            }
            switch (item.code) {
            case Wzh::NodeLevel:
                flush();
                m_level = item.data.isEmpty() ? 0 : quint8(item.data[0]);
                while (m_current->GetParent() && m_level < m_current->GetLevel())
                    m_current = m_current->GetParent();
                break;
            case Wzh::NodeTag:
                flush();
                newNode(WzhTagNumber(item.data, m_ctx.decoder));
                break;
            case Wzh::NodeXref:
                flush();
                setXref(m_ctx.decoder.Bytes(item.data), xrefOut);
                break;
            case Wzh::NodeValue:
                takeValue(item.data);
                break;
            case Wzh::CodedValue: {
                const quint8 fieldCode = item.data.isEmpty() ? 0 : quint8(item.data[0]);
                const auto after = reader.NextItem(item);
                if (after != TWzhItemReader::Next::Item) {
                    flush();
                    return after == TWzhItemReader::Next::SectionEnd;
                }
                if (item.code == fieldCode)
                    takeValue(item.data);
                break;
            }
            case Wzh::MediaValue: {
                const quint8 secondCode = item.data.size() > 0 ? quint8(item.data[0]) : 0;
                const quint8 firstCode = item.data.size() > 1 ? quint8(item.data[1]) : 0;
                for (int part = 0; part < 2; ++part) {
                    const auto after = reader.NextItem(item);
                    if (after != TWzhItemReader::Next::Item) {
                        flush();
                        return after == TWzhItemReader::Next::SectionEnd;
                    }
                    if (part == 0 && item.code == firstCode) {
                        setValue(m_ctx.Text(item.data));
                    } else if (part == 1 && item.code == secondCode) {
                        const QString text = m_ctx.Text(item.data);
                        const QString name = pendingValue();
                        setValue(firstCode == Wzh::PictureFile ? JoinMediaFolderAndName(text, name)
                                                               : name + text);
                    }
                }
                break;
            }
            case Wzh::Continuation:
                appendValue(m_ctx.Text(item.data));
                break;
            case Wzh::VerbatimValue:
                if (m_pendingNode == m_current)
                    m_pendingVerbatim = true;
                break;
            default:
                break;
            }
        }
    }

    void newNode(TagId tag)
    {
        if (m_level == 1 && !m_uidSeen && TagFoldId(tag) == KnownTag::_UID) {
            m_uidSeen = true;
            m_record->DeleteAt("_UID");
        }
        const int currentLevel = m_current->GetLevel();
        TMyData *node = nullptr;
        if (m_level <= currentLevel) {
            if (TMyData *parent = m_current->GetParent()) {
                node = parent->AddChildById(tag);
            } else {
                m_current->SetTagId(tag);
                node = m_current;
            }
        } else {
            if (TagFoldId(tag) == KnownTag::RIN)
                node = m_current->FindChildById(KnownTag::RIN);
            if (!node)
                node = m_current->AddChildById(tag);
        }
        m_current = node;
    }

    void setXref(const QByteArray &bytes, QByteArray &xrefOut)
    {
        const QByteArray xref = bytes.trimmed();
        // An xref only ever names the record, wherever the item stands.
        xrefOut = xref;
        // The record is listed once its section is read: its hash slot is fetched meanwhile.
        if (m_listedIn)
            m_listedIn->PrefetchSlot(xref);
        if (!m_record->FindChild("RIN"))
            m_rinFromXref = true;
    }

    QString pendingValue() const
    {
        if (m_pendingNode != m_current)
            return m_current->GetValue();
        return m_pendingIsLatin1 ? QString::fromLatin1(m_pendingLatin1) : m_pending;
    }

    /// setValue with the item's text. An ASCII text (nearly every one) waits as the file's bytes
    /// and goes to the node as they stand; any other is decoded into the pending value's buffer.
    void takeValue(QByteArrayView data)
    {
        if (m_pendingNode && m_pendingNode != m_current)
            flush();
        m_pendingNode = m_current;
        m_pendingIsLatin1 = !m_ctx.merge && WzhAsciiItemText(data, m_pendingLatin1);
        if (!m_pendingIsLatin1)
            m_ctx.decoder.TextInto(data, m_pending);
    }

    void setValue(const QString &value)
    {
        if (m_pendingNode && m_pendingNode != m_current)
            flush();
        m_pendingNode = m_current;
        m_pendingIsLatin1 = false;
        m_pending = value;
    }

    void appendValue(const QString &text)
    {
        if (m_pendingNode != m_current)
            setValue(m_current->GetValue());
        else if (m_pendingIsLatin1)
            setValue(QString::fromLatin1(m_pendingLatin1));
        m_pending += text;
    }

    void flush()
    {
        if (!m_pendingNode)
            return;
        if (m_pendingIsLatin1)
            m_pendingNode->SetLatin1Value(m_pendingLatin1);
        else
            m_pendingNode->SetValue(m_ctx.merge ? PadXref(m_pending, m_ctx.xrefPrefix) : m_pending);
        if (std::exchange(m_pendingVerbatim, false))
            MarkVerbatimValue(m_pendingNode);
        m_pendingNode = nullptr;
        m_pendingIsLatin1 = false;
        m_pending.resize(0); // keeps the buffer for the next value
    }

    TWzhReadContext &m_ctx;
    TMyData *m_record;
    TMyData *m_current;
    const TRecordList *m_listedIn;
    int m_level = 0;
    bool m_uidSeen = false;
    bool m_rinFromXref = false;
    TMyData *m_pendingNode = nullptr;
    QString m_pending;
    // The pending value as the file's ASCII bytes, when m_pendingIsLatin1 (else in m_pending).
    QByteArrayView m_pendingLatin1;
    bool m_pendingIsLatin1 = false;
    bool m_pendingVerbatim = false;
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
    TWzhFileReader(TWzhReadContext &ctx, TWzhReadResult &result, TPassedPages *pages)
        : m_ctx(ctx), m_result(result), m_pages(pages)
    {
    }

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
        while (EnterWzhSection(m_ctx.reader, layout, section))
            readSection(section, progress);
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
        applyHeader();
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
            auto *person = new TPerson();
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
            // The unique id comes from the file; a person without one gets a
            // new one behind its other entries, where the next save keeps it.
            person = new TPerson(false, false);
            chain(person);
            person->GetIndiNode()->DeleteAt("_UID");
        }
        ++m_ctx.personsRead;

        QByteArray xref;
        if (!m_ctx.persons)
            m_ctx.persons = m_ctx.db->GetRecordList("INDI");
        TNodeSectionReader(m_ctx, person->GetIndiNode(), m_ctx.merge ? nullptr : m_ctx.persons).Read(xref);
        if (!m_ctx.OldFormat()) {
            if (!person->GetIndiNode()->HasChild("_UID"))
                person->GetIndiNode()->AddChild("_UID", AddUidChecksum(NewUid()));
            // Old files keep the ids their persons got above: the families built
            // from their references already name them.
            if (m_ctx.merge)
                xref = PadXref(xref, m_ctx.xrefPrefix);
            if (!listUnderOwnXref(xref, person->GetIndiNode())) {
                xref = m_ctx.db->GetFreeXref("INDI");
                AddRinIfMissing(person->GetIndiNode(), xref);
                m_ctx.db->AddPerson(xref, person->GetIndiNode());
            }
            person->SetXref(xref);
        }
        if (m_ctx.merge && m_ctx.foldersDiffer)
            person->ResolveMediaPaths(m_ctx.path);
    }

    /// Lists the person's node under the xref it brought unless that is empty or taken.
    bool listUnderOwnXref(const QByteArray &xref, TMyData *indi)
    {
        if (xref.isEmpty())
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
        TNodeSectionReader(m_ctx, node).Read(xref);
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
            if (!xref.isEmpty() && m_ctx.db->FindRecord(type, QByteArrayView(xref))) {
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

    void applyHeader()
    {
        TAllData &db = *m_ctx.db;
        if (m_header.hasCreator)
            CurrentFamily().OwnFileCreatorText = m_header.creator;
        wzhReaderAppendOrigin(CurrentFamily().OrigSourceIds, m_header.origIds);
        wzhReaderAppendOrigin(CurrentFamily().OrigSourceNames, m_header.origNames);
        wzhReaderAppendOrigin(CurrentFamily().OrigSourceVersions, m_header.origVersions);
        if (m_header.hasWriteProtect)
            db.WriteProtected = m_header.writeProtected;
        if (!m_ctx.merge)
            CurrentFamily().StartPersonMode = m_result.startPerson ? m_header.startMode : 0;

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

    TWzhReadContext &m_ctx;
    TWzhReadResult &m_result;
    TPassedPages *m_pages; // of a mapped file; null for bytes of any other kind
    THeaderTexts m_header;
    std::unique_ptr<TSecondCoreTask> m_personsInOrder; // last: waited for before the rest goes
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

int readBytes(QByteArrayView bytes, bool merge, const QString &path, TWzhReadResult *result,
              TPassedPages *pages)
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

    TAllData *db = GetAllData();
    if (!db)
        return Wzh::Damaged;
    if (!merge)
        CurrentFamily().StartPersonMode = 0;

    TWzhReadContext ctx;
    ctx.db = db;
    ctx.reader = TWzhItemReader(bytes);
    ctx.version = layout.version;
    ctx.merge = merge;
    ctx.path = path;
    if (merge) {
        const QString open = DataFileName();
        ctx.foldersDiffer = !path.isEmpty() && (open.isEmpty() || !sameFolderIgnoringCase(path, open));
        if (!ctx.OldFormat())
            db->UpdateXrefPrefixLength();
        ctx.xrefPrefix = ctx.OldFormat() ? 0 : db->XrefPrefixLength;
    }

    TPlaceIndexPause pause;
    TWzhFileReader reader(ctx, out, pages);
    if (scanFirst)
        reader.ReadSections(layout);
    else
        reader.ReadSectionsAsMet(layout);
    reader.Finish();
    const bool readable = layout.complete && layout.holdsData;
    if (!readable || (layout.personSections > 0 && ctx.personsRead == 0))
        return Wzh::Damaged;
    return ctx.personsRead;
}

} // namespace

int ReadWzhBytes(QByteArrayView bytes, bool merge, const QString &path, TWzhReadResult *result)
{
    return readBytes(bytes, merge, path, result, nullptr);
}

int ReadWzhFile(const QString &path, bool merge, TWzhReadResult *result)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Wzh::CannotOpen;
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
    TPassedPages pages(mapped, size);
    return readBytes(bytes, merge, path, result, mapped ? &pages : nullptr);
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
