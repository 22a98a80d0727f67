// Dotted tag paths on a node: get, set, add, delete, existence tests, the
// single-step value helpers and the place side effect of a changed PLAC value.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/ModelServices.h"
#include "model/OpenFamily.h"
#include "model/TagPath.h"
#include "model/VerbatimValues.h"

#include "foundation/TextUtils.h"

#include <QSet>

namespace
{

// The path methods treat CONC and CONT as the end of a value rather than as nodes: as the last
// step of a path they stand for text that belongs to the node above.
bool isContinuation(QByteArrayView step)
{
    return IsTagWord(step, "CONC") || IsTagWord(step, "CONT");
}

// With a value "a" and the text "b", CONT gives "a", a line break and "b", while CONC gives "ab".
// The old text is kept in both cases.
void appendContinuation(TNodeValue &value, QByteArrayView step, const QString &text)
{
    if (IsTagWord(step, "CONT")) {
        value.append(u"\r\n");
        value.append(text);
    } else {
        value.append(text);
    }
}

} // namespace

// Interns the tag, so a step can be created even when its tag has not been seen before. Searches
// use LookupTag instead, which may answer UnknownTag.
TMyData *TMyData::createChildForStep(QByteArrayView step)
{
    return AddChildById(InternTag(step));
}

// An empty path gives this node, and the first missing step gives null. CONC and CONT get no
// special treatment here, and links are not followed.
const TMyData *TMyData::FindAt(QByteArrayView path) const
{
    const TMyData *n = this;
    QByteArrayView step;
    while (n && !path.isEmpty()) {
        SplitTagPath(path, step, path);
        n = n->FindChild(step);
    }
    return n;
}

// A missing node and an empty value look alike in the result; use FindAt where the difference
// matters.
QString TMyData::GetValueAt(QByteArrayView path) const
{
    const TMyData *n = FindAt(path);
    return n ? n->GetValue() : QString();
}

// Finds the node whose value a setter changes. With make false, a missing step gives null and
// nothing is created. For a final CONC or CONT it returns the node above and fills continuation,
// which is otherwise left untouched, so callers pass it in empty.
TMyData *TMyData::nodeForValueAt(QByteArrayView path, bool make, QByteArrayView &continuation)
{
    TMyData *n = this;
    QByteArrayView step;
    while (!path.isEmpty()) {
        SplitTagPath(path, step, path);
        if (path.isEmpty() && isContinuation(step)) {
            continuation = step;
            return n;
        }
        TMyData *child = n->FindChild(step);
        if (!child) {
            if (!make)
                return nullptr;
            child = n->createChildForStep(step);
        }
        n = child;
    }
    return n;
}

// Joins the pieces into one value, comparing and storing them without building a QString on the
// plain route. Returns whether the value changed. Empty pieces create no nodes, but they do clear
// the value of an existing one.
bool TMyData::SetLatin1ValueAt(QByteArrayView path, std::initializer_list<QByteArrayView> pieces)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    QByteArrayView continuation;
    TMyData *n = nodeForValueAt(path, size > 0, continuation);
    if (n && continuation.isEmpty() && n->m_tag != KnownTag::PLAC) {
        const bool changed = !n->m_value.equalsLatin1(pieces);
        if (changed) {
            n->m_value.assignLatin1(pieces);
            ForgetVerbatimValue(n);
        }
        n->forgetLinkedPerson();
        return changed;
    }
    if (!n)
        return false;
    // A continuation or a place: the wide road, which keeps their side effects.
    QString value;
    value.reserve(size);
    for (const QByteArrayView piece : pieces)
        value += QLatin1StringView(piece);
    // Walks the path a second time; nodes created by the first walk are found again, not doubled.
    return SetValueAt(path, value);
}

// An empty value creates nothing, so clearing a missing path returns false. A final CONC or CONT
// appends to the value and returns true without comparing, so repeating the call adds the text
// again.
bool TMyData::SetValueAt(QByteArrayView path, const QString &value)
{
    QByteArrayView continuation;
    TMyData *n = nodeForValueAt(path, !value.isEmpty(), continuation);
    if (!n)
        return false;
    if (!continuation.isEmpty()) {
        appendContinuation(n->m_value, continuation, value);
        n->forgetLinkedPerson();
        return true;
    }
    const bool changed = !n->m_value.equals(value);
    if (n->m_tag == KnownTag::PLAC && changed) {
        // Copied before the assignment, because the place index needs the old text to remove the
        // former use.
        const QString old = n->m_value.toString();
        n->m_value.assign(value);
        n->forgetLinkedPerson();
        ForgetVerbatimValue(n);
        UpdatePlaceBackReferences(n, old, value);
        return true;
    }
    if (changed) {
        n->m_value.assign(value);
        ForgetVerbatimValue(n);
    }
    n->forgetLinkedPerson();
    return changed;
}

