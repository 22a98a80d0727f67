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

/// With true: sets DataChanged (announcing the flip once), ChangedSinceRecoverySave,
/// and announces PersonListsStale. False changes nothing.
void SetDataChanged(bool changed);
/// Clears the changed state and the deleted-person count and announces ChangedStateFlipped(false);
/// readers and writers call it.
void ClearDataChanged();
/// Frees the current family's data and resets every piece of state that points into it: announces
/// FamilyClosing before the persons go and FamilyReplaced afterwards.
void CloseFamilyData();
/// "Wurzelhain", and " - [file name]" (or "NewFamily") when the chain has persons.
QString BuildMainWindowCaption();

/// "CouldNotOpenFile" for the path (without one: the family's OperationFileName).
void ShowCouldNotOpenFileMessage();
void ShowCouldNotOpenFileMessage(const QString &path);
void ShowCouldNotFindFileMessage();
void ShowNoFamilyAvailableMessage();
void ShowPersonDoesNotExistMessage();
void ShowPrinterNotReadyMessage();
void ShowProblemWhileSavingMessage();
/// "ProblemWhileSaving" with the name, and "DriveIsFull" when its drive has no free space.
void ShowSavingProblemMessage(const QString &fileName);
