/*
 * Compares GEDCOM nodes and searches below them. The three tree comparisons share one work list of
 * node pairs and differ in the grade, which decides what counts as a conflict; the event and media
 * matches have rules of their own, and the media match also writes to the nodes. Most searches run
 * through one walk that enters a family where its FAMS link stands, and place collection keeps its
 * own stack to do the same for direct children. A set of followed families keeps both walks from
 * entering one twice.
 */
#include "model/NodeEquality.h"

#include "foundation/FileHelpers.h"
#include "model/AllData.h"
#include "model/MergeServices.h"
#include "model/MergeValueRules.h"
#include "model/MyData.h"
#include "model/NodeUtilities.h"
#include "model/PersonInternals.h"
#include "model/WalkStack.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <utility>
#include <vector>

namespace
{

enum class Grade { Equal, Compatible, Similar };

using NodePair = std::pair<const TMyData *, const TMyData *>;

// The own value of these events is left out of the comparison; GEDCOM allows a bare "Y" there,
// which says no more than that the event took place.
bool isKeyEvent(TagId tag)
{
    return tag == KnownTag::BIRT || tag == KnownTag::CHR || tag == KnownTag::DEAT || tag == KnownTag::MARR;
}

bool sameValue(const TMyData *a, const TMyData *b)
{
    return a->RawValue().equals(b->RawValue());
}

/// The values of the two nodes conflict in the given grade.
bool valuesConflict(const TMyData *a, const TMyData *b, Grade grade)
{
    if (grade == Grade::Similar)
        return !IsOneTextInOther(a->GetValue(), b->GetValue());
    return !sameValue(a, b);
}

/// The record of the node's tag named by its xref value; the node itself when
/// its value is no xref; null when no such record exists.
const TMyData *resolve(const TMyData *node)
{
    if (!node->ValueIsXref())
        return node;
    const TAllData *db = node->GetDatabase();
    return db ? db->FindRecord(QByteArrayView(node->GetTag()), node->GetValue()) : nullptr;
}

// Stored paths may hold backslashes, which Qt's file classes take as separators on Windows alone.
QString localPath(const QString &path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

bool nodeEqualityFileExists(const QString &path)
{
    const QString p = localPath(path);
    // A relative path would be looked up from the working directory of the process, so it counts
    // as not found.
    return !p.isEmpty() && !QDir::isRelativePath(p) && QFileInfo(p).isFile();
}

/// Equal texts; else, when both files exist, the same bytes; else (one or both
/// missing) the same file name, case ignored.
bool sameMediaFile(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (nodeEqualityFileExists(a) && nodeEqualityFileExists(b))
        return AreFilesIdentical(localPath(a), localPath(b));
    return ExtractNamePart(a).compare(ExtractNamePart(b), Qt::CaseInsensitive) == 0;
}

// Record numbers and unique ids may differ between two copies of the same data, so no grade looks
// at them. The alternative path is passed over in the strict grade alone.
bool skippedChild(TagId tag, Grade grade)
{
    if (tag == KnownTag::RIN || tag == KnownTag::_UID)
        return true;
    return grade == Grade::Equal && tag == KnownTag::_ALTPATH;
}

/// The comparisons as one work list of node pairs that must all hold. Each
/// pair is checked once; a pair met again (records citing each other) counts
/// as holding, so the answer rests on the rest of the data.
class TreeComparison
{
public:
    explicit TreeComparison(Grade grade) : m_grade(grade) {}

    // A loop over a list instead of recursion, so deep trees and long chains of records don't use
    // up the call stack. The first pair that fails decides the answer, and an empty list means
    // that all held.
    bool Run(const TMyData *a, const TMyData *b)
    {
        push(a, b);
        while (!m_work.empty()) {
            const NodePair p = m_work.back();
            m_work.pop_back();
            if (!check(p.first, p.second))
                return false;
        }
        return true;
    }

private:
    void push(const TMyData *a, const TMyData *b)
    {
        // Ordered by address, so that (a, b) and (b, a) are one key. The work list keeps the order
        // in which the pair came.
        const NodePair key = a < b ? NodePair(a, b) : NodePair(b, a);
        if (!m_seen.contains(key)) {
            // Marked when queued, not when checked, so a pair still waiting is not queued a second
            // time.
            m_seen.insert(key);
            m_work.push_back({a, b});
        }
    }

    bool check(const TMyData *a, const TMyData *b)
    {
        if (!a || !b)
            return false;
        if (a == b)
            return true;
        if (a->GetTagId() != b->GetTagId())
            return false;
        // With key events and two empty values there is nothing to conflict, and the children
        // decide.
        const bool bothEmpty = a->IsValueEmpty() && b->IsValueEmpty();
        if (!isKeyEvent(a->GetTagId()) && !bothEmpty && valuesConflict(a, b, m_grade)) {
            // In the looser grades a conflict of the pair's own values is final; xrefs of children
            // were already followed in children() before the pair was pushed.
            if (m_grade != Grade::Equal)
                return false;
            if (a->ValueIsXref() && b->ValueIsXref()) {
                // Two different xrefs may name records with the same content, so the records take
                // the place of the links. A link without a record can't be shown to be equal and
                // fails.
                const TMyData *ra = resolve(a);
                const TMyData *rb = resolve(b);
                if (!ra || !rb)
                    return false;
                push(ra, rb);
                return true; // the children of the links are not compared
            }
            if (a->GetTagId() != KnownTag::FILE || !sameMediaFile(a->GetValue(), b->GetValue()))
                return false;
        }
        // Both directions are needed: a fact that b alone has goes unnoticed while the children of
        // a are gone through.
        return children(a, b) && children(b, a);
    }

    /// Each child of a against b's first child of its tag.
    bool children(const TMyData *a, const TMyData *b)
    {
        for (int i = a->GetChildCount() - 1; i >= 0; --i) {
            const TMyData *x = a->GetChild(i);
            if (!x || skippedChild(x->GetTagId(), m_grade))
                continue;
            const TMyData *y = b->FindChildById(x->GetTagId());
            if (!y) {
                // In the strict grade a missing child counts when it has a value; the looser
                // grades pass over it.
                if (m_grade == Grade::Equal && !x->IsValueEmpty())
                    return false;
                continue;
            }
            if (m_grade == Grade::Equal) {
                if (!sameValue(x, y) &&
                    !(x->GetTagId() == KnownTag::FILE && sameMediaFile(y->GetValue(), x->GetValue())))
                    return false;
            } else if (valuesConflict(x, y, m_grade)) {
                // For plain values resolve gives the nodes themselves, and check then fails on the
                // same conflict unless the tag is a key event. For xrefs it gives the records, so
                // that differing links can still agree by content.
                const TMyData *rx = resolve(x);
                const TMyData *ry = resolve(y);
                if (!rx || !ry)
                    return false;
                push(rx, ry);
            }
            // A child without children is settled by its value here. If just the other side's
            // child has some, the pass in the other direction finds them.
            if (x->GetChildCount() > 0)
                push(x, y);
        }
        return true;
    }

    Grade m_grade;
    std::vector<NodePair> m_work;
    QSet<NodePair> m_seen;
};

/// Two texts agree (+1), conflict (-1) or neither (0, one of them empty).
int agreement(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return 0;
    return IsOneTextInOther(a, b) ? 1 : -1;
}

/// An xref link's media record, else the node itself.
TMyData *mediaNodeOf(TMyData *node)
{
    if (!node || !node->ValueIsXref())
        return node;
    TAllData *db = node->GetDatabase();
    TMyData *record = db ? db->FindRecord("OBJE", node->GetValue()) : nullptr;
    // A link whose record is not found stays the media node itself, so the caller still has a node
    // to read and write.
    return record ? record : node;
}

// The file texts of a media node, read once. An empty found means that the file was not found;
// takeFileOf changes node and texts together so that they stay in step.
struct MediaFile {
    TMyData *node;
    QString text; // FILE, else _FILE
    QString alt;  // FILE._ALTPATH
    QString found;
};

// The node must not be null, as its values are read at once; MediaFilesMatch tests this first.
MediaFile mediaFileOf(const TOpenFamily &family, TMyData *node)
{
    TMyData *m = mediaNodeOf(node);
    return {m, MediaFileValue(m), m->GetValueAt("FILE._ALTPATH"), MediaFoundPath(family, m)};
}

/// `to` names the file of `from`: its FILE text and alternative folder.
void takeFileOf(MediaFile &to, const MediaFile &from)
{
    to.node->SetValueAt("FILE", from.text);
    // Without an alternative folder the old line is removed, or it would belong to the file named
    // before.
    if (from.alt.isEmpty())
        to.node->DeleteAt("FILE._ALTPATH");
    else
        to.node->SetValueAt("FILE._ALTPATH", from.alt);
    to.text = from.text;
    to.alt = from.alt;
    to.found = from.found;
}

// Null for other tags, for a link without a family and for a family already in the set. A family
// given back is entered in the set at once, so two links to it, or records that lead back to it,
// don't bring it up again.
const TMyData *familyOf(const TMyData *famsLink, QSet<const TMyData *> &followed)
{
    if (famsLink->GetTagId() != KnownTag::FAMS)
        return nullptr;
    const TMyData *family = FamilyOfLink(famsLink);
    if (!family || followed.contains(family))
        return nullptr;
    followed.insert(family);
    return family;
}

/// Pre-order over the node and its descendants, FAMS links followed into
/// their families (each once) before the link's own children. The visit
/// returns true to stop the walk.
template <class Visit> void walkWithFamilies(const TMyData *node, Visit &&visit)
{
    QSet<const TMyData *> followed;
    TWalkStack<const TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        if (visit(n))
            return;
        // Pushed from last to first so that the first child is taken first. The family goes on top
        // of them: a link with children x and y gives the family, then x, then y.
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = n->GetChild(i))
                stack.push(c);
        }
        if (const TMyData *family = familyOf(n, followed))
            stack.push(family);
    }
}

} // namespace

