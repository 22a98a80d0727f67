// The person record: construction, destruction, xref, changed flags, values by
// path, node access, fixed fields and the godparent and witness back-references.
#include "model/Person.h"
#include "model/ShownDates.h"

#include "foundation/TextUtils.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/NodePool.h"
#include "model/OpenFileState.h"
#include "model/PersonChain.h"
#include "model/PersonInternals.h"
#include "model/UniqueIds.h"

#include <algorithm>

namespace
{

// Trims characters of code 32 and below from both ends.
QByteArray personTrimControls(const QByteArray &text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    // The cast matters where char is signed: bytes from 128 up, as in UTF-8 letters, would be
    // negative there and be trimmed as if they were controls.
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.mid(b, e - b);
}

// Place text of the first event with the tag: its PLAC, else its ADDR.CITY.
QString eventPlaceText(const TMyData *record, QByteArrayView tag)
{
    // Only the first event with the tag is asked. When it has neither place nor city the result is
    // empty, even if a second event of the same tag has one.
    const TMyData *event = record ? record->FindChild(tag) : nullptr;
    if (!event)
        return {};
    const QString place = event->GetValueAt("PLAC");
    return place.isEmpty() ? event->GetValueAt("ADDR.CITY") : place;
}

// Value of the first child tag1 and below it the first tag2 (both ignoring case),
// as GetValueAt with "TAG1.TAG2" finds it, without parsing the path: the chain
// sort and the lists read these fields for every person.
QString valueAt2(const TMyData *record, TagId tag1, TagId tag2)
{
    // The second tag is sought below the first match alone: if the first NAME has no SURN, the
    // result is empty although a later NAME may have one.
    const TMyData *first = record ? record->FindChildById(tag1) : nullptr;
    const TMyData *second = first ? first->FindChildById(tag2) : nullptr;
    return second ? second->GetValue() : QString();
}

template <typename List, typename T> bool containsPtr(const List *list, const T *item)
{
    return list && std::find(list->begin(), list->end(), item) != list->end();
}

} // namespace

// ---- construction ----------------------------------------------------------------

TPerson::TPerson(TAllData *db, bool newUid)
{
    Init(db, QByteArray(), newUid);
}

TPerson::TPerson(const QByteArray &xref, TAllData *db)
{
    Init(db, xref);
}

TPerson::TPerson(TDetached)
{
    // Makes the bare INDI node: no xref, no listing in a database, no change date and no _UID
    // line.
    initRecord();
}

void *TPerson::operator new(std::size_t bytes)
{
    return BlockPool::Allocate(bytes);
}

void TPerson::operator delete(void *slot) noexcept
{
    // The size handed back must be the size that was asked for, which holds as long as no larger
    // class derived from TPerson is allocated through these operators.
    BlockPool::Release(slot, sizeof(TPerson));
}

TAllData *TPerson::Database() const
{
    // The database is not stored in the person but reached through its node, so a person without a
    // node has neither database nor family.
    return IndiNode ? IndiNode->GetDatabase() : nullptr;
}

TOpenFamily *TPerson::Family() const
{
    TAllData *db = Database();
    // Null when the person has no node, the node has no database, or the database belongs to no
    // family; callers such as SetChanged test for it.
    return db ? db->Family() : nullptr;
}

void TPerson::initRecord()
{
    RegisterPersonServices();
    IndiNode = new TMyData(this);
    IndiNode->SetTagId(KnownTag::INDI);
    IndiNode->SetKind(ValueKind::Text);
}

void TPerson::Init(TAllData *db, const QByteArray &xref, bool newUid)
{
    initRecord();
    // Without a database the person gets no xref, no listing and no change date, but the _UID line
    // below is still written.
    if (db) {
        QByteArray x = xref.trimmed();
        // An xref that is blank after trimming counts as none, and a new one is made. The same
        // text then goes to the node and to the listing, so that both agree.
        if (x.isEmpty())
            x = db->MakeXrefNamedNowhere("INDI", false);
        SetXref(x); // the new record has no RIN yet: this writes "WH:" and the xref
        db->AddPerson(x, IndiNode);
        StampChangeDate();
    }
    // A reader whose record may bring its own id keeps the line's place and fills it later.
    if (newUid)
        SetValueAt("_UID", AddUidChecksum(NewUid()));
    else
        AddValueAt("_UID", QString());
}

