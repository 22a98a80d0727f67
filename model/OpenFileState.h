// Program-wide state of the open family file beyond the database: changed state,
// current person, remembered choices, list filters, closing the data, and the
// standard messages of file operations.
#pragma once

#include "model/ModelServices.h" // FreeingWholeFile, PlaceIndexSuspended

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class TPerson;
struct TPersonGroupNode;

extern TPerson *PersonChainHead;          ///< one person of the chain, null when empty
extern TPersonGroupNode *PersonGroupHead; ///< one node of the person group, null when empty
extern bool DataChanged;                  ///< unsaved changes
extern bool ChangedSinceRecoverySave;     ///< changed since the last recovery save
extern std::int32_t DeletedPersonCount;   ///< persons deleted since loading or saving
extern TPerson *CurrentPerson;            ///< shown by the navigator, edited by the editor
extern std::array<TPerson *, 5>
    RememberedPersonChoices; ///< three of the search dialog, two of the common-ancestor choice
extern TPerson *StartPerson;        ///< the file's fixed start person
extern int StartPersonMode;          ///< 1: the current person when saving, 2: StartPerson
extern TPerson *ColourCodingPerson;  ///< where the navigator's colour coding starts
extern QString ListFilterSurnames;
extern QString ListFilterPlaces;
extern QString ListFilterEvents;
extern QString PickedSurname;
extern QString PickedGivenNames;
extern QString CurrentFileName;   ///< path of the open file, empty for a new family
extern QString OperationFileName; ///< file of the running open, import, export or save

/// The researcher lines of the Tiny Tafel export, kept for the open family only (not in the
/// settings): name, address and telephone; entries four and five are only ever emptied.
/// Emptied whenever a family is opened, closed or replaced by a new one.
extern std::array<QString, 5> TinyTafelHeader;
/// The researcher's name, one line (TinyTafelHeader's first entry).
extern QString &TinyTafelResearcherName;
/// The researcher's address, each line followed by CR LF (the second entry).
extern QString &TinyTafelResearcherAddress;
/// The researcher's telephone number, one line (the third entry).
extern QString &TinyTafelResearcherPhone;

/// With true: sets DataChanged (refreshing the caption once), ChangedSinceRecoverySave,
/// and asks the person lists to refill. False changes nothing.
void SetDataChanged(bool changed);
/// Clears the changed state and the deleted-person count; readers and writers call it.
void ClearDataChanged();
/// Frees the open data and resets every piece of state that points into it.
void CloseFamilyData();
/// "Wurzelhain", and " - [file name]" (or "NewFamily") when the chain has persons.
QString BuildMainWindowCaption();
void UpdateMainWindowCaption();

void ShowCouldNotOpenFileMessage();
void ShowCouldNotFindFileMessage();
void ShowNoFamilyAvailableMessage();
void ShowPersonDoesNotExistMessage();
void ShowPrinterNotReadyMessage();
void ShowProblemWhileSavingMessage();
/// "ProblemWhileSaving" with the name, and "DriveIsFull" when its drive has no free space.
void ShowSavingProblemMessage(const QString &fileName);
