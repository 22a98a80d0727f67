// The CSV export of persons: the tag paths of the columns, the header line and one row per
// person, both built from the same lists so that every row has the header's columns.
#include "model/CsvExport.h"

#include "foundation/DateSort.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/FileHelpers.h"
#include "foundation/GedcomDateDisplay.h"
#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "model/TagPath.h"
#include "model/VerbatimValues.h"
#include "platform/CodePages.h"

#include <QIODevice>

#include <functional>
#include <queue>
#include <unordered_map>

void WriteCsvField(QIODevice *file, QChar separator, const QString &text, bool unicode)
{
    if (!file)
        return;
    QString out;
    if (text == u"\r\n" && separator.isNull()) {
        out = text;
    } else {
        out.reserve(text.size() + 3);
        if (!separator.isNull())
            out += separator;
        out += u'"';
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            if (ch == u'"') {
                out += QStringLiteral("\"\"");
            } else if (ch == u'\r' || ch == u'\n') {
                // Every line break as the file's own, CR LF: a lone CR inside a field is read as
                // the end of a line by some programs and as nothing by others.
                out += QStringLiteral("\r\n");
                if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                    ++i;
            } else {
                out += ch;
            }
        }
        out += u'"';
    }
    if (unicode) {
        QByteArray bytes;
        bytes.resize(out.size() * 2);
        for (qsizetype i = 0; i < out.size(); ++i) {
            const char16_t ch = out[i].unicode();
            bytes[2 * i] = char(ch & 0xFF);
            bytes[2 * i + 1] = char(ch >> 8);
        }
        file->write(bytes);
    } else {
        file->write(WideToAnsi(out));
    }
}

