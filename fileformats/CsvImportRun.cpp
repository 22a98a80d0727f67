// The steps of a CSV import run.
#include "fileformats/CsvImportRun.h"

#include "fileformats/CsvFile.h"
#include "fileformats/ImportReport.h"
#include "foundation/DateSort.h"
#include "foundation/DateTriples.h"
#include "foundation/FileReaders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/DataSort.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordMerge.h"
#include "model/TagPath.h"

#include <QFileInfo>

#include <algorithm>

namespace
{

// The header is cut to this many bytes: a longer one cannot be a header of this format.
constexpr qsizetype kMaxHeaderBytes = 199998;

// A record of this many bytes or more is read the second time with its person's NAME value let
// go, where the reading cannot need it (dropNameValueBeforeReading).
constexpr qsizetype kLongRecordBytes = qsizetype(1) << 16;

QByteArray BaseName(const QByteArray &name, int &n)
{
    n = 1;
    const qsizetype dot = name.lastIndexOf('.');
    if (dot < 0 || name.isEmpty() || !isdigit(uchar(name.back())))
        return name;
    bool ok = false;
    const int number = name.mid(dot + 1).toInt(&ok);
    if (!ok || number < 1)
        return name;
    n = number;
    return name.left(dot);
}

bool IsXrefForm(const QString &value)
{
    return value.size() >= 3 && value.startsWith(u'@') && value.endsWith(u'@');
}

QByteArray XrefOf(const QString &value)
{
    return (IsXrefForm(value) ? value : QLatin1Char('@') + value + QLatin1Char('@')).toLatin1();
}

void SplitPersonName(const QString &name, QString &surname, QString &given)
{
    const QString text = name.trimmed();
    const qsizetype blank = text.lastIndexOf(u' ');
    surname = blank < 0 ? QString() : text.mid(blank + 1);
    given = blank < 0 ? text : text.left(blank).trimmed();
}

TPerson *NewNamedPerson(TOpenFamily &family, const QString &name, TSexCode sex)
{
    auto *person = new TPerson(family.Database);
    person->GetIndiNode()->DeleteAt("CHAN"); // read, not changed
    QString surname, given;
    SplitPersonName(name, surname, given);
    person->SetValueAt("NAME", given + QStringLiteral(" /") + surname + QLatin1Char('/'));
    if (!given.isEmpty())
        person->SetValueAt("NAME.GIVN", given);
    if (!surname.isEmpty())
        person->SetValueAt("NAME.SURN", surname);
    if (sex != SexNone)
        person->SetSex(sex);
    AppendPersonToChain(family, person);
    return person;
}

// A child's status for one parent read onto its link to the family ("FAMC._FREL") goes on the
// child's line in the family, where the statuses of a child are kept.
void MoveChildLineStatuses(TMyData *link, TMyData *childLine)
{
    for (const char *tag : {"_FREL", "_MREL"}) {
        const QString status = link->GetValueAt(tag);
        if (status.isEmpty())
            continue;
        childLine->SetValueAt(tag, status);
        while (link->FindChild(tag))
            link->DeleteAt(tag);
    }
}

// A link to parents with a status whose parents the record does not name gets a family without
// parents, which keeps the status.
void GiveUnnamedParentsAFamily(TAllData *data, TPerson *person)
{
    for (int i = 0; TMyData *line = person->GetNthTagNode("FAMC", i); ++i) {
        if (!line->IsValueEmpty())
            continue;
        if (TMyData *family = data->CreateFamily(nullptr, nullptr, true)) {
            line->SetValue(QString::fromLatin1(family->GetXref()));
            MoveChildLineStatuses(line, family->AddValueAt("CHIL", QString::fromLatin1(person->GetXref())));
        }
    }
}

// A numbered column ("OCCU.3") fills the n-th node, the ones before it added empty: a number
// beyond this names no real person's events and would only fill the memory with empty nodes.
constexpr int kMaxNumberedNode = 1000;

// The n-th (from 1) `tag` child of `owner`, added with the empty ones before it when missing.
// Null when no such child can be made: an empty tag, a number out of range, or a tag that the
// add step does not make into a child of its own (a continuation appends to the value).
TMyData *NthChildMade(TMyData *owner, const QByteArray &tag, int n)
{
    if (tag.isEmpty() || n < 1 || n > kMaxNumberedNode)
        return nullptr;
    if (TMyData *node = owner->FindNthChild(tag, n - 1))
        return node;
    int present = 0;
    for (int i = 0; i < owner->GetChildCount(); ++i)
        present += owner->GetChild(i)->GetTag() == tag ? 1 : 0;
    TMyData *node = nullptr;
    for (; present < n; ++present) {
        // Every turn must add one child of exactly this tag, or the n-th is never reached.
        const int kids = owner->GetChildCount();
        node = owner->AddValueAt(tag, QString());
        if (owner->GetChildCount() != kids + 1 || owner->GetChild(kids) != node || node->GetTag() != tag) {
            if (owner->GetChildCount() == kids + 1)
                owner->DeleteChildAt(kids);
            return nullptr;
        }
    }
    return node;
}

// A step of a path that is a number: the number of a family or a node, never a tag of its own.
bool HasNumberStep(const QByteArray &path)
{
    for (const QByteArray &step : path.split('.')) {
        if (!step.isEmpty() && std::all_of(step.begin(), step.end(), [](char c) { return isdigit(uchar(c)); }))
            return true;
    }
    return false;
}

// Value into the n-th (from 1) `tag` node of `owner`, or into its sub-path; false when that node
// cannot be made (NthChildMade) or the path would make a node whose tag is a number.
bool SetNthValue(TMyData *owner, const QByteArray &tag, int n, const QByteArray &subPath, const QString &value)
{
    if (HasNumberStep(tag) || HasNumberStep(subPath))
        return false;
    TMyData *node = NthChildMade(owner, tag, n);
    if (!node)
        return false;
    if (subPath.isEmpty())
        node->SetValue(value);
    else
        node->SetValueAt(subPath, value);
    if (subPath == "FILE")
        node->SetValueAt("FILE.FORM", QFileInfo(value).suffix().toLower());
    return true;
}

// A tag as the export writes it: capitals, digits and underscores, not beginning with a digit.
bool IsTagShapedWord(const QByteArray &text)
{
    if (text.size() < 2 || isdigit(uchar(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || isdigit(uchar(c)) || c == '_'; });
}

// A tag path the import cannot follow: an empty step ("FAM.1..X", ".X") names no node, and a
// continuation step (CONC, CONT) continues a value rather than naming a node of its own.
bool IsUnreadableTagPath(const QByteArray &name)
{
    for (const QByteArray &step : name.split('.')) {
        if (step.isEmpty() || IsTagWord(step, "CONC") || IsTagWord(step, "CONT"))
            return true;
    }
    return false;
}

bool IsBlankRecord(const QByteArray &record, char separator)
{
    for (const char c : record) {
        if (c != separator && c != ' ')
            return false;
    }
    return true;
}

// The node GetValueAt reads (first child per step, case ignored); null when a step is missing.
const TMyData *nodeAtPath(const TMyData *node, QByteArrayView path)
{
    QByteArrayView step;
    while (node && !path.isEmpty()) {
        SplitTagPath(path, step, path);
        node = node->FindChild(step);
    }
    return node;
}

} // namespace

// The line break of a record that no field keeps, or -1. The record reader ends a record at a
// line end outside double quotes, where every double quote opens or closes a quoted stretch; a
// field is quoted only by a quote at its start. So a quote inside a field, which the field reader
// keeps as an ordinary character, makes the record reader run on over line ends; and a quoted
// field that is never closed runs on to the end of the file. The record ends at the first such
// line break: for a quoted field never closed (or closed by a quote of a later line that text
// follows), the first line break inside it.
template <typename Text> qsizetype StrayLineBreak(const Text &record, char separator)
{
    const char16_t sep = uchar(separator);
    enum { FieldStart, Plain, Quoted } state = FieldStart;
    qsizetype breakInQuote = -1;
    const qsizetype n = record.size();
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = record[i];
        if (state == Quoted) {
            if (c == u'"') {
                if (i + 1 < n && record[i + 1] == u'"') {
                    ++i;
                    continue;
                }
                // A closing quote stands before a separator or the end of the record; one that
                // does not closed no field over a line break, but met a quote of a later line.
                if (breakInQuote >= 0 && i + 1 < n && record[i + 1] != sep)
                    return breakInQuote;
                state = Plain; // what stands behind the closing quote up to the separator
            } else if ((c == u'\n' || c == u'\r') && breakInQuote < 0) {
                breakInQuote = i;
            }
            continue;
        }
        if (state == FieldStart && c == u'"') {
            state = Quoted;
            breakInQuote = -1;
            continue;
        }
        state = Plain;
        if (c == sep)
            state = FieldStart;
        else if (c == u'\n' || c == u'\r')
            return i;
    }
    return state == Quoted ? breakInQuote : -1;
}

