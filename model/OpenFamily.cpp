/*
 * Empties, exchanges and announces the state of one open family. The notice channel is made with
 * the family object and neither Reset nor SwapContents touches it, so subscribers stay connected
 * through both. Databases change hands through AttachDatabase instead of a plain swap, because a
 * database also knows its family. Reset forgets pointers to persons without freeing any person, so
 * the records have to be freed by the caller.
 */
#include "model/OpenFamily.h"
#include "model/AllData.h"

#include "foundation/AppFolders.h"

#include <utility>

TOpenFamily::TOpenFamily() : m_notices(std::make_unique<TFamilyNotices>()) {}

TOpenFamily::~TOpenFamily()
{
    // A database that outlives its family belongs to none.
    AttachDatabase(*this, nullptr);
}

void TOpenFamily::Reset()
{
    PersonChainHead = nullptr;
    // The kept order holds a pointer to each person of the chain, so it goes together with the
    // chain head.
    KeptChainOrder = {};
    ChangedSinceRecoverySave = false;
    DataChanged = false;
    DeletedPersonCount = 0;
    RememberedPersonChoices.fill(nullptr);
    CurrentPerson = nullptr;
    StartPerson = nullptr;
    ColourCodingPerson = nullptr;
    ListFilterSurnames.clear();
    ListFilterPlaces.clear();
    ListFilterEvents.clear();
    for (QString &text : TinyTafelHeader)
        text.clear();
    // The place index names the persons at each place and the value lists offer the file's
    // names: neither may outlive the persons, nor show in the family that comes next.
    PlaceNameIndex.clear();
    SurnameList.clear();
    OccupationList.clear();
    ReligionList.clear();
    Dates.ResetFormat();
}

QString TOpenFamily::FileName() const
{
    // For the family shown in the windows the member CurrentFileName is not consulted; it answers
    // for the other families only.
    return ShownInWindows ? CurrentFamilyFileName() : CurrentFileName;
}

void TOpenFamily::MoveCurrentPerson(TPerson *person)
{
    if (CurrentPerson == person)
        return;
    // Stored before the notice goes out: a subscriber that reads CurrentPerson finds the new
    // person, and one that answers by moving to the same person again ends at the test above.
    CurrentPerson = person;
    emit m_notices->CurrentPersonMoved(person);
}

void TOpenFamily::SwapContents(TOpenFamily &other)
{
    using std::swap;
    // Remembered first, because the next line replaces Database with the other family's.
    TAllData *const ownData = Database;
    AttachDatabase(*this, other.Database);
    AttachDatabase(other, ownData);
    swap(PersonChainHead, other.PersonChainHead);
    swap(PersonGroupHead, other.PersonGroupHead);
    swap(KeptChainOrder, other.KeptChainOrder);
    swap(FreeingWholeFile, other.FreeingWholeFile);
    swap(PlaceIndexSuspended, other.PlaceIndexSuspended);
    swap(DataChanged, other.DataChanged);
    swap(ChangedSinceRecoverySave, other.ChangedSinceRecoverySave);
    swap(DeletedPersonCount, other.DeletedPersonCount);
    // std::atomic can be neither copied nor moved, so swap does not take it and the values cross
    // through a local: true here and false there ends as false here and true there.
    const bool saving = SavingInProgress.load();
    SavingInProgress.store(other.SavingInProgress.load());
    other.SavingInProgress.store(saving);
    swap(CurrentPerson, other.CurrentPerson);
    swap(RememberedPersonChoices, other.RememberedPersonChoices);
    swap(StartPerson, other.StartPerson);
    swap(StartPersonMode, other.StartPersonMode);
    swap(ColourCodingPerson, other.ColourCodingPerson);
    swap(ListFilterSurnames, other.ListFilterSurnames);
    swap(ListFilterPlaces, other.ListFilterPlaces);
    swap(ListFilterEvents, other.ListFilterEvents);
    swap(PickedSurname, other.PickedSurname);
    swap(PickedGivenNames, other.PickedGivenNames);
    swap(CurrentFileName, other.CurrentFileName);
    swap(CurrentFileKind, other.CurrentFileKind);
    swap(CurrentFileEncoding, other.CurrentFileEncoding);
    swap(OperationFileName, other.OperationFileName);
    swap(FamilyFilePath, other.FamilyFilePath);
    Dates.SwapFormat(other.Dates);
    swap(ImportSourceId, other.ImportSourceId);
    swap(ImportSourceText, other.ImportSourceText);
    swap(ImportSourceName, other.ImportSourceName);
    swap(ImportCharacterSet, other.ImportCharacterSet);
    swap(OwnFileCreatorText, other.OwnFileCreatorText);
    swap(ExportMediaFolder, other.ExportMediaFolder);
    swap(OrigSourceIds, other.OrigSourceIds);
    swap(OrigSourceNames, other.OrigSourceNames);
    swap(OrigSourceVersions, other.OrigSourceVersions);
    swap(CsvUsesHashRefn, other.CsvUsesHashRefn);
    swap(TinyTafelHeader, other.TinyTafelHeader);
    swap(PlaceNameIndex, other.PlaceNameIndex);
    swap(SurnameList, other.SurnameList);
    swap(OccupationList, other.OccupationList);
    swap(ReligionList, other.ReligionList);
}