bool NodesEqual(const TMyData *a, const TMyData *b)
{
    return TreeComparison(Grade::Equal).Run(a, b);
}

bool NodesCompatible(const TMyData *a, const TMyData *b)
{
    return TreeComparison(Grade::Compatible).Run(a, b);
}

bool NodesSimilar(const TMyData *a, const TMyData *b)
{
    return TreeComparison(Grade::Similar).Run(a, b);
}

bool EventsMatch(const TMyData *a, const TMyData *b)
{
    if (!a || !b || a->GetTagId() != b->GetTagId())
        return false;
    if (!isKeyEvent(a->GetTagId()) && !(a->IsValueEmpty() && b->IsValueEmpty()) &&
        !IsOneTextInOther(a->GetValue(), b->GetValue()))
        return false;
    // The date is asked first, then the place, then the details, and the first conflict ends the
    // questions. Dates "1 JAN 1900" and "JAN 1900" count as one agreement; if one place is empty
    // and no detail conflicts, the events match.
    int disagreements = 0;
    int agreements = 0;
    const int dates = agreement(a->GetValueAt("DATE"), b->GetValueAt("DATE"));
    if (dates > 0)
        ++agreements;
    if (dates < 0)
        disagreements = 1;
    if (disagreements == 0) {
        const int places = agreement(NodePlaceText(a), NodePlaceText(b));
        if (places > 0)
            ++agreements;
        if (places < 0)
            disagreements = 1;
    }
    for (const char *tag : {"TYPE", "RELI", "CAUS", "ADDR"}) {
        if (disagreements != 0)
            break;
        const TMyData *x = a->FindChild(tag);
        const TMyData *y = b->FindChild(tag);
        if (!x || !y)
            continue;
        const int details = agreement(x->GetValue(), y->GetValue());
        if (details > 0)
            ++agreements;
        if (details < 0)
            ++disagreements;
    }
    // Two events with nothing to compare have no conflict either, so at least one agreement is
    // required.
    return disagreements == 0 && agreements > 0;
}