// Adds rather than replaces: the last step gets a new node even if one with that tag exists, while
// earlier steps reuse the last matching child. With two BIRT children, "BIRT.DATE" adds a DATE to
// the second. The path is read from offset on, with this node standing for the part before it.
TMyData *TMyData::AddValueAt(QByteArrayView path, const QString &value, qsizetype offset,
                             std::vector<TPathStep> *trail)
{
    TMyData *n = this;
    QByteArrayView step;
    path = path.sliced(offset);
    qsizetype end = offset;
    while (!path.isEmpty()) {
        SplitTagPath(path, step, path);
        end += step.size();
        if (path.isEmpty() && isContinuation(step)) {
            appendContinuation(n->m_value, step, value);
            n->forgetLinkedPerson();
            return n;
        }
        TMyData *child = nullptr;
        const TagId id = LookupTag(step);
        if (!path.isEmpty() && id != UnknownTag) {
            // Intermediate step: the last entry listed exactly with the tag.
            const TagId *tags = n->kidTags();
            for (quint32 i = n->count(); i-- > 0;) {
                if (tags[i] == id && n->m_kids[i]) {
                    child = n->m_kids[i];
                    break;
                }
            }
        }
        if (!child)
            child = n->createChildForStep(step);
        n = child;
        if (trail) {
            // A step whose tag is not found by its text makes a new node every time.
            if (child->m_tag == (id != UnknownTag ? id : LookupTag(step)))
                trail->push_back({child, end});
            else
                trail = nullptr;
        }
        ++end; // the dot
    }
    n->m_value.assign(value);
    n->forgetLinkedPerson();
    return n;
}

// Earlier steps reuse a child or create it, but the last step makes a new node. A final CONC or
// CONT gives the node above, and an empty path gives this node.
TMyData *TMyData::AddNodeAtPath(QByteArrayView path)
{
    TMyData *n = this;
    QByteArrayView step;
    while (!path.isEmpty()) {
        SplitTagPath(path, step, path);
        if (path.isEmpty()) {
            if (isContinuation(step))
                return n;
            return n->createChildForStep(step);
        }
        TMyData *child = n->FindChild(step);
        n = child ? child : n->createChildForStep(step);
    }
    return n;
}

bool TMyData::DeleteAt(QByteArrayView path)
{
    return deleteLastAt(path, nullptr);
}

bool TMyData::DeleteValueAt(QByteArrayView path, const QString &value)
{
    return deleteLastAt(path, &value);
}

// Takes the last child with the tag at each step and never backs up: if the last BIRT has no DATE,
// "BIRT.DATE" deletes nothing, even when an earlier BIRT has one. The value, if given, is compared
// at the final step only. An empty path deletes nothing.
bool TMyData::deleteLastAt(QByteArrayView path, const QString *value)
{
    TMyData *n = this;
    QByteArrayView step;
    while (!path.isEmpty()) {
        SplitTagPath(path, step, path);
        const TagId id = LookupTag(step);
        if (id == UnknownTag)
            return false;
        TMyData *found = nullptr;
        for (quint32 i = n->count(); i-- > 0;) {
            TMyData *c = n->m_kids[i];
            if (!c || c->m_tag != id)
                continue;
            if (!value || !path.isEmpty() || c->m_value.equals(*value)) {
                found = c;
                break;
            }
        }
        if (!found)
            return false;
        if (path.isEmpty()) {
            delete found;
            return true;
        }
        n = found;
    }
    return false;
}

// The first step must be a child of this node itself; links are followed only from that child on.
bool TMyData::HasPath(QByteArrayView path) const
{
    if (path.isEmpty())
        return true;
    QByteArrayView step;
    QByteArrayView rest;
    SplitTagPath(path, step, rest);
    if (rest.isEmpty() && isContinuation(step))
        return true;
    const TMyData *child = FindChild(step);
    return child && child->HasPathThroughLinks(rest);
}

