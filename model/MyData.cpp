// The node itself: construction, destruction, children, lookups, removal,
// reordering, family counts and the emptiness test.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/NodePool.h"
#include "model/NodeWatch.h"
#include "model/RecordList.h"
#include "model/ShownDates.h"
#include "model/VerbatimValues.h"
#include "model/WalkStack.h"

#include "foundation/DateSort.h"
#include "localisation/LangDateContext.h"

#include <cstdlib>
#include <cstring>
#include <new>

static_assert(sizeof(TMyData) == 48, "a node is 48 bytes");
static_assert(sizeof(TMyData) == NodePool::NodeBytes, "TMyData must fill exactly one pool slot");

namespace
{

// A child list of the capacity: the listed tags and the count, padded so that the node pointers
// after them lie 8-aligned, then the node pointers.
constexpr std::size_t childListHeadBytes(quint32 capacity)
{
    return (std::size_t(capacity) * sizeof(TagId) + sizeof(quint32) + 7) & ~std::size_t(7);
}

constexpr std::size_t childListBytes(quint32 capacity)
{
    return childListHeadBytes(capacity) + std::size_t(capacity) * sizeof(TMyData *);
}

const QByteArray &myDataEmptyBytes()
{
    static const QByteArray empty;
    return empty;
}

// Listed tags given as wide text compare as Latin-1 bytes.
TagId lookupWideTag(QStringView tag)
{
    char buffer[64];
    if (tag.size() > qsizetype(sizeof buffer))
        return LookupTag(tag.toLatin1());
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const char16_t c = tag[i].unicode();
        if (c > 0xFF)
            return UnknownTag;
        buffer[i] = char(c);
    }
    return LookupTag(QByteArrayView(buffer, tag.size()));
}

// The record being destroyed after it left its list, with its database: its nodes reach that
// database while they clean up (their links still name persons). Nested destructions save it.
struct TGoingRecord {
    const TMyData *Root = nullptr;
    TAllData *Database = nullptr;
};
thread_local TGoingRecord t_going;

} // namespace

// ---- construction and destruction ----------------------------------------------

TMyData::TMyData() : m_tag(0), m_kind(ValueKind::Text) {}

TMyData::TMyData(TMyData *parent) : m_parent(parent), m_tag(0), m_kind(ValueKind::Text) {}

TMyData::TMyData(TPerson *ownerPerson) : m_tag(0), m_kind(ValueKind::Text)
{
    if (ownerPerson)
        recordInfo(true)->owner = ownerPerson;
}

void *TMyData::operator new(std::size_t bytes)
{
    return NodePool::Allocate(bytes);
}

void TMyData::operator delete(void *slot) noexcept
{
    NodePool::Release(slot);
}

void TMyData::beforeDestroy(bool freeing, const TAllData *db)
{
    m_flags |= FlagPreDestroyed;
    if (freeing)
        return;
    AnnounceNodeGoing(db ? db->Family() : nullptr, this);
    // A listed record leaves its list (also one without xref, so no list
    // keeps a pointer to a freed node).
    if (RecordInfo *info = rec(); info && info->list)
        info->list->GetDatabase()->unlistRecordNode(this);
    if (m_level == 1) {
        if (auto hook = ModelServices().FactDestroyed)
            hook(this);
    }
}

TMyData::~TMyData()
{
    ForgetVerbatimValue(this);
    // Asked once for the whole subtree: the record leaves its list in its own clean-up, after
    // which its nodes no longer reach the database. A node that went through its clean-up
    // as a child comes here without children.
    const bool preDestroyed = m_flags & FlagPreDestroyed;
    TAllData *db = (!preDestroyed || count() > 0) ? GetDatabase() : nullptr;
    const bool freeing = db && db->FreeingWholeFile();
    const TGoingRecord outer = t_going;
    if (db && !freeing && !m_parent)
        t_going = {this, db};
    if (!preDestroyed)
        beforeDestroy(freeing, db);

    // The children from the last to the first, each with its subtree, without
    // recursion: a node on the stack has its entries destroyed from the end.
    if (count() > 0) {
        TWalkStack<TMyData *> stack;
        stack.push(this);
        while (!stack.empty()) {
            TMyData *n = stack.top();
            const quint32 left = n->count();
            if (left == 0) {
                stack.pop();
                if (n != this) {
                    n->m_parent = nullptr;
                    delete n; // pre-destroyed and childless: just frees its storage
                }
                continue;
            }
            TMyData *c = n->kidNodes()[left - 1];
            if (!c) {
                n->removeEntry(left - 1);
                continue;
            }
            c->beforeDestroy(freeing, db); // the subtree's database is the node's own
            // The clean-up may have changed the list; find the child again.
            const int at = n->IndexOfChild(c);
            if (at >= 0)
                n->removeEntry(quint32(at));
            stack.push(c);
        }
    }

    if (m_parent) {
        const int at = m_parent->IndexOfChild(this);
        if (at >= 0)
            m_parent->removeEntry(quint32(at));
        m_parent = nullptr;
    }
    t_going = outer;
    releaseStorage();
}

