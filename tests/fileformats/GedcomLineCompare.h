// Compares a GEDCOM file with the one the program wrote from it, line by line: each record as a
// multiset of (tag path, value) with CONC and CONT folded into their line, pointers compared by
// the type of record they point at; submitter records, change stamps and the header lines that
// describe the file and its program are left out (the header lines the family owns, such as its
// LANG, are compared), and only the normalisations the README names are applied.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace gedtest
{

/// The lines of `original` that `written` lacks, one "record type xref: path value" a line, and
/// the number of lines compared.
struct LostLines {
    QStringList Lines;
    qsizetype Compared = 0;
};

LostLines CompareGedcomLines(const QByteArray &original, const QByteArray &written);

} // namespace gedtest
