// Walks over a node's subtree: value replacement, person-link replacement and
// the tag paths of nodes with the CSV column collection.
#include "model/MyData.h"

#include "model/AllData.h"
#include "model/TagPath.h"
#include "model/VerbatimValues.h"
#include "model/WalkStack.h"

#include "foundation/TextEncoding.h"

namespace
{

// Applies name=value lines to a node: an empty value deletes the last node at
// the path, any other value is set there. The value of a name is the one of its
// first line (names compared ignoring case); lines without "=" do nothing.
void applyPairs(TMyData *node, const QByteArrayList &pairs)
{
    for (const QByteArray &line : pairs) {
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArrayView name = QByteArrayView(line).first(eq);
        QByteArrayView value = QByteArrayView(line).sliced(eq + 1);
        for (const QByteArray &other : pairs) {
            const qsizetype oeq = other.indexOf('=');
            if (oeq == eq && QByteArrayView(other).first(oeq).compare(name, Qt::CaseInsensitive) == 0) {
                value = QByteArrayView(other).sliced(oeq + 1);
                break;
            }
        }
        if (value.isEmpty())
            node->DeleteAt(name);
        else
            node->SetValueAt(name, AnsiOrUtf8ToWide(value));
    }
}

// Pre-order walk: the node first, then each child in list order. The child
// count is read again at every step, so nodes that the visit adds below the
// visited node are walked as well.
template <class Visit> void walkPreOrder(TMyData *root, Visit &&visit)
{
    struct Frame {
        TMyData *node;
        int next;
    };
    visit(root);
    TWalkStack<Frame> stack;
    stack.push({root, 0});
    while (!stack.empty()) {
        Frame &f = stack.top();
        if (f.next >= f.node->GetChildCount()) {
            stack.pop();
            continue;
        }
        TMyData *child = f.node->GetChild(f.next++);
        if (!child)
            continue;
        visit(child);
        stack.push({child, 0});
    }
}

bool isOneOf(const QByteArray &path, std::initializer_list<const char *> tags)
{
    for (const char *t : tags) {
        if (path == t)
            return true;
    }
    return false;
}

// A node counts for a CSV column when its value is text, or a link of one of the listed tags
// (a citation of an event as well as of the person), or the xref of a person.
bool countsForColumn(const TMyData *node, const QByteArray &path, std::initializer_list<const char *> listed)
{
    if (node->IsValueEmpty())
        return false;
    if (!node->ValueIsXref() || isOneOf(GetTagPathLast(path), listed))
        return true;
    const TAllData *db = node->GetDatabase();
    return db && db->FindPersonNode(QStringView(node->GetValue()));
}

QByteArray columnPath(const TMyData *node, const QByteArray &path)
{
    const int occurrence = TMyData::GetOccurrenceNumber(node);
    return occurrence > 1 ? path + '.' + QByteArray::number(occurrence) : path;
}

QByteArray childPath(const QByteArray &parentPath, const TMyData *child)
{
    return parentPath.isEmpty() ? child->GetTag() : parentPath + '.' + child->GetTag();
}

} // namespace

// ---- value replacement --------------------------------------------------------------------

void TMyData::ApplyValuesToMatchingNodes(QByteArrayView tag, const QString &value,
                                         const QByteArrayList &pairs)
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return;
    walkPreOrder(this, [&](TMyData *n) {
        if (n->m_tag == id && n->m_value.equals(value))
            applyPairs(n, pairs);
    });
}

void TMyData::ApplyValuesByLookup(QByteArrayView tag, const TNameValueLookup &lookup)
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag || lookup.isEmpty())
        return;
    walkPreOrder(this, [&](TMyData *n) {
        if (n->m_tag != id)
            return;
        const auto it = lookup.constFind(n->GetValue().toCaseFolded());
        if (it != lookup.constEnd())
            applyPairs(n, it.value());
    });
}

void TMyData::ReplaceTagValue(QByteArrayView tag, const QString &oldValue, const QString &newValue)
{
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return;
    walkPreOrder(this, [&](TMyData *n) {
        if (n->m_tag != id || !n->m_value.equals(oldValue))
            return;
        n->m_value.assign(newValue);
        n->forgetLinkedPerson();
        ForgetVerbatimValue(n);
        if (n->m_tag == KnownTag::PLAC)
            UpdatePlaceBackReferences(n, oldValue, newValue);
    });
}