void TMyData::DestroyUnlisted(TMyData *record, TAllData *db)
{
    const TGoingRecord outer = t_going;
    if (record && db && !record->m_parent)
        t_going = {record, db};
    delete record;
    t_going = outer;
}

void TMyData::releaseStorage()
{
    m_value.clear();
    releaseChildList();
    if (RecordInfo *info = rec()) {
        info->~RecordInfo();
        BlockPool::Release(info, sizeof(RecordInfo));
        m_flags &= ~FlagRecord;
    }
    m_slot = nullptr;
}

// ---- children storage -------------------------------------------------------------

int TMyData::growthStep(quint32 wanted)
{
    // 1, 2, 3, 4, 6, 8, 12, 16: the growing capacities among the exact ones.
    constexpr int smallSteps[17] = {0, 0, 1, 2, 3, 5, 5, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
    if (wanted <= 16)
        return smallSteps[wanted];
    int step = ExactSteps;
    while (capacityAt(step) < wanted && step + 1 < CapacitySteps)
        ++step;
    return step;
}

void TMyData::reserveChildren(quint32 wanted)
{
    if (wanted <= capacity())
        return;
    const int step = growthStep(wanted);
    if (capacityAt(step) < wanted)
        throw std::bad_alloc();
    moveChildList(step);
}

void TMyData::moveChildList(int step)
{
    const quint32 newCap = capacityAt(step);
    char *block = static_cast<char *>(BlockPool::Allocate(childListBytes(newCap)));
    auto *kids = reinterpret_cast<TMyData **>(block + childListHeadBytes(newCap));
    const quint32 n = count();
    if (m_kids) {
        std::memcpy(kids, m_kids, n * sizeof(TMyData *));
        std::memcpy(reinterpret_cast<TagId *>(kids) - 1 - newCap, kidTags(), n * sizeof(TagId));
        releaseChildList();
    }
    m_kids = kids;
    m_capIndex = quint8(step);
    setCount(n);
}

void TMyData::FitChildList()
{
    const quint32 n = count();
    if (n == 0)
        return;
    const int step = n <= quint32(ExactSteps) ? int(n) - 1 : growthStep(n);
    if (capacityAt(step) < capacity())
        moveChildList(step);
}

void TMyData::releaseChildList()
{
    if (!m_kids)
        return;
    const quint32 cap = capacity();
    BlockPool::Release(reinterpret_cast<char *>(m_kids) - childListHeadBytes(cap), childListBytes(cap));
    m_kids = nullptr;
    m_capIndex = 0;
}

void TMyData::appendEntry(TMyData *child, TagId listedTag)
{
    // A person or family record is read a dozen lines at a time: its list starts with room for
    // several rather than growing through the smallest steps.
    constexpr quint32 firstRecordEntries = 8;
    const bool bulkRecord = m_level == 0 && (m_tag == KnownTag::INDI || m_tag == KnownTag::FAM);
    const quint32 n = count();
    reserveChildren(m_kids == nullptr && bulkRecord ? firstRecordEntries : n + 1);
    m_kids[n] = child;
    kidTags()[n] = listedTag;
    setCount(n + 1);
}

void TMyData::insertEntry(quint32 at, TMyData *child, TagId listedTag)
{
    const quint32 n = count();
    if (at >= n) {
        appendEntry(child, listedTag);
        return;
    }
    reserveChildren(n + 1);
    std::memmove(m_kids + at + 1, m_kids + at, (n - at) * sizeof(TMyData *));
    TagId *tags = kidTags();
    std::memmove(tags + at + 1, tags + at, (n - at) * sizeof(TagId));
    m_kids[at] = child;
    tags[at] = listedTag;
    setCount(n + 1);
}

void TMyData::removeEntry(quint32 at)
{
    const quint32 n = count();
    if (at >= n)
        return;
    const quint32 after = n - at - 1;
    std::memmove(m_kids + at, m_kids + at + 1, after * sizeof(TMyData *));
    TagId *tags = kidTags();
    std::memmove(tags + at, tags + at + 1, after * sizeof(TagId));
    if (n == 1)
        releaseChildList();
    else
        setCount(n - 1);
}

TMyData::RecordInfo *TMyData::recordInfo(bool create)
{
    // Every record has one: they come from the pool like the nodes. A record caches no linked
    // person, so the info takes the place of any cached one.
    if (!isRecord() && create) {
        m_slot = new (BlockPool::Allocate(sizeof(RecordInfo))) RecordInfo;
        m_flags |= FlagRecord;
    }
    return rec();
}

void TMyData::setLevelsBelow()
{
    TWalkStack<TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        const quint32 kids = n->count();
        for (quint32 i = 0; i < kids; ++i) {
            if (TMyData *c = n->m_kids[i]) {
                c->m_level = n->levelBelow();
                if (c->m_kids)
                    stack.push(c);
            }
        }
    }
}

