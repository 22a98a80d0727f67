#include "GedcomLineCompare.h"

#include "GedcomReadSupport.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

#include <map>
#include <vector>

namespace gedtest
{
namespace
{

struct Entry {
    QByteArray Path;
    QString Value;
};

struct Record {
    QByteArray Type;
    QByteArray Xref;
    std::vector<Entry> Entries;
};

bool leftOut(const QByteArray &type)
{
    return type == "TRLR" || type == "SUBM" || type == "SUBN";
}

/// The header lines that belong to the family (its language, place form, note, copyright,
/// submission and other programs' tag labels); the rest of the header describes the file and
/// the program that wrote it, and a save writes it anew.
bool ownedHeaderLine(const QByteArray &tag)
{
    for (const char *owned : {"LANG", "PLAC", "NOTE", "COPR", "SUBN", "_SCHEMA"})
        if (tag == owned)
            return true;
    return false;
}

/// The line a continuation continues: its parent, but for the record line of a record that holds
/// no text, where the continuation goes on the last line with text above it (as read).
std::size_t continued(const Record &record, qsizetype parent)
{
    const bool holdsText = record.Type == "NOTE" || !record.Entries.front().Value.isEmpty();
    if (parent > 0 || holdsText)
        return std::size_t(parent);
    for (std::size_t i = record.Entries.size(); i-- > 1;)
        if (!record.Entries[i].Value.isEmpty())
            return i;
    return 0;
}

/// The lines of a file decoded as the import decodes them: by the header's character set, and
/// without one as UTF-8 where the bytes are UTF-8.
std::vector<Seen> linesOf(const QByteArray &bytes)
{
    std::vector<Seen> lines = readBytes(bytes);
    const bool declared = std::any_of(lines.begin(), lines.end(), [](const Seen &line) {
        return line.Level == 1 && line.Tag == "CHAR";
    });
    if (declared)
        return lines;
    TGedcomLineReader reader;
    reader.OpenData(bytes);
    reader.DetectEncoding();
    reader.SetEncoding(TGedcomEncoding::Utf8);
    return readAll(reader, false);
}

/// The records of a file with CONC and CONT folded into the line they continue; change stamps
/// are left out.
std::vector<Record> recordsOf(const QByteArray &bytes)
{
    std::vector<Record> records;
    std::vector<qsizetype> open; // entry index by level (0: the record line)
    QByteArray path;
    std::vector<qsizetype> pathLengths;
    int skipBelow = -1; // lines deeper than this level are left out
    for (const Seen &line : linesOf(bytes)) {
        if (line.Level < 0)
            continue;
        if (line.Level == 0) {
            skipBelow = -1;
            if (leftOut(line.Tag)) {
                skipBelow = 0;
                continue;
            }
            records.push_back({line.Tag, line.Xref, {}});
            records.back().Entries.push_back({QByteArray(), line.Value});
            open.assign(1, 0);
            pathLengths.assign(1, 0);
            path.clear();
            continue;
        }
        if (records.empty() || (skipBelow >= 0 && line.Level > skipBelow))
            continue;
        skipBelow = -1;
        Record &record = records.back();
        if (line.Level == 1 && record.Type == "HEAD" && !ownedHeaderLine(line.Tag)) {
            skipBelow = 1;
            continue;
        }
        if (line.Tag == "CONC" || line.Tag == "CONT") {
            if (std::size_t(line.Level) <= open.size()) {
                QString &value = record.Entries[continued(record, open[std::size_t(line.Level - 1)])].Value;
                if (line.Tag == "CONT")
                    value += u'\n';
                value += line.Value;
            }
            continue;
        }
        if (line.Tag == "CHAN") {
            skipBelow = line.Level;
            continue;
        }
        const std::size_t level = std::min<std::size_t>(std::size_t(line.Level), open.size());
        open.resize(level);
        pathLengths.resize(level);
        path.truncate(pathLengths.back());
        if (!path.isEmpty())
            path += '.';
        path += line.Tag;
        pathLengths.push_back(path.size());
        open.push_back(qsizetype(record.Entries.size()));
        record.Entries.push_back({path, line.Value});
    }
    return records;
}

// ---- the normalisations the README lists

bool isEventTag(QByteArrayView tag)
{
    static const char *const events[] = {
        "BIRT", "CHR",  "DEAT", "BURI", "CREM", "ADOP", "BAPM", "BARM", "BASM", "BLES", "CHRA",
        "CONF", "FCOM", "ORDN", "NATU", "EMIG", "IMMI", "CENS", "PROB", "WILL", "GRAD", "RETI",
        "ANUL", "DIV",  "DIVF", "ENGA", "MARB", "MARC", "MARR", "MARL", "MARS", "EVEN"};
    for (const char *event : events)
        if (tag == QByteArrayView(event))
            return true;
    return false;
}

QByteArrayView lastTag(const QByteArray &path)
{
    const qsizetype dot = path.lastIndexOf('.');
    return QByteArrayView(path).sliced(dot + 1);
}

QString simplified(QString text)
{
    return text.replace(u',', u' ').simplified();
}

/// Given names without call-name marks: a call name in apostrophes moves to its own tag, quotes,
/// underscores and the other marks are left out.
QString givenWithoutMarks(QString given)
{
    const qsizetype first = given.indexOf(u'\''), last = given.lastIndexOf(u'\'');
    if (first >= 0 && first < last)
        given.remove(first, last - first + 1);
    for (const QChar mark : {u'"', u'_', u'*', u'<', u'>', u'\u00B0'})
        given.replace(mark, u' ');
    return simplified(given);
}

struct NameParts {
    QString Given, Surname, Suffix;
    bool Slashes = false;
};

/// A NAME value split at its first and last slash.
NameParts splitName(const QString &value)
{
    const qsizetype first = value.indexOf(u'/'), last = value.lastIndexOf(u'/');
    if (first < 0)
        return {value, QString(), QString(), false};
    if (first == last)
        return {value.left(first), value.mid(first + 1), QString(), true};
    return {value.left(first), value.mid(first + 1, last - first - 1), value.mid(last + 1), true};
}

/// A NAME line in one form: name pieces without their marks, blanks between the parts, a slash
/// in a piece (written as a backslash) as a slash, a suffix without given names as the given names.
QString nameLine(NameParts parts, bool withSlashes)
{
    for (QString *part : {&parts.Given, &parts.Surname, &parts.Suffix})
        part->replace(u'\\', u'/');
    if (simplified(parts.Given).isEmpty())
        std::swap(parts.Given, parts.Suffix);
    QString text = givenWithoutMarks(parts.Given);
    if (withSlashes || parts.Slashes)
        text += QStringLiteral(" /") + simplified(parts.Surname) + QStringLiteral("/ ") + simplified(parts.Suffix);
    text = text.trimmed();
    return text == u"//" ? QString() : text;
}

QString pieceOf(const std::vector<Entry> &entries, std::size_t name, const char *tag)
{
    const QByteArray path = entries[name].Path + '.' + tag;
    for (std::size_t i = name + 1; i < entries.size() && entries[i].Path.startsWith(entries[name].Path + '.'); ++i)
        if (entries[i].Path == path)
            return entries[i].Value;
    return QString();
}

/// The NAME line of a person as the pieces below it give it, else as its value gives it with
/// the empty surname written out ("//").
QString originalNameLine(const std::vector<Entry> &entries, std::size_t name)
{
    NameParts parts = splitName(entries[name].Value);
    const QString given = pieceOf(entries, name, "GIVN"), surname = pieceOf(entries, name, "SURN");
    if (!given.isEmpty() || !surname.isEmpty()) {
        parts.Given = given.isEmpty() && surname.isEmpty() ? parts.Given : given;
        if (!surname.isEmpty())
            parts.Surname = surname;
        parts.Suffix = pieceOf(entries, name, "NSFX");
    } else if (const QString suffix = pieceOf(entries, name, "NSFX"); !suffix.isEmpty()) {
        parts.Suffix = suffix;
    }
    parts.Given = pieceOf(entries, name, "NPFX") + u' ' + parts.Given;
    parts.Surname = pieceOf(entries, name, "SPFX") + u' ' + parts.Surname;
    return nameLine(parts, true);
}

bool isNamePiece(const QByteArray &path)
{
    static const char *const pieces[] = {"NAME.NPFX", "NAME.GIVN", "NAME.NICK", "NAME.SPFX", "NAME.SURN",
                                         "NAME.NSFX"};
    return std::any_of(std::begin(pieces), std::end(pieces), [&](const char *piece) { return path == piece; });
}

/// A residence's value that names a place (no colon, semicolon or line break) is its place.
bool namesPlace(const QString &value)
{
    return !value.isEmpty() && value.compare(u"Y", Qt::CaseInsensitive) != 0 && !value.contains(u':') &&
           !value.contains(u';') && !value.contains(u'\n');
}

/// What the README allows to change between the file read and the file written, applied to the
/// original's records (`original`) or to both.
void normalise(Record &record, bool original)
{
    if (original && record.Type == "_PLAC" && record.Xref.isEmpty()) {
        // another program's place record: a location record named by its text
        record.Type = "_LOC";
        record.Entries.insert(record.Entries.begin() + 1, {QByteArrayLiteral("NAME"), record.Entries[0].Value});
        record.Entries[0].Value.clear();
    }
    std::vector<Entry> out;
    std::vector<Entry> &entries = record.Entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry entry = entries[i];
        const bool leaf = i + 1 == entries.size() || !entries[i + 1].Path.startsWith(entry.Path + '.');
        const QByteArrayView tag = lastTag(entry.Path);
        if (record.Type == "INDI" && entry.Path == "NAME") {
            entry.Value = original ? originalNameLine(entries, i) : nameLine(splitName(entry.Value), false);
        } else if (record.Type == "INDI" && isNamePiece(entry.Path)) {
            entry.Value = tag == "GIVN" ? givenWithoutMarks(entry.Value) : simplified(entry.Value);
        } else if (tag == "DATE") {
            entry.Value = entry.Value.toUpper();
        } else if (entry.Value == u"Y" && isEventTag(tag)) {
            entry.Value.clear();
        }
        if (original) {
            if (leaf && entry.Value.isEmpty() && !tag.startsWith('_') && !isEventTag(tag) && !entry.Path.isEmpty())
                continue; // an empty line without sub-lines
            if (record.Type == "INDI" && (entry.Path == "ADDR" || entry.Path.startsWith("ADDR.")))
                entry.Path.prepend("RESI."); // an address of the person is a residence
            if (record.Type == "INDI" && entry.Path == "RESI" && namesPlace(entry.Value) &&
                pieceOf(entries, i, "PLAC").isEmpty()) {
                out.push_back({entry.Path, QString()});
                entry.Path += ".PLAC";
            }
        }
        out.push_back(std::move(entry));
    }
    entries = std::move(out);
}

/// The value as compared: a pointer by the type of record it points at.
QString comparedValue(const Entry &entry, const QHash<QByteArray, QByteArray> &types)
{
    const QString &value = entry.Value;
    if (value.size() > 2 && value.startsWith(u'@') && value.endsWith(u'@') && !value.contains(u' ')) {
        const QByteArray type = types.value(value.toUtf8(), QByteArrayLiteral("?"));
        return u'@' + QString::fromLatin1(type) + u'@';
    }
    return value;
}

using Counts = std::map<QString, int>;

void count(Counts &counts, const Record &record, const QHash<QByteArray, QByteArray> &types)
{
    for (const Entry &entry : record.Entries)
        ++counts[QString::fromUtf8(entry.Path) + u' ' + comparedValue(entry, types)];
}

QHash<QByteArray, QByteArray> typesOf(const std::vector<Record> &records)
{
    QHash<QByteArray, QByteArray> types;
    for (const Record &record : records)
        if (!record.Xref.isEmpty())
            types.insert(record.Xref, record.Type);
    return types;
}

void listLost(const Counts &before, const Counts &after, const QString &record, LostLines &lost)
{
    for (const auto &[line, n] : before) {
        lost.Compared += n;
        const auto found = after.find(line);
        const int missing = n - (found == after.end() ? 0 : found->second);
        for (int i = 0; i < missing; ++i)
            lost.Lines << record + QStringLiteral(": ") + QString(line).replace(u'\n', QLatin1String("\\n"));
    }
}

/// The key a family is found again by: its partners, else its children, numbered when two
/// families share it.
QHash<QByteArray, QString> familyKeys(const std::vector<Record> &records)
{
    QHash<QByteArray, QString> keys;
    std::map<QString, int> seen;
    for (const Record &record : records) {
        if (record.Type != "FAM" || record.Xref.isEmpty())
            continue;
        QStringList partners, children;
        for (const Entry &entry : record.Entries) {
            if (entry.Path == "HUSB" || entry.Path == "WIFE")
                partners << entry.Value;
            else if (entry.Path == "CHIL")
                children << entry.Value;
        }
        partners.sort();
        children.sort();
        QString key = partners.isEmpty() ? QStringLiteral("children ") + children.join(u' ')
                                         : partners.join(u' ');
        if (const int n = seen[key]++; n > 0)
            key += QStringLiteral(" #%1").arg(n + 1);
        keys.insert(record.Xref, u'{' + key + u'}');
    }
    return keys;
}

void countFamilyLines(Counts &counts, const Record &record, const QHash<QByteArray, QByteArray> &types,
                      const QHash<QByteArray, QString> &families)
{
    QStringList children;
    for (const Entry &entry : record.Entries) {
        QString value = entry.Value;
        if (value.size() > 2 && value.startsWith(u'@') && value.endsWith(u'@') && !value.contains(u' ')) {
            const QByteArray xref = value.toUtf8();
            const QByteArray type = types.value(xref, QByteArrayLiteral("?"));
            value = type == "INDI"  ? value
                    : type == "FAM" ? families.value(xref)
                                    : u'@' + QString::fromLatin1(type) + u'@';
        }
        if (lastTag(entry.Path) == "DATE" || lastTag(entry.Path) == "_DATE") {
            // The same date in other blanks or with a day of two digits, and a text kept as a date phrase, say the same.
            static const QRegularExpression leadingZeros(QStringLiteral("\\b0+(?=\\d)"));
            value = value.simplified().remove(leadingZeros);
            if (value.startsWith(u'(') && value.endsWith(u')'))
                value = value.mid(1, value.size() - 2).simplified();
        }
        if (entry.Path == "CHIL")
            children << value;
        ++counts[QString::fromUtf8(entry.Path) + u' ' + value];
    }
    if (children.size() > 1)
        ++counts[QStringLiteral("CHIL order ") + children.join(u' ')];
}

} // namespace