TPerson::~TPerson()
{
    // The chain is about to lose this person. An order kept from before still holds its pointer,
    // and the noted edit keeps that order from being used again.
    noteChainEdit();
    // A person listed nowhere belongs to no family: it has no place uses and no list entry.
    TAllData *db = Database();
    // Asked while the node still exists, as the database is reached through it; the answer is kept
    // for the steps after the node is gone.
    const bool freeing = db && db->FreeingWholeFile();
    if (!freeing) {
        if (IndiNode) {
            // Runs from the last child down, because deleting one moves the later ones up a place:
            // going forward, the second of two neighbouring OBJE children would be skipped.
            for (int i = IndiNode->GetChildCount() - 1; i >= 0; --i) {
                TMyData *child = IndiNode->GetChild(i);
                if (child && child->HasTag(KnownTag::OBJE))
                    IndiNode->DeleteChildAt(i);
            }
        }
        // Runs while the node tree still stands, since the place index is handed the node with its
        // places. The service may be unset, and is then skipped.
        if (auto placesLeft = ModelServices().PlaceIndex.PersonDestroyed; placesLeft && db && db->Family())
            placesLeft(*db->Family(), IndiNode, Xref);
        if (db)
            db->RemovePerson(this);
    }
    TMyData::DestroyUnlisted(IndiNode, freeing ? nullptr : db);
    // From here on Database() and Family() answer null, also to code reached by the link deletions
    // below.
    IndiNode = nullptr;
    ChildList.reset();
    if (!freeing) {
        // The links that name this person as godparent or witness go with it.
        auto dropLinks = [this](std::vector<TMyData *> *events, bool godparent) {
            if (!events)
                return;
            // A copy is walked because deleting a link can take its event out of the very list,
            // which would invalidate the iteration.
            const std::vector<TMyData *> copy = *events;
            for (TMyData *event : copy) {
                // Every link naming this person goes, also when it is named twice.
                while (TMyData *link =
                           godparent ? FindGodparentLink(event, this) : FindWitnessLink(event, this))
                    delete link;
            }
        };
        dropLinks(GodparentEvents.get(), true);
        dropLinks(WitnessEvents.get(), false);
    }
    GodparentEvents.reset();
    WitnessEvents.reset();
}

// ---- xref and changed flags -------------------------------------------------------

void TPerson::SetXref(const QByteArray &xref)
{
    // The person's own copy is set even when there is no node to carry the xref.
    Xref = xref;
    if (!IndiNode)
        return;
    IndiNode->SetXref(xref);
    // A RIN that is already there is kept: a person made as "@I1@" and later changed to "@I7@"
    // still has the RIN "WH:I1".
    if (xref.isEmpty() || IndiNode->FindChildById(KnownTag::RIN))
        return;
    // "WH:" and the id without its "@": made in one piece, as every person read gets one.
    const QByteArrayView id = StripXrefAts(QByteArrayView(xref));
    QString rin;
    // The 3 is the length of "WH:". For "@I12@" the id is "I12", and the text of 6 characters
    // needs a single allocation.
    rin.reserve(3 + id.size());
    rin += QLatin1String("WH:");
    rin += QLatin1String(id.data(), id.size());
    SetValueAt("RIN", rin);
}

void TPerson::ChangeXref(TOpenFamily &family, const QByteArray &newXref)
{
    // Read before SetXref overwrites it in both the node and the person; the search at the end
    // needs the old value.
    const QByteArray oldXref = IndiNode ? IndiNode->GetXref() : Xref;
    const QByteArray x = personTrimControls(newXref);
    SetXref(x);
    TAllData *db = family.Database;
    if (!db)
        return;
    // When there was no listing to rename, the person is listed afresh under the new xref.
    if (!db->RenamePersonXref(this, x))
        db->AddPerson(x, IndiNode);
    // Another person that shared the old xref (persons without xref all share the
    // empty one) must stay findable under it.
    for (TPerson *p = GetFirstPersonInChain(family.PersonChainHead); p; p = p->GetNext()) {
        // One person is enough to keep the old xref findable, so the walk ends at the first.
        // Example: of two persons without xref one becomes "@I5@", and the other is listed again
        // under the empty xref.
        if (p != this && p->GetXref() == oldXref) {
            db->AddPerson(oldXref, p->GetIndiNode());
            break;
        }
    }
}

void TPerson::SetChanged(bool changed)
{
    if (!changed)
        return;
    // The marks are set before the family is looked up, so a person outside any family is marked
    // too, though nobody is told.
    Changed = true;
    ChangedForEditor = true;
    TOpenFamily *family = Family();
    if (!family)
        return;
    SetDataChanged(*family, true);
    emit family->Notices().PersonChanged(this);
}

