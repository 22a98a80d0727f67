// Godparent and witness links below an event node: the notations of other
// programs (_ASSO, ASSO, _WTN, _SHAR with their RELA, TYPE or ROLE words).
#include "model/MyData.h"

#include "model/PersonInternals.h"

namespace
{

// Interned ids of the link tags, so that testing a node compares ids instead of text.
struct LinkTags {
    TagId asso = InternTag("ASSO");
    TagId assoExt = InternTag("_ASSO");
    TagId wtn = InternTag("_WTN");
    TagId shar = InternTag("_SHAR");
};

const LinkTags &linkTags()
{
    // Built at the first call, so no tag is interned during static initialisation.
    static const LinkTags tags;
    return tags;
}

// The person's xref as text, in the form link values are compared with. It can be empty, and the
// callers have to check for that before they search.
QString xrefText(const TPerson *person)
{
    return QString::fromLatin1(PersonLinkXref(person));
}

/// The record's witness links count for its events; a record itself has none beyond its own.
const TMyData *recordOf(const TMyData *node)
{
    return node->GetParent() ? node->GetRoot() : nullptr;
}

// The test is passed as a member function, so that godparents and witnesses share one loop. Null
// children are skipped.
int countLinks(const TMyData *node, bool (TMyData::*test)() const)
{
    int count = 0;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *c = node->GetChild(i);
        if (c && (c->*test)())
            ++count;
    }
    return count;
}

// Counts n down by one for each match passed, and leaves the remainder to the caller, who can go
// on with it in a second node. With n = 3 and two matches here the result is null and n is 1,
// which then picks the second match of the next node. A negative n would never reach 0, so callers
// reject it first.
TMyData *nthLink(const TMyData *node, bool (TMyData::*test)() const, int &n)
{
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        if (c && (c->*test)() && n-- == 0)
            return c;
    }
    return nullptr;
}

// Searches backwards, so of several links to the same xref the last one is returned.
TMyData *lastLinkWithValue(const TMyData *node, bool (TMyData::*test)() const, const QString &xref)
{
    for (int i = node->GetChildCount() - 1; i >= 0; --i) {
        TMyData *c = node->GetChild(i);
        if (c && c->ValueEquals(xref) && (c->*test)())
            return c;
    }
    return nullptr;
}

} // namespace

// Looks at the tag alone. A link with a role that is neither godparent nor witness passes here,
// but fails both IsGodparentLink and IsWitnessLink.
bool TMyData::HasGodparentOrWitnessLinkTag() const
{
    const LinkTags &t = linkTags();
    const TagId tag = GetTagId();
    return tag == t.asso || tag == t.assoExt || tag == t.wtn || tag == t.shar;
}

// The tag decides which child holds the role and how it is spelled: RELA for _ASSO and ASSO, TYPE
// for _WTN, ROLE for _SHAR.
bool TMyData::IsGodparentLink() const
{
    const LinkTags &t = linkTags();
    const TagId tag = GetTagId();
    if (tag == t.assoExt)
        return ContainsTagValue("RELA", QStringLiteral("Godparent"));
    if (tag == t.wtn)
        return ContainsTagValue("TYPE", QStringLiteral("GODPARENT"));
    // "Zeuge" on an ASSO is accepted here and in IsWitnessLink, so such a link is counted in both
    // lists.
    if (tag == t.asso)
        return ContainsTagValue("RELA", QStringLiteral("Godparent")) ||
               ContainsTagValue("RELA", QStringLiteral("Zeuge"));
    if (tag == t.shar)
        return ContainsTagValue("ROLE", QStringLiteral("Godparent"));
    return false;
}