FamilyDifferences CompareFamilyGedcoms(const QByteArray &before, const QByteArray &after)
{
    struct Side {
        std::vector<Record> records;
        QHash<QByteArray, QByteArray> types;
        QHash<QByteArray, QString> families;
        std::map<QString, Counts> byRecord;
    };
    Side sides[2];
    const QByteArray *files[2] = {&before, &after};
    for (int s = 0; s < 2; ++s) {
        Side &side = sides[s];
        side.records = recordsOf(*files[s]);
        for (Record &record : side.records)
            normalise(record, false);
        side.types = typesOf(side.records);
        side.families = familyKeys(side.records);
        for (const Record &record : side.records) {
            // Persons by id, families by key; records of other kinds are compared as one heap
            // of their type, since a CSV file gives them new ids.
            const QString name = record.Type == "INDI"  ? QString::fromLatin1("INDI " + record.Xref)
                                 : record.Type == "FAM" ? QStringLiteral("FAM ") + side.families.value(record.Xref)
                                                        : QString::fromLatin1(record.Type);
            countFamilyLines(side.byRecord[name], record, side.types, side.families);
        }
    }
    FamilyDifferences result;
    const auto differ = [&](const Side &from, const Side &to, QStringList &out, bool counted) {
        for (const auto &[name, counts] : from.byRecord) {
            const auto other = to.byRecord.find(name);
            LostLines lines;
            listLost(counts, other == to.byRecord.end() ? Counts() : other->second, name, lines);
            out << lines.Lines;
            if (counted)
                result.Compared += lines.Compared;
        }
    };
    differ(sides[0], sides[1], result.Lost, true);
    differ(sides[1], sides[0], result.Gained, false);
    return result;
}