QString UpdateChangedFromText(TPerson *person, const QString &oldText, const QString &newText)
{
    // Equal texts call SetChanged(false), which leaves earlier marks standing. The new text is
    // only returned, not stored; a null person skips the marking.
    if (person)
        person->SetChanged(oldText != newText);
    return newText;
}

void TPerson::StampChangeDate()
{
    // The date is written in the format of the node's own family, not in a program-wide one.
    SetValueAt("CHAN.DATE", ModelHooks().todayText(NodeDates(IndiNode)));
    SetValueAt("CHAN.DATE.TIME", ModelHooks().nowTimeText());
}

// ---- values by path -----------------------------------------------------------------

QString TPerson::GetValueAt(const QByteArray &path) const
{
    return IndiNode ? IndiNode->GetValueAt(path) : QString();
}

QString TPerson::GetNthTagValue(const QByteArray &tag, int n) const
{
    const TMyData *node = GetNthTagNode(tag, n);
    return node ? node->GetValue() : QString();
}

bool TPerson::SetValueAt(const QByteArray &path, const QString &value)
{
    return IndiNode && IndiNode->SetValueAt(path, value);
}

TMyData *TPerson::AddValueAt(const QByteArray &path, const QString &value)
{
    return IndiNode ? IndiNode->AddValueAt(path, value) : nullptr;
}

bool TPerson::DeleteValueAt(const QByteArray &path, const QString &value)
{
    return IndiNode && IndiNode->DeleteValueAt(path, value);
}

bool TPerson::IsEmpty() const
{
    return !IndiNode || IndiNode->GetChildCount() == 0;
}

bool TPerson::IsTagEmpty(const QByteArray &tag) const
{
    if (!IndiNode)
        return true;
    // A tag that has no id is reported as empty without a walk over the children.
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return true;
    // One child with content is enough: an empty OCCU followed by an OCCU "Baker" makes the tag
    // not empty.
    for (int i = 0; i < IndiNode->GetChildCount(); ++i) {
        const TMyData *child = IndiNode->GetChild(i);
        if (child && child->HasTag(id) && !child->IsEmpty())
            return false;
    }
    return true;
}

int TPerson::GetTagCount(const QByteArray &tag) const
{
    return CountChildrenWithOwnTag(IndiNode, tag);
}

// ---- node access ------------------------------------------------------------------------

TMyData *TPerson::FindNode(const QByteArray &tag, int n) const
{
    // "INDI" names the record itself, whatever n is; other tags are sought among its children.
    if (tag == "INDI")
        return IndiNode;
    return IndiNode ? IndiNode->FindNthChild(tag, n) : nullptr;
}

TMyData *TPerson::GetNthTagNode(const QByteArray &tag, int n) const
{
    if (!IndiNode || n < 0)
        return nullptr;
    // An empty tag also means the record itself, so GetNthTagValue with an empty tag reads the
    // record's own value. Here n only has to be 0 or more.
    if (tag.isEmpty())
        return IndiNode;
    return NthChildWithOwnTag(IndiNode, LookupTag(tag), n);
}

TMyData *TPerson::GetSubNode(int i) const
{
    return IndiNode ? IndiNode->GetChild(i) : nullptr;
}

int TPerson::GetSubNodeCount() const
{
    return IndiNode ? IndiNode->GetChildCount() : 0;
}

bool TPerson::IsDirectSubNode(const TMyData *node) const
{
    // Only children directly below the record have an index there; a node deeper in the tree, such
    // as the DATE of a BIRT, answers false.
    return IndiNode && node && IndiNode->IndexOfChild(node) >= 0;
}

int TPerson::CountTagChildren(const QByteArray &tag) const
{
    return CountChildrenWithOwnTag(IndiNode, tag);
}

TMyData *TPerson::FindNthChild(const QByteArray &tag, int n) const
{
    return IndiNode ? IndiNode->FindNthChild(tag, n) : nullptr;
}

TMyData *TPerson::FindChildWithValue(const QByteArray &tag, const QString &value) const
{
    return IndiNode ? IndiNode->FindChildWithValue(tag, value) : nullptr;
}

bool TPerson::ContainsTagWithValue(const QByteArray &tag, const QString &value) const
{
    if (!IndiNode)
        return false;
    return NodeContainsTagWithValue(IndiNode, tag, value);
}

// ---- fixed fields --------------------------------------------------------------------------

