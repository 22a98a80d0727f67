// Small link steps the editor's add and remove operations share: xref texts, the marriage
// question of a new couple, and the caches of persons whose parents changed.
#pragma once

#include <QString>

class TMyData;
class TPerson;

/// The person's or the record's xref as a link value.
QString LinkValue(const TPerson *person);
QString LinkValue(const TMyData *record);
/// Display name with the navigator's name settings ("..." for no person).
QString RelativeDisplayName(const TPerson *person);
/// List name with the navigator's name settings (surname first unless given names first).
QString RelativeListName(const TPerson *person);
/// The name used in the editor's questions (call name alone when the setting asks).
QString QuestionName(const TPerson *person);
/// List text of a choice row: the name with the life summary, "..." when empty.
QString ChoiceRowText(const TPerson *person);
/// Asks "AreTheyMarried" for a family without MARR (not for one declared not married):
/// Yes writes MARR "Y", No or no question writes _STAT "NOT MARRIED" and _MARR "N".
void AskWhetherMarried(TMyData *family, const TPerson *first, const TPerson *second);
/// For partners of the same sex in a family not marked "same-sex": asks with both names
/// and "SameSexPartnership"; Yes writes _TYPE "same-sex". True when it wrote.
bool AskSameSexPartnership(TMyData *family, const TPerson *person, const TPerson *partner);
/// Gives the child a FAMC line to the family and the family a CHIL line to the child,
/// each unless it is there.
void LinkChildToFamily(TPerson *child, TMyData *family);
/// Takes the child's CHIL line out of the family and the family's FAMC line out of the child.
void UnlinkChildFromFamily(TPerson *child, TMyData *family);
/// Moves the child from one family to the other: its FAMC line keeps its place and names
/// the new family; the old family loses the CHIL line, the new one gains one.
void MoveChildLink(TPerson *child, TMyData *from, TMyData *to);
/// Child lists of both partners and the remembered parents of the child are built anew.
void RefreshParentCaches(TMyData *family, TPerson *child);
/// The family with at most one entry left is destroyed (its links go with it); true then.
bool DestroyWhenNearlyEmpty(TMyData *&family);
/// Clears the navigator's cached family texts of the person's father and mother.
void InvalidateParentsInNavigator(const TPerson *person);
/// After a store of the family's data that started by clearing the person's editor change
/// flag: when the store changed anything, the family's other partner gets its change date.
void StampOtherPartnerWhenChanged(TMyData *family, TPerson *person);
