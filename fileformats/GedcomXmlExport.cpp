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

#include <vector>

namespace
{

constexpr const char *kMakerName = "Wurzelhain";

using TParentPair = std::pair<const TPerson *, const TPerson *>;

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
    int parentPairNumber(const TPerson *father, const TPerson *mother) const
    {
        return m_pairNumbers.value(TParentPair(father, mother));
    }
    void writeHeader();
    void writeSubmitter();
    void writePersons();
    void writeEvents();
    void writeFamilies();
    void writeMarriages();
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
    QHash<const TMyData *, int> m_familyNumbers;      // couple families by record
    QHash<TParentPair, int> m_pairNumbers;            // families without a couple by parents
    std::vector<std::pair<TPerson *, int>> m_couples; // first partner and family index, numbered order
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

const TMyData *MarriageDateNode(const TPerson *person, int i)
{
    return DateNodeOf(person->GetFamily(i), KnownTag::MARR);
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
    int next = 0;
    for (TPerson *person : m_persons) {
        for (int i = 0; i < person->GetFamilyCount(); ++i) {
            const TPerson *partner = person->GetPartner(i);
            const TMyData *family = person->GetFamily(i);
            if (partner && family && partner->WorkNumber > person->WorkNumber &&
                !m_familyNumbers.contains(family)) {
                m_familyNumbers.insert(family, ++next);
                m_couples.emplace_back(person, i);
            }
        }
    }
    // Families without a couple: one number per child, the last sibling's number counting.
    for (TPerson *child : m_persons) {
        const TPerson *father = child->GetFather();
        const TPerson *mother = child->GetMother();
        if (ParentsWithoutFamily(father, mother))
            m_pairNumbers.insert(TParentPair(father, mother), ++next);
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
        for (int i = 0; i < person->GetFamilyCount(); ++i) {
            if (person->GetPartner(i))
                if (const int number = m_familyNumbers.value(person->GetFamily(i)))
                    m_out.WriteLine(1, "FAMS", Ref("F", number));
        }
        QSet<int> written;
        for (int j = 0; j < person->GetChildCount(); ++j) {
            const TPerson *child = person->GetChild(j);
            if (!child || (child->GetFather() != person && child->GetMother() != person))
                continue;
            const int number = ParentsWithoutFamily(child->GetFather(), child->GetMother())
                                   ? parentPairNumber(child->GetFather(), child->GetMother())
                                   : 0;
            if (number > 0 && !written.contains(number)) {
                written.insert(number);
                m_out.WriteLine(1, "FAMS", Ref("F", number));
            }
        }
        const TPerson *father = person->GetFather();
        const TPerson *mother = person->GetMother();
        if (ParentsWithoutFamily(father, mother)) {
            if (const int number = parentPairNumber(father, mother))
                m_out.WriteLine(1, "FAMC", Ref("F", number));
        } else if (father && mother) {
            const TPerson *lower = father->WorkNumber < mother->WorkNumber ? father : mother;
            const TPerson *other = lower == father ? mother : father;
            for (int i = 0; i < lower->GetFamilyCount(); ++i) {
                if (lower->GetPartner(i) == other)
                    if (const int number = m_familyNumbers.value(lower->GetFamily(i)))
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
    int marriages = 0;
    for (const auto &[person, i] : m_couples) {
        const TPerson *partner = person->GetPartner(i);
        m_out.WriteLine(0, Ref("F", m_familyNumbers.value(person->GetFamily(i))).toLatin1(),
                        QStringLiteral("FAM"));
        const bool personIsHusband = person->GetSex() == SexMale || partner->GetSex() == SexFemale;
        m_out.WriteLine(1, "HUSB", Id(personIsHusband ? person : partner));
        m_out.WriteLine(1, "WIFE", Id(personIsHusband ? partner : person));
        QSet<const TPerson *> children;
        for (int j = 0; j < person->GetChildCount(); ++j) {
            const TPerson *child = person->GetChild(j);
            if (child && partner->HasChild(child) && !children.contains(child)) {
                children.insert(child);
                m_out.WriteLine(1, "CHIL", Id(child));
            }
        }
        const QString date = person->GetMarriageDate(i);
        const QString place = person->GetMarriagePlace(i);
        if (!date.isEmpty() || !place.isEmpty()) {
            if (m_xml) {
                m_out.WriteLine(1, "MARR", Ref("M", ++marriages));
            } else {
                m_out.WriteTagLine(1, "MARR");
                if (!date.isEmpty())
                    m_out.WriteLine(2, "DATE", gedcomDate(date, MarriageDateNode(person, i)));
                if (!place.isEmpty())
                    m_out.WriteLine(2, "PLAC", place);
            }
        } else if (!m_xml) {
            m_out.WriteLine(1, "MARR", QStringLiteral("Y"));
        }
    }
    QSet<int> written;
    for (TPerson *child : m_persons) {
        TPerson *father = child->GetFather();
        TPerson *mother = child->GetMother();
        if (!ParentsWithoutFamily(father, mother))
            continue;
        const int number = parentPairNumber(father, mother);
        if (number < 1 || written.contains(number))
            continue;
        written.insert(number);
        m_out.WriteLine(0, Ref("F", number).toLatin1(), QStringLiteral("FAM"));
        if (father)
            m_out.WriteLine(1, "HUSB", Id(father));
        if (mother)
            m_out.WriteLine(1, "WIFE", Id(mother));
        const TPerson *side = father ? father : mother;
        const TPerson *other = father ? mother : nullptr;
        for (int n = 0; n < side->CountChildLinksWithPartner(other); ++n) {
            if (const TPerson *sibling = side->GetChildWithPartner(n, other))
                m_out.WriteLine(1, "CHIL", Id(sibling));
        }
        if (father && mother) {
            m_out.WriteLine(1, "_MARR", QStringLiteral("N"));
            m_out.WriteLine(1, "_STAT", QStringLiteral("NOT MARRIED"));
        }
    }
}

void TXmlExport::writeMarriages()
{
    int marriages = 0;
    for (const auto &[person, i] : m_couples) {
        const QString date = person->GetMarriageDate(i);
        const QString place = person->GetMarriagePlace(i);
        if (date.isEmpty() && place.isEmpty())
            continue;
        m_out.WriteLine(0, Ref("M", ++marriages).toLatin1(), QStringLiteral("MARR"));
        m_out.WriteLine(1, "ASSO", Id(person));
        m_out.WriteLine(1, "ASSO", Id(person->GetPartner(i)));
        if (!date.isEmpty())
            m_out.WriteLine(1, "DATE", gedcomDate(date, MarriageDateNode(person, i)));
        if (!place.isEmpty())
            m_out.WriteLine(1, "PLAC", place);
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
        writeMarriages();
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

bool ParentsWithoutFamily(const TPerson *father, const TPerson *mother)
{
    if (!father || !mother)
        return father || mother;
    return !father->IsPartnerOf(mother) && !mother->IsPartnerOf(father);
}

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
