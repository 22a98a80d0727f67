#include "fileformats/CsvImport.h"

#include "fileformats/CsvFile.h"
#include "fileformats/CsvImportRun.h"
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

#include <map>
#include <memory>
#include <vector>

namespace
{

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
            // A field without line breaks is its bytes as they stand: copied in one piece.
            qsizetype end = record.sliced(i).indexOf(separator);
            end = end < 0 ? size : i + end;
            const QByteArrayView bytes = record.sliced(i, end - i);
            if (!bytes.contains('\r') && !bytes.contains('\n')) {
                field = bytes.toByteArray();
                i = end;
            }
            while (i < size && record[i] != separator)
                take(record[i++]);
        }
        const bool last = i >= size;
        if (!visit(field, last) || last)
            return;
        ++i; // the separator
    }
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

std::vector<QByteArray> SplitCsvFields(QByteArrayView record, char separator)
{
    std::vector<QByteArray> fields;
    ForEachCsvField(record, separator, [&](const QByteArray &field, bool) {
        fields.push_back(field);
        return true;
    });
    return fields;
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

void ApplyCsvName(TPerson *person, QString name)
{
    QString value = std::move(name).trimmed();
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
        // The given names are the value up to its last blank: cut in place, not copied, as they
        // may be megabytes.
        QString cut = std::move(value);
        cut.truncate(blank);
        const QString givenCandidate = std::move(cut).trimmed();
        if (surname.isEmpty())
            surname = surnameCandidate;
        else if (surname != surnameCandidate && !surname.contains(surnameCandidate))
            surname += QStringLiteral(" (") + surnameCandidate + QLatin1Char(')');
        if (given.isEmpty())
            given = givenCandidate;
        else if (!given.contains(givenCandidate))
            given += QStringLiteral(" (") + givenCandidate + QLatin1Char(')');
    }
    // Made in one piece of the size it needs: a name of megabytes is not copied part by part.
    QString whole;
    whole.reserve(given.size() + surname.size() + 3);
    whole.append(given).append(QStringLiteral(" /")).append(surname).append(u'/');
    person->SetValueAt("NAME", std::move(whole).trimmed());
    person->SetValueAt("NAME.GIVN", given);
    person->SetValueAt("NAME.SURN", surname);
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
        TCsvImportRun run(fresh.Family(), path, quiet);
        read = run.Execute();
    }
    if (!read)
        return false;
    fresh.MoveIntoTarget();
    SetDataFileName(target, path);
    target.FamilyFilePath = path;
    return true;
}
