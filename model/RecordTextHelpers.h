// Small helpers shared by the units of the readable record texts; not for use
// outside the model.
#pragma once

#include "model/MyData.h"

#include <QByteArray>
#include <QString>

/// The node's own tag equals the tag ignoring case (false for null).
inline bool TagIsNoCase(const TMyData *node, const char *tag)
{
    return node && qstricmp(node->GetTag().constData(), tag) == 0;
}

/// The node's own tag equals the tag exactly (false for null).
inline bool TagIsExactly(const TMyData *node, const char *tag)
{
    return node && node->GetTag() == tag;
}

/// CR LF, the line break of the readable texts.
inline const QString &CrLf()
{
    static const QString s = QStringLiteral("\r\n");
    return s;
}

/// The place of an event node: PLAC, else ADDR.CITY, else for a RESI its own value
/// unless it is "Y" (case ignored).
QString EventPlaceText(const TMyData *node);
