/*
 * Applies the chosen clean-up steps to one person's record in turn: surname case, trimming, dates,
 * commas in names. Each step reports whether it altered something, and one shared flag decides at
 * the end whether the person is marked as changed.
 */
#include "model/DataCleanup.h"

#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/OpenFamily.h"
#include "model/Person.h"

QString SurnameInCase(const QString &surname, TSurnameCase mode)
{
    switch (mode) {
    case TSurnameCase::UpperCase: {
        // Character by character, so the length stays the same: "Weiß" becomes "WEIß", where
        // QString::toUpper would give "WEISS".
        QString upper = surname;
        for (QChar &c : upper)
            c = c.toUpper();
        return upper;
    }
    case TSurnameCase::CapitalisedWords: {
        bool hasUpper = false, hasLower = false;
        for (const QChar c : surname) {
            hasUpper = hasUpper || c.isUpper();
            hasLower = hasLower || c.isLower();
        }
        // Mixed case counts as deliberate: "McDonald" stays, while "SMITH" and "smith" are
        // recapitalised.
        return hasUpper && hasLower ? surname : CapitalizeWords(surname);
    }
    case TSurnameCase::Unchanged:
        break;
    }
    return surname;
}

bool CleanUpPerson(TOpenFamily &family, TPerson *person, const TDataCleanupOptions &options)
{
    if (!person || !person->GetIndiNode())
        return false;
    bool changed = false;
    if (options.Surnames != TSurnameCase::Unchanged) {
        const QString old = person->GetSurname();
        const QString cased = SurnameInCase(old, options.Surnames);
        if (cased != old) {
            person->SetSurname(cased);
            changed = true;
        }
    }
    if (options.TrimFields && TrimValuesDeep(family, person->GetIndiNode()))
        changed = true;
    if (options.RepairDateFields && person->GetIndiNode()->NormalizeDates(family.Dates.Context()))
        changed = true;
    if (options.RemoveNameCommas && person->ReplaceCommasInNames())
        changed = true;
    // A person no step altered keeps the old change date.
    if (changed) {
        person->SetChanged(true);
        person->StampChangeDate();
    }
    return changed;
}
