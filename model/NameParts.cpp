// The program's own parts of a NAME node (call name, married surname) with
// the fallbacks to the tags of older files, and the two name fields of the
// own family file format.
#include "model/MyData.h"
#include "model/NamePartTags.h"

#include "foundation/TextUtils.h"

#include <optional>

namespace
{

/// The part of a GEDCOM-style name between its slashes ("Anna /Berg/" gives
/// "Berg", "/Berg" gives "Berg"); a text without slash unchanged.
QString surnameBetweenSlashes(const QString &text)
{
    const qsizetype first = text.indexOf(u'/');
    if (first < 0)
        return text;
    QString rest = text.mid(first + 1);
    const qsizetype second = rest.indexOf(u'/');
    if (second >= 0)
        rest.truncate(second);
    return rest;
}

bool isNameNode(const TMyData *node)
{
    return node->HasTag(KnownTag::NAME);
}

/// The child's value when the node has a child with the tag; none otherwise, where an
/// empty child still counts as there.
std::optional<QString> childIfAny(const TMyData *node, TagId tag)
{
    if (const TMyData *child = node->FindChildById(tag))
        return child->GetValue();
    return std::nullopt;
}

/// Appends the part in apostrophes, after a blank when the text is not empty.
void appendQuoted(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += u' ';
    text += u'\'' + part + u'\'';
}

} // namespace

const TNamePartTags &NamePartTags()
{
    static const TNamePartTags tags{InternTag("NPFX"),       InternTag("NSFX"),   InternTag("SPFX"),
                                    InternTag("NICK"),       InternTag("REFN"),   InternTag("_RUFNAME"),
                                    InternTag("_GERN"),      InternTag("_MARNM"), InternTag("_MARN"),
                                    InternTag("_HEIRATNAME")};
    return tags;
}

QString ChildValueById(const TMyData *node, TagId tag)
{
    const TMyData *child = node ? node->FindChildById(tag) : nullptr;
    return child ? child->GetValue() : QString();
}

QString TMyData::GetCallName() const
{
    const TNamePartTags &tags = NamePartTags();
    if (std::optional<QString> call = childIfAny(this, tags.RUFNAME))
        return *call;
    return ChildValueById(this, tags.GERN);
}

void TMyData::SetCallName(const QString &text)
{
    if (text == GetCallName() && (!text.isEmpty() || !FindChild("_RUFNAME")))
        return;
    // A cleared call name leaves no empty line behind.
    if (text.isEmpty())
        DeleteAt("_RUFNAME");
    else
        SetValueAt("_RUFNAME", text);
    if (TMyData *old = FindChild("_GERN"))
        delete old;
}

QString TMyData::GetMarriedNameEx(bool useMarriedName) const
{
    const TNamePartTags &tags = NamePartTags();
    QString text;
    if (std::optional<QString> married = childIfAny(this, tags.MARNM))
        text = *married;
    else if (std::optional<QString> old = childIfAny(this, tags.MARN))
        text = *old;
    else if (GetParent())
        text = ChildValueById(GetParent(), tags.HEIRATNAME);
    text = surnameBetweenSlashes(text);
    if (useMarriedName && GetParent() && text.isEmpty()) {
        if (const TMyData *married =
                GetParent()->FindChildContaining("NAME", "TYPE", QStringLiteral("married")))
            text = JoinWithBlank(married->GetValueAt("SPFX"), married->GetValueAt("SURN"));
    }
    return text;
}

void TMyData::SetMarriedName(const QString &text)
{
    if (text == GetMarriedName())
        return;
    SetValueAt("_MARNM", text);
    if (TMyData *old = FindChild("_MARN"))
        delete old;
    if (GetParent()) {
        if (TMyData *old = GetParent()->FindChild("_HEIRATNAME"))
            delete old;
    }
}

QString TMyData::GetGivenNamesForNativeFile() const
{
    if (!isNameNode(this))
        return {};
    const TNamePartTags &tags = NamePartTags();
    QString given = ChildValueById(this, KnownTag::GIVN);
    QString nick = ChildValueById(this, tags.NICK);
    QString call = childIfAny(this, tags.RUFNAME).value_or(nick);
    if (!call.isEmpty()) {
        if (call == nick)
            nick.clear();
        if (given.contains(call)) {
            given = MarkWithUnderscores(given, call);
            call.clear();
        }
    }
    const QString prefix = ChildValueById(this, tags.NPFX);
    if (!prefix.isEmpty())
        given = u'(' + prefix + u')' + (given.isEmpty() ? QString() : u' ' + given);
    if (!call.isEmpty())
        appendQuoted(given, call);
    if (!nick.isEmpty())
        appendQuoted(given, nick);
    return given;
}

QString TMyData::GetSurnameForNativeFile() const
{
    if (!isNameNode(this))
        return {};
    const TNamePartTags &tags = NamePartTags();
    QString text;
    const QString prefix = ChildValueById(this, tags.SPFX);
    if (!prefix.isEmpty())
        text = u'(' + prefix + u')';
    if (std::optional<QString> surname = childIfAny(this, KnownTag::SURN)) {
        if (!text.isEmpty())
            text += u' ';
        text += *surname;
    }
    const QString suffix = ChildValueById(this, tags.NSFX);
    if (!suffix.isEmpty()) {
        if (!text.isEmpty())
            text += u' ';
        text += u'(' + suffix + u')';
    }
    return text;
}