// ---- fields -------------------------------------------------------------------------

void TMyData::SetTag(QByteArrayView tag)
{
    SetTagId(InternTag(tag));
}

void TMyData::SetTagId(TagId tag)
{
    m_tag = tag & MaxTagId;
    m_kind = TagValueKind(tag);
    if (m_parent) {
        const int at = m_parent->IndexOfChild(this);
        if (at >= 0)
            m_parent->kidTags()[at] = m_tag;
    }
}

void TMyData::SetValue(const QString &value)
{
    if (m_tag == KnownTag::PLAC) {
        const QString old = m_value.toString();
        m_value.assign(value);
        forgetLinkedPerson();
        ForgetVerbatimValue(this);
        if (old != value)
            UpdatePlaceBackReferences(this, old, value);
        return;
    }
    m_value.assign(value);
    forgetLinkedPerson();
    ForgetVerbatimValue(this);
}

void TMyData::SetLatin1Value(QByteArrayView latin1)
{
    if (m_tag == KnownTag::PLAC) {
        SetValue(QString::fromLatin1(latin1));
        return;
    }
    m_value.assignLatin1(latin1);
    forgetLinkedPerson();
    ForgetVerbatimValue(this);
}

bool TMyData::ValueIsXref() const
{
    const qsizetype n = m_value.size();
    return n > 2 && m_value.at(0) == u'@' && m_value.at(n - 1) == u'@' && m_value.at(1) != u'@' &&
           m_value.at(n - 2) != u'@';
}

const QByteArray &TMyData::GetXref() const
{
    const RecordInfo *info = rec();
    return info ? info->xref : myDataEmptyBytes();
}

void TMyData::SetXref(const QByteArray &xref)
{
    if (xref.isEmpty() && !isRecord())
        return;
    recordInfo(true)->xref = xref;
}

TPerson *TMyData::GetOwnerPersonField() const
{
    const RecordInfo *info = rec();
    return info ? info->owner : nullptr;
}

void TMyData::SetOwnerPerson(TPerson *person)
{
    if (!person && !isRecord())
        return;
    recordInfo(true)->owner = person;
}

// ---- navigation ---------------------------------------------------------------------