QString TPerson::GetSurname() const
{
    return valueAt2(IndiNode, KnownTag::NAME, KnownTag::SURN);
}

void TPerson::SetSurname(const QString &v)
{
    SetValueAt("NAME.SURN", v);
}

QString TPerson::GetSurnameWithPrefix() const
{
    return JoinWithBlank(GetValueAt("NAME.SPFX"), GetValueAt("NAME.SURN"));
}

QString TPerson::GetGivenNames() const
{
    return valueAt2(IndiNode, KnownTag::NAME, KnownTag::GIVN);
}

void TPerson::SetGivenNames(const QString &v)
{
    SetValueAt("NAME.GIVN", v);
}

QString TPerson::GetGivenNamesWithSuffix() const
{
    return JoinWithBlank(GetValueAt("NAME.GIVN"), GetValueAt("NAME.NSFX"));
}

QString TPerson::GetNote() const
{
    return GetValueAt("NOTE");
}

void TPerson::SetNote(const QString &text)
{
    const QString current = GetValueAt("NOTE");
    TAllData *db = Database();
    // The NOTE line holds either the text or the xref of a shared record, for example "@N3@". If
    // the record is found, its text is changed and the person's line keeps the xref. An xref that
    // leads to no record is overwritten like ordinary text.
    TMyData *record =
        (db && IsXrefText(QStringView(current))) ? db->FindRecord("NOTE", QStringView(current)) : nullptr;
    if (record) {
        // Compared before the record is written, and against the record's text instead of the
        // xref; after the write both texts would be equal and no change would be marked.
        UpdateChangedFromText(this, record->GetValue(), text);
        record->SetValue(text);
        return;
    }
    UpdateChangedFromText(this, current, text);
    SetValueAt("NOTE", text);
}

QString TPerson::GetSource() const
{
    return GetValueAt("SOUR");
}

void TPerson::SetSource(const QString &text)
{
    const QString current = GetValueAt("SOUR");
    TAllData *db = Database();
    // Works as in SetNote, except that the text of a shared source record is its TITL child and
    // not the value of the record itself.
    TMyData *record =
        (db && IsXrefText(QStringView(current))) ? db->FindRecord("SOUR", QStringView(current)) : nullptr;
    if (record) {
        UpdateChangedFromText(this, record->GetValueAt("TITL"), text);
        record->SetValueAt("TITL", text);
        return;
    }
    UpdateChangedFromText(this, current, text);
    SetValueAt("SOUR", text);
}

QString TPerson::GetBirthDate() const
{
    return valueAt2(IndiNode, KnownTag::BIRT, KnownTag::DATE);
}

void TPerson::SetBirthDate(const QString &v)
{
    SetValueAt("BIRT.DATE", v);
}

QString TPerson::GetBirthPlace() const
{
    return eventPlaceText(IndiNode, "BIRT");
}

void TPerson::SetBirthPlace(const QString &v)
{
    // Goes to PLAC, which GetBirthPlace prefers: from then on a filled PLAC hides ADDR.CITY, and
    // an empty one lets the city show again.
    SetValueAt("BIRT.PLAC", v);
}

TMyData *TPerson::GetChristeningNode() const
{
    if (!IndiNode)
        return nullptr;
    // The kinds are asked in turn, not the children in their order: a CHR wins even when a BAPM
    // stands before it in the record. Getters and setters of the christening fields share this
    // choice.
    if (TMyData *node = IndiNode->FindChildById(KnownTag::CHR))
        return node;
    if (TMyData *node = IndiNode->FindChildById(KnownTag::BAPM))
        return node;
    if (TMyData *node = IndiNode->FindChild("CHRA"))
        return node;
    return IndiNode->FindChild("BAPL");
}

void TPerson::SetChristeningValue(const QByteArray &tag, const QString &value)
{
    // Writes into the event that the getters read. A person with only a BAPM gets BAPM.DATE; a new
    // CHR would take precedence and hide the other values of the BAPM. CHR is made only when none
    // of the four events exists.
    if (TMyData *node = GetChristeningNode())
        node->SetValueAt(tag, value);
    else
        SetValueAt("CHR." + tag, value);
}

QString TPerson::GetChristeningDate() const
{
    const TMyData *node = GetChristeningNode();
    const TMyData *date = node ? node->FindChildById(KnownTag::DATE) : nullptr;
    return date ? date->GetValue() : QString();
}

void TPerson::SetChristeningDate(const QString &v)
{
    SetChristeningValue("DATE", v);
}