class TCsvImportRun::Reader
{
public:
    explicit Reader(QFile &file) : m_file(file)
    {
        QByteArray start = file.peek(3);
        if (start.startsWith("\xEF\xBB\xBF"))
            file.skip(3);
        else if (start.startsWith("\xFF\xFE")) {
            file.skip(2);
            m_wide = true;
        }
        m_dataStart = file.pos();
    }
    bool atEnd() const { return m_file.atEnd(); }
    /// The next record; with a separator, ended at a line break that no field keeps (StrayLineBreak).
    QByteArray next(char separator = 0)
    {
        const qint64 start = m_file.pos();
        m_cut = false;
        QByteArray record;
        if (m_wide) {
            QString wide = ReadCsvRecordWide(m_file);
            if (const qsizetype cut = separator ? StrayLineBreak(wide, separator) : -1; cut >= 0) {
                resumeAfterBreak(start + 2 * cut, wide.at(cut).unicode());
                wide.truncate(cut);
            }
            record = wide.toUtf8();
        } else {
            record = ReadCsvRecordAnsi(m_file);
            if (const qsizetype cut = separator ? StrayLineBreak(record, separator) : -1; cut >= 0) {
                resumeAfterBreak(start + cut, char16_t(record.at(cut)));
                record.truncate(cut);
            }
        }
        if (record.endsWith('\n'))
            record.chop(1);
        if (record.endsWith('\r'))
            record.chop(1);
        return record;
    }
    /// The record read last was ended at a line break that no field keeps.
    bool wasCut() const { return m_cut; }
    void rewind(qint64 pos) { m_file.seek(pos); }
    qint64 pos() const { return m_file.pos(); }

private:
    // Goes on behind the line break at the file position, and behind its CR LF or LF CR partner.
    void resumeAfterBreak(qint64 at, char16_t lineBreak)
    {
        m_cut = true;
        const int unit = m_wide ? 2 : 1;
        m_file.seek(at + unit);
        char next[2] = {};
        if (m_file.peek(next, unit) != unit)
            return;
        const char16_t partner = m_wide ? char16_t(uchar(next[0]) | (uchar(next[1]) << 8)) : char16_t(uchar(next[0]));
        if ((lineBreak == u'\n' && partner == u'\r') || (lineBreak == u'\r' && partner == u'\n'))
            m_file.skip(unit);
    }

