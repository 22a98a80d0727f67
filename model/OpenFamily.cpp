#include "model/OpenFamily.h"
#include "model/AllData.h"

#include "foundation/AppFolders.h"
#include "model/ReadingFamily.h"

#include <utility>

namespace
{

thread_local TOpenFamily *t_bound = nullptr;
// The family bound for reading, and the family CurrentFamily() gave when it was bound: a
// TFamilyScope binding another family inside the read binding takes precedence.
thread_local const TOpenFamily *t_reading = nullptr;
thread_local const TOpenFamily *t_readingOver = nullptr;

const TFamilyDates &readingDates()
{
    return ReadingFamily().Dates;
}

TFamilyDates &changingDates()
{
    return CurrentFamily().Dates;
}

// From the start on, whoever reads or sets the family's date format below the family (the date
// context of localisation/) reaches the family this thread works on.
[[maybe_unused]] const bool s_datesProviderInstalled = [] {
    InstallFamilyDatesProvider({&readingDates, &changingDates});
    return true;
}();

} // namespace

TOpenFamily::TOpenFamily() : m_notices(std::make_unique<TFamilyNotices>()) {}

TOpenFamily::~TOpenFamily()
{
    // A database that outlives its family belongs to none.
    AttachDatabase(*this, nullptr);
}

TOpenFamily &ProgramFamily()
{
    static TOpenFamily family;
    [[maybe_unused]] static const bool shown = (family.ShownInWindows = true);
    return family;
}

TOpenFamily &CurrentFamily()
{
    return t_bound ? *t_bound : ProgramFamily();
}

const TOpenFamily &ReadingFamily()
{
    const TOpenFamily &current = CurrentFamily();
    if (!t_reading)
        return current;
    return t_readingOver == &current ? *t_reading : current;
}

TFamilyReadScope::TFamilyReadScope(const TOpenFamily &family)
    : m_previous(t_reading), m_previousOver(t_readingOver)
{
    t_readingOver = &CurrentFamily();
    t_reading = &family;
}

TFamilyReadScope::~TFamilyReadScope()
{
    t_reading = m_previous;
    t_readingOver = m_previousOver;
}

TFamilyScope::TFamilyScope(TOpenFamily &family) : m_previous(t_bound)
{
    t_bound = &family;
}

TFamilyScope::~TFamilyScope()
{
    t_bound = m_previous;
}

void TOpenFamily::Reset()
{
    PersonChainHead = nullptr;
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
    return ShownInWindows ? CurrentFamilyFileName() : CurrentFileName;
}

void TOpenFamily::MoveCurrentPerson(TPerson *person)
{
    if (CurrentPerson == person)
        return;
    CurrentPerson = person;
    emit m_notices->CurrentPersonMoved(person);
}

void TOpenFamily::SwapContents(TOpenFamily &other)
{
    using std::swap;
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