QString TPerson::GetChristeningPlace() const
{
    const TMyData *node = GetChristeningNode();
    if (!node)
        return {};
    // The same fallback as in eventPlaceText, which cannot be used here because it looks for one
    // fixed tag while the christening may stand under four.
    const QString place = node->GetValueAt("PLAC");
    return place.isEmpty() ? node->GetValueAt("ADDR.CITY") : place;
}

void TPerson::SetChristeningPlace(const QString &v)
{
    SetChristeningValue("PLAC", v);
}

QString TPerson::GetChristeningAddress() const
{
    const TMyData *node = GetChristeningNode();
    return node ? node->GetValueAt("ADDR") : QString();
}

void TPerson::SetChristeningAddress(const QString &v)
{
    SetChristeningValue("ADDR", v);
}

QString TPerson::GetGodparents() const
{
    const TMyData *node = GetChristeningNode();
    return node ? node->GetValueAt("_GODP") : QString();
}

void TPerson::SetGodparents(const QString &v)
{
    SetChristeningValue("_GODP", v);
}

QString TPerson::GetConfirmationDate() const
{
    return GetValueAt("CONF.DATE");
}

void TPerson::SetConfirmationDate(const QString &v)
{
    SetValueAt("CONF.DATE", v);
}

QString TPerson::GetConfirmationPlace() const
{
    // Reads PLAC, or else ADDR.CITY, of the first CONF, while the setter below writes PLAC alone.
    return eventPlaceText(IndiNode, "CONF");
}

void TPerson::SetConfirmationPlace(const QString &v)
{
    SetValueAt("CONF.PLAC", v);
}

QString TPerson::GetConfirmationAddress() const
{
    return GetValueAt("CONF.ADDR");
}

void TPerson::SetConfirmationAddress(const QString &v)
{
    SetValueAt("CONF.ADDR", v);
}

QString TPerson::GetDeathDate() const
{
    return valueAt2(IndiNode, KnownTag::DEAT, KnownTag::DATE);
}

void TPerson::SetDeathDate(const QString &v)
{
    SetValueAt("DEAT.DATE", v);
}

QString TPerson::GetDeathPlace() const
{
    return eventPlaceText(IndiNode, "DEAT");
}

void TPerson::SetDeathPlace(const QString &v)
{
    SetValueAt("DEAT.PLAC", v);
}

QString TPerson::GetBurialDate() const
{
    return GetValueAt("BURI.DATE");
}

void TPerson::SetBurialDate(const QString &v)
{
    SetValueAt("BURI.DATE", v);
}

QString TPerson::GetBurialPlace() const
{
    return eventPlaceText(IndiNode, "BURI");
}

void TPerson::SetBurialPlace(const QString &v)
{
    SetValueAt("BURI.PLAC", v);
}

TSexCode TPerson::GetSex() const
{
    if (!IndiNode)
        return SexNone;
    const TMyData *sex = IndiNode->FindChildById(KnownTag::SEX);
    if (!sex)
        sex = IndiNode->FindChild("SEX");
    if (!sex)
        return SexNone;
    // The first character decides: it is looked at without a copy of the value.
    const TNodeValue &value = sex->RawValue();
    // Must outlive the call on the next line: fromRawData makes a QString that points at this
    // local without copying it. A value "Male" is thus judged by its "M" alone, and an empty value
    // is passed as an empty text.
    const QChar first = value.isEmpty() ? QChar() : QChar(value.at(0));
    return GedcomSexToCode(value.isEmpty() ? QString() : QString::fromRawData(&first, 1));
}

void TPerson::SetSex(TSexCode code)
{
    SetValueAt("SEX", SexCodeToGedcom(code));
}

int TPerson::GetPrimaryOccupationIndex() const
{
    if (!IndiNode)
        return 0;
    // Counts OCCU children only, since the result serves as the n of FindNode("OCCU", n). With the
    // children NAME, OCCU and an OCCU marked by _PRIM "Y", NAME is passed over, the first OCCU
    // raises n to 1, and 1 is returned.
    int n = 0;
    for (int i = 0; i < IndiNode->GetChildCount(); ++i) {
        const TMyData *child = IndiNode->GetChild(i);
        if (!child || !child->HasTag(KnownTag::OCCU))
            continue;
        // _PRIM has to hold exactly "Y", while _PRI counts by being there, whatever its value.
        if (child->GetValueAt("_PRIM") == QLatin1String("Y") || child->HasChild("_PRI"))
            return n;
        ++n;
    }
    // Without a mark the first occupation is the primary one. A person without any occupation gets
    // 0 as well, and FindNode then finds nothing.
    return 0;
}

