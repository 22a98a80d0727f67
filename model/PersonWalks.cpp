// The person's side of the whole-file walks: the workers run on its INDI node.
#include "model/Person.h"

#include "localisation/LangTexts.h"
#include "model/MyData.h"

namespace
{

// An INDI node whose own value is a link naming nothing keeps its data: only
// the value goes.
int clearNullLinkValue(TMyData *indi, QStringList *log)
{
    if (!indi->IsNullLink())
        return 0;
    indi->LogRepair(log, GetLangText("RepairNullLinkRemoved"));
    indi->SetValue(QString());
    return 1;
}

} // namespace

int TPerson::DeleteNullLinks(QStringList *log)
{
    if (!IndiNode)
        return 0;
    return clearNullLinkValue(IndiNode, log) + IndiNode->DeleteNullLinks(log);
}

int TPerson::RepairImported(QStringList *log)
{
    if (!IndiNode)
        return 0;
    return clearNullLinkValue(IndiNode, log) + IndiNode->RepairImportedNode(log);
}

void TPerson::ListNullLinks(QStringList *log) const
{
    if (IndiNode)
        IndiNode->ListNullLinks(log);
}

int TPerson::TrimXrefValues()
{
    return IndiNode ? IndiNode->TrimXrefValues(0) : 0;
}

void TPerson::NormalizeImportedNames(QString (*convertMarks)(const QString &))
{
    if (IndiNode)
        IndiNode->NormalizeImportedName(convertMarks);
}

void TPerson::NormalizeImportedResidences()
{
    if (IndiNode)
        IndiNode->NormalizeImportedResidences();
}

bool TPerson::ContainsNonAnsiText() const
{
    return IndiNode && IndiNode->ContainsNonAnsiText();
}
