#include "fileformats/CsvImport.h"

#include "fileformats/CsvFile.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"
#include "foundation/DateSort.h"
#include "foundation/FileReaders.h"
#include "foundation/MessageBox.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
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

#include <map>
#include <memory>
#include <vector>

namespace
{

// The header is cut to this many bytes: a longer one cannot be a header of this format.
constexpr qsizetype kMaxHeaderBytes = 199998;

// Walks the fields of a record; `visit` gets each field's decoded text and returns false to stop.
template <typename Visit> void ForEachCsvField(QByteArrayView record, char separator, Visit visit)
{
    qsizetype i = 0;
    const qsizetype size = record.size();
    for (;;) {
        QByteArray field;
        bool afterCr = false;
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
            while (i < size && record[i] != separator)
                ++i;
        } else {
            while (i < size && record[i] != separator)
                take(record[i++]);
        }
        const bool last = i >= size;
        if (!visit(field, last) || last)
            return;
        ++i; // the separator
    }
}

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

TPerson *NewNamedPerson(const QString &name, TSexCode sex)
{
    auto *person = new TPerson();
    QString surname, given;
    SplitPersonName(name, surname, given);
    person->SetValueAt("NAME", given + QStringLiteral(" /") + surname + QLatin1Char('/'));
    if (!given.isEmpty())
        person->SetValueAt("NAME.GIVN", given);
    if (!surname.isEmpty())
        person->SetValueAt("NAME.SURN", surname);
    if (sex != SexNone)
        person->SetSex(sex);
    AppendPersonToChain(person);
    return person;
}

void AddFamilyChild(TMyData *family, TPerson *child)
{
    if (!family)
        return;
    const QString childXref = QString::fromLatin1(child->GetXref());
    bool present = false;
    for (int i = 0; i < family->GetChildCount() && !present; ++i)
        present = family->GetChild(i)->GetTag() == "CHIL" && family->GetChild(i)->GetValue() == childXref;
    if (!present)
        family->AddValueAt("CHIL", childXref);
    const QString familyXref = QString::fromLatin1(family->GetXref());
    for (int i = 0; i < child->GetTagCount("FAMC"); ++i) {
        if (child->GetNthTagValue("FAMC", i + 1) == familyXref)
            return;
    }
    child->AddValueAt("FAMC", familyXref);
}

// Value into the n-th (from 1) `tag` node of `owner` (added when missing), or into its sub-path.
void SetNthValue(TMyData *owner, const QByteArray &tag, int n, const QByteArray &subPath,
                 const QString &value)
{
    TMyData *node = owner->FindNthChild(tag, n - 1);
    while (!node) {
        owner->AddValueAt(tag, QString());
        node = owner->FindNthChild(tag, n - 1);
    }
    if (subPath.isEmpty())
        node->SetValue(value);
    else
        node->SetValueAt(subPath, value);
    if (subPath == "FILE")
        node->SetValueAt("FILE.FORM", QFileInfo(value).suffix().toLower());
}

struct TColumn {
    QByteArray name;
    QString label;
    TCsvColumnKind kind = TCsvColumnKind::NotRecognised;
};

class TCsvReader
{
public:
    explicit TCsvReader(QFile &file) : m_file(file)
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
    QByteArray next()
    {
        QByteArray record = m_wide ? ReadCsvRecordWide(m_file).toUtf8() : ReadCsvRecordAnsi(m_file);
        if (record.endsWith('\n'))
            record.chop(1);
        if (record.endsWith('\r'))
            record.chop(1);
        return record;
    }
    void rewind(qint64 pos) { m_file.seek(pos); }
    qint64 pos() const { return m_file.pos(); }

private:
    QFile &m_file;
    bool m_wide = false;
    qint64 m_dataStart = 0;
};

bool IsBlankRecord(const QByteArray &record, char separator)
{
    for (const char c : record) {
        if (c != separator && c != ' ')
            return false;
    }
    return true;
}

} // namespace