    QFile &m_file;
    bool m_wide = false;
    bool m_cut = false;
    qint64 m_dataStart = 0;
};

TCsvImportRun::Record::Record() = default;
TCsvImportRun::Record::~Record() = default;

TCsvImportRun::TCsvImportRun(TOpenFamily &family, const QString &path, bool quiet)
    : m_family(family), m_path(path), m_quiet(quiet), m_report(ImportReport()), m_file(path)
{
}

TCsvImportRun::~TCsvImportRun() = default;

bool TCsvImportRun::Execute()
{
    if (!openFile() || !readHeader())
        return false;
    chooseIdentifierColumns();
    readPersons();
    readValuesAndLinks();
    m_file.close();
    guessSexes();
    // The rows keep each family's children in order, not the persons': they go by name, as the
    // persons of a GEDCOM file do.
    SortData(m_family, true, false);
    finishReport();
    ClearDataChanged(m_family);
    return true;
}

void TCsvImportRun::refuse()
{
    if (!m_quiet)
        ShowMessageBoxWide(GetLangText("NoCorrectCsvFile"), QString(), MB_OK | MB_ICONEXCLAMATION);
}

bool TCsvImportRun::openFile()
{
    m_family.OperationFileName = m_path;
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (!m_quiet)
            ShowCouldNotOpenFileMessage(m_family);
        return false;
    }
    // Text of a list never holds a NUL byte (but in UTF-16); a binary file (a damaged own file, a picture) is
    // no list.
    const QByteArray start = m_file.peek(4096);
    if (!start.startsWith("\xFF\xFE") && start.contains('\0')) {
        refuse();
        return false;
    }
    m_reader = std::make_unique<Reader>(m_file);
    m_report.ClearReport();
    m_report.FileName = m_path;
    m_data = m_family.Database;
    return m_data != nullptr;
}

// The separator of a header: the one of the list separator, ";", "," and tab that it holds most
// often. Returns that count.
int TCsvImportRun::chooseSeparator(QByteArray &header)
{
    if (header.size() > kMaxHeaderBytes)
        header.truncate(kMaxHeaderBytes);
    m_separator = CsvListSeparator().toLatin1();
    int best = CountSeparatorsOutsideQuotes(header, m_separator);
    for (const char candidate : {';', ',', '\t'}) {
        const int count = CountSeparatorsOutsideQuotes(header, candidate);
        if (count > best) {
            best = count;
            m_separator = candidate;
        }
    }
    return best;
}

// The separator is the one of the list separator, ";", "," and tab that the header holds most
// often; every column is a known tag path or an unknown column kept as a note.
bool TCsvImportRun::readHeader()
{
    const qint64 start = m_reader->pos();
    QByteArray header = m_reader->next();
    int best = chooseSeparator(header);
    // Read again with the separator: a quote that is never closed leaves the rest of the file to
    // the data.
    m_reader->rewind(start);
    header = m_reader->next(m_separator);
    if (m_reader->wasCut()) {
        m_report.IgnoriertList << FormatLangTextInt("CsvQuoteNotClosed", 1);
        best = chooseSeparator(header);
    }
    m_columns.assign(best + 1, Column{});
    const std::vector<QByteArray> texts = SplitCsvFields(header, m_separator);
    // A file the export wrote (its identifiers named "#REFN") names every fact of a person by its
    // tag, also a tag the program does not list among a person's ("NUMB").
    const bool exported = std::any_of(texts.begin(), texts.end(),
                                      [](const QByteArray &text) { return text.trimmed() == "#REFN"; });
    bool anyRead = false;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        Column &column = m_columns[i];
        const QByteArray text = size_t(i) < texts.size() ? texts[size_t(i)].trimmed() : QByteArray();
        if (text.isEmpty())
            continue;
        const bool known = IsKnownColumnName(text) || (exported && IsTagShapedWord(text));
        if (known && IsUnreadableTagPath(text.toUpper())) {
            m_report.IgnoriertList << FormatLangTextIntStr("CsvColumnNotReadable", i + 1, Utf8ToWide(text));
        } else if (known) {
            column.Name = text.toUpper();
            column.Kind = GetCsvColumnKind(column.Name);
            if (column.Name == "SURN")
                column.Name = "NAME.SURN";
            else if (column.Name == "GIVN")
                column.Name = "NAME.GIVN";
        } else {
            column.Kind = TCsvColumnKind::Unknown;
            column.Label = CleanColumnLabel(Utf8ToWide(text));
        }
        anyRead = anyRead || column.Kind != TCsvColumnKind::NotRecognised;
    }
    if (!anyRead) {
        refuse();
        return false;
    }
    return true;
}