bool MediaFilesMatch(const TOpenFamily &family, TMyData *a, TMyData *b)
{
    if (!a || !b)
        return false;
    MediaFile fa = mediaFileOf(family, a);
    MediaFile fb = mediaFileOf(family, b);
    // Both links lead to one node, so there is no file text to carry over.
    if (fa.node == fb.node)
        return true;
    if (!fa.found.isEmpty() && fa.found.compare(fb.found, Qt::CaseInsensitive) == 0) {
        takeFileOf(fb, fa);
        return true;
    }
    if (fa.found.isEmpty() || fb.found.isEmpty()) {
        // A file name alone is weak evidence, so a title is required too: not empty and equal to
        // the letter, while the file names may differ in case.
        const QString titleA = fa.node->GetValueAt("TITL");
        const bool sameTitleAndName =
            !titleA.isEmpty() && titleA == fb.node->GetValueAt("TITL") &&
            ExtractNamePart(fa.text).compare(ExtractNamePart(fb.text), Qt::CaseInsensitive) == 0;
        if (!sameTitleAndName)
            return false;
        // At least one file is missing here. If b's is, also when both are, b takes the texts of
        // a; otherwise a is the one without a file.
        if (fb.found.isEmpty())
            takeFileOf(fb, fa);
        else
            takeFileOf(fa, fb);
        return true;
    }
    // Two files found at different places: the same only with the same bytes.
    if (!AreFilesIdentical(fa.found, fb.found))
        return false;
    takeFileOf(fb, fa);
    return true;
}

