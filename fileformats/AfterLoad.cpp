// The after-load steps of the open command.
#include "fileformats/AfterLoad.h"

#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/PersonChainHelpers.h"
#include "model/PlaceIndex.h"
#include "model/RecordList.h"

#include <utility>
#include <vector>

namespace
{

// Longer xrefs are shortened by TAllData::ShortenLongXrefs.
constexpr qsizetype kLongestXref = 20;

bool shortenLongXrefs(TAllData &db, QStringList &log)
{
    // The old xrefs are copied before the shortening, because afterwards the records know only
    // their new ones and the log needs both.
    std::vector<std::pair<TMyData *, QByteArray>> longOnes;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i) {
            // An xref of 20 characters stays; one of 21 is noted.
            if (list->XrefAt(i).size() > kLongestXref)
                if (TMyData *record = list->At(i))
                    longOnes.emplace_back(record, list->XrefAt(i));
        }
    }
    if (longOnes.empty())
        return false;
    db.ShortenLongXrefs();
    bool changed = false;
    for (const auto &[record, old] : longOnes) {
        // A record whose xref came through unaltered gets no log line and does not count as a
        // change.
        if (record->GetXref() == old)
            continue;
        log << FormatLangTextStrStr("XrefShortened", QString::fromLatin1(old),
                                    QString::fromLatin1(record->GetXref()));
        changed = true;
    }
    return changed;
}

} // namespace

bool RunAfterLoadSteps(TOpenFamily &family, bool added)
{
    QStringList &log = ImportReport().ErsetztList;
    bool changed = false;
    // Without a database this step is skipped, while the later ones still receive the family.
    if (TAllData *db = family.Database; db && shortenLongXrefs(*db, log))
        changed = true;
    if (TidyPersonRecordsAfterLoad(family, &log))
        changed = true;
    // The rebuild links places with their own note or coordinates to place records.
    const qsizetype linesBefore = log.size();
    // The place step's result is read from the log: any line added since linesBefore counts as a
    // change. The count is taken after the first two steps, whose lines would otherwise be counted
    // here.
    if (added)
        MergeDuplicateLocationRecords(family, &log);
    else
        FillPlaceIndex(family, true, &log);
    if (log.size() > linesBefore)
        changed = true;
    // The mark is only ever set here; a load that changed nothing leaves the family's state as it
    // was.
    if (changed)
        SetDataChanged(family, true);
    return changed;
}