// With a "#REFN" column the identifiers are named "#REFN" and a "REFN" column is a value like any
// other; else the first "REFN" column holds the identifiers and further ones are dropped. With an
// identifier column persons are linked by identifier, else by name.
void TCsvImportRun::chooseIdentifierColumns()
{
    TOpenFamily &family = m_family;
    family.CsvUsesHashRefn =
        std::any_of(m_columns.begin(), m_columns.end(), [](const Column &c) { return c.Name == "#REFN"; });
    bool firstRefn = true;
    for (Column &column : m_columns) {
        if (column.Name != "REFN")
            continue;
        if (family.CsvUsesHashRefn) {
            if (firstRefn)
                column.Kind = TCsvColumnKind::Other;
        } else if (!firstRefn) {
            column = Column{};
        }
        firstRefn = false;
    }
    m_idName = family.CsvUsesHashRefn ? "#REFN" : "REFN";
    bool hasName = false, hasNameParts = false;
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const TCsvColumnKind kind = m_columns[i].Kind;
        if (kind == TCsvColumnKind::Identifier && m_columns[i].Name == m_idName && m_idColumn < 0)
            m_idColumn = i;
        hasName = hasName || kind == TCsvColumnKind::Name;
        hasNameParts = hasNameParts || kind == TCsvColumnKind::Surname || kind == TCsvColumnKind::GivenName;
    }
    if (hasName && hasNameParts)
        m_report.AllgemeinList << GetLangText("Ignore_NAME_Row") << QStringLiteral("\n\n");
    m_idMode = m_idColumn >= 0;
    // Only a partner named in a family column looks persons up by name: without such a column
    // no name is made for the look-up (a name of megabytes would cost a wide copy of itself).
    m_indexNames = !m_idMode && std::any_of(m_columns.begin(), m_columns.end(), [](const Column &c) {
        return (c.Name.startsWith("MARR.") || c.Name.startsWith("FAM.")) && c.Name.contains("SPOU.NAME");
    });
    m_namePartColumns = std::any_of(m_columns.begin(), m_columns.end(),
                                    [](const Column &c) { return c.Name.startsWith("NAME."); });
    m_dataStart = m_reader->pos();
}

// First pass: one person per record, named already when persons are linked by name.
void TCsvImportRun::readPersons()
{
    while (!m_reader->atEnd()) {
        QByteArray line = m_reader->next(m_separator);
        if (IsBlankRecord(line, m_separator))
            continue;
        TPerson *person = nullptr;
        m_longRecord.push_back(line.size() >= kLongRecordBytes);
        // The record is split once: a field looked up on its own would cost the record's length.
        TCsvFields fields(std::move(line), m_separator);
        const QString id = m_idMode ? fields.Text(m_idColumn) : QString();
        if (!id.isEmpty() && !m_data->FindPerson(XrefOf(id)))
            person = new TPerson(XrefOf(id), m_data);
        else
            person = new TPerson(m_data);
        // Reading is no change: a change date comes only from the file's own column.
        person->GetIndiNode()->DeleteAt("CHAN");
        AppendPersonToChain(m_family, person);
        m_persons.push_back(person);
        if (m_idMode)
            continue;
        bool parts = false;
        QString wholeName;
        int asciiName = -1; // the column of an ASCII whole name, read where it lies
        for (int i = 0; i < int(m_columns.size()); ++i) {
            const bool whole = m_columns[i].Name == "NAME";
            if (whole && fields.IsAscii(i)) {
                if (!fields.AsciiText(i).isEmpty())
                    asciiName = i, wholeName.clear();
                continue;
            }
            const QString value = fields.Text(i);
            if (value.isEmpty())
                continue;
            if (whole) {
                wholeName = value;
                asciiName = -1;
            } else if (m_columns[i].Name.startsWith("NAME.")) {
                applyNamePart(person, fields, i, value);
                parts = true;
            }
        }
        if (parts)
            continue;
        if (asciiName >= 0) {
            QLatin1StringView name;
            QByteArray owner = fields.TakeAscii(asciiName, name);
            ApplyCsvName(person, std::move(owner), name);
        } else if (!wholeName.isEmpty()) {
            ApplyCsvName(person, std::move(wholeName));
        }
    }
    if (!m_idMode) {
        for (TPerson *person : m_persons)
            indexByName(person);
    }
}

// Name mode: persons by the names the records give for parents and partners.
void TCsvImportRun::indexByName(TPerson *person)
{
    if (!m_indexNames)
        return;
    m_byDisplayName.emplace(person->GetDisplayName(), person);
    m_byChildListName.emplace(person->GetChildListName(), person);
}