TMyData *TMyData::GetRoot()
{
    TMyData *n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

const TMyData *TMyData::GetRoot() const
{
    const TMyData *n = this;
    while (n->m_parent)
        n = n->m_parent;
    return n;
}

TMyData *TMyData::GetAncestorAtLevel(int level)
{
    for (TMyData *n = this; n; n = n->m_parent) {
        if (n->m_level == level)
            return n;
    }
    return nullptr;
}

TPerson *TMyData::GetOwnerPerson() const
{
    return GetRoot()->GetOwnerPersonField();
}

bool TMyData::IsRegistered() const
{
    const RecordInfo *info = rec();
    return info && info->list;
}

TAllData *TMyData::GetDatabase() const
{
    const TMyData *root = GetRoot();
    if (const RecordInfo *info = root->rec(); info && info->list)
        return info->list->GetDatabase();
    return root == t_going.Root ? t_going.Database : nullptr;
}

TMyData *TMyData::GetChild(int i) const
{
    return (i >= 0 && quint32(i) < count()) ? m_kids[i] : nullptr;
}

QString TMyData::GetChildTag(int i) const
{
    if (i < 0 || quint32(i) >= count())
        return QString();
    return QString::fromLatin1(TagText(kidTags()[i]));
}

const QByteArray &TMyData::GetChildTagAnsi(int i) const
{
    if (i < 0 || quint32(i) >= count())
        return myDataEmptyBytes();
    return TagText(kidTags()[i]);
}

TagId TMyData::GetChildTagId(int i) const
{
    return (i >= 0 && quint32(i) < count()) ? kidTags()[i] : UnknownTag;
}

void TMyData::SetChildListTag(int i, QStringView tag)
{
    if (i < 0 || quint32(i) >= count())
        return;
    kidTags()[i] = InternTag(tag.toLatin1());
}

void TMyData::SetChildListTag(int i, QByteArrayView tag)
{
    if (i < 0 || quint32(i) >= count())
        return;
    kidTags()[i] = InternTag(tag);
}

void TMyData::SetChild(int i, TMyData *node)
{
    if (i < 0 || quint32(i) >= count())
        return;
    m_kids[i] = node;
}

int TMyData::IndexOfChild(const TMyData *node) const
{
    for (quint32 i = count(); i-- > 0;) {
        if (m_kids[i] == node)
            return int(i);
    }
    return -1;
}

int TMyData::IndexOfChildTag(QByteArrayView tag) const
{
    const quint32 n = count();
    if (n == 0)
        return -1;
    const TagId fold = LookupTagIgnoringCase(tag);
    if (fold == UnknownTag)
        return -1;
    const TagId *tags = kidTags();
    for (quint32 i = 0; i < n; ++i) {
        if (tags[i] == fold || TagFoldId(tags[i]) == fold)
            return int(i);
    }
    return -1;
}

TMyData *TMyData::AppendChild(TMyData *child)
{
    if (!child)
        return nullptr;
    child->m_parent = this;
    child->m_level = levelBelow();
    if (child->count())
        child->setLevelsBelow();
    appendEntry(child, child->m_tag);
    return child;
}

TMyData *TMyData::AddChild(QByteArrayView tag, const QString &value)
{
    return AddChildById(InternTag(tag), value);
}

TMyData *TMyData::AddChildById(TagId tag, const QString &value)
{
    auto *child = new TMyData(this);
    child->m_tag = tag & MaxTagId;
    child->m_kind = TagValueKind(tag);
    child->m_level = levelBelow();
    if (!value.isEmpty())
        child->m_value.assign(value);
    appendEntry(child, child->m_tag);
    return child;
}

TMyData *TMyData::InsertChild(int i, TMyData *child)
{
    if (!child)
        return nullptr;
    child->m_parent = this;
    child->m_level = levelBelow();
    if (child->count())
        child->setLevelsBelow();
    insertEntry(i < 0 ? count() : quint32(i), child, child->m_tag);
    return child;
}

TMyData *TMyData::TakeChildAt(int i)
{
    if (i < 0 || quint32(i) >= count())
        return nullptr;
    TMyData *node = m_kids[i];
    removeEntry(quint32(i));
    if (node && node->m_parent == this)
        node->m_parent = nullptr;
    return node;
}

void TMyData::DetachFromParent()
{
    if (!m_parent)
        return;
    const int at = m_parent->IndexOfChild(this);
    if (at >= 0)
        m_parent->removeEntry(quint32(at));
    m_parent = nullptr;
}

// ---- lookup ---------------------------------------------------------------------------

TMyData *TMyData::FindChild(QByteArrayView tag) const
{
    return GetChild(IndexOfChildTag(tag));
}

TMyData *TMyData::FindChildById(TagId tag) const
{
    const TagId fold = TagFoldId(tag);
    const quint32 kids = count();
    const TagId *tags = kids ? kidTags() : nullptr;
    for (quint32 i = 0; i < kids; ++i) {
        if (tags[i] == fold || TagFoldId(tags[i]) == fold)
            return m_kids[i];
    }
    return nullptr;
}

TMyData *TMyData::FindNthChild(QByteArrayView tag, int n) const
{
    const TagId id = LookupTag(tag);
    return id == UnknownTag ? nullptr : FindNthChildById(id, n);
}

TMyData *TMyData::FindNthChildById(TagId tag, int n) const
{
    if (n < 0)
        return nullptr;
    const quint32 kids = count();
    const TagId *tags = kids ? kidTags() : nullptr;
    for (quint32 i = 0; i < kids; ++i) {
        if (tags[i] == tag && n-- == 0)
            return m_kids[i];
    }
    return nullptr;
}

TMyData *TMyData::FindNthChildWide(QStringView tag, int n) const
{
    const TagId id = lookupWideTag(tag);
    return id == UnknownTag ? nullptr : FindNthChildById(id, n);
}

TMyData *TMyData::FindChildWithValue(QByteArrayView tag, const QString &value) const
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return nullptr;
    for (quint32 i = 0; i < count(); ++i) {
        const TMyData *c = m_kids[i];
        if (c && c->m_tag == id && c->m_value.equals(value))
            return m_kids[i];
    }
    return nullptr;
}

