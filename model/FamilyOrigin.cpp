#include "model/FamilyOrigin.h"

#include "model/OpenFamily.h"

void ClearFamilyOrigin(TOpenFamily &family)
{
    family.ImportSourceId.clear();
    family.ImportSourceName.clear();
    family.ImportSourceText.clear();
    family.OwnFileCreatorText.clear();
    family.ImportCharacterSet.clear();
    family.ExportMediaFolder.clear();
    family.OrigSourceIds.clear();
    family.OrigSourceNames.clear();
    family.OrigSourceVersions.clear();
    for (QString &field : family.TinyTafelHeader)
        field.clear();
}