// Second pass: the values of every record and the links it names.
void TCsvImportRun::readValuesAndLinks()
{
    m_repairDates = Settings().Allgemein.AutoRepairDates;
    m_dateContext = m_family.Dates.Context();
    m_reader->rewind(m_dataStart);
    int lineNumber = 1;
    size_t personIndex = 0;
    while (!m_reader->atEnd()) {
        dropNameValueBeforeReading(personIndex);
        QByteArray line = m_reader->next(m_separator);
        ++lineNumber;
        if (m_reader->wasCut())
            m_report.IgnoriertList << FormatLangTextInt("CsvQuoteNotClosed", lineNumber);
        if (IsBlankRecord(line, m_separator) || personIndex >= m_persons.size())
            continue;
        Record record;
        record.Person = m_persons[personIndex++];
        readRecord(std::move(line), record);
        finishRecord(record, lineNumber);
    }
}

// A whole name the first reading made (a long one: the record held it) goes before its record is
// read again. The normalisation after the record empties the value of such a plain name in any
// case, reading only its parts; no column touches them, and the name is made again from them and
// the record's NAME value. So a name of megabytes is not held as the record, the value and the
// given names at once.
void TCsvImportRun::dropNameValueBeforeReading(size_t personIndex)
{
    if (m_idMode || m_namePartColumns || personIndex >= m_longRecord.size() || !m_longRecord[personIndex])
        return;
    TMyData *indi = m_persons[personIndex]->GetIndiNode();
    TMyData *name = indi ? indi->FindChildById(KnownTag::NAME) : nullptr;
    if (name && name->IsPlainImportedName())
        name->SetValue(QString());
}

void TCsvImportRun::readRecord(QByteArray line, Record &record)
{
    TCsvFields fields(std::move(line), m_separator);
    int asciiName = -1; // the NAME column when its value is ASCII, taken once the record is read
    for (int i = 0; i < int(m_columns.size()); ++i) {
        const Column &column = m_columns[i];
        if (column.Kind != TCsvColumnKind::Unknown && column.Name == "NAME" && i != m_idColumn &&
            fields.IsAscii(i)) {
            asciiName = i;
            record.NameValue.clear();
            continue;
        }
        QString value = fields.Text(i);
        if (column.Kind == TCsvColumnKind::Unknown) {
            if (value.isEmpty())
                continue;
            applyValue(record, Column{"NOTE", column.Label, column.Kind},
                       QStringLiteral("// ") + column.Label + QStringLiteral(": ") + value);
            continue;
        }
        if (column.Name.isEmpty() || i == m_idColumn)
            continue;
        if (column.Name == "NAME")
            asciiName = -1;
        if (!applyValue(record, column, value)) {
            // The column's path names no node to fill: left out from here on, and said once.
            m_report.IgnoriertList << FormatLangTextIntStr("CsvColumnNoNodeToFill", i + 1, Utf8ToWide(column.Name));
            m_columns[i] = Column{};
        }
    }
    if (asciiName >= 0)
        record.NameBytes = fields.TakeAscii(asciiName, record.NameAscii);
}

// A value at a NAME.x path: an ASCII field is stored as its bytes, with no wide copy of them.
void TCsvImportRun::applyNamePart(TPerson *person, const TCsvFields &fields, int i, const QString &value)
{
    const QLatin1StringView ascii = fields.AsciiText(i);
    if (!ascii.isEmpty())
        person->GetIndiNode()->SetLatin1ValueAt(m_columns[i].Name,
                                                {QByteArrayView(ascii.data(), ascii.size())});
    else
        person->SetValueAt(m_columns[i].Name, value);
}

bool TCsvImportRun::applyValue(Record &record, const Column &column, QString value)
{
    const QByteArray &name = column.Name;
    if ((name.contains(".DATE") || name.contains("._DATE")) && m_repairDates && !value.isEmpty())
        value = NormalizeDateEntry(m_dateContext, value);
    if (name.contains(".DATE") && !value.isEmpty())
        countDateValue(value);
    if (column.Kind == TCsvColumnKind::Surname || column.Kind == TCsvColumnKind::GivenName)
        record.HadNameParts = record.HadNameParts || !value.isEmpty();
    int n = 1;
    const QByteArray base = BaseName(name, n);
    if (name == "NAME") {
        record.NameValue = value;
    } else if (base == "FATH.NAME" || base == "MOTH.NAME") {
        if (!m_idMode && !value.isEmpty())
            (base == "FATH.NAME" ? record.FatherName : record.MotherName) = value;
    } else if (base == "FATH." + m_idName || base == "MOTH." + m_idName) {
        if (m_idMode && !value.isEmpty()) {
            if (TPerson *parent = lookUp(record, value))
                (base.startsWith("FATH") ? record.Fathers : record.Mothers)[n] = parent;
        }
    } else if (base == "FAMC" && m_idMode) {
        // The id of a family without parents: the link it names is made once the record is read.
        if (!value.isEmpty() && NthChildMade(record.Person->GetIndiNode(), "FAMC", n))
            record.ParentFamilyIds[n] = value;
    } else if (name == "SEX") {
        applySex(record.Person, value);
    } else if (name.startsWith("MARR.") || name.startsWith("FAM.")) {
        if (!value.isEmpty())
            return applyFamilyValue(record, name, value);
    } else if (!value.isEmpty()) {
        return applyPersonValue(record.Person, name, value);
    }
    return true;
}

