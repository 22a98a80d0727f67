/*
 * Chooses the text a date node is displayed with. The person and event functions only locate a
 * DATE node, by tag path or as a direct child; ShownDate then decides between the stored value and
 * its conversion, for which NodeDates supplies the context. A missing node ends as an empty
 * string, but the four person functions dereference their person, so it must not be null.
 */
#include "model/ShownDates.h"

#include "foundation/GedcomDateDisplay.h"
#include "localisation/LangDateContext.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/TagTable.h"
#include "model/VerbatimValues.h"

const TFamilyDates &NodeDates(const TMyData *node)
{
    // Static because a reference is returned: a local object would be gone when the caller reads
    // it.
    static const TFamilyDates systemDates;
    const TAllData *db = node ? node->GetDatabase() : nullptr;
    const TOpenFamily *family = db ? db->Family() : nullptr;
    return family ? family->Dates : systemDates;
}

QString ShownDate(const TMyData *dateNode)
{
    if (!dateNode)
        return QString();
    if (!IsVerbatimValue(dateNode))
        return dateNode->GetValue();
    return GedcomDateToDisplay(NodeDates(dateNode).Context(), dateNode->GetValue());
}

QString ShownDateAt(const TMyData *owner, QByteArrayView path)
{
    const TMyData *n = owner && !path.isEmpty() ? owner->FindAt(path) : nullptr;
    return n ? ShownDate(n) : QString();
}

QString ShownEventDate(const TMyData *event)
{
    return event ? ShownDate(event->FindChildById(KnownTag::DATE)) : QString();
}

QString ShownBirthDate(const TPerson *person)
{
    return ShownDateAt(person->GetIndiNode(), "BIRT.DATE");
}

QString ShownChristeningDate(const TPerson *person)
{
    return ShownEventDate(person->GetChristeningNode());
}

QString ShownDeathDate(const TPerson *person)
{
    return ShownDateAt(person->GetIndiNode(), "DEAT.DATE");
}

QString ShownBurialDate(const TPerson *person)
{
    return ShownDateAt(person->GetIndiNode(), "BURI.DATE");
}