void TMyData::ReplacePersonLink(const QByteArray &oldXref, const QByteArray &newXref)
{
    const QString oldText = QString::fromLatin1(oldXref);
    const QString newText = QString::fromLatin1(newXref);
    auto matches = [&](const TMyData *n) {
        return n->m_kind == ValueKind::PersonLink && n->m_value.equals(oldText);
    };
    if (matches(this)) {
        if (newXref.isEmpty()) {
            delete this;
            return;
        }
        m_value.assign(newText);
        forgetLinkedPerson();
    }
    // Children from the last to the first, so destroyed links shift nothing unvisited.
    struct Frame {
        TMyData *node;
        int next;
    };
    TWalkStack<Frame> stack;
    stack.push({this, int(count()) - 1});
    while (!stack.empty()) {
        Frame &f = stack.top();
        if (f.next < 0) {
            stack.pop();
            continue;
        }
        TMyData *child = f.node->GetChild(f.next--);
        if (!child)
            continue;
        if (matches(child)) {
            if (newXref.isEmpty()) {
                delete child;
                continue;
            }
            child->m_value.assign(newText);
            child->forgetLinkedPerson();
        }
        if (child->count())
            stack.push({child, int(child->count()) - 1});
    }
}

// ---- tag paths of nodes ----------------------------------------------------------------------

QByteArray TMyData::GetTagPath(const TMyData *node)
{
    return BuildTagPath(node, QByteArray());
}

QByteArray TMyData::BuildTagPath(const TMyData *node, const QByteArray &suffix)
{
    QByteArray path = suffix;
    for (const TMyData *n = node; n; n = n->m_parent)
        path = path.isEmpty() ? n->GetTag() : n->GetTag() + '.' + path;
    return path;
}

QByteArray TMyData::GetRelativeTagPath(const TMyData *node)
{
    return BuildRelativeTagPath(node, QByteArray());
}

QByteArray TMyData::BuildRelativeTagPath(const TMyData *node, const QByteArray &suffix)
{
    QByteArray path = suffix;
    for (const TMyData *n = node; n && n->m_parent; n = n->m_parent)
        path = path.isEmpty() ? n->GetTag() : n->GetTag() + '.' + path;
    return path;
}

int TMyData::GetOccurrenceNumber(const TMyData *node)
{
    if (!node || !node->m_parent)
        return 0;
    const TMyData *top = node;
    while (top->m_parent->m_parent)
        top = top->m_parent;
    const TMyData *record = top->m_parent;
    int seen = 0;
    const TagId *tags = record->kidTags();
    for (quint32 i = 0; i < record->count(); ++i) {
        if (tags[i] != top->m_tag)
            continue;
        ++seen;
        if (record->m_kids[i] == top)
            return seen;
    }
    return 1;
}

namespace
{

// Walks a record's nodes in order with their relative tag paths; visit returns false to leave out
// the node's children.
template <class Visit>
void walkTagPaths(const TMyData *node, Visit visit)
{
    struct Frame {
        const TMyData *node;
        QByteArray path;
    };
    TWalkStack<Frame, 16> stack;
    stack.push({node, TMyData::GetRelativeTagPath(node)});
    while (!stack.empty()) {
        const Frame f = stack.top();
        stack.pop();
        if (!visit(f.node, f.path))
            continue;
        for (int i = f.node->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = f.node->GetChild(i))
                stack.push({c, childPath(f.path, c)});
        }
    }
}

} // namespace

void TMyData::CollectTagPaths(const TMyData *node, TTagPathList &paths)
{
    if (!node)
        return;
    walkTagPaths(node, [&](const TMyData *n, const QByteArray &path) {
        if (path == "OBJE")
            return false;
        if (countsForColumn(n, path, {"NOTE", "SOUR", "ASSO"}))
            paths.Add(columnPath(n, path));
        return true;
    });
}

void TMyData::CollectFamilyTagPaths(const TMyData *node, TTagPathList &paths)
{
    if (!node)
        return;
    walkTagPaths(node, [&](const TMyData *n, const QByteArray &path) {
        if (n->IsValueEmpty())
            return true;
        if (isOneOf(path, {"HUSB", "WIFE", "CHIL"}))
            return false; // partner and child links are never collected, nor what lies below
        if (countsForColumn(n, path, {"NOTE", "SOUR"}))
            paths.Add(columnPath(n, path));
        return true;
    });
}