void TCsvImportRun::applySex(TPerson *person, const QString &value)
{
    if (value.isEmpty())
        return;
    QChar sex = value.at(0).toUpper();
    if (sex == u'W')
        sex = u'F';
    if (sex == u'M' || sex == u'F' || sex == u'U')
        person->SetValueAt("SEX", QString(sex));
}

// A value of the person's e-th family: "FAM.e.path" or "MARR.path.e"; the partner by name or
// identifier, or a value of the family record.
bool TCsvImportRun::applyFamilyValue(Record &record, const QByteArray &name, const QString &value)
{
    int e = 1;
    QByteArray rest;
    bool ok = false;
    const qsizetype numberEnd = name.indexOf('.', 4);
    const int famNumber = name.startsWith("FAM.") ? name.mid(4, numberEnd < 0 ? -1 : numberEnd - 4).toInt(&ok) : 0;
    if (ok && famNumber > 0) {
        e = famNumber;
        rest = numberEnd < 0 ? QByteArray() : name.mid(numberEnd + 1);
    } else {
        rest = BaseName(name, e);
        if (rest.startsWith("MARR.SPOU."))
            rest = rest.mid(5);
    }
    if (rest == "SPOU.NAME") {
        if (!m_idMode)
            applySpouseByName(record, e, value);
    } else if (rest == "SPOU." + m_idName || (!m_family.CsvUsesHashRefn && rest == "SPOU.REFN")) {
        if (m_idMode)
            applySpouseById(record, e, lookUp(record, value));
    } else {
        // Behind the family's number, a number at the end selects the n-th node of the first tag
        // (FAM.1.MARR.DATE.2: the second marriage), as in the person's columns.
        int n = 1;
        const QByteArray path = ok && famNumber > 0 ? BaseName(rest, n) : rest;
        const qsizetype dot = path.indexOf('.');
        const QByteArray tag = dot < 0 ? path : path.left(dot);
        return SetNthValue(familyNode(record, e), tag, n, dot < 0 ? QByteArray() : path.mid(dot + 1), value);
    }
    return true;
}

// The partner named in the record: a person of the file with that full name (four words or more),
// else a new person of the other sex.
void TCsvImportRun::applySpouseByName(Record &record, int e, const QString &value)
{
    TPerson *person = record.Person;
    TPerson *partner = nullptr;
    if (CountWords(value) >= 4) {
        auto it = m_byChildListName.find(value);
        if (it == m_byChildListName.end())
            it = m_byDisplayName.find(value);
        if (it != m_byDisplayName.end() && it != m_byChildListName.end())
            partner = it->second;
    }
    if (!partner) {
        const TSexCode own = person->GetSex();
        const TSexCode sex = own == SexMale     ? SexFemale
                             : own == SexFemale ? SexMale
                             : own == SexNone   ? SexNone
                                                : SexOther;
        partner = NewNamedPerson(m_family, value, sex);
        indexByName(partner);
        m_persons.push_back(partner);
    }
    const bool male = person->GetSex() == SexMale;
    record.FamilyOf[e] = m_data->FindOrCreateFamily(male ? person : partner, male ? partner : person);
}

// The partner by identifier; the family made with them becomes the person's e-th family. A
// partner not found gives a family of the person alone.
void TCsvImportRun::applySpouseById(Record &record, int e, TPerson *partner)
{
    if (!partner) {
        record.FamilyOf[e] = familyWithoutPartner(record);
        return;
    }
    TPerson *person = record.Person;
    const bool male = person->GetSex() == SexMale;
    record.FamilyOf[e] = m_data->FindOrCreateFamily(male ? person : partner, male ? partner : person);
}

// A value of the person: a path once ("BIRT.DATE"; notes and sources are joined), or numbered
// ("OCCU.2", "RESI.PLAC.3") into the n-th such event.
bool TCsvImportRun::applyPersonValue(TPerson *person, const QByteArray &name, const QString &value)
{
    int n = 1;
    const QByteArray base = BaseName(name, n);
    const bool numbered = n > 1 || base != name;
    const QByteArray last = base.mid(base.lastIndexOf('.') + 1);
    if (!numbered) {
        if (HasNumberStep(name))
            return false;
        if (last == "NOTE" || last == "SOUR") {
            // Joined in place on a new line: the unknown columns of a record all go into one
            // note, which must not be copied once for every column.
            const QString line = WideTrimBlanks(value);
            if (line.isEmpty())
                return true;
            const TMyData *node = nodeAtPath(person->GetIndiNode(), name);
            person->SetValueAt(node && !node->IsValueEmpty() ? name + ".CONT" : name, line);
        } else {
            person->SetValueAt(name, value);
        }
        return true;
    }
    const qsizetype dot = base.indexOf('.');
    return SetNthValue(person->GetIndiNode(), dot < 0 ? base : base.left(dot), n,
                       dot < 0 ? QByteArray() : base.mid(dot + 1), value);
}

