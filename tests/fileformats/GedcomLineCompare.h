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

/// Two files the program wrote of one family, compared line by line: persons by their ids,
/// families by their partners (or, without partners, by their children), pointers to persons by
/// id, to families by those partners, to other records by the record's type. Each family's
/// children are compared in their order too ("CHIL order"). Lost are the lines `before` has and
/// `after` lacks, Gained the other way round.
struct FamilyDifferences {
    QStringList Lost, Gained;
    qsizetype Compared = 0;
};

FamilyDifferences CompareFamilyGedcoms(const QByteArray &before, const QByteArray &after);

} // namespace gedtest
