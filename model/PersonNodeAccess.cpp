// Person-level entry points to the node operations of the record, the texts of its
// notes and sources for output, the last-change text, task priorities and the fact filter.
#include "model/PersonNodeAccess.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonInternals.h"
#include "model/ShownDates.h"
#include "model/SubtreeSearch.h"
#include "model/XrefSets.h"

#include "foundation/GedcomDateDisplay.h"
#include "foundation/TextUtils.h"
#include "localisation/LangDateContext.h"

#include <QRegularExpression>

namespace
{

// Gives a person the node operations of its record: most methods check that the INDI node is there
// and hand the call on, returning null, false, 0 or an empty text without it. Notes and sources
// are collected as one text, and their output forms then pass through the line filter here.
// ReplaceText also stamps the change date and marks the family as changed, which the other editing
// methods do not do at this level. The free functions at the end work on a bare node and need no
// person.
QString withoutCommentLines(const QString &text)
{
    // The pair \r\n must stand first in the pattern; otherwise it would match as two breaks and
    // leave an empty line between.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // Going backwards keeps the indexes of unvisited lines valid after a removal. The slashes must
    // be the first characters, so a line with a blank before them stays.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].size() >= 2 && lines[i].startsWith(QLatin1String("//")))
            lines.removeAt(i);
    // The lines are joined with \r\n whatever breaks the text had before, even when no line was
    // dropped.
    return RemoveTrailingLineBreak(lines.join(QLatin1String("\r\n")));
}

} // namespace

TMyData *TPerson::AddNodeAtPath(const QByteArray &path)
{
    return IndiNode ? IndiNode->AddNodeAtPath(path) : nullptr;
}

bool TPerson::HasPath(const QByteArray &path) const
{
    return IndiNode && IndiNode->HasPathThroughLinks(path);
}

TMyData *TPerson::FindChildContaining(const QByteArray &tag, const QByteArray &subTag,
                                      const QString &value) const
{
    return IndiNode ? IndiNode->FindChildContaining(tag, subTag, value) : nullptr;
}

TMyData *TPerson::FindDescendantWithValue(const QByteArray &tag, const QString &value) const
{
    if (!IndiNode)
        return nullptr;
    // The person's own record goes first, so a match there hides one in a family.
    if (TMyData *found = IndiNode->FindDescendantWithValue(tag, value))
        return found;
    // Then the families linked by FAMS are searched in record order; links of other kinds are
    // passed over. The node found may thus belong to a family record, and changing it changes that
    // family's data rather than the person's.
    for (int i = 0; i < IndiNode->GetChildCount(); ++i) {
        const TMyData *line = IndiNode->GetChild(i);
        if (line && line->HasTag(KnownTag::FAMS))
            if (const TMyData *family = FamilyOfLink(line))
                if (TMyData *found = family->FindDescendantWithValue(tag, value))
                    return found;
    }
    return nullptr;
}

void TPerson::ApplyValuesToMatchingNodes(const QByteArray &tag, const QString &value,
                                         const QByteArrayList &pairs)
{
    if (IndiNode)
        IndiNode->ApplyValuesToMatchingNodes(tag, value, pairs);
}

void TPerson::ApplyValuesByLookup(const QByteArray &tag, const QHash<QString, QByteArrayList> &lookup)
{
    if (IndiNode)
        IndiNode->ApplyValuesByLookup(tag, lookup);
}

void TPerson::ReplaceTagValue(const QByteArray &tag, const QString &oldValue, const QString &newValue)
{
    if (IndiNode)
        IndiNode->ReplaceTagValue(tag, oldValue, newValue);
}

int TPerson::ReplaceText(const QString &search, const QString &replacement)
{
    if (!IndiNode)
        return 0;
    const int count = ReplaceInNode(IndiNode, search, replacement);
    // With no replacement made, the change date and the changed state stay as they were. Family()
    // may be null, and then just the date is stamped.
    if (count > 0) {
        StampChangeDate();
        if (TOpenFamily *family = Family())
            SetDataChanged(*family, true);
    }
    return count;
}

int TPerson::RemapXrefs(const TXrefMap &remap)
{
    return IndiNode ? RemapXrefsInNode(IndiNode, remap) : 0;
}

QString TPerson::GetNotesText() const
{
    return IndiNode ? CollectTagTexts(IndiNode, "NOTE") : QString();
}

QString TPerson::GetSourcesText() const
{
    return IndiNode ? CollectTagTexts(IndiNode, "SOUR") : QString();
}

QString TPerson::GetNotesForOutput() const
{
    return withoutCommentLines(GetNotesText());
}

QString TPerson::GetSourcesForOutput() const
{
    return withoutCommentLines(GetSourcesText());
}

QString TPerson::GetLastChangeText() const
{
    const QString date = GetValueAt("CHAN.DATE");
    const QString time = GetValueAt("CHAN.DATE.TIME");
    if (date.isEmpty())
        return time;
    QString shown = GedcomDateToDisplay(NodeDates(IndiNode).Context(), date);
    // A date that yields no display text is shown as it stands in the record, so it is not lost.
    if (shown.isEmpty())
        shown = date;
    return JoinWithComma(shown, time);
}

// PRTY decides whenever it is not blank: if it holds no number, the default is returned and
// _PRIORITY is not consulted.
int GetTaskPriority(const TMyData *task, int defaultPriority)
{
    if (!task)
        return defaultPriority;
    bool ok = false;
    const QString prty = task->GetValueAt("PRTY").trimmed();
    if (!prty.isEmpty()) {
        const int n = prty.toInt(&ok);
        return ok ? n : defaultPriority;
    }
    // _PRIORITY counts one higher than PRTY, so a 3 here returns 2. A missing or unreadable value
    // fails the conversion and gives the default.
    const int n = task->GetValueAt("_PRIORITY").trimmed().toInt(&ok);
    return ok ? n - 1 : defaultPriority;
}

// True when one direct child passes both filters; a tag match on one child and a place match on
// another do not add up. An empty list lets everything through, so with both empty any child is
// enough. Places are compared as whole texts ignoring case: "Berg" does not match "Berg, Tal".
bool HasFactMatchingFilter(const TMyData *node, const QStringList &tags, const QStringList &places)
{
    if (!node)
        return false;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        const TMyData *fact = node->GetChild(i);
        if (!fact)
            continue;
        if (!tags.isEmpty() && !tags.contains(QString::fromLatin1(fact->GetTag()), Qt::CaseInsensitive))
            continue;
        if (!places.isEmpty() && !places.contains(fact->GetValueAt("PLAC"), Qt::CaseInsensitive))
            continue;
        return true;
    }
    return false;
}
