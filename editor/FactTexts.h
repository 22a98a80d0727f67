// Texts and order of the rows of the person editor's fact trees (the facts page and the
// partner page): the readable value of a fact, the cell texts of the nine columns, the row
// comparison of a column, and the words of a name's type.
#pragma once

#include "localisation/BuiltLangKeys.h"

#include <QByteArray>
#include <QString>

class TMyData;
class TPerson;

/// Columns of both fact trees.
enum TFactColumn {
    FactColCaption = 0,
    FactColDate,
    FactColValue,
    FactColAge,
    FactColAddress,
    FactColNotes,
    FactColSources,
    FactColMedia,
    FactColPrivate,
    FactColumnCount
};

/// The readable value of a fact (value, place, cause, address lines, a linked person).
QString GetFactDisplayText(const TMyData *fact);
/// The text of one cell for the fact; the age is the person's at the fact's date.
QString FactCellText(TMyData *fact, int column, const TPerson *person);
/// Order of two rows by the column (negative, zero or positive; ascending).
int CompareFactRows(TMyData *a, TMyData *b, int column, const TPerson *person);

/// The age column of a person's facts with the birth and christening dates read once (a person
/// in many families has many lines to look them up in): the text and the order the column has.
class TFactAges
{
public:
    explicit TFactAges(const TPerson *person);
    /// The age at the fact's date from the birth, else from the christening; UnknownAge.
    int At(const QString &date) const;
    /// The age column's text: the age, "(age)" from the christening, or empty.
    QString Text(TMyData *fact) const;
    /// Undated facts first, then by age.
    int Compare(TMyData *a, TMyData *b) const;

private:
    const TPerson *m_person;
    QString m_birth, m_christening;
};
/// The description column of an empty fact: "smallnot", or nothing where godparents or
/// witnesses of the record stand for the event.
bool FactShowsAsEmpty(const TMyData *fact);

/// The shown text of a word of `NameTypeWords`: the language text "GEDCOM.NAME.TYPE.<word>".
QString NameTypeDisplayText(const QByteArray &word);
/// The word whose shown text is the text; empty when none is.
QByteArray NameTypeFromDisplayText(const QString &text);

/// The parts of a name as typed on the name page.
struct TTypedName {
    QString Prefix, Given, Nick, SurnamePrefix, Surname, Suffix, Married;
};
/// The person's full name as the header shows it while the primary name is typed: with the
/// surname, married name and birth name by "FamilyNameMode" and the identifier of
/// "NoAfterName" (the RIN, the REFN) in brackets.
QString TypedFullName(const TTypedName &name, const TPerson *person);
/// The person's name with the user-defined id as it is typed (empty id: the name alone).
QString NameWithTypedId(const TPerson *person, const QString &id);
