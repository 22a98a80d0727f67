#include "model/MarriageStatus.h"

#include "model/MyData.h"
#include "model/Person.h"

namespace
{

bool isNotMarriedText(const QString &text)
{
    return text.compare(QLatin1String("NOT MARRIED"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("NOT_MARRIED"), Qt::CaseInsensitive) == 0;
}

} // namespace

bool IsMarriedEx(const TMyData *node, bool /*editorCheck*/)
{
    if (!node)
        return false;
    const TMyData *marr = node->GetTag() == "MARR" ? node : node->FindChildById(KnownTag::MARR);
    if (!marr)
        return false;
    const bool usable = !marr->IsValueEmpty() || !marr->LacksDateAndPlace();
    if (!usable)
        return false;
    if (marr->ValueEqualsIgnoringCase(u"N"))
        return false;
    if (marr->ValueEqualsIgnoringCase(u"Y"))
        return true;
    if (isNotMarriedText(marr->GetValueAt("DATE")) || isNotMarriedText(marr->GetValueAt("TYPE")))
        return false;
    return true;
}

bool IsMarriageMissing(const TMyData *family)
{
    if (!family)
        return true;
    const TMyData *marr = family->FindChildById(KnownTag::MARR);
    if (!marr || (marr->IsValueEmpty() && !marr->HasChild("DATE") && !marr->HasChild("PLAC"))) {
        if (isNotMarriedText(family->GetValueAt("_STAT")) ||
            family->GetValueAt("_MARR").compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return !marr || marr->IsEmpty();
}

TPerson *GetOtherPartner(const TMyData *family, const TPerson *person)
{
    if (!family || !person)
        return nullptr;
    // The link that names somebody else is the answer; a link that names nobody
    // ends the first look at once.
    auto look = [&](TagId tag, bool &decided) -> TPerson * {
        decided = false;
        TMyData *link = family->FindChildById(tag);
        if (!link)
            return nullptr;
        TPerson *p = link->GetLinkedPerson();
        if (!p) {
            decided = true;
            return nullptr;
        }
        if (p != person) {
            decided = true;
            return p;
        }
        return nullptr;
    };
    bool decided = false;
    const TSexCode sex = person->GetSex();
    if (sex == SexFemale || sex == SexMale) {
        TPerson *p = look(sex == SexFemale ? KnownTag::HUSB : KnownTag::WIFE, decided);
        if (decided)
            return p;
    }
    for (TagId tag : {TagId(KnownTag::HUSB), TagId(KnownTag::WIFE)}) {
        TPerson *p = look(tag, decided);
        if (decided)
            return p;
    }
    return nullptr;
}