TPerson *TCsvImportRun::lookUp(Record &record, const QString &value)
{
    TPerson *found = m_data->FindPerson(XrefOf(value));
    if (!found) {
        ++m_unresolvedCount;
        record.Unresolved << QLatin1Char('\'') + value + QLatin1Char('\'');
    }
    return found;
}

// The values of the record's e-th family, gathered apart and merged once the families are made.
TMyData *TCsvImportRun::familyNode(Record &record, int e)
{
    std::unique_ptr<TMyData> &node = record.Families[e];
    if (!node) {
        node = std::make_unique<TMyData>();
        node->SetTag("FAM");
    }
    return node.get();
}

void TCsvImportRun::finishRecord(Record &record, int lineNumber)
{
    TPerson *person = record.Person;
    // A whole name in GEDCOM form beside its parts is the name the parts came from: it is kept
    // as the NAME value rather than lost.
    if (record.HadNameParts && person->GetValueAt("NAME").isEmpty()) {
        if (record.NameAscii.count(u'/') >= 2)
            person->GetIndiNode()->SetLatin1ValueAt(
                "NAME", {QByteArrayView(record.NameAscii.data(), record.NameAscii.size())});
        else if (record.NameValue.count(u'/') >= 2)
            person->SetValueAt("NAME", record.NameValue);
    }
    person->NormalizeImportedNames();
    if (!record.Unresolved.isEmpty()) {
        m_report.IgnoriertList << FormatLangTextInt("LineX", lineNumber) + QStringLiteral(" - ") +
                                      person->GetDisplayName() + QStringLiteral(" - ") +
                                      GetLangText("NotFound") + QStringLiteral(": ") +
                                      record.Unresolved.join(QStringLiteral(", "));
    }
    if (!m_idMode)
        linkParentsByName(record);
    mergeFamilyValues(record);
    orderFamilies(record);
    if (m_idMode)
        linkParentsById(record);
    linkParentlessFamilies(record);
    GiveUnnamedParentsAFamily(m_data, person);
    if (record.HadNameParts)
        return;
    if (!record.NameAscii.isEmpty())
        ApplyCsvName(person, std::move(record.NameBytes), record.NameAscii);
    else if (!record.NameValue.isEmpty())
        ApplyCsvName(person, std::move(record.NameValue));
}

// The child's n-th (from 1) link to its parents' family. The link its columns made ("FAMC.PEDI",
// "FAMC.PEDI.2": the status of the n-th parent pair) names no family yet and takes this one, so
// the status stays with the parents it speaks of; else the family gets a link of its own.
void TCsvImportRun::addFamilyChild(TMyData *family, TPerson *child, int n)
{
    if (!family)
        return;
    const QString childXref = QString::fromLatin1(child->GetXref());
    TMyData *childLine = m_childLines.Find(family, childXref);
    if (!childLine)
        childLine = family->AddValueAt("CHIL", childXref);
    const QString familyXref = QString::fromLatin1(family->GetXref());
    TMyData *link = nullptr;
    for (int i = 0; i < child->GetTagCount("FAMC") && !link; ++i) {
        if (child->GetNthTagValue("FAMC", i) == familyXref)
            link = child->GetNthTagNode("FAMC", i);
    }
    if (!link) {
        link = child->GetNthTagNode("FAMC", n - 1);
        if (link && link->IsValueEmpty())
            link->SetValue(familyXref);
        else
            link = child->AddValueAt("FAMC", familyXref);
    }
    if (link && childLine)
        MoveChildLineStatuses(link, childLine);
}

// Name mode: the parents' names make one family per couple, with new persons as the parents.
void TCsvImportRun::linkParentsByName(Record &record)
{
    if (record.FatherName.isEmpty() && record.MotherName.isEmpty())
        return;
    const QString couple = record.FatherName + QStringLiteral(" / ") + record.MotherName;
    TMyData *parents = m_coupleFamilies.value(couple);
    if (!parents) {
        TPerson *father = record.FatherName.isEmpty() ? nullptr : NewNamedPerson(m_family, record.FatherName, SexMale);
        TPerson *mother =
            record.MotherName.isEmpty() ? nullptr : NewNamedPerson(m_family, record.MotherName, SexFemale);
        for (TPerson *parent : {father, mother}) {
            if (parent) {
                indexByName(parent);
                m_persons.push_back(parent);
            }
        }
        parents = m_data->FindOrCreateFamily(father, mother);
        m_coupleFamilies.insert(couple, parents);
    }
    addFamilyChild(parents, record.Person, 1);
}

// A family of the record's person without partner that no other family number of the record
// took (one its children's records made, naming the person as their only parent), else a new one.
TMyData *TCsvImportRun::familyWithoutPartner(Record &record)
{
    TPerson *person = record.Person;
    for (int f = 0; f < person->GetFamilyCount(); ++f) {
        TMyData *family = person->GetFamily(f);
        const bool taken = std::any_of(record.FamilyOf.begin(), record.FamilyOf.end(),
                                       [family](const auto &entry) { return entry.second == family; });
        if (family && !taken && !person->GetPartner(f))
            return family;
    }
    const bool male = person->GetSex() == SexMale;
    return m_data->CreateFamily(male ? person : nullptr, male ? nullptr : person, true);
}

