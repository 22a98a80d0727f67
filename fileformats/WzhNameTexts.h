// Name texts that the own family file stores beside the node tree: the surname
// and given-name fields of the fixed-field form, and the names written with the
// person references (father, mother, siblings, children, partners).
#pragma once

#include <QString>

class TMyData;
class TPerson;

/// Surname field of a NAME node: "(prefix) surname (suffix)"; empty for other nodes.
QString GetSurnameForNativeFile(const TMyData *nameNode);
/// Given-name field of a NAME node: GIVN with the call name between underscores,
/// the name prefix in parentheses before, a call name not among the given names
/// and the nickname in apostrophes after; empty for other nodes.
QString GetGivenNamesForNativeFile(const TMyData *nameNode);

/// A person's name as the fixed fields name relatives (parents, siblings, children,
/// partners): name prefix, call name (or first given name), surname prefix, surname
/// and suffix; "..." when all are empty.
QString WzhPersonDisplayName(const TPerson *person);