TMyData *TMyData::FindDescendantWithValue(QByteArrayView tag, const QString &value) const
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return nullptr;
    struct Frame {
        const TMyData *node;
        quint32 next;
    };
    TWalkStack<Frame> stack;
    stack.push({this, 0});
    while (!stack.empty()) {
        Frame &f = stack.top();
        if (f.next >= f.node->count()) {
            stack.pop();
            continue;
        }
        TMyData *c = f.node->m_kids[f.next++];
        if (!c)
            continue;
        if (c->m_tag == id && c->m_value.equals(value))
            return c;
        if (c->count())
            stack.push({c, 0});
    }
    return nullptr;
}

bool TMyData::ContainsTagValue(QByteArrayView tag, const QString &value) const
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return false;
    TAllData *db = GetDatabase();
    QSet<const TMyData *> followed; // family records already searched (guards cycles)
    TWalkStack<const TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        if (n->m_tag == id && n->m_value.equalsIgnoringCase(value))
            return true;
        if (n->m_tag == KnownTag::FAMS) {
            const TMyData *family = db ? db->FindRecord("FAM", n->m_value.toString()) : nullptr;
            if (family && !followed.contains(family)) {
                followed.insert(family);
                stack.push(family);
            }
            continue;
        }
        for (quint32 i = n->count(); i-- > 0;) {
            if (n->m_kids[i])
                stack.push(n->m_kids[i]);
        }
    }
    return false;
}

bool TMyData::HasTagAndContains(QByteArrayView tag, QByteArrayView tag2, const QString &value) const
{
    const TagId id = LookupTag(tag);
    return id != UnknownTag && m_tag == id && ContainsTagValue(tag2, value);
}

TMyData *TMyData::FindChildContaining(QByteArrayView tag, QByteArrayView tag2, const QString &value) const
{
    for (quint32 i = 0; i < count(); ++i) {
        if (m_kids[i] && m_kids[i]->HasTagAndContains(tag, tag2, value))
            return m_kids[i];
    }
    return nullptr;
}

// ---- removal --------------------------------------------------------------------------

void TMyData::DeleteChildAt(int i)
{
    if (i < 0 || quint32(i) >= count())
        return;
    if (TMyData *c = m_kids[i])
        delete c; // its destructor removes the entry
    else
        removeEntry(quint32(i));
}

void TMyData::DeleteNthChildWithTag(QByteArrayView tag, int n)
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag || n < 0)
        return;
    const TagId *tags = kidTags();
    for (quint32 i = 0; i < count(); ++i) {
        if (tags[i] == id && n-- == 0) {
            DeleteChildAt(int(i));
            return;
        }
    }
}

void TMyData::DeleteChildAndPrune(TMyData *child)
{
    const int at = IndexOfChild(child);
    if (at < 0 || !child)
        return;
    DeleteChildAt(at);
    TMyData *n = this;
    while (n->count() == 0 && n->m_value.isEmpty() && n->m_parent) {
        TMyData *p = n->m_parent;
        const int up = p->IndexOfChild(n);
        if (up < 0)
            break;
        p->DeleteChildAt(up);
        n = p;
    }
}

void TMyData::ClearChild(QByteArrayView tag)
{
    TMyData *c = FindChild(tag);
    if (!c)
        return;
    c->SetValue(QString());
    while (c->count() > 0)
        c->DeleteChildAt(int(c->count() - 1));
}

// ---- reordering -----------------------------------------------------------------------