LostLines CompareGedcomLines(const QByteArray &original, const QByteArray &written)
{
    std::vector<Record> before = recordsOf(original);
    std::vector<Record> after = recordsOf(written);
    for (Record &record : before)
        normalise(record, true);
    for (Record &record : after)
        normalise(record, false);
    const QHash<QByteArray, QByteArray> typesBefore = typesOf(before), typesAfter = typesOf(after);

    QHash<QByteArray, const Record *> written_;
    for (const Record &record : after)
        if (!record.Xref.isEmpty())
            written_.insert(record.Type + ' ' + record.Xref, &record);

    // Records found again by type and xref are compared one by one; the rest of each type (no
    // xref, or one given anew) together.
    LostLines lost;
    std::map<QByteArray, Counts> restBefore, restAfter;
    QHash<const Record *, bool> matched;
    for (const Record &record : before) {
        const Record *again = record.Xref.isEmpty() ? nullptr : written_.value(record.Type + ' ' + record.Xref);
        if (!again || matched.contains(again)) {
            count(restBefore[record.Type], record, typesBefore);
            continue;
        }
        matched.insert(again, true);
        Counts a, b;
        count(a, record, typesBefore);
        count(b, *again, typesAfter);
        listLost(a, b, QString::fromLatin1(record.Type + ' ' + record.Xref), lost);
    }
    for (const Record &record : after)
        if (!matched.contains(&record))
            count(restAfter[record.Type], record, typesAfter);
    for (const auto &[type, counts] : restBefore)
        listLost(counts, restAfter[type], QString::fromLatin1(type + " (xref given anew)"), lost);
    return lost;
}

} // namespace gedtest
