#include "model/MarriageStatus.h"

#include "model/MyData.h"
#include "model/NamePartTags.h"
#include "model/Person.h"

namespace
{

bool isNotMarriedText(const QString &text)
{
    return text.compare(QLatin1String("NOT MARRIED"), Qt::CaseInsensitive) == 0 ||
           text.compare(QLatin1String("NOT_MARRIED"), Qt::CaseInsensitive) == 0;
}

/// The same test on a node's value, read where it lies.
bool isNotMarriedValue(const TMyData *node)
{
    return node &&
           (node->ValueEqualsIgnoringCase(u"NOT MARRIED") || node->ValueEqualsIgnoringCase(u"NOT_MARRIED"));
}

} // namespace

bool IsMarriedEx(const TMyData *node, bool /*editorCheck*/)
{
    if (!node)
        return false;
    const TMyData *marr = node->HasTag(KnownTag::MARR) ? node : node->FindChildById(KnownTag::MARR);
    if (!marr)
        return false;
    const bool usable = !marr->IsValueEmpty() || !marr->LacksDateAndPlace();
    if (!usable)
        return false;
    if (marr->ValueEqualsIgnoringCase(u"N"))
        return false;
    if (marr->ValueEqualsIgnoringCase(u"Y"))
        return true;
    if (isNotMarriedValue(marr->FindChildById(KnownTag::DATE)) ||
        isNotMarriedValue(marr->FindChildById(KnownTag::TYPE)))
        return false;
    return true;
}

bool IsDivorced(const TMyData *node)
{
    if (!node)
        return false;
    const TMyData *div = node->HasTag(KnownTag::DIV) ? node : node->FindChildById(KnownTag::DIV);
    return div && !div->IsEmpty() && !div->ValueEqualsIgnoringCase(u"N");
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

TPartnerLinks PartnerLinksOf(const TMyData *family)
{
    TPartnerLinks links;
    if (!family)
        return links;
    if (TMyData *link = family->FindChildById(KnownTag::HUSB)) {
        links.hasHusband = true;
        links.husband = link->GetLinkedPerson();
    }
    if (TMyData *link = family->FindChildById(KnownTag::WIFE)) {
        links.hasWife = true;
        links.wife = link->GetLinkedPerson();
    }
    return links;
}

TPerson *GetOtherPartner(const TPartnerLinks &links, const TPerson *person)
{
    if (!person)
        return nullptr;
    // The link that names somebody else is the answer; a link that names nobody
    // ends the first look at once.
    auto look = [&](bool husband, bool &decided) -> TPerson * {
        decided = husband ? links.hasHusband : links.hasWife;
        TPerson *p = husband ? links.husband : links.wife;
        if (!decided)
            return nullptr;
        decided = p != person;
        return decided ? p : nullptr;
    };
    bool decided = false;
    const TSexCode sex = person->GetSex();
    if (sex == SexFemale || sex == SexMale) {
        TPerson *p = look(sex == SexFemale, decided);
        if (decided)
            return p;
    }
    for (bool husband : {true, false}) {
        TPerson *p = look(husband, decided);
        if (decided)
            return p;
    }
    return nullptr;
}

TPerson *GetOtherPartner(const TMyData *family, const TPerson *person)
{
    if (!family || !person)
        return nullptr;
    return GetOtherPartner(PartnerLinksOf(family), person);
}
