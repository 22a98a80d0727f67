/*
 * Finds the lines that tie persons, families and events together, and hands the person operations
 * to the rest of the model as a table of function pointers. Lookups go from a line to its record:
 * a child line is picked by tag number, and its value is then resolved through the database the
 * line belongs to. In the other direction a person is turned into the xref that links carry, and
 * event links are compared with that. The lookups change nothing and answer null, zero, false or
 * an empty xref when something is missing. RegisterPersonServices has to run before the table is
 * used.
 */
#include "model/PersonInternals.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonDelete.h"

#include <vector>

TMyData *NthChildWithOwnTag(const TMyData *node, TagId tag, int n)
{
    if (!node || n < 0 || tag == UnknownTag)
        return nullptr;
    const int count = node->GetChildCount();
    for (int i = 0; i < count; ++i) {
        TMyData *child = node->GetChild(i);
        // The order of the tests matters: n goes down only for a child with the right tag. With
        // children NAME, FAMS, BIRT, FAMS and n = 1, the first FAMS lowers n to 0 and the second
        // is returned.
        if (child && child->HasTag(tag) && n-- == 0)
            return child;
    }
    return nullptr;
}

int CountChildrenWithOwnTagId(const TMyData *node, TagId tag)
{
    if (!node || tag == UnknownTag)
        return 0;
    int n = 0;
    const int count = node->GetChildCount();
    for (int i = 0; i < count; ++i) {
        const TMyData *child = node->GetChild(i);
        if (child && child->HasTag(tag))
            ++n;
    }
    return n;
}

int CountChildrenWithOwnTag(const TMyData *node, QByteArrayView tag)
{
    // A tag name without a number in the table gives UnknownTag and therefore a count of 0.
    return CountChildrenWithOwnTagId(node, LookupTag(tag));
}

bool NodeContainsTagWithValue(const TMyData *node, QByteArrayView tag, const QString &value)
{
    if (!node)
        return false;
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return false;
    // Depth-first in list order, with an explicit stack; FAMS lines lead into
    // their family records (only once each, so a family cannot loop).
    std::vector<const TMyData *> stack{node};
    std::vector<const TMyData *> seenFamilies;
    while (!stack.empty()) {
        const TMyData *n = stack.back();
        stack.pop_back();
        // Tested before the FAMS branch, so a FAMS line can itself be the match.
        if (n->HasTag(id) && n->ValueEquals(value))
            return true;
        if (n->HasTag(KnownTag::FAMS)) {
            const TMyData *family = FamilyOfLink(n);
            if (family && std::find(seenFamilies.begin(), seenFamilies.end(), family) == seenFamilies.end()) {
                seenFamilies.push_back(family);
                stack.push_back(family);
            }
            // For a FAMS line the family record takes the place of the line's own children, which
            // are not searched.
            continue;
        }
        // Pushed from last to first, so that the first child is popped first and list order is
        // kept.
        for (int i = n->GetChildCount() - 1; i >= 0; --i)
            if (const TMyData *child = n->GetChild(i))
                stack.push_back(child);
    }
    return false;
}

// Falls back to the database entry when the person holds no xref itself. The result is empty when
// neither has one, so callers that compare values must check for that.
QByteArray PersonLinkXref(const TPerson *person)
{
    if (!person)
        return {};
    if (!person->GetXref().isEmpty())
        return person->GetXref();
    TAllData *db = person->Database();
    return db ? db->GetPersonXref(person) : QByteArray();
}

TMyData *FamilyOfLink(const TMyData *link)
{
    if (!link || link->IsValueEmpty())
        return nullptr;
    TAllData *db = link->GetDatabase();
    if (!db)
        return nullptr;
    // A value held in Latin-1, as nearly every xref is, is looked up as it is held.
    if (const TNodeValue &value = link->RawValue(); value.isLatin1())
        return db->FindRecord("FAM", value.latin1Bytes());
    QString xref = link->GetValue();
    return db->FindRecord("FAM", QStringView(xref));
}

namespace
{

TMyData *findPersonLink(const TMyData *event, const TPerson *person)
{
    if (!event || !person)
        return nullptr;
    const QString xref = QString::fromLatin1(PersonLinkXref(person));
    // Without this check, an empty xref would be compared with the links, and one without a value
    // could pass for the person.
    if (xref.isEmpty())
        return nullptr;
    // Runs backwards so that the last matching link wins.
    for (int i = event->GetChildCount() - 1; i >= 0; --i) {
        TMyData *child = event->GetChild(i);
        if (child && child->GetKind() == ValueKind::PersonLink && child->ValueEquals(xref))
            return child;
        // These three tags count by name, whatever kind the node's value has been given.
        if (child &&
            (child->GetTag() == "_ASSO" || child->GetTag() == "_SHAR" || child->GetTag() == "_SHAN") &&
            child->ValueEquals(xref))
            return child;
    }
    return nullptr;
}

TMyData *indiNodeOf(const TPerson *person)
{
    return person ? person->GetIndiNode() : nullptr;
}

void destroyPerson(TPerson *person)
{
    delete person;
}

void setPersonXref(TPerson *person, const QByteArray &xref)
{
    if (person)
        person->SetXref(xref);
}

// A lost child link makes only the remembered parents out of date; a lost partner link changes
// which children belong to the person, so the child list is rebuilt.
void familyLinkRemoved(TPerson *person, bool wasChild)
{
    if (!person)
        return;
    if (wasChild)
        person->ClearLastParents();
    else
        person->RebuildChildList();
}

void personRemoved(TOpenFamily &family, TPerson *person)
{
    // Whatever still points at the person lets go of it.
    NotifyPersonGone(family, person, nullptr);
}

qint64 personMark(const TPerson *person)
{
    return person ? person->Mark : 0;
}

} // namespace

// Any person link of the event that names the person counts, also one in a
// notation that is no godparent or witness link; a witness may also be named
// on the family record itself.
TMyData *FindGodparentLink(const TMyData *event, const TPerson *person)
{
    if (TMyData *link = findPersonLink(event, person))
        return link;
    return event ? event->FindGodparentNode(person) : nullptr;
}

TMyData *FindWitnessLink(const TMyData *event, const TPerson *person)
{
    if (TMyData *link = findPersonLink(event, person))
        return link;
    return event ? event->FindWitnessNode(person) : nullptr;
}

void RegisterPersonServices()
{
    TPersonServices &s = ModelServices().Person;
    // IndiNode doubles as the sign that the table is filled, so a second call changes nothing.
    if (s.IndiNode)
        return;
    s.IndiNode = &indiNodeOf;
    s.Destroy = &destroyPerson;
    s.SetXref = &setPersonXref;
    s.FamilyLinkRemoved = &familyLinkRemoved;
    s.PersonRemoved = &personRemoved;
    // A member function does not fit a plain function pointer, so a lambda without captures
    // forwards the call and ignores a null person.
    s.ReplacePersonReferences = [](TPerson *person, TPerson *oldPerson, TPerson *newPerson) {
        if (person)
            person->ReplacePersonReferences(oldPerson, newPerson);
    };
    s.Mark = &personMark;
}
