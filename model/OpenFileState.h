// Program-wide state of the open family file beyond the database: changed state,
// current person, remembered choices, list filters, closing the data, and the
// standard messages of file operations.
#pragma once

#include "model/ModelServices.h"
#include "model/OpenFamily.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

class TPerson;
struct TPersonGroupNode;

/// With true: sets the family's DataChanged (announcing the flip once), ChangedSinceRecoverySave,
/// and announces PersonListsStale. False changes nothing.
void SetDataChanged(TOpenFamily &family, bool changed);
/// Clears the family's changed state and deleted-person count and announces
/// ChangedStateFlipped(false); readers and writers call it.
void ClearDataChanged(TOpenFamily &family);
/// Frees the family's data and resets every piece of state that points into it: announces
/// FamilyClosing before the persons go and FamilyReplaced afterwards.
void CloseFamilyData(TOpenFamily &family);
/// "Wurzelhain", and " - [file name]" (or "NewFamily") when the family's chain has persons.
QString BuildMainWindowCaption(const TOpenFamily &family);

/// "CouldNotOpenFile" for the path (or the family's OperationFileName).
void ShowCouldNotOpenFileMessage(const TOpenFamily &family);
void ShowCouldNotOpenFileMessage(const QString &path);
/// "CouldNotFindFile" for the family's OperationFileName.
void ShowCouldNotFindFileMessage(const TOpenFamily &family);
void ShowNoFamilyAvailableMessage();
void ShowPersonDoesNotExistMessage();
void ShowPrinterNotReadyMessage();
/// "ProblemWhileSaving" for the family's OperationFileName.
void ShowProblemWhileSavingMessage(const TOpenFamily &family);
/// "ProblemWhileSaving" with the name, and "DriveIsFull" when its drive has no free space.
void ShowSavingProblemMessage(const QString &fileName);
