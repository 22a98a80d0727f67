// The search run over all persons of a family: the persons that match its search terms fill
// its person group in chain order; and the replace over all data, which
// replaces a text in the persons of the group and, by the place area, in the place records.
#pragma once

#include <QString>

class TOpenFamily;
class TPerson;
struct TPersonGroupNode;

/// The identifier test in identifier mode, else the person's data under the search areas
/// (every field with allFields).
bool PersonMatchesSearchIn(TPerson *person, bool allFields, bool identifierMode);
/// PersonMatchesSearchIn with the "AllFields" option, not in identifier mode.
bool PersonMatchesSearch(TPerson *person);

/// The search run: without persons "NoFamilyAvailable", without terms "NoSearchWords"
/// (nothing else happens then); otherwise the person group is emptied and refilled with the
/// matching persons in chain order ("NoMatchFound" when there is none). Each person's mark
/// becomes its chain position. Returns the number of hits.
int SearchPersonsIntoGroup(TOpenFamily &family, bool allFields, bool identifierMode);
/// SearchPersonsIntoGroup with the "AllFields" option.
int RunSearch(TOpenFamily &family);
/// SearchPersonsIntoGroup in identifier mode.
int RunIdentifierSearch(TOpenFamily &family);

/// Moves the family's group pointer back to its first node and returns it (null for no group).
TPersonGroupNode *RewindPersonGroup(TOpenFamily &family);

/// Replaces the search text by the replacement (case told apart only with "UpperLowerCase")
/// in the data of every person of the group and, with the "Places" or "AllFields" option,
/// in every place record. The place index is rebuilt when a place record changed; a change
/// marks the data changed. Returns the number of values changed. Nothing happens for an
/// empty search text.
int ReplaceInGroupAndPlaces(TOpenFamily &family, const QString &search, const QString &replacement);
/// The number of values ReplaceInGroupAndPlaces would change now; changes nothing.
int CountReplacePlaces(TOpenFamily &family, const QString &search, const QString &replacement);

/// The texts of the replace page, kept for the hit list's replace-all.
struct TReplaceTexts {
    QString Search;
    QString Replacement;
};
TReplaceTexts &ReplaceTexts();
