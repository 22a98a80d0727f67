// Reading a CSV family file: field syntax, the column vocabulary of the header, and the import
// that replaces the open data with the persons of the file, linked into parents and partners.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <vector>

class TOpenFamily;
class TPerson;

/// The N-th field (from 1) of an 8-bit record; empty for N <= 0 or too few fields. A field that
/// begins with a double quote or an apostrophe is quoted by it (a doubled one stands for one,
/// text between the closing quote and the next separator is dropped); a quote character later
/// in a field is an ordinary character. Every CR taken into a field comes back as CR LF.
QByteArray GetCsvField(QByteArrayView record, char separator, int n);
/// The separators outside quoted fields (the same quoting as GetCsvField).
int CountSeparatorsOutsideQuotes(QByteArrayView record, char separator);
/// Every field of an 8-bit record in order, as GetCsvField gives them, in one pass.
std::vector<QByteArray> SplitCsvFields(QByteArrayView record, char separator);

/// The fields of one record, split once. A field that is its bytes as they stand lies in the
/// record itself, so that a field of megabytes is held once; only quoted fields are copied.
class TCsvFields
{
public:
    TCsvFields(QByteArray record, char separator);
    int Count() const { return int(m_fields.size()); }
    /// Field i (from 0) as it stands in the file; empty past the last field.
    QByteArrayView Bytes(int i) const;
    /// Field i decoded (UTF-8 when its bytes are, else ANSI) and trimmed.
    QString Text(int i) const;
    /// Field i holds ASCII only: its bytes are its Latin-1 text, with no wide copy needed.
    bool IsAscii(int i) const;
    /// Text() of an ASCII field, as a view of its bytes; empty for any other field.
    QLatin1StringView AsciiText(int i) const;
    /// The bytes an ASCII field lies in, taken away with `text` set to AsciiText(i) inside them:
    /// for a field of the record the whole record, after which every field is empty.
    QByteArray TakeAscii(int i, QLatin1StringView &text);

private:
    QByteArray m_record;
    /// Of each field where it lies in the record and its size; -1 for an empty field, -2 - k
    /// for the k-th copy.
    std::vector<std::pair<qsizetype, qsizetype>> m_fields;
    std::vector<QByteArray> m_copies;
};

enum class TCsvColumnKind { Identifier, Name, Surname, GivenName, Other, NotRecognised, Unknown };
/// The kind of a known column name, by the first listed fragment it contains.
TCsvColumnKind GetCsvColumnKind(const QByteArray &name);
/// True when the header text is a tag path.
bool IsKnownColumnName(const QByteArray &text);
/// The label of an unknown column: line breaks as blanks, no double blanks.
QString CleanColumnLabel(const QString &text);
/// Merges a whole name into the person's surname and given names.
void ApplyCsvName(TPerson *person, QString name);
/// The same for a name of Latin-1 characters that lies in `owner`, which is let go as soon as
/// the given names are stored: a name of megabytes is never widened and held twice at most.
void ApplyCsvName(TPerson *person, QByteArray owner, QLatin1StringView name);

/// Replaces the family's data with the persons of the CSV file and fills the import report (emptied
/// first); the file becomes the family's file (DataFileName, FamilyFilePath). The file is read
/// into a family of its own first: when it cannot be opened ("CouldNotOpenFile") or its header
/// names no column that can be read ("NoCorrectCsvFile") the result is false and the family
/// stays as it was; with `quiet` these messages are not shown. Sets CsvUsesHashRefn.
bool ImportCsvFile(TOpenFamily &family, const QString &path, bool quiet);
