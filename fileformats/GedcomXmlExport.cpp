#include "fileformats/GedcomXmlExport.h"

#include "fileformats/GedcomExport.h"
#include "foundation/AppFolders.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/ProgramHelpers.h"
#include "localisation/LangDateContext.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/GedcomLineWriter.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"
#include "model/TagTable.h"
#include "model/VerbatimValues.h"
#include "platform/CodePages.h"
#include "platform/SaveFiles.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <vector>

namespace
{

constexpr const char *kMakerName = "Wurzelhain";

QString Id(const TPerson *person)
{
    return QStringLiteral("@I%1@").arg(person->WorkNumber);
}

QString Ref(const char *prefix, int number)
{
    return QStringLiteral("@%1%2@").arg(QLatin1String(prefix)).arg(number);
}

// Pieces of a long text: cut at a CR within the first 190 characters, else after 188 characters.
struct TPiece {
    QString text;
    bool endedAtBreak = false;
};
std::vector<TPiece> CutText(QString text)
{
    std::vector<TPiece> pieces;
    while (!text.isEmpty()) {
        const qsizetype cr = text.left(190).indexOf(u'\r');
        if (cr >= 0) {
            pieces.push_back({text.left(cr), true});
            text.remove(0, cr + 1);
            if (text.startsWith(u'\n'))
                text.remove(0, 1);
        } else if (text.size() > 188) {
            pieces.push_back({text.left(188), false});
            text.remove(0, 188);
        } else {
            pieces.push_back({text, false});
            text.clear();
        }
    }
    return pieces;
}

struct TEvent {
    const char *tag;
    QString date, place, address, godparents;
    const TMyData *dateNode = nullptr; ///< the DATE node the date comes from, when there is one
    bool empty() const
    {
        return date.isEmpty() && place.isEmpty() && address.isEmpty() && godparents.isEmpty();
    }
};

// One event of a family record: the marriage, the divorce, the engagement and the like.
struct TFamilyEvent {
    QByteArray tag;
    QString value, date, place;
    const TMyData *dateNode = nullptr;
};

constexpr const char *kFamilyEventTags[] = {"MARR", "ENGA", "MARB", "MARC", "MARL", "MARS",
                                             "DIV",  "DIVF", "ANUL", "CENS", "RESI", "EVEN"};

bool IsFamilyEventTag(const QByteArray &tag)
{
    for (const char *event : kFamilyEventTags) {
        if (tag == event)
            return true;
    }
    return false;
}

// The family's events that say something, the marriage first, the others in stored order: an
// event with a date or a place; one without either when its value says it took place ("1 DIV Y",
// not "1 DIV N").
std::vector<TFamilyEvent> FamilyEvents(const TMyData *family)
{
    std::vector<TFamilyEvent> events;
    for (int i = 0; i < family->GetChildCount(); ++i) {
        const TMyData *node = family->GetChild(i);
        if (!node || !IsFamilyEventTag(node->GetTag()))
            continue;
        TFamilyEvent event{node->GetTag(), node->GetValue(), node->GetValueAt("DATE"), node->GetValueAt("PLAC"),
                           node->FindChildById(KnownTag::DATE)};
        if (event.place.isEmpty())
            event.place = node->GetValueAt("ADDR.CITY");
        const bool dated = !event.date.isEmpty() || !event.place.isEmpty();
        const bool stated =
            !event.value.isEmpty() && event.value.compare(QLatin1String("N"), Qt::CaseInsensitive) != 0;
        if (dated || stated)
            events.push_back(std::move(event));
    }
    std::stable_partition(events.begin(), events.end(), [](const TFamilyEvent &e) { return e.tag == "MARR"; });
    return events;
}

// A family marked "not married": by the program's own marks or by "1 MARR N".
bool MarkedNotMarried(const TMyData *family)
{
    const auto is = [family](QByteArrayView path, const char *value) {
        return family->GetValueAt(path).compare(QLatin1String(value), Qt::CaseInsensitive) == 0;
    };
    return is("_MARR", "N") || is("MARR", "N") || is("_STAT", "NOT MARRIED");
}

class TXmlExport
{
public:
    TXmlExport(const TOpenFamily &family, QIODevice *file, TGedcomOutputFormat format, bool utf8,
               const QString &path)
        : m_family(family), m_out(file, format, utf8), m_xml(format == TGedcomOutputFormat::GedcomXml),
          m_utf8(utf8), m_path(path), m_dates(family.Dates.Context())
    {
    }
    void run();

private:
    /// The date as GEDCOM; a date kept as it was read goes out as it came, as the GEDCOM
    /// writer does.
    QString gedcomDate(const QString &date, const TMyData *dateNode) const
    {
        if (dateNode && IsVerbatimValue(dateNode))
            return dateNode->GetValue();
        return DisplayDateToGedcom(m_dates, date);
    }
    std::vector<TEvent> events(const TPerson *person) const;
    QStringList mediaPaths(const TPerson *person) const;
    void number();
    void writeHeader();
    void writeSubmitter();
    void writePersons();
    void writeEvents();
    void writeFamilies();
    int writePartners(const TMyData *family, const char *husbandTag, const char *wifeTag);
    void writeFamilyEvents(int level, const std::vector<TFamilyEvent> &events, int &eventNumber);
    void writeFamilyEventRecords();
    void writeSources();
    void writeMedia();
    void writeGodparents();
    void writePieces(int level, const char *tag, const QString &text);