namespace
{

QString number(int n)
{
    return QString::number(n);
}

// The same words, numbers read as numbers ("07" as "7"), case and blanks aside.
bool sameWords(const QString &a, const QString &b)
{
    const auto words = [](const QString &text) {
        QStringList list = text.toUpper().split(u' ', Qt::SkipEmptyParts);
        for (QString &word : list) {
            bool number = false;
            const int n = word.toInt(&number);
            if (number)
                word = QString::number(n);
        }
        return list;
    };
    return words(a) == words(b);
}

// A date as the file carries it: its GEDCOM value, which the import reads back as the same date
// whatever the date format there. A value the program keeps as text, or one whose GEDCOM form
// would read back as another date ("28 Jan 1456-1457" as a range), is written as a date phrase,
// which reads back as that text.
QString csvDateOf(const TDateContext *dates, bool verbatim, const QString &value)
{
    const QString shown = verbatim ? GedcomDateToDisplay(*dates, value) : value;
    const QString meant = DisplayDateToGedcom(*dates, shown);
    if (!IsDateKeptAsText(*dates, shown)) {
        const QString readBack =
            DisplayDateToGedcom(*dates, NormalizeDateEntry(*dates, verbatim ? value : meant));
        // A value kept as read must read back as its own words, in other blanks at most.
        if (verbatim ? sameWords(readBack, value) : readBack == meant)
            return readBack;
    }
    return value.startsWith(u'(') ? value : u'(' + value + u')';
}

QString csvDate(const TCsvColumns &columns, const TMyData *node, const QString &value)
{
    if (!columns.Dates || value.isEmpty())
        return value;
    const bool verbatim = node && IsVerbatimValue(node);
    if (verbatim)
        return csvDateOf(columns.Dates, true, value);
    // The dates of a family repeat: each text is read once, within a bound on the memory.
    constexpr qsizetype MaxKnown = 1 << 16;
    const auto known = columns.DateTexts.constFind(value);
    if (known != columns.DateTexts.cend())
        return *known;
    const QString written = csvDateOf(columns.Dates, false, value);
    if (columns.DateTexts.size() >= MaxKnown)
        columns.DateTexts.clear();
    columns.DateTexts.insert(value, written);
    return written;
}

bool isDatePath(const QByteArray &path)
{
    const QByteArray last = GetTagPathLast(path);
    return last == "DATE" || last == "_DATE";
}

// Rule of the tag-path columns: the value of the path in the record, the n-th occurrence of
// its first step when the path ends in ".n"; a NOTE or SOUR link gives the linked text.
struct TPathValue {
    const TMyData *node = nullptr; // the first step's node
    QByteArray path;               // without the occurrence number
    QByteArray rest;               // the path after its first step
    int occurrence = 0;            // the number the column ends in, 0 for none
    QString value;
};

TPathValue pathValue(const TMyData *record, const QByteArray &columnPath, bool personRecord,
                     const TCsvColumns &columns)
{
    TPathValue result;
    result.path = columnPath;
    const QByteArray last = GetTagPathLast(columnPath);
    bool isNumber = false;
    const int n = last.toInt(&isNumber);
    const int occurrence = isNumber && n > 0 ? n : 0;
    result.occurrence = occurrence;
    if (occurrence > 0)
        result.path.chop(last.size() + 1);
    if (!record)
        return result;
    const QByteArray head = GetTagPathHead(result.path);
    result.rest = GetTagPathRest(result.path);
    const int index = occurrence > 0 ? occurrence - 1 : 0;
    if (personRecord && record->GetOwnerPersonField())
        result.node = record->GetOwnerPersonField()->GetNthTagNode(head, index);
    else
        result.node = record->FindNthChild(head, index);
    if (!result.node)
        return result;
    QString value = result.rest.isEmpty() ? result.node->GetValue() : result.node->GetValueAt(result.rest);
    if (isDatePath(result.path)) {
        result.value = csvDate(columns, result.rest.isEmpty() ? result.node : result.node->FindAt(result.rest), value);
        return result;
    }
    if (IsXref(value)) {
        const QByteArray linkTag = GetTagPathLast(result.path);
        const TAllData *db = record->GetDatabase();
        const TMyData *linked = nullptr;
        if (db && (linkTag == "NOTE" || linkTag == "SOUR"))
            linked = db->FindRecord(linkTag, QStringView(value));
        if (linked)
            value = linkTag == "NOTE" ? linked->GetValue() : linked->GetValueAt("TITL");
        else if (!db || !db->FindPerson(QStringView(value)))
            value.clear(); // a link to a person (an association) keeps the id the file gives it
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
        value.replace(u'\n', u'\r');
    }
    result.value = value;
    return result;
}

// The statuses of a child for each parent (adopted, step, ...) stand on its line in the parents'
// family. The file carries them as values of the child's link to that family ("FAMC._FREL",
// "FAMC._MREL.2" for the second parent pair), which the import puts back on the child line.
const char *const kChildLineStatusTags[] = {"_FREL", "_MREL"};

const TMyData *childLine(const TPerson &person, int pair, TChildLineIndex &childLines)
{
    return childLines.Find(person.GetParentFamily(pair), QString::fromLatin1(person.GetXref()));
}

QByteArray pairPath(const QByteArray &path, int pair)
{
    return pair == 0 ? path : path + '.' + QByteArray::number(pair + 1);
}

// A parents' family without father and mother is named by no parent column: the child's link
// to it carries the family's id instead ("FAMC", "FAMC.2"), which its siblings share.
QString parentlessFamilyId(const TPerson &person, int pair)
{
    const TMyData *family = person.GetParentFamily(pair);
    TPerson *father = nullptr, *mother = nullptr;
    if (family)
        family->GetPartners(father, mother);
    return family && !father && !mother ? QString::fromLatin1(family->GetXref()) : QString();
}

void collectChildLineStatuses(const TPerson &person, TCsvColumns &columns)
{
    for (int pair = 0; pair < person.CountParentFamilies(); ++pair) {
        if (!parentlessFamilyId(person, pair).isEmpty())
            columns.Persons.Add(pairPath("FAMC", pair));
        const TMyData *line = childLine(person, pair, columns.ChildLines);
        for (const char *tag : kChildLineStatusTags) {
            if (line && !line->GetValueAt(tag).isEmpty())
                columns.Persons.Add(pairPath("FAMC." + QByteArray(tag), pair));
        }
    }
}

// A child-line status of a "FAMC" column, when the link holds none of its own.
QString childLineStatus(const TPerson &person, const TPathValue &v, int pair, TChildLineIndex &childLines)
{
    if (!v.value.isEmpty() || GetTagPathHead(v.path) != "FAMC")
        return v.value;
    if (v.rest.isEmpty())
        return parentlessFamilyId(person, pair);
    const TMyData *line = childLine(person, pair, childLines);
    for (const char *tag : kChildLineStatusTags) {
        if (line && v.rest == tag)
            return line->GetValueAt(tag);
    }
    return v.value;
}

} // namespace

// ---- the header

void TPerson::CollectTagPaths(TCsvColumns &columns) const
{
    if (IndiNode) {
        TMyData::CollectTagPaths(IndiNode, columns.Persons);
        collectChildLineStatuses(*this, columns);
    }
}

