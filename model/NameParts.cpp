// The program's own parts of a NAME node (call name, married surname) with
// the fallbacks to the tags of older files, and the two name fields of the
// own family file format.
#include "model/MyData.h"

#include "foundation/TextUtils.h"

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
    return node->GetTag() == "NAME";
}

/// Appends the part in apostrophes, after a blank when the text is not empty.
void appendQuoted(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += u' ';
    text += u'\'' + part + u'\'';
}

} // namespace

QString TMyData::GetCallName() const
{
    if (HasPath("_RUFNAME"))
        return GetValueAt("_RUFNAME");
    if (HasPath("_GERN"))
        return GetValueAt("_GERN");
    return {};
}

void TMyData::SetCallName(const QString &text)
{
    if (text == GetCallName())
        return;
    SetValueAt("_RUFNAME", text);
    if (TMyData *old = FindChild("_GERN"))
        delete old;
}

QString TMyData::GetMarriedNameEx(bool useMarriedName) const
{
    QString text;
    if (HasPath("_MARNM"))
        text = GetValueAt("_MARNM");
    else if (HasPath("_MARN"))
        text = GetValueAt("_MARN");
    else if (GetParent() && GetParent()->HasPath("_HEIRATNAME"))
        text = GetParent()->GetValueAt("_HEIRATNAME");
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
    QString given = GetValueAt("GIVN");
    QString nick = GetValueAt("NICK");
    QString call = HasPath("_RUFNAME") ? GetValueAt("_RUFNAME") : nick;
    if (!call.isEmpty()) {
        if (call == nick)
            nick.clear();
        if (given.contains(call)) {
            given = MarkWithUnderscores(given, call);
            call.clear();
        }
    }
    const QString prefix = GetValueAt("NPFX");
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
    QString text;
    const QString prefix = GetValueAt("SPFX");
    if (!prefix.isEmpty())
        text = u'(' + prefix + u')';
    if (HasPath("SURN")) {
        if (!text.isEmpty())
            text += u' ';
        text += GetValueAt("SURN");
    }
    const QString suffix = GetValueAt("NSFX");
    if (!suffix.isEmpty()) {
        if (!text.isEmpty())
            text += u' ';
        text += u'(' + suffix + u')';
    }
    return text;
}