// The families of the record's numbers stand first among the person's families, in their order.
void TCsvImportRun::orderFamilies(Record &record)
{
    TPerson *person = record.Person;
    int at = 0;
    for (const auto &[e, family] : record.FamilyOf) {
        for (int f = at; f < person->GetFamilyCount(); ++f) {
            if (person->GetFamily(f) != family)
                continue;
            if (f != at)
                person->SwapFamilyLinks(f, at);
            ++at;
            break;
        }
    }
}

// The family values go into the person's families, a family of the person alone where the record
// names no partner for them; a couple whose roles contradict their sexes swaps HUSB and WIFE.
void TCsvImportRun::mergeFamilyValues(Record &record)
{
    for (auto &[e, node] : record.Families) {
        if (!record.FamilyOf[e] && node->GetChildCount() > 0)
            record.FamilyOf[e] = familyWithoutPartner(record);
        TMyData *target = record.FamilyOf[e];
        if (!target)
            continue;
        MergeData(m_family, target, node.get());
        TMyData *husband = target->FindNthChild("HUSB", 1);
        TMyData *wife = target->FindNthChild("WIFE", 1);
        const TPerson *h = husband ? m_data->FindPerson(QStringView(husband->GetValue())) : nullptr;
        const TPerson *w = wife ? m_data->FindPerson(QStringView(wife->GetValue())) : nullptr;
        const bool hFemale = h && h->GetSex() == SexFemale, wMale = w && w->GetSex() == SexMale;
        if ((hFemale && !(w && w->GetSex() == SexFemale)) || (wMale && !(h && h->GetSex() == SexMale))) {
            if (husband)
                husband->SetTag("WIFE");
            if (wife)
                wife->SetTag("HUSB");
        }
    }
}

// Identifier mode: the k-th father and the k-th mother named make one parents' family.
void TCsvImportRun::linkParentsById(Record &record)
{
    // The pair numbers named, in order (a number is any the column gives, not a count to walk).
    std::map<int, std::pair<TPerson *, TPerson *>> pairs;
    for (const auto &[k, p] : record.Fathers)
        pairs[k].first = p;
    for (const auto &[k, p] : record.Mothers)
        pairs[k].second = p;
    for (const auto &[k, parents] : pairs) {
        if (parents.first || parents.second)
            addFamilyChild(m_data->FindOrCreateFamily(parents.first, parents.second), record.Person, k);
    }
}

// The parent pairs the record names by a family id alone: the children of one id are siblings in
// one family without parents.
void TCsvImportRun::linkParentlessFamilies(Record &record)
{
    for (const auto &[n, id] : record.ParentFamilyIds) {
        TMyData *line = record.Person->GetNthTagNode("FAMC", n - 1);
        if (!line || !line->IsValueEmpty())
            continue; // the pair's parents were named after all
        TMyData *&family = m_parentlessFamilies[id];
        if (!family)
            family = m_data->CreateFamily(nullptr, nullptr, true);
        if (!family)
            continue;
        line->SetValue(QString::fromLatin1(family->GetXref()));
        MoveChildLineStatuses(line, family->AddValueAt("CHIL", QString::fromLatin1(record.Person->GetXref())));
    }
}

// Persons still without sex get one from their roles in the families, else "U".
void TCsvImportRun::guessSexes()
{
    for (TPerson *person = GetFirstPersonInChain(m_family.PersonChainHead); person;
         person = person->GetNext()) {
        if (person->GetSex() != SexNone)
            continue;
        const int role = person->GuessSexFromFamilies();
        person->SetValueAt("SEX", role == 0   ? QStringLiteral("M")
                                  : role == 1 ? QStringLiteral("F")
                                              : QStringLiteral("U"));
    }
}

// Counts a date value, and a year from 1 to 99 apart: a file of two-digit years only is reported.
void TCsvImportRun::countDateValue(const QString &value)
{
    int day = 0, month = 0, year = 0;
    DecodeDateText(m_dateContext, value, day, month, year);
    ++m_dateValueCount;
    if (year >= 1 && year <= 99)
        ++m_twoDigitYearCount;
}

void TCsvImportRun::finishReport()
{
    const int count = NumberPersonsInChain(m_family.PersonChainHead);
    m_report.AllgemeinList << GetLangText(m_idMode ? "AssignmentREFN" : "AssignmentNames");
    if (m_idMode && m_unresolvedCount > 0) {
        m_report.IgnoriertList.prepend(QStringLiteral("\n\n"));
        m_report.IgnoriertList.prepend(
            FormatLangTextOneOrMany("OneXREFNCouldntFound", "XREFNCouldntFound", m_unresolvedCount));
        m_report.IgnoriertList.prepend(GetLangText("SomeConnectionsFailed"));
    }
    m_report.AllgemeinList << QStringLiteral("\n\n")
                           << FormatLangTextCountOneOrMany("OnePersonLoaded", "xPersonsLoaded", count);
    if (m_dateValueCount > 0 && m_twoDigitYearCount == m_dateValueCount)
        m_report.AllgemeinList << QStringLiteral("\n\n")
                               << FormatLangTextOneOrMany("Only_two_digit_year_found",
                                                          "Only_two_digit_years_found", m_twoDigitYearCount);
}
