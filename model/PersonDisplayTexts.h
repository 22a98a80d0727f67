// Short texts that show a person as a name with a summary of the life: life dates,
// age, number of children and marriage date; the age text; the two-line info text;
// the display and list names chosen by flags; the texts of SEX and QUAY values.
#pragma once

#include <QString>

class TMyData;
class TPerson;

/// Life summary: with withLifeDates "birth - death" (christening and burial in
/// parentheses standing in), with withAge the age text in parentheses, with a
/// non-empty child word the number of children (lines separated by LF when
/// withAge is set) and, after a children count, the marriage of a married family.
/// Empty for no person.
QString BuildLifeSummaryText(const TPerson *person, bool withAge, bool withLifeDates, TMyData *family,
                             const QString &childWord, const QString &childrenWord);
/// With the language texts "Child" and "Children".
QString GetLifeSummaryTextFull(const TPerson *person, bool withAge, bool withLifeDates, TMyData *family);
QString GetLifeSummaryTextEx(const TPerson *person, bool withAge, bool withLifeDates);
QString GetLifeSummaryText(const TPerson *person, bool withAge);
QString GetLifeSummaryTextWithAge(const TPerson *person);
/// The hint of a person in lists: the name and, on a line below, the life summary with age
/// (the name alone without one). Empty for no person.
QString GetPersonHintText(const TPerson *person);
QString GetLifeSummaryTextWithMarriage(const TPerson *person, TMyData *family);
QString GetLifeSummaryTextWithWords(const TPerson *person, bool withAge, bool withLifeDates,
                                    const QString &childWord, const QString &childrenWord);

/// "70 Years", "~ 12 Years" for an approximate age; empty when unknown.
QString GetAgeText(const TPerson *person);

/// The primary name (given names first or surname first, its parts as far as a view shows
/// them) and, on a second line (LF), the life summary with age and marriage.
QString BuildPersonInfoText(const TPerson *person, bool givenNameFirst, TMyData *family);
QString GetPersonInfoText(const TPerson *person);
QString GetPersonInfoTextEx(const TPerson *person, bool givenNameFirst);

/// A person as the person lists show it: the name, then in brackets the life dates and the
/// number of children ("Huber, Hans [1900 - 1970 (2 Children)]"); the number stands in
/// parentheses only after dates ("Huber, Eva [1 Child]"). The child words are passed by lists
/// that make many entries.
QString PersonListEntryText(const TPerson *person, const QString &name, const QString &childWord,
                            const QString &childrenWord);
/// The entry of a person list with the name surname first ("..." for a person without a name)
/// and the language's child words; empty for no person.
QString GetPersonNameWithLifeSummary(const TPerson *person);

/// The name given names first or surname first, the call name alone for the given
/// names when callNameOnly is set; "..." for no person.
QString GetPersonDisplayName(const TPerson *person, bool givenNameFirst, bool callNameOnly);
/// The child-list name with childForm or the setting Allgemein/NoSurname3, else the
/// name surname first; empty for no person.
QString GetPersonListName(const TPerson *person, bool childForm, bool callNameOnly);

/// The person's sex code; 3 for no person.
int GetSexCodeOrUnknown(const TPerson *person);
/// The language text of the sex of a SEX value; empty for an empty value.
QString GetSexDisplayText(const QString &value);
/// The language text of a QUAY digit 0 to 3; any other value unchanged.
QString GetQuayDisplayText(const QString &value);
