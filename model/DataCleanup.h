// The data clean-up of one person: values trimmed, dates in their short form, commas out of
// the names, birth names in capitals or in capitalised words. A person is stamped changed
// only when one of the chosen steps changed something.
#pragma once

#include <QString>

class TOpenFamily;
class TPerson;

/// How the clean-up treats birth names (the settings' "Geburtsnamen" codes).
enum class TSurnameCase { Unchanged = 1, CapitalisedWords = 2, UpperCase = 3 };

struct TDataCleanupOptions {
    bool TrimFields = true;
    bool RepairDateFields = false;
    bool RemoveNameCommas = false;
    TSurnameCase Surnames = TSurnameCase::Unchanged;
};

/// The surname in the chosen case. Capitals are made letter by letter, so "ß" stays and the
/// name keeps its length; capitalised words are made only of a name written wholly in
/// capitals or wholly in small letters (McDonald and de la Cruz stay as they are).
QString SurnameInCase(const QString &surname, TSurnameCase mode);

/// Cleans one person of the family; true when it changed (the person is then marked changed
/// and stamped).
bool CleanUpPerson(TOpenFamily &family, TPerson *person, const TDataCleanupOptions &options);
