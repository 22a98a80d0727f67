// Stored GEDCOM values shown in the user's language.
#include "model/ValueTexts.h"

#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordTextHelpers.h"

namespace
{

/// Language keys of stored GEDCOM values begin with this.
const QByteArray GedcomKeyPrefix = QByteArrayLiteral("GEDCOM.");

QByteArray keyPart(const QString &value)
{
    return value.toUtf8();
}

// Only the exact texts "0" and "1" are replaced; any other value, empty included, passes through
// in its stored case.
QString normalisedStatus(const QString &value)
{
    if (value == u"0")
        return QStringLiteral("OPEN");
    if (value == u"1")
        return QStringLiteral("COMPLETED");
    return value;
}

// The value is trimmed once for both the key and the fallback, so a value without text comes back
// without its outer blanks.
QString lookupWithFallback(const char *prefix, const QString &value)
{
    const QString trimmed = WideTrimFull(value);
    const QString text = LookupLangText(QByteArray(prefix) + keyPart(trimmed), false);
    return text.isEmpty() ? trimmed : text;
}

} // namespace

QString GetRelaDisplayText(const TMyData *node)
{
    if (!node)
        return {};
    const TMyData *rela = node;
    if (!TagIsNoCase(node, "RELA"))
        rela = node->FindChild("RELA");
    if (!rela)
        return {};
    // The parent's tag gives the context: GODP in a RELA below ASSO is looked up as
    // "GEDCOM.ASSO.RELA.GODP". Without a parent, or with an untagged one, the suffix starts at
    // "RELA", and an empty value ends the key there.
    QByteArray suffix;
    if (const TMyData *parent = rela->GetParent(); parent && !parent->GetTag().isEmpty())
        suffix = parent->GetTag() + '.';
    suffix += "RELA";
    const QString value = rela->GetValue();
    if (!value.isEmpty())
        suffix += '.' + keyPart(value);
    const QByteArray key = GedcomKeyPrefix + suffix;
    QString text = LookupLangText(key, false);
    // The suffix begins with the parent's tag, so mid(1) takes off just its underscore:
    // "_ASSO.RELA.GODP" is tried again as "ASSO.RELA.GODP".
    if (text.isEmpty() && suffix.startsWith('_'))
        text = LookupLangText(GedcomKeyPrefix + suffix.mid(1), false);
    return text.isEmpty() ? value : text;
}

bool SetRelaFromDisplayText(TMyData *assoNode, const QString &shownText)
{
    if (!assoNode)
        return false;
    const QByteArray found = FindLangKeyByText(GedcomKeyPrefix + assoNode->GetTag() + ".RELA.", shownText);
    const QString stored = found.isEmpty() ? shownText : QString::fromUtf8(found);
    // An existing line is overwritten and SetValueAt decides the result; a new line counts as a
    // change at once.
    if (assoNode->HasChild("RELA"))
        return assoNode->SetValueAt("RELA", stored);
    assoNode->AddValueAt("RELA", stored);
    return true;
}

QString GetTaskStatusText(const TMyData *taskNode)
{
    const TMyData *stat = taskNode ? taskNode->FindChild("STAT") : nullptr;
    if (!stat)
        return {};
    // The number is normalised for the key alone: "1" is looked up as "GEDCOM.STAT.COMPLETED" but
    // shown as "1" when that has no text.
    const QString stored = stat->GetValue();
    const QByteArray key = GedcomKeyPrefix + "STAT." + keyPart(normalisedStatus(stored));
    const QString text = LookupLangText(key, false);
    return text.isEmpty() ? stored : text;
}

int GetTaskStatusIndex(const TMyData *taskNode)
{
    const TMyData *stat = taskNode ? taskNode->FindChild("STAT") : nullptr;
    if (!stat)
        return 99;
    const QString value = normalisedStatus(stat->GetValue());
    if (value.compare(u"completed", Qt::CaseInsensitive) == 0)
        return 2;
    if (value.compare(u"pending", Qt::CaseInsensitive) == 0)
        return 1;
    if (value.compare(u"open", Qt::CaseInsensitive) == 0)
        return 0;
    return 99;
}

// Unlike in the sort order, an unknown status falls to 0 here, together with open and "0", so 0
// does not prove an open task.
int GetTaskStatusState(const TMyData *taskNode)
{
    if (!taskNode || !taskNode->HasPathThroughLinks("STAT"))
        return -1;
    const QString value = taskNode->GetValueAt("STAT");
    if (value.compare(u"pending", Qt::CaseInsensitive) == 0)
        return 1;
    if (value.compare(u"completed", Qt::CaseInsensitive) == 0 || value == u"1")
        return 2;
    return 0;
}

bool HasDate2(const TMyData *node)
{
    if (!node)
        return false;
    // The root decides first, so a node in a person's record gives false even where it has the
    // child.
    const TMyData *root = node->GetRoot();
    if (root && root->GetOwnerPersonField())
        return false;
    return node->HasChild("_DATE2");
}

QString GetQuayLangText(const QString &value)
{
    return lookupWithFallback("GEDCOM.QUAY.", value);
}

QString GetRoleLangText(const QString &value)
{
    return lookupWithFallback("GEDCOM.ROLE.", value);
}
