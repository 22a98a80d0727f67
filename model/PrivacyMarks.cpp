// Records and facts marked confidential.
#include "model/PrivacyMarks.h"

#include "model/MyData.h"

bool IsMarkedPrivate(const TMyData *node)
{
    if (!node)
        return false;
    if (const TMyData *resn = node->FindChild("RESN")) {
        if (resn->ValueEqualsIgnoringCase(u"privacy") || resn->ValueEqualsIgnoringCase(u"confidential"))
            return true;
    }
    const TMyData *priv = node->FindChild("_PRIV");
    return priv && priv->ValueEqualsIgnoringCase(u"y");
}

bool SetMarkedPrivate(TMyData *node, bool makePrivate)
{
    if (!node || IsMarkedPrivate(node) == makePrivate)
        return false;
    if (makePrivate) {
        node->SetValueAt("RESN", QStringLiteral("confidential"));
    } else {
        const int i = node->IndexOfChildTag("RESN");
        if (i >= 0)
            node->DeleteChildAt(i);
    }
    const int p = node->IndexOfChildTag("_PRIV");
    if (p >= 0)
        node->DeleteChildAt(p);
    return true;
}