bool TMyData::SwapChildrenWithTag(QByteArrayView tag, int first, int second)
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag || first < 0 || second < 0)
        return false;
    int a = -1;
    int b = -1;
    int seen = 0;
    const TagId *tags = kidTags();
    for (quint32 i = 0; i < count() && (a < 0 || b < 0); ++i) {
        if (tags[i] != id)
            continue;
        if (seen == first)
            a = int(i);
        if (seen == second)
            b = int(i);
        ++seen;
    }
    if (a < 0 || b < 0)
        return false;
    TMyData *na = m_kids[a];
    TMyData *nb = m_kids[b];
    SetChild(a, nb);
    SetChild(b, na);
    return true;
}

bool TMyData::SwapPosition(TMyData *other)
{
    if (!other || !m_parent || !other->m_parent)
        return false;
    if (other == this)
        return m_parent->IndexOfChild(this) >= 0;
    // Exchanging a node with one of its own ancestors would make a cycle.
    for (const TMyData *n = m_parent; n; n = n->m_parent) {
        if (n == other)
            return false;
    }
    for (const TMyData *n = other->m_parent; n; n = n->m_parent) {
        if (n == this)
            return false;
    }
    TMyData *pa = m_parent;
    TMyData *pb = other->m_parent;
    const int ia = pa->IndexOfChild(this);
    const int ib = pb->IndexOfChild(other);
    if (ia < 0 || ib < 0)
        return false;
    const TagId ta = pa->kidTags()[ia];
    const TagId tb = pb->kidTags()[ib];
    pa->m_kids[ia] = other;
    pa->kidTags()[ia] = tb;
    pb->m_kids[ib] = this;
    pb->kidTags()[ib] = ta;
    std::swap(m_level, other->m_level);
    std::swap(m_parent, other->m_parent);
    if (count())
        setLevelsBelow();
    if (other->count())
        other->setLevelsBelow();
    return true;
}

