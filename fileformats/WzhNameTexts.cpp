/*
 * Builds texts from the parts of a person's NAME node: the surname and given names with marks
 * around the special parts, and a plain name for display. A missing part reads as an empty text
 * through childValue(), and appendWithBlank() puts blanks only between parts, not in front of the
 * first.
 */
#include "fileformats/WzhNameTexts.h"

#include "foundation/TextUtils.h"
#include "model/MyData.h"
#include "model/Person.h"

namespace
{

QString childValue(const TMyData *node, QByteArrayView tag)
{
    const TMyData *child = node->FindChild(tag);
    return child ? child->GetValue() : QString();
}

void appendWithBlank(QString &text, const QString &part)
{
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    text += part;
}

} // namespace

// SPFX "von", SURN "Berg" and NSFX "jun." give "(von) Berg (jun.)".
QString GetSurnameForNativeFile(const TMyData *nameNode)
{
    if (!nameNode || nameNode->GetTag() != "NAME")
        return {};
    QString text;
    const QString prefix = childValue(nameNode, "SPFX");
    if (!prefix.isEmpty())
        text = QLatin1Char('(') + prefix + QLatin1Char(')');
    if (const TMyData *surn = nameNode->FindChild("SURN"))
        appendWithBlank(text, surn->GetValue());
    const QString suffix = childValue(nameNode, "NSFX");
    if (!suffix.isEmpty())
        appendWithBlank(text, QLatin1Char('(') + suffix + QLatin1Char(')'));
    return text;
}

// GIVN "Anna Maria", _RUFNAME "Maria", NICK "Mimi" and NPFX "Dr." give "(Dr.) Anna _Maria_
// 'Mimi'".
QString GetGivenNamesForNativeFile(const TMyData *nameNode)
{
    if (!nameNode || nameNode->GetTag() != "NAME")
        return {};
    QString given = childValue(nameNode, "GIVN");
    QString nick = childValue(nameNode, "NICK");
    const TMyData *callNode = nameNode->FindChild("_RUFNAME");
    // Without a _RUFNAME node the nickname serves as the call name; a node that is present but
    // empty leaves it a nickname.
    QString call = callNode ? callNode->GetValue() : nick;
    if (!call.isEmpty()) {
        // Cleared so that the same name is not written twice.
        if (call == nick)
            nick.clear();
        const qsizetype at = given.indexOf(call);
        if (at >= 0) {
            // The rear mark goes in first, because the front one would shift the position.
            given.insert(at + call.size(), QLatin1Char('_'));
            given.insert(at, QLatin1Char('_'));
            call.clear();
        }
    }
    const QString prefix = childValue(nameNode, "NPFX");
    if (!prefix.isEmpty())
        given = given.isEmpty() ? QLatin1Char('(') + prefix + QLatin1Char(')')
                                : QLatin1Char('(') + prefix + QStringLiteral(") ") + given;
    if (!call.isEmpty())
        appendWithBlank(given, QLatin1Char('\'') + call + QLatin1Char('\''));
    if (!nick.isEmpty())
        appendWithBlank(given, QLatin1Char('\'') + nick + QLatin1Char('\''));
    return given;
}

// The call name falls back from _RUFNAME to _GERN and then to the first word of GIVN. Without any
// text the result is "...", so only a null person gives an empty string.
QString WzhPersonDisplayName(const TPerson *person)
{
    if (!person)
        return {};
    const TMyData *indi = person->GetIndiNode();
    const TMyData *name = indi ? indi->FindChild("NAME") : nullptr;
    QString text;
    if (name) {
        QString call = childValue(name, "_RUFNAME");
        if (call.isEmpty())
            call = childValue(name, "_GERN");
        if (call.isEmpty())
            call = GetFirstWord(childValue(name, "GIVN").trimmed());
        for (const QString &part : {childValue(name, "NPFX"), call, childValue(name, "SPFX"),
                                    childValue(name, "SURN"), childValue(name, "NSFX")}) {
            const QString trimmed = WideTrimBlanks(part);
            if (!trimmed.isEmpty())
                appendWithBlank(text, trimmed);
        }
    }
    return text.isEmpty() ? QStringLiteral("...") : text;
}
