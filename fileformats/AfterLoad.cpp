// The after-load steps of the open command.
#include "fileformats/AfterLoad.h"

#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/PersonChainHelpers.h"
#include "model/PlaceIndex.h"

bool RunAfterLoadSteps(bool added)
{
    bool changed = false;
    if (TAllData *db = GetAllData(); db && db->ShortenLongXrefs() > 0)
        changed = true;
    if (TidyPersonRecordsAfterLoad())
        changed = true;
    if (added)
        MergeDuplicateLocationRecords();
    else
        FillPlaceIndex(true);
    if (changed)
        SetDataChanged(true);
    return changed;
}