namespace
{

// Date order of two nodes with the sort key function given.
template <class Key> int compareByDate(const TMyData *a, const TMyData *b, const Key &sortKey)
{
    const QString da = a->GetValueAt("DATE");
    const QString db = b->GetValueAt("DATE");
    if (da.isEmpty() && db.isEmpty())
        return 0;
    if (da.isEmpty())
        return -1;
    if (db.isEmpty())
        return 1;
    const int c = QString::compare(sortKey(da), sortKey(db), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

int CompareNodesByDate(const TMyData *a, const TMyData *b, TDateSortKeyFunction dateSortKey)
{
    if (dateSortKey)
        return compareByDate(a, b, dateSortKey);
    const TDateContext context = NodeDates(a).Context();
    return compareByDate(a, b, [&context](const QString &date) { return DateSortString(context, date); });
}

bool TMyData::SortChildrenByDate(TDateSortKeyFunction dateSortKey)
{
    const TDateContext context = dateSortKey ? TDateContext() : NodeDates(this).Context();
    auto sortKey = [&](const QString &date) {
        return dateSortKey ? dateSortKey(date) : DateSortString(context, date);
    };
    bool changed = false;
    for (quint32 i = 0; i < count(); ++i) {
        for (quint32 j = i + 1; j < count(); ++j) {
            TMyData *ci = m_kids[i];
            TMyData *cj = m_kids[j];
            if (ci && cj && compareByDate(ci, cj, sortKey) > 0 && ci->SwapPosition(cj))
                changed = true;
        }
    }
    return changed;
}

// ---- family records --------------------------------------------------------------------

int TMyData::CountFamilyMembers() const
{
    TAllData *db = GetDatabase();
    if (!db)
        return 0;
    int n = 0;
    for (quint32 i = 0; i < count(); ++i) {
        const TMyData *c = m_kids[i];
        if (!c || !(c->m_tag == KnownTag::HUSB || c->m_tag == KnownTag::WIFE || c->m_tag == KnownTag::CHIL))
            continue;
        if (c->m_value.isEmpty())
            continue;
        QByteArray spill;
        char buffer[64];
        const QByteArrayView xref = c->m_value.isLatin1()
                                        ? c->m_value.latin1Bytes()
                                        : XrefText::ToBytes(c->m_value.utf16(), buffer, sizeof buffer, spill);
        if (db->FindPersonNode(xref))
            ++n;
    }
    return n;
}

int TMyData::CountMarkedFamilyMembers()
{
    auto mark = ModelServices().Person.Mark;
    int n = 0;
    for (quint32 i = 0; i < count(); ++i) {
        TMyData *c = m_kids[i];
        if (!c || !(c->m_tag == KnownTag::HUSB || c->m_tag == KnownTag::WIFE || c->m_tag == KnownTag::CHIL))
            continue;
        TPerson *p = c->GetLinkedPerson();
        if (p && mark && mark(p) != 0)
            ++n;
    }
    return n;
}

int TMyData::GetChildLinkIndex(const TPerson *person) const
{
    TAllData *db = GetDatabase();
    const QByteArray xref = db ? db->GetPersonXref(person) : QByteArray();
    if (xref.isEmpty())
        return -1;
    const QString wide = QString::fromLatin1(xref);
    int pos = 0;
    for (quint32 i = 0; i < count(); ++i) {
        const TMyData *c = m_kids[i];
        if (!c || c->m_tag != KnownTag::CHIL)
            continue;
        if (c->m_value.equals(wide))
            return pos;
        ++pos;
    }
    return -1;
}

TPerson *TMyData::GetLinkedPerson()
{
    TPerson *person = GetLinkedPersonCache();
    if (!person && !m_value.isEmpty()) {
        if (TAllData *db = GetDatabase()) {
            const TMyData *node = db->FindLinkedPersonNode(m_value);
            person = node ? node->GetOwnerPersonField() : nullptr;
            // A link to nobody is not written over: walks on two cores read such links too.
            if (person)
                SetLinkedPersonCache(person);
        }
    }
    return person;
}

bool TMyData::HasAtMostOneEntryEx(bool ignorePartners) const
{
    if (count() == 0)
        return true;
    int substantial = 0;
    for (quint32 i = 0; i < count(); ++i) {
        const TMyData *c = m_kids[i];
        if (!c)
            continue;
        const QByteArray &tag = c->GetTag();
        if (tag.isEmpty() || tag.startsWith('_') || c->m_tag == KnownTag::CHAN || c->m_tag == KnownTag::RIN)
            continue;
        if (ignorePartners && (c->m_tag == KnownTag::HUSB || c->m_tag == KnownTag::WIFE))
            continue;
        if (!c->IsEmpty())
            ++substantial;
    }
    return substantial <= 1 && CountFamilyMembers() <= 1;
}

// ---- emptiness ----------------------------------------------------------------------------

bool TMyData::IsEmptyWithOptions(bool ownValueCounts, bool countNotes, bool countSources,
                                 bool countMedia) const
{
    if (ownValueCounts && !m_value.isEmpty())
        return false;
    // The node is non-empty when a chain of counting children leads to a value.
    TWalkStack<const TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        for (quint32 i = 0; i < n->count(); ++i) {
            const TMyData *c = n->m_kids[i];
            if (!c || c == n)
                continue;
            const TagId t = c->m_tag;
            if (t == KnownTag::TYPE || t == KnownTag::_PRIM)
                continue;
            if ((t == KnownTag::NOTE && !countNotes) || (t == KnownTag::SOUR && !countSources) ||
                (t == KnownTag::OBJE && !countMedia))
                continue;
            if (!c->m_value.isEmpty())
                return false;
            if (c->count())
                stack.push(c);
        }
    }
    return true;
}

// ---- measurement ------------------------------------------------------------------------------

std::size_t TMyData::MemoryFootprint() const
{
    std::size_t bytes = 0;
    TWalkStack<const TMyData *> stack;
    stack.push(this);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        bytes += sizeof(TMyData) + (n->m_kids ? childListBytes(n->capacity()) : 0) + n->m_value.heapBytes();
        if (const RecordInfo *info = n->rec())
            bytes += sizeof(RecordInfo) + std::size_t(info->xref.capacity());
        for (quint32 i = 0; i < n->count(); ++i) {
            if (n->m_kids[i])
                stack.push(n->m_kids[i]);
        }
    }
    return bytes;
}

bool IsXrefText(QStringView text)
{
    const qsizetype n = text.size();
    return n > 2 && text[0] == u'@' && text[n - 1] == u'@' && text[1] != u'@' && text[n - 2] != u'@';
}

bool IsXrefText(QByteArrayView text)
{
    const qsizetype n = text.size();
    return n > 2 && text[0] == '@' && text[n - 1] == '@' && text[1] != '@' && text[n - 2] != '@';
}