QByteArray GetCsvField(QByteArrayView record, char separator, int n)
{
    if (n <= 0)
        return QByteArray();
    QByteArray result;
    int index = 0;
    ForEachCsvField(record, separator, [&](const QByteArray &field, bool) {
        if (++index < n)
            return true;
        result = field;
        return false;
    });
    return index == n ? result : QByteArray();
}

int CountSeparatorsOutsideQuotes(QByteArrayView record, char separator)
{
    int fields = 0;
    ForEachCsvField(record, separator, [&](const QByteArray &, bool) { return ++fields, true; });
    return fields - 1;
}

TCsvColumnKind GetCsvColumnKind(const QByteArray &columnName)
{
    using K = TCsvColumnKind;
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
    return K::NotRecognised;
}

bool IsKnownColumnName(const QByteArray &text)
{
    if (text.isEmpty() || text.contains(' ') || text.contains('\n') || text.endsWith('.'))
        return false;
    for (const char c : text) {
        if (!isalnum(uchar(c)) && c != '?' && c != '_' && c != '.' && c != '#')
            return false;
        if (uchar(c) >= 0x80)
            return false;
    }
    const QByteArray upper = text.toUpper();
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
    while (label.contains(QStringLiteral("  ")))
        label.replace(QStringLiteral("  "), QStringLiteral(" "));
    return label;
}

void ApplyCsvName(TPerson *person, const QString &name)
{
    const QString value = name.trimmed();
    if (value.isEmpty())
        return;
    QString surname = person->GetValueAt("NAME.SURN");
    QString given = person->GetValueAt("NAME.GIVN");
    const qsizetype firstSlash = value.indexOf(u'/');
    const qsizetype lastSlash = value.lastIndexOf(u'/');
    const qsizetype blank = value.lastIndexOf(u' ');
    if (firstSlash >= 0 && lastSlash > firstSlash) {
        // A name in GEDCOM form: the surname stands between the slashes.
        const QString surnameCandidate = value.mid(firstSlash + 1, lastSlash - firstSlash - 1).trimmed();
        const QString givenCandidate = value.left(firstSlash).trimmed();
        if (surname.isEmpty())
            surname = surnameCandidate;
        else if (!surnameCandidate.isEmpty() && !surname.contains(surnameCandidate))
            surname += QStringLiteral(" (") + surnameCandidate + QLatin1Char(')');
        if (given.isEmpty())
            given = givenCandidate;
        else if (!givenCandidate.isEmpty() && !given.contains(givenCandidate))
            given += QStringLiteral(" (") + givenCandidate + QLatin1Char(')');
    } else if (blank < 0) {
        if (value == surname || given.contains(value))
            return;
        surname = surname.isEmpty() ? QLatin1Char('(') + value + QLatin1Char(')')
                                    : surname + QLatin1Char(' ') + value;
    } else {
        const QString surnameCandidate = value.mid(blank + 1);
        const QString givenCandidate = value.left(blank).trimmed();
        if (surname.isEmpty())
            surname = surnameCandidate;
        else if (surname != surnameCandidate && !surname.contains(surnameCandidate))
            surname += QStringLiteral(" (") + surnameCandidate + QLatin1Char(')');
        if (given.isEmpty())
            given = givenCandidate;
        else if (!given.contains(givenCandidate))
            given += QStringLiteral(" (") + givenCandidate + QLatin1Char(')');
    }
    person->SetValueAt("NAME", (given + QStringLiteral(" /") + surname + QLatin1Char('/')).trimmed());
    person->SetValueAt("NAME.GIVN", given);
    person->SetValueAt("NAME.SURN", surname);
}

bool ImportCsvFile(bool quiet)
{
    return ImportCsvFile(CurrentFamily().ChosenFileName, quiet);
}

