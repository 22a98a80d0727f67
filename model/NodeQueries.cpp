// Small queries and edits over one node and its subtree.
#include "model/NodeQueries.h"

#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/NodeEquality.h"
#include "model/OpenFileState.h"
#include "model/RecordMediaLinks.h"
#include "model/WalkStack.h"

#include "foundation/TextUtils.h"

#include <QStringList>

#include <algorithm>

namespace
{

// Strips characters of code 32 and below from both ends.
QString trimControls(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

bool hasUserType(const TMyData *node, bool isPerson)
{
    const QByteArray &tag = node->GetTag();
    if (tag.compare("EVEN", Qt::CaseInsensitive) != 0 && tag.compare("FACT", Qt::CaseInsensitive) != 0)
        return !isPerson;
    const QString type = node->GetValueAt("TYPE");
    const TGedcomTagInfo *info = GetGedcomTagInfo();
    if (type.isEmpty() || !info)
        return false;
    QString name;
    QString description;
    const QByteArray key = tag + '.' + type.toUtf8();
    return info->GetEventTypeTexts(key, isPerson, name, description) && !name.isEmpty();
}

QString withoutComments(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QStringList kept;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (!line.startsWith(QLatin1String("//")))
            kept.append(line);
    }
    return RemoveTrailingLineBreak(kept.join(QStringLiteral("\r\n")));
}

} // namespace

int CountTagDeep(const TMyData *node, QByteArrayView tag)
{
    if (!node)
        return 0;
    int count = 0;
    TWalkStack<const TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        if (n->GetTag() == tag)
            ++count;
        for (int i = 0; i < n->GetChildCount(); ++i) {
            if (const TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
    return count;
}

int CountChildrenByTag(const TMyData *node, QByteArrayView tag)
{
    int count = 0;
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        if (node->GetChildTagAnsi(i) == tag)
            ++count;
    }
    return count;
}

int CountChildrenWithTagAndType(const TMyData *node, QByteArrayView tag, const QString &typeText)
{
    int count = 0;
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        const TMyData *c = node->GetChild(i);
        if (c && c->GetTag() == tag && GetTypeDisplayText(c) == typeText)
            ++count;
    }
    return count;
}

TMyData *FindEmptyChildWithTag(const TMyData *node, QByteArrayView tag)
{
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        if (c && c->GetTag() == tag && c->IsEmpty())
            return c;
    }
    return nullptr;
}

TMyData *FindChildWithTagAndType(const TMyData *node, QByteArrayView tag, const QString &typeText)
{
    for (int i = 0; node && i < node->GetChildCount(); ++i) {
        TMyData *c = node->GetChild(i);
        if (!c || c->GetTag() != tag || !c->IsValueEmpty() || c->GetChildCount() != 1)
            continue;
        const TMyData *type = c->GetChild(0);
        if (type && type->GetTag() == "TYPE" && type->GetValue() == typeText)
            return c;
    }
    return nullptr;
}

bool IsInIndiRecord(const TMyData *node)
{
    return node && node->GetRoot()->GetTag() == "INDI";
}

bool SwapFamilyChildren(TMyData *familyNode, int a, int b)
{
    if (!familyNode)
        return false;
    TMyData *first = familyNode->FindNthChild("CHIL", a);
    TMyData *second = familyNode->FindNthChild("CHIL", b);
    if (!first || !second)
        return false;
    return first == second || first->SwapPosition(second);
}

bool HasUserFactType(const TMyData *node)
{
    return node && hasUserType(node, true);
}

bool HasUserFamilyFactType(const TMyData *node)
{
    return node && hasUserType(node, false);
}

bool TrimValuesDeep(TOpenFamily &family, TMyData *node)
{
    if (!node)
        return false;
    bool changed = false;
    TWalkStack<TMyData *> stack;
    stack.push(node);
    while (!stack.empty()) {
        TMyData *n = stack.top();
        stack.pop();
        if (!n->IsValueEmpty()) {
            const QString value = n->GetValue();
            const QString trimmed = trimControls(value);
            if (trimmed != value) {
                n->SetValue(trimmed);
                SetDataChanged(family, true);
                changed = true;
            }
        }
        for (int i = 0; i < n->GetChildCount(); ++i) {
            if (TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
    return changed;
}

QString GetSourceAbbreviation(const TMyData *node)
{
    if (!node)
        return QStringLiteral("...");
    QString result = node->GetValueAt("ABBR");
    if (result.isEmpty() && node->HasPathThroughLinks("TITL"))
        result = GetLine(node->GetValueAt("TITL"), 1);
    return result.isEmpty() ? QStringLiteral("...") : result;
}

QString GetSourceTitle(const TMyData *source)
{
    const QString title = source->GetValueAt("TITL");
    return title.isEmpty() ? source->GetValueAt("ABBR") : title;
}

QString GetNameWithAddressText(const TMyData *node)
{
    if (!node)
        return {};
    QString text = node->GetValueAt("NAME");
    if (node->HasPathThroughLinks("ADDR"))
        text += QLatin1Char('\n') + node->GetValueAt("ADDR");
    return text;
}

QString GetNoteTexts(const TMyData *node)
{
    return node ? CollectTagTexts(node, "NOTE") : QString();
}

QString GetSourceTexts(const TMyData *node)
{
    return node ? CollectTagTexts(node, "SOUR") : QString();
}

QString GetNotesTextWithoutComments(const TMyData *node)
{
    return withoutComments(GetNoteTexts(node));
}

QString GetSourcesTextWithoutComments(const TMyData *node)
{
    return withoutComments(GetSourceTexts(node));
}

int GetDescendantDepth(const TMyData *node, int depth, int maxDepth)
{
    if (depth > maxDepth || !node)
        return depth;
    TAllData *db = node->GetDatabase();
    int deepest = depth;
    for (int i = 0; db && i < node->GetChildCount(); ++i) {
        const TMyData *fams = node->GetChild(i);
        if (!fams || fams->GetTag() != "FAMS")
            continue;
        const TMyData *family = db->FindRecord("FAM", fams->GetValue());
        for (int k = 0; family && k < family->GetChildCount(); ++k) {
            TMyData *chil = family->GetChild(k);
            if (!chil || chil->GetTag() != "CHIL")
                continue;
            const TMyData *childRecord = db->FindPersonNode(chil->GetValue());
            if (!childRecord)
                continue;
            deepest = std::max(deepest, GetDescendantDepth(childRecord, depth + 1, maxDepth));
            if (deepest > maxDepth)
                return deepest;
        }
    }
    return deepest;
}

bool HasMediaFileName(TMyData *node, const QString &fileName)
{
    return node && TRecordMediaLinks(node).HasMediaFileName(fileName);
}