QString TPerson::GetOccupation() const
{
    const TMyData *node = FindNode("OCCU", GetPrimaryOccupationIndex());
    return node ? node->GetValue() : QString();
}

void TPerson::SetOccupation(const QString &v)
{
    // Replaces the text of the primary occupation in its place and leaves the others alone; an
    // OCCU line is made only when the person has none.
    if (TMyData *node = FindNode("OCCU", GetPrimaryOccupationIndex()))
        node->SetValue(v);
    else
        SetValueAt("OCCU", v);
}

QString TPerson::GetReligion() const
{
    return GetValueAt("RELI");
}

void TPerson::SetReligion(const QString &v)
{
    SetValueAt("RELI", v);
}

// ---- godparent and witness back-references --------------------------------------------

namespace
{

void addEvent(std::unique_ptr<std::vector<TMyData *>> &list, TMyData *event)
{
    if (!event)
        return;
    // The vector is made with the first event, so a person never named as godparent or witness
    // carries only a null pointer.
    if (!list)
        list = std::make_unique<std::vector<TMyData *>>();
    // An event that names the person twice is listed once. This is why the destructor searches
    // each event repeatedly until no link is left.
    if (!containsPtr(list.get(), event))
        list->push_back(event);
}

void removeEvent(std::vector<TMyData *> *list, TMyData *event)
{
    if (!list)
        return;
    auto it = std::find(list->begin(), list->end(), event);
    // An event that is not listed is ignored. Removing the last one leaves an empty vector, which
    // the counts report as 0 just like a missing one.
    if (it != list->end())
        list->erase(it);
}

TMyData *eventAt(const std::vector<TMyData *> *list, int index)
{
    // The negative test has to come before the cast below, which would turn -1 into a huge index.
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

void replaceEvent(std::vector<TMyData *> *list, TMyData *oldEvent, TMyData *newEvent)
{
    if (!list)
        return;
    // The new event takes the old one's position, so the indexes of the other events stay as they
    // were. If the old event is not listed, nothing is added.
    auto it = std::find(list->begin(), list->end(), oldEvent);
    if (it != list->end())
        *it = newEvent;
}

} // namespace

void TPerson::AddGodparentEvent(TMyData *event)
{
    addEvent(GodparentEvents, event);
}

void TPerson::RemoveGodparentEvent(TMyData *event)
{
    removeEvent(GodparentEvents.get(), event);
}

bool TPerson::HasGodparentEvent(const TMyData *event) const
{
    return containsPtr(GodparentEvents.get(), event);
}

int TPerson::GetGodparentEventCount() const
{
    return GodparentEvents ? static_cast<int>(GodparentEvents->size()) : 0;
}

TMyData *TPerson::GetGodparentEvent(int index) const
{
    // Valid from 0 to the count less one, else null. Removing an event moves the later ones down
    // an index, so a loop that removes as it goes should run from the last.
    return eventAt(GodparentEvents.get(), index);
}

void TPerson::ReplaceGodparentEvent(TMyData *oldEvent, TMyData *newEvent)
{
    replaceEvent(GodparentEvents.get(), oldEvent, newEvent);
}

void TPerson::AddWitnessEvent(TMyData *event)
{
    // Kept apart from the godparent events: a person who is both at one event stands in both
    // lists, and removing one entry leaves the other.
    addEvent(WitnessEvents, event);
}

void TPerson::RemoveWitnessEvent(TMyData *event)
{
    removeEvent(WitnessEvents.get(), event);
}

bool TPerson::HasWitnessEvent(const TMyData *event) const
{
    return containsPtr(WitnessEvents.get(), event);
}

int TPerson::GetWitnessEventCount() const
{
    return WitnessEvents ? static_cast<int>(WitnessEvents->size()) : 0;
}

TMyData *TPerson::GetWitnessEvent(int index) const
{
    return eventAt(WitnessEvents.get(), index);
}

void TPerson::ReplaceWitnessEvent(TMyData *oldEvent, TMyData *newEvent)
{
    replaceEvent(WitnessEvents.get(), oldEvent, newEvent);
}

void TPerson::ClearEventBackLinks()
{
    // Only the back-references are forgotten; the links inside the events are not touched and
    // still name the person. Until the lists are filled again, the destructor finds no links to
    // delete through them.
    if (GodparentEvents)
        GodparentEvents->clear();
    if (WitnessEvents)
        WitnessEvents->clear();
}