    const TOpenFamily &m_family;
    TGedcomXmlWriter m_out;
    bool m_xml;
    bool m_utf8;
    QString m_path;
    TDateContext m_dates;
    std::vector<TPerson *> m_persons;
    std::vector<const TMyData *> m_families;     // every family record, in numbered order
    QHash<const TMyData *, int> m_familyNumbers; // the number of each in the file
};

// The person's note as text: a link to a note record gives the record's text; a link that
// leads to no record gives nothing, so that no element points at a record the file lacks.
QString NoteText(const TPerson *person)
{
    const TMyData *indi = person->GetIndiNode();
    const TMyData *note = indi ? indi->FindChildById(KnownTag::NOTE) : nullptr;
    return note ? note->GetNoteOrSourceText() : QString();
}

// The person's source as text: a citation of a source record gives the record's title (what
// the person's source field edits), else its short title; a dead link gives nothing.
QString SourceText(const TPerson *person)
{
    const TMyData *indi = person->GetIndiNode();
    const TMyData *source = indi ? indi->FindChildById(KnownTag::SOUR) : nullptr;
    if (!source || !source->ValueIsXref())
        return source ? source->GetValue() : QString();
    const TAllData *db = source->GetDatabase();
    const TMyData *record = db ? db->FindRecord("SOUR", source->GetValue()) : nullptr;
    return record ? GetSourceTitle(record) : QString();
}

const TMyData *DateNodeOf(const TMyData *event)
{
    return event ? event->FindChildById(KnownTag::DATE) : nullptr;
}

// The first DATE node under the first child with the tag.
const TMyData *DateNodeOf(const TMyData *record, TagId tag)
{
    return DateNodeOf(record ? record->FindChildById(tag) : nullptr);
}

std::vector<TEvent> TXmlExport::events(const TPerson *person) const
{
    const bool confirmation = Settings().Allgemein.EinsegnungIstKonfirmation;
    const TMyData *indi = person->GetIndiNode();
    return {
        {"BIRT", person->GetBirthDate(), person->GetBirthPlace(), {}, {}, DateNodeOf(indi, KnownTag::BIRT)},
        {"CHR", person->GetChristeningDate(), person->GetChristeningPlace(), person->GetChristeningAddress(),
         person->GetGodparents(), DateNodeOf(person->GetChristeningNode())},
        {confirmation ? "CONF" : "BLES",
         person->GetConfirmationDate(),
         person->GetConfirmationPlace(),
         person->GetConfirmationAddress(),
         {},
         DateNodeOf(indi, KnownTag::CONF)},
        {"DEAT", person->GetDeathDate(), person->GetDeathPlace(), {}, {}, DateNodeOf(indi, KnownTag::DEAT)},
        {"BURI", person->GetBurialDate(), person->GetBurialPlace(), {}, {}, DateNodeOf(indi, KnownTag::BURI)},
    };
}

QStringList TXmlExport::mediaPaths(const TPerson *person) const
{
    QStringList paths;
    for (int n = 0; n < person->GetMediaCount(); ++n) {
        QString path;
        if (!m_family.ExportMediaFolder.isEmpty())
            path = CombinePath(QString::fromUtf8(m_family.ExportMediaFolder), person->GetMediaFileName(n));
        else {
            path = person->GetMediaFilePath(n);
            if (path.isEmpty())
                path = person->GetMediaFolder(n) + person->GetMediaFileName(n);
        }
        paths << path; // empty paths are kept in place, so that indexes match the entries
    }
    return paths;
}

void TXmlExport::number()
{
    for (TPerson *person = GetFirstPersonInChain(m_family); person; person = person->GetNext()) {
        m_persons.push_back(person);
        person->WorkNumber = int(m_persons.size());
    }
    // Every family record is a family of the file, also one of a single parent or one without
    // anybody: two of them never become one, none is left out.
    const TRecordList *families = m_family.Database ? m_family.Database->GetRecordList("FAM") : nullptr;
    for (int i = 0, n = families ? families->Count() : 0; i < n; ++i) {
        const TMyData *family = families->At(i);
        if (family && !m_familyNumbers.contains(family)) {
            m_families.push_back(family);
            m_familyNumbers.insert(family, int(m_families.size()));
        }
    }
}

void TXmlExport::writePieces(int level, const char *tag, const QString &text)
{
    bool first = true, afterBreak = false;
    for (const TPiece &piece : CutText(text)) {
        if (first)
            m_out.WriteLine(level, tag, piece.text);
        else
            m_out.WriteLine(level + 1, afterBreak ? "CONT" : "CONC", piece.text);
        first = false;
        afterBreak = piece.endedAtBreak;
    }
}

void TXmlExport::writeHeader()
{
    m_out.WriteTagLine(0, "HEAD");
    m_out.WriteLine(1, "SOUR", QStringLiteral("WZH"));
    m_out.WriteLine(2, "VERS", ProgramVersion());
    m_out.WriteLine(2, "NAME", QStringLiteral("Wurzelhain"));
    m_out.WriteLine(2, "CORP", QString::fromLatin1(kMakerName));
    const TAllData *data = m_family.Database;
    if (m_xml) {
        m_out.WriteLine(1, "SUBM", QStringLiteral("@CN1@"));
        return;
    }
    m_out.WriteLine(1, "DATE", QString::fromLatin1(GetTodayGedcomDate()));
    m_out.WriteLine(2, "TIME", GetNowGedcomTime());
    m_out.WriteLine(1, "SUBM", data ? data->GetSubmitterXref() : QStringLiteral("@SUBM@"));
    m_out.WriteLine(1, "FILE", QFileInfo(m_path).fileName());
    m_out.WriteTagLine(1, "GEDC");
    m_out.WriteLine(2, "VERS", QStringLiteral("5.5.1"));
    m_out.WriteLine(2, "FORM", QStringLiteral("LINEAGE-LINKED"));
    if (m_utf8) {
        m_out.WriteLine(1, "CHAR", QStringLiteral("UTF-8"));
    } else {
        m_out.WriteLine(1, "CHAR", QStringLiteral("ANSI"));
        m_out.WriteLine(2, "VERS", QString::number(kAnsiCodePage));
    }
    const TPerson *home =
        m_family.CurrentPerson ? m_family.CurrentPerson : (m_persons.empty() ? nullptr : m_persons.front());
    m_out.WriteLine(1, "_NAVM", QStringLiteral("1"));
    if (home) {
        // The id the person has in this file: the persons are numbered anew.
        m_out.WriteLine(2, "_NAVI", Id(home));
        m_out.WriteLine(1, "_HOME", Id(home));
    }
    writeSubmitter();
}

void TXmlExport::writeSubmitter()
{
    const TAllData *data = m_family.Database;
    m_out.WriteLine(0,
                    m_xml ? QByteArray("@CN1@")
                          : (data ? data->GetSubmitterXref() : QStringLiteral("@SUBM@")).toLatin1(),
                    QStringLiteral("SUBM"));
    QString text = data ? data->GetSubmitterText() : QString();
    text.remove(u'\r');
    const QStringList lines = text.split(u'\n');
    m_out.WriteLine(1, "NAME", lines.value(0));
    if (lines.size() >= 2) {
        m_out.WriteLine(1, "ADDR", lines[1]);
        for (qsizetype i = 2; i < lines.size(); ++i)
            m_out.WriteLine(2, "CONT", lines[i]);
    }
}

void TXmlExport::writePersons()
{
    int sources = 0, media = 0;
    for (TPerson *person : m_persons) {
        m_out.WriteLine(0, Id(person).toLatin1(), QStringLiteral("INDI"));
        const auto optional = [this](int level, const char *tag, const QString &value) {
            if (!value.isEmpty())
                m_out.WriteLine(level, tag, value);
        };
        optional(1, "_UID", person->GetValueAt("_UID"));
        const QString given = person->GetGivenNames().replace(u'/', u';').trimmed();
        const QString surname = person->GetSurname().replace(u'/', u';');
        QString name = given;
        if (!surname.isEmpty())
            name += QStringLiteral(" /") + surname + QLatin1Char('/');
        optional(1, "NAME", name.trimmed());
        const TSexCode sex = person->GetSex();
        if (sex == SexMale || sex == SexFemale || sex == SexOther)
            m_out.WriteLine(1, "SEX", QString(QLatin1Char("MFU"[sex - 1])));
        optional(1, "RELI", person->GetReligion());
        if (!m_xml) {
            for (const TEvent &event : events(person)) {
                if (event.empty())
                    continue;
                m_out.WriteTagLine(1, event.tag);
                if (QByteArrayView(event.tag) == "CHR")
                    optional(2, "_GODP", event.godparents);
                optional(2, "DATE", gedcomDate(event.date, event.dateNode));
                optional(2, "PLAC", event.place);
                optional(2, "ADDR", event.address);
            }
        }
        optional(1, "OCCU", person->GetOccupation());
        // The person's own families and the families of the parents, each once, by the numbers
        // their records have in the file (a parents' family kept as its negative number).
        QSet<int> written;
        for (const TMyData *family : person->GetFamilies()) {
            const int number = m_familyNumbers.value(family);
            if (number > 0 && !written.contains(number)) {
                written.insert(number);
                m_out.WriteLine(1, "FAMS", Ref("F", number));
            }
        }
        for (int i = 0; i < person->CountParentFamilies(); ++i) {
            const int number = m_familyNumbers.value(person->GetParentFamily(i));
            if (number > 0 && !written.contains(-number)) {
                written.insert(-number);
                m_out.WriteLine(1, "FAMC", Ref("F", number));
            }
        }
        writePieces(1, "NOTE", NoteText(person));
        const QString source = SourceText(person);
        if (!source.isEmpty()) {
            if (m_xml)
                m_out.WriteLine(1, "SOUR", Ref("S", ++sources));
            else
                writePieces(1, "SOUR", source);
        }
        for (const QString &path : mediaPaths(person)) {
            if (!path.isEmpty())
                m_out.WriteLine(1, "OBJE", Ref("O", ++media));
        }
        const QString changeDate = person->GetValueAt("CHAN.DATE");
        const QString changeTime = person->GetValueAt("CHAN.DATE.TIME");
        if (m_xml) {
            if (!changeDate.isEmpty())
                m_out.WriteChanged(
                    1, gedcomDate(changeDate, DateNodeOf(person->GetIndiNode(), KnownTag::CHAN)), changeTime);
        } else if (!changeDate.isEmpty() || !changeTime.isEmpty()) {
            m_out.WriteTagLine(1, "CHAN");
            m_out.WriteLine(2, "DATE",
                            gedcomDate(changeDate, DateNodeOf(person->GetIndiNode(), KnownTag::CHAN)));
            optional(3, "TIME", changeTime);
        }
    }
}

void TXmlExport::writeEvents()
{
    int eventNumber = 0, godparents = 0;
    for (TPerson *person : m_persons) {
        for (const TEvent &event : events(person)) {
            if (event.empty())
                continue;
            m_out.WriteLine(0, Ref("EV", ++eventNumber).toLatin1(), QString::fromLatin1(event.tag));
            m_out.WriteLine(1, "ASSO", Id(person));
            if (!event.godparents.isEmpty())
                m_out.WriteLine(1, "_GODP", Ref("GP", ++godparents));
            if (!event.date.isEmpty())
                m_out.WriteLine(1, "DATE", gedcomDate(event.date, event.dateNode));
            if (!event.place.isEmpty())
                m_out.WriteLine(1, "PLAC", event.place);
            if (!event.address.isEmpty()) {
                if (event.place.isEmpty())
                    m_out.WriteLine(1, "PLAC", QStringLiteral(" "));
                m_out.WriteLine(2, "ADDR", event.address);
            }
        }
    }
}

void TXmlExport::writeFamilies()
{
    int eventNumber = 0;
    for (const TMyData *family : m_families) {
        m_out.WriteLine(0, Ref("F", m_familyNumbers.value(family)).toLatin1(), QStringLiteral("FAM"));
        const int partners = writePartners(family, "HUSB", "WIFE");
        QSet<const TPerson *> children;
        for (const TPerson *child : family->GetFamilyChildren()) {
            if (child && !children.contains(child)) {
                children.insert(child);
                m_out.WriteLine(1, "CHIL", Id(child));
            }
        }
        const std::vector<TFamilyEvent> events = FamilyEvents(family);
        writeFamilyEvents(1, events, eventNumber);
        if (m_xml || partners < 2 || (!events.empty() && events.front().tag == "MARR"))
            continue;
        // A couple without a marriage event is married, unless the family says otherwise.
        if (MarkedNotMarried(family)) {
            m_out.WriteLine(1, "_MARR", QStringLiteral("N"));
            m_out.WriteLine(1, "_STAT", QStringLiteral("NOT MARRIED"));
        } else {
            m_out.WriteLine(1, "MARR", QStringLiteral("Y"));
        }
    }
}

// The family's husband and wife, each on a line of the tag given when the family names them; how
// many there were.
int TXmlExport::writePartners(const TMyData *family, const char *husbandTag, const char *wifeTag)
{
    int written = 0;
    if (const TPerson *husband = family->GetHusband()) {
        m_out.WriteLine(1, husbandTag, Id(husband));
        ++written;
    }
    if (const TPerson *wife = family->GetWife()) {
        m_out.WriteLine(1, wifeTag, Id(wife));
        ++written;
    }
    return written;
}

// GEDCOM XML: the family is based on its events, each a record of its own; GedML: the events
// inside the family.
void TXmlExport::writeFamilyEvents(int level, const std::vector<TFamilyEvent> &events, int &eventNumber)
{
    bool first = true;
    for (const TFamilyEvent &event : events) {
        if (m_xml) {
            m_out.WriteLine(first ? level : level + 1, first ? QByteArray("MARR") : event.tag,
                            Ref("M", ++eventNumber));
            first = false;
            continue;
        }
        // The value ("Y") only where neither date nor place says that the event took place.
        const bool dated = !event.date.isEmpty() || !event.place.isEmpty();
        m_out.WriteLine(level, event.tag, dated ? QString() : event.value);
        if (!event.date.isEmpty())
            m_out.WriteLine(level + 1, "DATE", gedcomDate(event.date, event.dateNode));
        if (!event.place.isEmpty())
            m_out.WriteLine(level + 1, "PLAC", event.place);
    }
}

// GEDCOM XML: the event records the families are based on, numbered in the same order; the
// partners take part, a family without partners takes part as a whole.
void TXmlExport::writeFamilyEventRecords()
{
    int eventNumber = 0;
    for (const TMyData *family : m_families) {
        for (const TFamilyEvent &event : FamilyEvents(family)) {
            m_out.WriteLine(0, Ref("M", ++eventNumber).toLatin1(), QString::fromLatin1(event.tag));
            if (writePartners(family, "ASSO", "ASSO") == 0)
                m_out.WriteLine(1, "FAM", Ref("F", m_familyNumbers.value(family)));
            if (!event.date.isEmpty())
                m_out.WriteLine(1, "DATE", gedcomDate(event.date, event.dateNode));
            if (!event.place.isEmpty())
                m_out.WriteLine(1, "PLAC", event.place);
        }
    }
}

void TXmlExport::writeSources()
{
    int sources = 0;
    for (TPerson *person : m_persons) {
        const QString text = SourceText(person);
        if (text.isEmpty())
            continue;
        m_out.WriteLine(0, Ref("S", ++sources).toLatin1(), QStringLiteral("SOUR"));
        QString title = text.size() > 128 ? text.left(125) + QStringLiteral("...") : text;
        for (const QChar cut : {QChar(u'\r'), QChar(u'\n')}) {
            const qsizetype at = title.indexOf(cut);
            if (at >= 0)
                title = title.left(at) + QStringLiteral("...");
        }
        m_out.WriteLine(1, "TITL", title);
        m_out.WriteLine(1, "NOTE", QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void TXmlExport::writeMedia()
{
    int media = 0;
    for (TPerson *person : m_persons) {
        const QStringList paths = mediaPaths(person);
        for (qsizetype n = 0; n < paths.size(); ++n) {
            if (paths[n].isEmpty())
                continue;
            m_out.WriteLine(0, Ref("O", ++media).toLatin1(), QStringLiteral("OBJE"));
            const QString title = person->GetMediaTitle(int(n));
            if (m_xml || !title.isEmpty())
                m_out.WriteLine(1, "TITL", title);
            m_out.WriteLine(1, "FILE", paths[n]);
            const QString suffix = QFileInfo(paths[n]).suffix().toLower();
            m_out.WriteLine(1, "FORM", suffix.isEmpty() ? QStringLiteral("unknown") : suffix);
        }
    }
}

void TXmlExport::writeGodparents()
{
    int groups = 0;
    for (TPerson *person : m_persons) {
        const QString godparents = person->GetGodparents();
        if (godparents.isEmpty())
            continue;
        m_out.WriteLine(0, Ref("GP", ++groups).toLatin1(), QStringLiteral("_GODP"));
        m_out.WriteLine(1, "NAME", godparents);
    }
}

void TXmlExport::run()
{
    m_out.WriteFilePrologue();
    number();
    writeHeader();
    if (m_xml) {
        writeFamilies();
        writePersons();
        writeFamilyEventRecords();
        writeEvents();
        writeSubmitter();
        writeSources();
        writeMedia();
        writeGodparents();
    } else {
        writePersons();
        writeFamilies();
        writeMedia();
    }
    m_out.WriteFileEpilogue();
}

} // namespace

bool ExportGedcomXmlFile(const TOpenFamily &family, const QString &path, TGedcomOutputFormat format,
                         bool utf8)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    // The document type beside the file, unless a file of that name is there: a user's own copy
    // is never overwritten.
    const QString dtdName = TGedcomXmlWriter::DocumentTypeFileName(format);
    const QString dtdTarget = QFileInfo(path).absoluteDir().filePath(dtdName);
    if (!QFileInfo::exists(dtdTarget))
        QFile::copy(GetProgramFilePath(dtdName), dtdTarget);

    {
        // The persons are numbered for the file; their own numbers come back afterwards.
        const TWorkNumberKeeper keeper(family);
        TXmlExport(family, &file, format, utf8, path).run();
    }
    if (file.error() != QFileDevice::NoError || !CommitSaveFile(file)) {
        file.cancelWriting();
        ShowSavingProblemMessage(path);
        return false;
    }
    // The program reads neither kind back: the family keeps its changed state, so that closing
    // it still offers to save it in a file the program can open.
    return true;
}
