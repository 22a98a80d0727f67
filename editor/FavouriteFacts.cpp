#include "editor/FavouriteFacts.h"

#include "foundation/TextEncoding.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/TagStringList.h"

namespace
{
bool hasTypedFact(const TMyData *record, const QByteArray &tag, const QString &type)
{
    return record && record->FindChildContaining(tag, "TYPE", type);
}

// A user-defined event may stand in one of the person's families as well.
bool personHasTypedFact(const TPerson *person, const QByteArray &tag, const QString &type)
{
    if (!person)
        return false;
    for (const TMyData *family : person->GetFamilies())
        if (hasTypedFact(family, tag, type))
            return true;
    return false;
}
} // namespace

void AddFavouriteFacts(TMyData *record, const TTagStringList &favourites, const TPerson *elsewhere)
{
    if (!record)
        return;
    for (int i = 0; i < favourites.Count(); ++i) {
        const QByteArray entry = favourites.At(i).trimmed();
        if (entry.isEmpty())
            continue;
        const qsizetype dot = entry.indexOf('.');
        if (dot < 0) {
            if (!record->FindChild(entry))
                record->AddChild(entry);
            continue;
        }
        const QByteArray tag = entry.left(dot);
        const QString type = AnsiOrUtf8ToWide(entry.mid(dot + 1));
        if (!hasTypedFact(record, tag, type) && !personHasTypedFact(elsewhere, tag, type))
            record->AddChild(tag)->AddChild("TYPE", type);
    }
}

void AddFavouriteFamilyFacts(TMyData *family)
{
    if (const TGedcomTagInfo *info = GetGedcomTagInfo()) {
        AddFavouriteFacts(family, info->FamFavTags);
        return;
    }
    TTagStringList marriage;
    marriage.Add("MARR");
    AddFavouriteFacts(family, marriage);
}

void AddFavouritePlaceholders(TPerson *person)
{
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (!person || !info)
        return;
    AddFavouriteFacts(person->GetIndiNode(), info->IndiFavTags, person);
    // The families listed once (found by their number, each would be looked for again from the
    // first link on); a link that names no family record has none to fill.
    for (TMyData *family : person->GetFamilies())
        if (family)
            AddFavouriteFacts(family, info->FamFavTags);
}