// May also follow this node's own link. Each jump must enter a record not yet in the set, so the
// loop ends even when records refer to each other.
bool TMyData::HasPathThroughLinks(QByteArrayView path) const
{
    const TMyData *n = this;
    QByteArrayView step;
    QSet<const TMyData *> followed; // records already entered (guards reference cycles)
    while (!path.isEmpty()) {
        QByteArrayView rest;
        SplitTagPath(path, step, rest);
        if (rest.isEmpty() && isContinuation(step))
            return true;
        if (const TMyData *child = n->FindChild(step)) {
            n = child;
            path = rest;
            continue;
        }
        // A missing step on a link continues in the linked record with that step alone.
        if (!n->ValueIsXref())
            return false;
        TAllData *db = n->GetDatabase();
        const TMyData *record = db ? db->FindRecord(n->GetTag(), n->m_value.toString()) : nullptr;
        if (!record || followed.contains(record))
            return false;
        followed.insert(record);
        n = record;
        path = step;
    }
    return true;
}

QString TMyData::GetAllValuesOfTag(QByteArrayView tag) const
{
    const TagId id = LookupTag(tag);
    QString text;
    if (id == UnknownTag)
        return text;
    for (quint32 i = 0; i < count(); ++i) {
        const TMyData *c = m_kids[i];
        if (!c || c->m_tag != id)
            continue;
        text = JoinNonEmpty(text, c->GetValue(), QStringLiteral("\n"));
    }
    return text;
}

// Leaves at most one child with the tag: the first takes the value and later ones are deleted. An
// empty value clears the first but keeps its node.
bool TMyData::SetSingleValue(QByteArrayView tag, const QString &value)
{
    const int first = IndexOfChildTag(tag);
    if (first < 0) {
        if (value.isEmpty())
            return false;
        AddValueAt(tag, value);
        return true;
    }
    bool changed = false;
    TMyData *keep = m_kids[first];
    if (keep && !keep->m_value.equals(value)) {
        keep->SetValue(value);
        changed = true;
    }
    const TagId id = LookupTag(tag);
    // Runs backwards so that deletions do not move unvisited children. With 5 children and first
    // at 1, it visits 4, 3 and 2.
    for (quint32 i = count(); i-- > quint32(first) + 1;) {
        TMyData *c = m_kids[i];
        if (c && c->m_tag == id) {
            delete c;
            changed = true;
        }
    }
    return changed;
}

// Callers assign the new value before calling this. The old use leaves the index first, then the
// new one is added and the xref it returns is written to _LOC.
void TMyData::UpdatePlaceBackReferences(TMyData *placNode, const QString &oldValue, const QString &newValue)
{
    if (!placNode)
        return;
    // The place index is the family's: a place of a record listed in no family's database (one
    // being read) is left alone, as while the family's index is paused.
    TAllData *db = placNode->GetDatabase();
    TOpenFamily *family = db ? db->Family() : nullptr;
    if (!family || family->PlaceIndexSuspended)
        return;
    const TPlaceIndexServices &index = ModelServices().PlaceIndex;

    // A residence stored as "Y" becomes a residence with a place.
    TMyData *parent = placNode->m_parent;
    if (parent && parent->m_tag == KnownTag::RESI && !parent->m_value.isEmpty())
        parent->SetValue(QString());

    if (!oldValue.isEmpty() && index.RemovePlaceUse)
        index.RemovePlaceUse(*family, placNode, oldValue);

    // The reference and coordinates belong to the old place, so they must go even when the new
    // value is empty.
    if (oldValue != newValue) {
        placNode->DeleteAt("_LOC");
        placNode->DeleteAt("MAP");
    }

    if (newValue.isEmpty() || !index.AddPlaceUse)
        return;
    const QByteArray locXref = index.AddPlaceUse(*family, placNode, newValue);
    if (locXref.isEmpty())
        return;
    placNode->SetValueAt("_LOC", QString::fromLatin1(locXref));
    // Needed when old and new value are equal, as the earlier deletion was skipped then; the
    // coordinates are next taken from the place record.
    placNode->DeleteAt("MAP");
    const TMyData *location = db->FindRecord("_LOC", QByteArrayView(locXref));
    if (!location)
        return;
    for (const char *coordinate : {"MAP.LATI", "MAP.LONG"}) {
        if (location->HasPathThroughLinks(coordinate))
            placNode->SetValueAt(coordinate, location->GetValueAt(coordinate));
    }
}
