/*
 * Splits 8-bit CSV records into fields, sorts header names into kinds of column, merges whole
 * names into a person's name parts and runs the import of a file. One walker, ForEachCsvField,
 * holds the quoting rules, so counting separators, fetching one field and splitting a whole record
 * agree on where a field ends. TCsvFields keeps offsets into the record it owns and hands out
 * views, which end with the object or once TakeAscii gives the bytes away. ImportCsvFile lets
 * TCsvImportRun fill a separate family and moves it into the target only after success; the run
 * calls back into the splitting, header and name functions here.
 */
#include "fileformats/CsvImport.h"

#include "fileformats/CsvFile.h"
#include "fileformats/CsvImportRun.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/ImportReport.h"
#include "foundation/DateSort.h"
#include "foundation/FileReaders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "model/AllData.h"
#include "model/FreshFamily.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordMerge.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>

#include <algorithm>
#include <map>
#include <memory>
#include <type_traits>
#include <vector>

namespace
{

// Walks the fields of a record; `visit` gets each field's text and returns false to stop. A
// field that is its bytes as they stand is handed over as a view into the record.
template <typename Visit> void ForEachCsvField(QByteArrayView record, char separator, Visit visit)
{
    // A record has one field more than it has separators outside quotes: an empty record still
    // gives one empty field, and "a," gives "a" and then an empty one.
    qsizetype i = 0;
    const qsizetype size = record.size();
    QByteArray field;
    for (;;) {
        // The buffer is used again for the next field, so a view given to `visit` holds only
        // during that call; a caller that keeps the text must copy it.
        field.clear();
        QByteArrayView text;
        bool afterCr = false;
        // Brings line breaks to one form: a CR is stored as CR LF at once, and an LF straight
        // after it is dropped so that CR LF does not become CR LF LF. A lone LF stays as it is.
        const auto take = [&field, &afterCr](char c) {
            const bool skip = c == '\n' && afterCr;
            afterCr = c == '\r';
            if (skip)
                return;
            field += c;
            if (c == '\r')
                field += '\n';
        };
        if (i < size && (record[i] == '"' || record[i] == '\'')) {
            const char quote = record[i++];
            while (i < size) {
                if (record[i] == quote) {
                    // A doubled quote stands for one and keeps the field open, so both bytes are
                    // passed over together; a single one closes the field.
                    if (i + 1 < size && record[i + 1] == quote) {
                        take(quote);
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                take(record[i++]);
            }
            // Text behind the closing quote is skipped, so that `i` stands on a separator or at
            // the end as after an unquoted field. A quote that is never closed has already taken
            // the rest of the record.
            while (i < size && record[i] != separator)
                ++i;
            text = field;
        } else {
            // A field without line breaks is its bytes as they stand: no copy of them is made.
            qsizetype end = record.sliced(i).indexOf(separator);
            // The index found counts from `i`, not from the start of the record. In "ab,cd" with
            // `i` at 3 there is no separator left, so the field runs to the end, 5.
            end = end < 0 ? size : i + end;
            const QByteArrayView bytes = record.sliced(i, end - i);
            if (!bytes.contains('\r') && !bytes.contains('\n')) {
                text = bytes;
                i = end;
            } else {
                while (i < size && record[i] != separator)
                    take(record[i++]);
                text = field;
            }
        }
        // Decided before the separator is stepped over: a separator in the last place leaves `i`
        // below `size`, and one more turn delivers the empty field behind it.
        const bool last = i >= size;
        if (!visit(text) || last)
            return;
        ++i; // the separator
    }
}

// The top bit of any byte survives the OR: 0x41 with 0xC3 gives 0xC3, which is not below 0x80. No
// bytes at all count as ASCII.
bool IsPlainAscii(QByteArrayView bytes)
{
    uchar any = 0;
    for (const char c : bytes)
        any |= uchar(c);
    return any < 0x80;
}

} // namespace

QByteArray GetCsvField(QByteArrayView record, char separator, int n)
{
    if (n <= 0)
        return QByteArray();
    QByteArray result;
    int index = 0;
    ForEachCsvField(record, separator, [&](QByteArrayView field) {
        // Returning false at the n-th field ends the walk, so the rest of the record is not split.
        if (++index < n)
            return true;
        result = field.toByteArray();
        return false;
    });
    return index == n ? result : QByteArray();
}

std::vector<QByteArray> SplitCsvFields(QByteArrayView record, char separator)
{
    std::vector<QByteArray> fields;
    ForEachCsvField(record, separator, [&](QByteArrayView field) {
        fields.push_back(field.toByteArray());
        return true;
    });
    return fields;
}

TCsvFields::TCsvFields(QByteArray record, char separator) : m_record(std::move(record))
{
    ForEachCsvField(m_record, separator, [this](QByteArrayView field) {
        // A field copied while split (quoted, or with line breaks) is kept apart; any other lies
        // in the record.
        const bool inRecord = field.empty() || (field.data() >= m_record.constData() &&
                                                field.data() < m_record.constData() + m_record.size());
        if (inRecord) {
            // Offsets are stored rather than views. With a comma as separator, the record
            // `ab,"c,d",` gives {0, 2}, then {-2, 3} for the first copy, then {-1, 0} for the
            // empty field at the end.
            m_fields.push_back({field.isEmpty() ? -1 : field.data() - m_record.constData(), field.size()});
        } else {
            m_fields.push_back({-2 - qsizetype(m_copies.size()), field.size()});
            m_copies.push_back(field.toByteArray());
        }
        return true;
    });
}

QByteArrayView TCsvFields::Bytes(int i) const
{
    // A record shorter than the header is normal: the columns it lacks read as empty.
    if (i < 0 || size_t(i) >= m_fields.size())
        return {};
    const auto [at, size] = m_fields[size_t(i)];
    if (at == -1)
        return {};
    // Undoes the coding of the constructor: -2 is copy 0, -3 is copy 1.
    if (at < -1)
        return m_copies[size_t(-2 - at)];
    return QByteArrayView(m_record).sliced(at, size);
}

QString TCsvFields::Text(int i) const
{
    return Utf8ToWide(Bytes(i)).trimmed();
}

// An empty result can mean a blank field or one with other letters; IsAscii tells the two apart.
QLatin1StringView TCsvFields::AsciiText(int i) const
{
    const QByteArrayView bytes = Bytes(i);
    return IsPlainAscii(bytes) ? QLatin1StringView(bytes).trimmed() : QLatin1StringView();
}

QByteArray TCsvFields::TakeAscii(int i, QLatin1StringView &text)
{
    // The view is taken before the bytes move. Moving a QByteArray hands over its buffer without
    // relocating it, so `text` stays valid as long as the returned owner is kept. When the text is
    // empty nothing is taken and the fields stay readable.
    text = AsciiText(i);
    if (text.isEmpty())
        return {};
    QByteArray owner;
    const qsizetype at = m_fields[size_t(i)].first;
    if (at < -1) {
        owner = std::move(m_copies[size_t(-2 - at)]);
    } else {
        owner = std::move(m_record);
        m_fields.clear();
    }
    m_copies.clear();
    m_fields.clear();
    return owner;
}

bool TCsvFields::IsAscii(int i) const
{
    return IsPlainAscii(Bytes(i));
}

int CountSeparatorsOutsideQuotes(QByteArrayView record, char separator)
{
    int fields = 0;
    ForEachCsvField(record, separator, [&](QByteArrayView) { return ++fields, true; });
    // The walk visits at least one field, so the result is never negative; an empty record gives
    // 0.
    return fields - 1;
}

TCsvColumnKind GetCsvColumnKind(const QByteArray &columnName)
{
    using K = TCsvColumnKind;
    // The order matters, because the first fragment contained in the name wins. "FATH.NAME" must
    // meet its own entry before "NAME", or a father's name would count as the person's. A new
    // longer path therefore goes above any shorter fragment it contains.
    static const std::pair<const char *, K> fragments[] = {
        {"MARR.SPOU.NAME", K::Other},
        {"MARR.SPOU.REFN", K::Other},
        {"MARR.DATE", K::Other},
        {"MARR.PLAC", K::Other},
        {"FATH.NAME", K::Other},
        {"FATH.REFN", K::Other},
        {"FATH.#REFN", K::Other},
        {"MOTH.NAME", K::Other},
        {"MOTH.REFN", K::Other},
        {"MOTH.#REFN", K::Other},
        {"BIRT.DATE", K::Other},
        {"BIRT.PLAC", K::Other},
        {"CHR.DATE", K::Other},
        {"CHR.ADDR", K::Other},
        {"CHR.PLAC", K::Other},
        {"CONF.DATE", K::Other},
        {"CONF.ADDR", K::Other},
        {"CONF.PLAC", K::Other},
        {"DEAT.DATE", K::Other},
        {"DEAT.PLAC", K::Other},
        {"BURI.DATE", K::Other},
        {"BURI.PLAC", K::Other},
        {"REFN", K::Identifier},
        {"#REFN", K::Identifier},
        {"NAME", K::Name},
        {"SURN", K::Surname},
        {"GIVN", K::GivenName},
        {"SEX", K::Other},
        {"OCCU", K::Other},
        {"RELI", K::Other},
        {"GODP", K::Other},
        {"NOTE", K::Other},
        {"SOUR", K::Other},
        {"OBJE.FILE", K::Other},
        {"OBJE.TITL", K::Other},
        {"_UID", K::Other},
        {"CHAN.DATE", K::Other},
        {"CHAN.DATE.TIME", K::Other},
    };
    const QByteArray name = columnName.trimmed().toUpper();
    for (const auto &[fragment, kind] : fragments) {
        if (name.contains(fragment))
            return kind;
    }
    // Such a column, for example "RESI.PLAC", can still be read by its path, but readHeader does
    // not count it when it decides whether the header names anything readable.
    return K::NotRecognised;
}

bool IsKnownColumnName(const QByteArray &text)
{
    if (text.isEmpty() || text.contains(' ') || text.contains('\n') || text.endsWith('.'))
        return false;
    for (const char c : text) {
        // The cast keeps bytes from 0x80 up from reaching isalnum as negative numbers. A locale
        // may count some of them as letters, so they are turned away separately below.
        if (!isalnum(uchar(c)) && c != '?' && c != '_' && c != '.' && c != '#')
            return false;
        if (uchar(c) >= 0x80)
            return false;
    }
    const QByteArray upper = text.toUpper();
    // A dot or a leading underscore is enough here: the tags of such a path are not looked up.
    // Only a plain word goes on to the list of tags, and without that list it is not known.
    if (text.contains('.') || text.startsWith('_') || upper == "#REFN" || upper == "REFN" ||
        upper == "GIVN" || upper == "SURN")
        return true;
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    return info && info->IsKnownIndiTag(upper);
}

QString CleanColumnLabel(const QString &text)
{
    QString label = text;
    label.replace(u'\n', u' ');
    // One pass only halves a run of blanks, so it is repeated: five become three, then two, then
    // one.
    while (label.contains(QStringLiteral("  ")))
        label.replace(QStringLiteral("  "), QStringLiteral(" "));
    return label;
}

namespace
{

template <typename View> QString WideText(View text)
{
    QString wide;
    wide += text;
    return wide;
}

// Asked before toLatin1, which cannot keep a character from 0x100 up.
bool IsLatin1Text(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

/// The whole name merged into the person's name parts, for a value given as a QStringView or a
/// QLatin1StringView; `letGo` frees the value's text once the given names are stored.
template <typename View, typename LetGo> void applyCsvNameTo(TPerson *person, View value, LetGo letGo)
{
    value = value.trimmed();
    if (value.isEmpty())
        return;
    TMyData *indi = person->GetIndiNode();
    QString surname = person->GetValueAt("NAME.SURN");
    // The given names are compared where they are stored: at the second reading they may be
    // megabytes.
    const TMyData *givenNode = indi ? indi->FindAt("NAME.GIVN") : nullptr;
    const auto givenContains = [givenNode](View part) {
        return givenNode && givenNode->RawValue().visit([part](auto given) { return given.contains(part); });
    };
    const bool givenEmpty = !givenNode || givenNode->IsValueEmpty();
    enum { Keep, Candidate, Joined } givenMade = Keep;
    View givenCandidate;
    // `asked` counts only when given names are already stored; with none, the candidate is taken
    // as it is. It remains a view into the value, so it must be stored before `letGo`.
    const auto takeGiven = [&](View candidate, bool asked) {
        givenCandidate = candidate;
        if (givenEmpty)
            givenMade = Candidate;
        else if (asked)
            givenMade = Joined;
    };
    const auto addSurname = [&surname](View candidate) {
        surname += QStringLiteral(" (");
        surname += candidate;
        surname += u')';
    };
    const qsizetype firstSlash = value.indexOf(u'/');
    const qsizetype lastSlash = value.lastIndexOf(u'/');
    const qsizetype blank = value.lastIndexOf(u' ');
    // "Anna /Berg/" gives the surname "Berg" and the given names "Anna". A single slash does not
    // count as this form and falls to the cases below.
    if (firstSlash >= 0 && lastSlash > firstSlash) {
        // A name in GEDCOM form: the surname stands between the slashes.
        const View surnameCandidate = value.sliced(firstSlash + 1, lastSlash - firstSlash - 1).trimmed();
        const View candidate = value.first(firstSlash).trimmed();
        if (surname.isEmpty())
            surname = WideText(surnameCandidate);
        else if (!surnameCandidate.isEmpty() && !surname.contains(surnameCandidate))
            addSurname(surnameCandidate);
        takeGiven(candidate, !candidate.isEmpty() && !givenContains(candidate));
    } else if (blank < 0) {
        // One word may be either part of the name. If it is already known nothing changes; with no
        // surname stored "Berg" becomes "(Berg)", and beside "Holm" it gives "Holm Berg".
        if (value == surname || givenContains(value))
            return;
        if (surname.isEmpty())
            surname = QLatin1Char('(') + WideText(value) + QLatin1Char(')');
        else
            (surname += u' ') += value;
    } else {
        // The last word is the surname: "Anna Maria Berg" gives "Berg" and "Anna Maria". Beside a
        // stored "Holm" the surname becomes "Holm (Berg)". Parts already contained are not added,
        // so merging the same name of this form again leaves both parts alone.
        const View surnameCandidate = value.sliced(blank + 1);
        const View candidate = value.first(blank).trimmed();
        if (surname.isEmpty())
            surname = WideText(surnameCandidate);
        else if (surname != surnameCandidate && !surname.contains(surnameCandidate))
            addSurname(surnameCandidate);
        takeGiven(candidate, !givenContains(candidate));
    }
    // The given names are stored first and the value let go; the whole name is then made in
    // one piece from them, so that a name of megabytes is held twice at most.
    if (givenMade == Joined) {
        QString joined = givenNode->GetValue();
        // The 3 is room for " (" and ")", so the joined text is built without growing its buffer.
        joined.reserve(joined.size() + givenCandidate.size() + 3);
        (joined += QStringLiteral(" (")) += givenCandidate;
        joined += u')';
        person->SetValueAt("NAME.GIVN", joined);
    } else if (givenMade == Candidate) {
        if constexpr (std::is_same_v<View, QLatin1StringView>)
            indi->SetLatin1ValueAt("NAME.GIVN",
                                   {QByteArrayView(givenCandidate.data(), givenCandidate.size())});
        else
            person->SetValueAt("NAME.GIVN", WideText(givenCandidate));
    }
    // From here `value` and `givenCandidate` point at freed text and must not be read; `surname`
    // is a string of its own and stays usable.
    letGo();
    // Looked up afresh, since `givenNode` is null when the node was only made above.
    const TMyData *given = indi->FindAt("NAME.GIVN");
    const TNodeValue *givenText = given ? &given->RawValue() : nullptr;
    if ((!givenText || givenText->isLatin1()) && IsLatin1Text(surname)) {
        QByteArrayView start = givenText ? givenText->latin1Bytes() : QByteArrayView();
        // Leading blanks go so that this way gives the same text as the trimmed wide one below.
        // The end needs no care, as it is always a slash, and without given names the result is
        // "/Berg/".
        while (!start.isEmpty() && QChar(uchar(start.front())).isSpace())
            start = start.sliced(1);
        const QByteArray surnameBytes = surname.toLatin1();
        if (start.isEmpty())
            indi->SetLatin1ValueAt("NAME", {"/", surnameBytes, "/"});
        else
            indi->SetLatin1ValueAt("NAME", {start, " /", surnameBytes, "/"});
    } else {
        const QString givenNames = given ? given->GetValue() : QString();
        QString whole;
        whole.reserve(givenNames.size() + surname.size() + 3);
        whole.append(givenNames).append(QStringLiteral(" /")).append(surname).append(u'/');
        person->SetValueAt("NAME", std::move(whole).trimmed());
    }
    person->SetValueAt("NAME.SURN", surname);
}

} // namespace

void ApplyCsvName(TPerson *person, QString name)
{
    // The lambda empties the parameter itself. The text is really freed only if the caller moved
    // it in, since a string still shared with the caller stays alive.
    applyCsvNameTo(person, QStringView(name), [&name] { name = QString(); });
}

void ApplyCsvName(TPerson *person, QByteArray owner, QLatin1StringView name)
{
    applyCsvNameTo(person, name, [&owner] { owner = QByteArray(); });
}

bool ImportCsvFile(TOpenFamily &target, const QString &path, bool quiet)
{
    if (!target.Database)
        return false;
    // The file is read into a family of its own, which takes the target's place only when
    // the file was accepted.
    TFreshFamily fresh(target);
    bool read = false;
    {
        // The run lives in a block of its own, so it and the file it holds are gone before the
        // family it refers to is moved.
        TCsvImportRun run(fresh.Family(), path, quiet);
        read = run.Execute();
    }
    // Leaving here drops the separate family; neither the target's data nor its file names have
    // been touched yet.
    if (!read)
        return false;
    fresh.MoveIntoTarget();
    SetDataFileName(target, path);
    target.FamilyFilePath = path;
    // The report of the reading, as after a GEDCOM file (a backup tried as CSV reads quietly).
    const auto &showReport = GedcomImportHooks().ShowReport;
    // ShowAgain is asked last, so the user's setting is consulted only when there is a report
    // function to call and the import is not quiet.
    if (!quiet && showReport && ShowAgain(TShowAgainFlag::ShowGedcomReport))
        showReport();
    return true;
}