bool ImportCsvFile(const QString &path, bool quiet)
{
    TImportReport &report = ImportReport();
    QFile file(path);
    CurrentFamily().OperationFileName = path;
    if (!file.open(QIODevice::ReadOnly)) {
        if (!quiet)
            ShowCouldNotOpenFileMessage();
        return false;
    }
    // Text of a list never holds a NUL byte (but in UTF-16); a binary file (a damaged own file, a picture) is
    // no list.
    const QByteArray start = file.peek(4096);
    if (!start.startsWith("\xFF\xFE") && start.contains('\0')) {
        if (!quiet)
            ShowMessageBoxWide(GetLangText("NoCorrectCsvFile"), QString(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    TCsvReader reader(file);
    report.ClearReport();
    CloseFamilyData();
    SetDataFileName(path);
    CurrentFamily().FamilyFilePath = path;
    TAllData *data = GetAllData();
    if (!data)
        return false;

    // ---- header
    QByteArray header = reader.next();
    if (header.size() > kMaxHeaderBytes)
        header.truncate(kMaxHeaderBytes);
    char separator = CsvListSeparator().toLatin1();
    int best = CountSeparatorsOutsideQuotes(header, separator);
    for (const char candidate : {';', ',', '\t'}) {
        const int count = CountSeparatorsOutsideQuotes(header, candidate);
        if (count > best) {
            best = count;
            separator = candidate;
        }
    }
    std::vector<TColumn> columns(best + 1);
    bool anyRead = false;
    for (int i = 0; i < int(columns.size()); ++i) {
        TColumn &column = columns[i];
        const QByteArray text = GetCsvField(header, separator, i + 1).trimmed();
        if (text.isEmpty())
            continue;
        if (IsKnownColumnName(text)) {
            column.name = text.toUpper();
            column.kind = GetCsvColumnKind(column.name);
            if (column.name == "SURN")
                column.name = "NAME.SURN";
            else if (column.name == "GIVN")
                column.name = "NAME.GIVN";
        } else {
            column.kind = TCsvColumnKind::Unknown;
            column.label = CleanColumnLabel(Utf8ToWide(text));
        }
        anyRead = anyRead || column.kind != TCsvColumnKind::NotRecognised;
    }
    if (!anyRead) {
        if (!quiet)
            ShowMessageBoxWide(GetLangText("NoCorrectCsvFile"), QString(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CurrentFamily().CsvUsesHashRefn =
        std::any_of(columns.begin(), columns.end(), [](const TColumn &c) { return c.name == "#REFN"; });
    bool firstRefn = true;
    for (TColumn &column : columns) {
        if (column.name != "REFN")
            continue;
        if (CurrentFamily().CsvUsesHashRefn) {
            if (firstRefn)
                column.kind = TCsvColumnKind::Other;
        } else if (!firstRefn) {
            column = TColumn{};
        }
        firstRefn = false;
    }
    const QByteArray idName = CurrentFamily().CsvUsesHashRefn ? "#REFN" : "REFN";
    int idColumn = -1;
    bool hasName = false, hasNameParts = false;
    for (int i = 0; i < int(columns.size()); ++i) {
        const TCsvColumnKind kind = columns[i].kind;
        if (kind == TCsvColumnKind::Identifier && columns[i].name == idName && idColumn < 0)
            idColumn = i;
        hasName = hasName || kind == TCsvColumnKind::Name;
        hasNameParts = hasNameParts || kind == TCsvColumnKind::Surname || kind == TCsvColumnKind::GivenName;
    }
    if (hasName && hasNameParts)
        report.AllgemeinList << GetLangText("Ignore_NAME_Row") << QStringLiteral("\n\n");
    const bool idMode = idColumn >= 0;
    const qint64 dataStart = reader.pos();
    const auto field = [&](const QByteArray &record, int i) {
        return Utf8ToWide(GetCsvField(record, separator, i + 1)).trimmed();
    };

    // ---- first pass: one person per record
    std::vector<TPerson *> persons;
    while (!reader.atEnd()) {
        const QByteArray record = reader.next();
        if (IsBlankRecord(record, separator))
            continue;
        TPerson *person = nullptr;
        const QString id = idMode ? field(record, idColumn) : QString();
        if (!id.isEmpty() && !data->FindPerson(XrefOf(id)))
            person = new TPerson(XrefOf(id));
        else
            person = new TPerson();
        AppendPersonToChain(person);
        persons.push_back(person);
        if (idMode)
            continue;
        bool parts = false;
        QString wholeName;
        for (int i = 0; i < int(columns.size()); ++i) {
            const QString value = field(record, i);
            if (value.isEmpty())
                continue;
            if (columns[i].name == "NAME")
                wholeName = value;
            else if (columns[i].name.startsWith("NAME.")) {
                person->SetValueAt(columns[i].name, value);
                parts = true;
            }
        }
        if (!parts && !wholeName.isEmpty())
            ApplyCsvName(person, wholeName);
    }

    // Name mode: persons by the names the records give for parents and partners.
    std::map<QString, TPerson *> byDisplayName, byChildListName;
    const auto index = [&](TPerson *person) {
        byDisplayName.emplace(person->GetDisplayName(), person);
        byChildListName.emplace(person->GetChildListName(), person);
    };
    if (!idMode) {
        for (TPerson *person : persons)
            index(person);
    }
    QHash<QString, TMyData *> coupleFamilies;
    const bool repairDates = Settings().Allgemein.AutoRepairDates;
    const TDateContext dateContext = CurrentDateContext();
    int unresolvedCount = 0;

    // ---- second pass: values and links
    reader.rewind(dataStart);
    int recordNumber = 1;
    size_t personIndex = 0;
    while (!reader.atEnd()) {
        const QByteArray record = reader.next();
        ++recordNumber;
        if (IsBlankRecord(record, separator) || personIndex >= persons.size())
            continue;
        TPerson *person = persons[personIndex++];
        QString nameValue, fatherName, motherName;
        std::map<int, TPerson *> fathers, mothers;
        std::map<int, std::unique_ptr<TMyData>> families;
        QStringList unresolved;
        bool hadNameParts = false;
        const auto lookUp = [&](const QString &value) -> TPerson * {
            TPerson *found = data->FindPerson(XrefOf(value));
            if (!found) {
                ++unresolvedCount;
                unresolved << QLatin1Char('\'') + value + QLatin1Char('\'');
            }
            return found;
        };
        const auto family = [&](int e) {
            std::unique_ptr<TMyData> &node = families[e];
            if (!node) {
                node = std::make_unique<TMyData>();
                node->SetTag("FAM");
            }
            return node.get();
        };
        for (int i = 0; i < int(columns.size()); ++i) {
            const TColumn &column = columns[i];
            QString value = field(record, i);
            QByteArray name = column.name;
            if (column.kind == TCsvColumnKind::Unknown) {
                if (value.isEmpty())
                    continue;
                value = QStringLiteral("// ") + column.label + QStringLiteral(": ") + value;
                name = "NOTE";
            }
            if (name.isEmpty() || i == idColumn)
                continue;
            if ((name.contains(".DATE") || name.contains("._DATE")) && repairDates && !value.isEmpty())
                value = NormalizeDateEntry(dateContext, value);
            if (column.kind == TCsvColumnKind::Surname || column.kind == TCsvColumnKind::GivenName)
                hadNameParts = hadNameParts || !value.isEmpty();
            int n = 1;
            const QByteArray base = BaseName(name, n);
            if (name == "NAME") {
                nameValue = value;
            } else if (base == "FATH.NAME" || base == "MOTH.NAME") {
                if (!idMode && !value.isEmpty())
                    (base == "FATH.NAME" ? fatherName : motherName) = value;
            } else if (base == "FATH." + idName || base == "MOTH." + idName) {
                if (idMode && !value.isEmpty()) {
                    if (TPerson *parent = lookUp(value))
                        (base.startsWith("FATH") ? fathers : mothers)[n] = parent;
                }
            } else if (name == "SEX") {
                if (value.isEmpty())
                    continue;
                QChar sex = value.at(0).toUpper();
                if (sex == u'W')
                    sex = u'F';
                if (sex == u'M' || sex == u'F' || sex == u'U')
                    person->SetValueAt("SEX", QString(sex));
            } else if (name.startsWith("MARR.") || name.startsWith("FAM.")) {
                if (value.isEmpty())
                    continue;
                int e = 1;
                QByteArray rest;
                bool ok = false;
                const int famNumber =
                    name.startsWith("FAM.") ? name.mid(4).split('.').value(0).toInt(&ok) : 0;
                if (ok && famNumber > 0) {
                    e = famNumber;
                    rest = name.mid(4 + QByteArray::number(famNumber).size() + 1);
                } else {
                    rest = BaseName(name, e);
                    if (rest.startsWith("MARR.SPOU."))
                        rest = rest.mid(5);
                }
                if (rest == "SPOU.NAME") {
                    if (idMode)
                        continue;
                    TPerson *partner = nullptr;
                    if (CountWords(value) >= 4) {
                        auto it = byChildListName.find(value);
                        if (it == byChildListName.end())
                            it = byDisplayName.find(value);
                        if (it != byDisplayName.end() && it != byChildListName.end())
                            partner = it->second;
                    }
                    if (!partner) {
                        const TSexCode own = person->GetSex();
                        const TSexCode sex = own == SexMale     ? SexFemale
                                             : own == SexFemale ? SexMale
                                             : own == SexNone   ? SexNone
                                                                : SexOther;
                        partner = NewNamedPerson(value, sex);
                        index(partner);
                        persons.push_back(partner);
                    }
                    const bool male = person->GetSex() == SexMale;
                    data->FindOrCreateFamily(male ? person : partner, male ? partner : person);
                } else if (rest == "SPOU." + idName ||
                           (!CurrentFamily().CsvUsesHashRefn && rest == "SPOU.REFN")) {
                    if (!idMode)
                        continue;
                    TPerson *partner = lookUp(value);
                    const bool male = person->GetSex() == SexMale;
                    TMyData *made =
                        data->FindOrCreateFamily(male ? person : partner, male ? partner : person);
                    int w = -1;
                    for (int f = 0; f < person->GetFamilyCount(); ++f) {
                        if (person->GetFamily(f) == made)
                            w = f + 1;
                    }
                    if (w > 0 && w != e && e <= person->GetFamilyCount())
                        person->SwapFamilyLinks(w - 1, e - 1);
                } else {
                    const qsizetype dot = rest.indexOf('.');
                    int tagN = 1;
                    const QByteArray tag = dot < 0 ? rest : rest.left(dot);
                    SetNthValue(family(e), tag, tagN, dot < 0 ? QByteArray() : rest.mid(dot + 1), value);
                }
            } else if (!value.isEmpty()) {
                TMyData *indi = person->GetIndiNode();
                const bool numbered = n > 1 || base != name;
                const QByteArray last = base.mid(base.lastIndexOf('.') + 1);
                if (!numbered) {
                    if (last == "NOTE" || last == "SOUR")
                        person->SetValueAt(
                            name, JoinNonEmpty(person->GetValueAt(name), value, QStringLiteral("\r\n")));
                    else
                        person->SetValueAt(name, value);
                } else {
                    const qsizetype dot = base.indexOf('.');
                    SetNthValue(indi, dot < 0 ? base : base.left(dot), n,
                                dot < 0 ? QByteArray() : base.mid(dot + 1), value);
                }
            }
        }

        // A whole name in GEDCOM form beside its parts is the name the parts came from: it is kept
        // as the NAME value rather than lost.
        if (hadNameParts && nameValue.count(u'/') >= 2 && person->GetValueAt("NAME").isEmpty())
            person->SetValueAt("NAME", nameValue);
        person->NormalizeImportedNames();
        if (!unresolved.isEmpty()) {
            report.IgnoriertList << FormatLangTextInt("LineX", recordNumber) + QStringLiteral(" - ") +
                                        person->GetDisplayName() + QStringLiteral(" - ") +
                                        GetLangText("NotFound") + QStringLiteral(": ") +
                                        unresolved.join(QStringLiteral(", "));
        }
        if (!idMode && (!fatherName.isEmpty() || !motherName.isEmpty())) {
            const QString couple = fatherName + QStringLiteral(" / ") + motherName;
            TMyData *parents = coupleFamilies.value(couple);
            if (!parents) {
                TPerson *father = fatherName.isEmpty() ? nullptr : NewNamedPerson(fatherName, SexMale);
                TPerson *mother = motherName.isEmpty() ? nullptr : NewNamedPerson(motherName, SexFemale);
                for (TPerson *parent : {father, mother}) {
                    if (parent) {
                        index(parent);
                        persons.push_back(parent);
                    }
                }
                parents = data->FindOrCreateFamily(father, mother);
                coupleFamilies.insert(couple, parents);
            }
            AddFamilyChild(parents, person);
        }
        for (auto &[e, node] : families) {
            TMyData *target = person->GetFamily(e - 1);
            if (!target)
                continue; // family values of a family the person does not have
            MergeData(target, node.get());
            TMyData *husband = target->FindNthChild("HUSB", 1);
            TMyData *wife = target->FindNthChild("WIFE", 1);
            const TPerson *h = husband ? data->FindPerson(QStringView(husband->GetValue())) : nullptr;
            const TPerson *w = wife ? data->FindPerson(QStringView(wife->GetValue())) : nullptr;
            const bool hFemale = h && h->GetSex() == SexFemale, wMale = w && w->GetSex() == SexMale;
            if ((hFemale && !(w && w->GetSex() == SexFemale)) || (wMale && !(h && h->GetSex() == SexMale))) {
                if (husband)
                    husband->SetTag("WIFE");
                if (wife)
                    wife->SetTag("HUSB");
            }
        }
        if (idMode) {
            int pairs = 0;
            for (const auto &[k, p] : fathers)
                pairs = std::max(pairs, k);
            for (const auto &[k, p] : mothers)
                pairs = std::max(pairs, k);
            for (int k = 1; k <= pairs; ++k) {
                TPerson *father = fathers.count(k) ? fathers[k] : nullptr;
                TPerson *mother = mothers.count(k) ? mothers[k] : nullptr;
                if (father || mother)
                    AddFamilyChild(data->FindOrCreateFamily(father, mother), person);
            }
        }
        if (!hadNameParts && !nameValue.isEmpty())
            ApplyCsvName(person, nameValue);
    }
    file.close();

    for (TPerson *person = GetFirstPersonInChain(CurrentFamily().PersonChainHead); person;
         person = person->GetNext()) {
        if (person->GetSex() != SexNone)
            continue;
        const int role = person->GuessSexFromFamilies();
        person->SetValueAt("SEX", role == 0   ? QStringLiteral("M")
                                  : role == 1 ? QStringLiteral("F")
                                              : QStringLiteral("U"));
    }
    const int count = NumberPersonsInChain(CurrentFamily().PersonChainHead);
    report.AllgemeinList << GetLangText(idMode ? "AssignmentREFN" : "AssignmentNames");
    if (idMode && unresolvedCount > 0) {
        report.IgnoriertList.prepend(QStringLiteral("\n\n"));
        report.IgnoriertList.prepend(FormatLangTextInt("XREFNCouldntFound", unresolvedCount));
        report.IgnoriertList.prepend(GetLangText("SomeConnectionsFailed"));
    }
    report.AllgemeinList << QStringLiteral("\n\n") << FormatLangTextCount("xPersonsLoaded", count);
    ClearDataChanged();
    return true;
}