bool ContainsTagWithValue(const TMyData *node, QByteArrayView tag, const QString &value)
{
    return NodeContainsTagWithValue(node, tag, value);
}

bool TMyData::ContainsEqualNode(const TMyData *other) const
{
    if (!other)
        return false;
    bool found = false;
    // The assignment both keeps the result and stops the walk at the first equal node. The walk
    // starts with this node itself, so it can be its own match.
    walkWithFamilies(this, [&](const TMyData *n) { return found = NodesEqual(n, other); });
    return found;
}

bool DeleteChildrenWithValue(TMyData *node, QByteArrayView tag, const QString &value)
{
    if (!node)
        return false;
    if (node->GetTagId() == KnownTag::FAMS) {
        TMyData *family = FamilyOfLink(node);
        // The test against the node keeps a link that leads to itself from calling this without
        // end. When the family lost a child, the link's own children are left alone.
        if (family && family != node && DeleteChildrenWithValue(family, tag, value))
            return true;
    }
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return false;
    bool deleted = false;
    // Counted down, so that a deleted child leaving the list doesn't shift the positions still to
    // come.
    for (int i = node->GetChildCount() - 1; i >= 0; --i) {
        TMyData *c = node->GetChild(i);
        if (c && c->GetTagId() == id && c->ValueEquals(value)) {
            delete c;
            deleted = true;
        }
    }
    return deleted;
}

void CollectLinkedRecords(const TMyData *node, QByteArrayView tag, TLinkedRecordList &list)
{
    if (!node)
        return;
    const TagId id = LookupTag(tag);
    if (id == UnknownTag)
        return;
    // The visit returns false throughout, so the walk runs to its end; a record linked twice is
    // listed twice.
    walkWithFamilies(node, [&](const TMyData *n) {
        if (n->GetTagId() == id && n->ValueIsXref()) {
            const TAllData *db = n->GetDatabase();
            if (TMyData *record = db ? db->FindRecord(tag, n->GetValue()) : nullptr)
                list.append({n->GetValue().toUtf8(), record});
        }
        return false;
    });
}

void CollectPlaceTexts(const TMyData *node, QStringList &list)
{
    if (!node)
        return;
    QSet<const TMyData *> followed;
    // Record nodes whose direct children are still to be looked at, with the
    // position reached, so a family's places come where its FAMS link stands.
    TWalkStack<std::pair<const TMyData *, int>> stack;
    stack.push({node, 0});
    while (!stack.empty()) {
        // These are references into the stack. The position is raised before a family is pushed,
        // so the walk goes on behind the link later, and neither is used after the push, which may
        // move them.
        auto &[n, next] = stack.top();
        if (next >= n->GetChildCount()) {
            stack.pop();
            continue;
        }
        const TMyData *c = n->GetChild(next++);
        if (!c)
            continue;
        // A FAMS link without a family, or with one already followed, is treated below like other
        // children.
        if (const TMyData *family = familyOf(c, followed)) {
            stack.push({family, 0});
            continue;
        }
        // A PLAC that is present but empty adds nothing, and the address is not asked in its
        // stead.
        if (const TMyData *plac = c->FindChildById(KnownTag::PLAC)) {
            if (!plac->IsValueEmpty())
                list.append(plac->GetValue());
        } else if (c->FindChildById(KnownTag::ADDR)) {
            const QString place = NodePlaceText(c);
            if (!place.isEmpty())
                list.append(place);
        }
    }
}

QString CollectTagTexts(const TMyData *node, QByteArrayView tag)
{
    if (!node)
        return {};
    if (node->GetTag() == tag)
        return ReadableNodeText(node, tag);
    // Records stand at level 0 and facts at level 1; nodes further down answer for their own tag
    // alone.
    if (node->GetLevel() > 1)
        return {};
    QString text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *c = node->GetChild(i);
        if (!c || c->GetTag() != tag)
            continue;
        const QString part = ReadableNodeText(c, tag);
        // Empty parts are left out before the line break is added, so no blank lines arise.
        if (part.isEmpty())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\r\n");
        text += part;
    }
    return text;
}

QByteArray FindPlaceLink(const TMyData *node, const QString &placeText)
{
    QString found;
    if (!node)
        return {};
    walkWithFamilies(node, [&](const TMyData *n) {
        if (n->GetTagId() == KnownTag::PLAC && n->ValueEquals(placeText))
            found = n->GetValueAt("_LOC");
        // A matching place without a "_LOC" leaves the text empty, so the search goes on to the
        // next PLAC with the same value.
        return !found.isEmpty();
    });
    return found.toUtf8();
}