bool TMyData::IsWitnessLink() const
{
    const LinkTags &t = linkTags();
    const TagId tag = GetTagId();
    // The three marriage roles all count as witness; which of them it was is not told apart here.
    if (tag == t.assoExt)
        return ContainsTagValue("RELA", QStringLiteral("Witness_of_Marriage")) ||
               ContainsTagValue("RELA", QStringLiteral("Witness_of_Civil_Marriage")) ||
               ContainsTagValue("RELA", QStringLiteral("Witness_of_Religious_Marriage"));
    if (tag == t.wtn)
        return ContainsTagValue("TYPE", QStringLiteral("WITNESS_OF_MARRIAGE"));
    if (tag == t.asso)
        return ContainsTagValue("RELA", QStringLiteral("Witness")) ||
               ContainsTagValue("RELA", QStringLiteral("Zeuge"));
    if (tag == t.shar)
        return ContainsTagValue("ROLE", QStringLiteral("Witness"));
    return false;
}

// ---- godparents ---------------------------------------------------------------------

int TMyData::GetGodparentCount() const
{
    // Counts the node's own links only. Unlike the witnesses, godparents are not taken from the
    // record as well.
    return countLinks(this, &TMyData::IsGodparentLink);
}

TMyData *TMyData::GetGodparentNode(int n) const
{
    if (n < 0)
        return nullptr;
    return nthLink(this, &TMyData::IsGodparentLink, n);
}

TPerson *TMyData::GetGodparent(int n) const
{
    TMyData *link = GetGodparentNode(n);
    return link ? link->GetLinkedPerson() : nullptr;
}

TMyData *TMyData::FindGodparentNode(const TPerson *person) const
{
    if (!person)
        return nullptr;
    const QString xref = xrefText(person);
    // Compares the link's value with the xref, while HasGodparent follows each link and compares
    // the person it leads to.
    return xref.isEmpty() ? nullptr : lastLinkWithValue(this, &TMyData::IsGodparentLink, xref);
}

bool TMyData::HasGodparent(const TPerson *person) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        TMyData *c = GetChild(i);
        if (c && c->IsGodparentLink() && c->GetLinkedPerson() == person)
            return true;
    }
    return false;
}

// ---- witnesses ----------------------------------------------------------------------

int TMyData::GetWitnessCount() const
{
    int count = countLinks(this, &TMyData::IsWitnessLink);
    // The recursion ends after one step, since recordOf gives null for the record itself. An event
    // with 1 link in a record with 2 returns 3.
    if (const TMyData *record = recordOf(this))
        count += record->GetWitnessCount();
    return count;
}

TMyData *TMyData::GetWitnessNode(int n) const
{
    if (n < 0)
        return nullptr;
    // The numbering runs through the event's own links and then through the record's, matching
    // GetWitnessCount. A failed search has already lowered n by the number of own links, so the
    // next call goes on from there.
    if (TMyData *own = nthLink(this, &TMyData::IsWitnessLink, n))
        return own;
    const TMyData *record = recordOf(this);
    return record ? nthLink(record, &TMyData::IsWitnessLink, n) : nullptr;
}

TPerson *TMyData::GetWitness(int n) const
{
    TMyData *link = GetWitnessNode(n);
    return link ? link->GetLinkedPerson() : nullptr;
}

TMyData *TMyData::FindWitnessNode(const TPerson *person) const
{
    if (!person)
        return nullptr;
    const QString xref = xrefText(person);
    if (xref.isEmpty())
        return nullptr;
    // From the last link to the first: the record's links come after the event's own.
    if (const TMyData *record = recordOf(this)) {
        // The record is asked first because its links stand last in the numbering, which keeps
        // this the last match overall.
        if (TMyData *link = lastLinkWithValue(record, &TMyData::IsWitnessLink, xref))
            return link;
    }
    return lastLinkWithValue(this, &TMyData::IsWitnessLink, xref);
}

bool TMyData::HasWitness(const TPerson *person) const
{
    // Applied to the event and, if it has none, to its record, so it covers the same links as
    // GetWitnessCount.
    auto names = [person](const TMyData *node) {
        for (int i = 0; i < node->GetChildCount(); ++i) {
            TMyData *c = node->GetChild(i);
            if (c && c->IsWitnessLink() && c->GetLinkedPerson() == person)
                return true;
        }
        return false;
    };
    const TMyData *record = recordOf(this);
    return names(this) || (record && names(record));
}