TCsvColumns TAllData::CollectCsvTagPaths() const
{
    TCsvColumns columns;
    if (const TRecordList *persons = GetRecordList("INDI")) {
        for (int i = 0; i < persons->Count(); ++i) {
            if (const TPerson *person = persons->PersonAt(i))
                person->CollectTagPaths(columns);
            else if (const TMyData *node = persons->At(i))
                TMyData::CollectTagPaths(node, columns.Persons);
        }
    }
    if (const TRecordList *families = GetRecordList("FAM")) {
        for (int i = 0; i < families->Count(); ++i)
            if (const TMyData *family = families->At(i))
                TMyData::CollectFamilyTagPaths(family, columns.Families);
    }
    return columns;
}

void TAllData::WriteCsvHeader(QIODevice *file, TCsvColumns &columns, QChar separator, bool unicode, bool hashRefn,
                              int maxFamilies, int maxMedia, int maxParentFamilies)
{
    const QString refn = hashRefn ? QStringLiteral("#REFN") : QStringLiteral("REFN");
    WriteCsvField(file, QChar(), refn, unicode);
    const auto field = [&](const QString &text) { WriteCsvField(file, separator, text, unicode); };
    field(QStringLiteral("NAME"));
    for (int n = 1; n <= maxParentFamilies; ++n) {
        const QString suffix = n == 1 ? QString() : u'.' + number(n);
        field(QStringLiteral("FATH.NAME") + suffix);
        field(QStringLiteral("FATH.") + refn + suffix);
        field(QStringLiteral("MOTH.NAME") + suffix);
        field(QStringLiteral("MOTH.") + refn + suffix);
    }
    if (!hashRefn)
        columns.Persons.Remove("REFN");
    for (const QByteArray &path : columns.Persons.Paths()) {
        if (path == "NAME.SURN")
            field(QStringLiteral("SURN"));
        else if (path == "NAME.GIVN")
            field(QStringLiteral("GIVN"));
        else
            field(QString::fromLatin1(path));
    }
    for (int n = 1; n <= maxFamilies; ++n) {
        const QString fam = QStringLiteral("FAM.") + number(n) + u'.';
        field(fam + QStringLiteral("SPOU.NAME"));
        field(hashRefn ? fam + QStringLiteral("SPOU.#REFN") : QStringLiteral("MARR.SPOU.REFN.") + number(n));
        for (const QByteArray &path : columns.Families.Paths())
            field(fam + QString::fromLatin1(path));
    }
    static const char *const mediaColumns[] = {"OBJE.TITL.",          "OBJE._DATE.",     "OBJE.FILE.",
                                               "OBJE.FILE._ALTPATH.", "OBJE.FILE.FORM.", "OBJE.FILE._CTYP.",
                                               "OBJE._PRIM."};
    for (int n = 1; n <= maxMedia; ++n)
        for (const char *column : mediaColumns)
            field(QString::fromLatin1(column) + number(n));
    WriteCsvLineEnd(file, unicode);
}

// ---- the rows

void TPerson::WriteCsvRow(QIODevice *file, const TCsvColumns &columns, QChar separator, bool unicode,
                          int maxFamilies, int maxMedia, int maxParentFamilies, const QString &csvFilePath) const
{
    const auto field = [&](const QString &text) { WriteCsvField(file, separator, text, unicode); };
    const auto personFields = [&](const TPerson *person) {
        field(person ? person->GetDisplayNameWithoutId() : QString());
        field(person ? QString::fromLatin1(person->GetXref()) : QString());
    };
    WriteCsvField(file, QChar(), QString::fromLatin1(GetXref()), unicode);
    field(GetPrimaryNameWithoutId());

    for (int i = 0; i < maxParentFamilies; ++i) {
        TPerson *father = nullptr;
        TPerson *mother = nullptr;
        if (const TMyData *family = GetParentFamily(i))
            family->GetPartners(father, mother);
        personFields(father);
        personFields(mother);
    }

    // Every row has the header's columns; a person without a record leaves them empty.
    const QString csvFolder = ExtractFolderPart(csvFilePath);
    for (const QByteArray &path : columns.Persons.Paths()) {
        if (!IndiNode) {
            field(QString());
            continue;
        }
        const TPathValue v = pathValue(IndiNode, path, true, columns);
        if (GetTagPathLast(v.path) != "_ALTPATH") {
            field(childLineStatus(*this, v, v.occurrence > 0 ? v.occurrence - 1 : 0, columns.ChildLines));
            continue;
        }
        // The folder of the file relative to the CSV file, never the stored alternative path.
        QString fileValue;
        if (v.node) {
            QByteArray filePath = v.rest;
            const qsizetype dot = filePath.lastIndexOf('.');
            filePath = dot < 0 ? QByteArray() : filePath.left(dot);
            fileValue = filePath.isEmpty() ? v.node->GetValue() : v.node->GetValueAt(filePath);
        }
        field(fileValue.isEmpty() ? QString() : MakeRelativeMediaPath(csvFolder, ExtractFolderPart(fileValue)));
    }

    for (int i = 0; i < maxFamilies; ++i) {
        personFields(GetPartner(i));
        const TMyData *family = GetFamily(i);
        for (const QByteArray &path : columns.Families.Paths())
            field(family ? pathValue(family, path, false, columns).value : QString());
    }

    static const char *const mediaPaths[] = {"TITL",      "_DATE",      "FILE", "FILE._ALTPATH",
                                             "FILE.FORM", "FILE._CTYP", "_PRIM"};
    for (int i = 0; i < maxMedia; ++i) {
        const bool exists = IndiNode && IndiNode->GetMediaNode(i);
        for (const char *path : mediaPaths) {
            const QString value = exists ? IndiNode->GetMediaValueAt(i, path) : QString();
            field(isDatePath(path) ? csvDate(columns, nullptr, value) : value);
        }
    }
    WriteCsvLineEnd(file, unicode);
}

// ---- the order of the rows

namespace
{

// The children of every family as places in the chain, in the family's order.
std::vector<std::vector<int>> familyChildren(const TAllData &data, const std::unordered_map<const TPerson *, int> &place)
{
    std::vector<std::vector<int>> families;
    const TRecordList *list = data.GetRecordList("FAM");
    for (int i = 0; list && i < list->Count(); ++i) {
        const TMyData *family = list->At(i);
        std::vector<int> children;
        for (int c = 0; family && c < family->GetChildCount(); ++c) {
            const TMyData *line = family->GetChild(c);
            if (line->GetTag() != "CHIL")
                continue;
            const auto found = place.find(data.FindPerson(QStringView(line->GetValue())));
            if (found != place.end() && std::find(children.begin(), children.end(), found->second) == children.end())
                children.push_back(found->second);
        }
        if (children.size() > 1)
            families.push_back(std::move(children));
    }
    return families;
}

} // namespace

std::vector<TPerson *> CsvRowOrder(TPerson *first, const TAllData &data, int *unordered)
{
    std::vector<TPerson *> chain;
    std::unordered_map<const TPerson *, int> place;
    for (TPerson *person = first; person; person = person->GetNext()) {
        place.emplace(person, int(chain.size()));
        chain.push_back(person);
    }
    const std::vector<std::vector<int>> families = familyChildren(data, place);
    // Each child after its elder sibling; otherwise the chain's order (the smallest place first).
    std::vector<std::vector<int>> next(chain.size());
    std::vector<int> before(chain.size(), 0);
    for (const std::vector<int> &children : families) {
        for (size_t c = 1; c < children.size(); ++c) {
            next[size_t(children[c - 1])].push_back(children[c]);
            ++before[size_t(children[c])];
        }
    }
    std::priority_queue<int, std::vector<int>, std::greater<int>> ready;
    for (size_t i = 0; i < chain.size(); ++i)
        if (before[i] == 0)
            ready.push(int(i));
    std::vector<TPerson *> rows;
    std::vector<int> row(chain.size(), -1);
    size_t scan = 0;
    while (rows.size() < chain.size()) {
        int at = -1;
        if (!ready.empty()) {
            at = ready.top();
            ready.pop();
        } else {
            // Orders that contradict each other: the first person left goes on.
            while (row[scan] >= 0)
                ++scan;
            at = int(scan);
        }
        if (row[size_t(at)] >= 0)
            continue;
        row[size_t(at)] = int(rows.size());
        rows.push_back(chain[size_t(at)]);
        for (const int n : next[size_t(at)])
            if (--before[size_t(n)] == 0 && row[size_t(n)] < 0)
                ready.push(n);
    }
    if (unordered) {
        *unordered = 0;
        for (const std::vector<int> &children : families) {
            for (size_t c = 1; c < children.size(); ++c) {
                if (row[size_t(children[c - 1])] > row[size_t(children[c])]) {
                    ++*unordered;
                    break;
                }
            }
        }
    }
    return rows;
}
