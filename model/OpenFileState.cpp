/*
 * Keeps the changed state of a family, closes its data and shows the standard messages of file
 * operations. Each flag is set before the notice that tells of it, since subscribers are called
 * directly and may read the family at once. Closing follows a fixed order of notice, freeing,
 * reset and further notices. The message functions all end in showWarning.
 */
#include "model/OpenFileState.h"

#include "model/AllData.h"
#include "model/ModelHooks.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/ModelServices.h"
#include "model/PersonChain.h"

#include <QFileInfo>

void SetDataChanged(TOpenFamily &family, bool changed)
{
    if (!changed)
        return;
    // Only the first change after a clear announces the flip: three edits in a row send
    // ChangedStateFlipped once and PersonListsStale three times.
    if (!family.DataChanged) {
        family.DataChanged = true;
        emit family.Notices().ChangedStateFlipped(true);
    }
    family.ChangedSinceRecoverySave = true;
    emit family.Notices().PersonListsStale();
}

void ClearDataChanged(TOpenFamily &family)
{
    family.ChangedSinceRecoverySave = false;
    family.DataChanged = false;
    family.DeletedPersonCount = 0;
    emit family.Notices().ChangedStateFlipped(false);
}

void CloseFamilyData(TOpenFamily &family)
{
    // Raised before anything is freed, because the destructor of a person then skips unlisting
    // itself and cutting the links that name it.
    family.FreeingWholeFile = true;
    // Threads that walk the persons end, and whatever holds person pointers lets go,
    // before the persons go.
    emit family.Notices().FamilyClosing();
    // A family without a database still goes through the reset and the notices.
    if (TAllData *db = family.Database)
        db->FreeUpMemory();
    family.Reset();
    emit family.Notices().ChangedStateFlipped(false);
    // Lowered before FamilyReplaced, so that persons destroyed by a subscriber's reaction are
    // unlisted normally again.
    family.FreeingWholeFile = false;
    emit family.Notices().FamilyReplaced();
}

QString BuildMainWindowCaption(const TOpenFamily &family)
{
    QString caption = AppMessageBoxCaption;
    if (family.PersonChainHead) {
        // Only the last part of the path is shown: "/data/miller.ged" gives " - [miller.ged]".
        const QString name = family.CurrentFileName.isEmpty() ? GetLangText("NewFamily")
                                                              : QFileInfo(family.CurrentFileName).fileName();
        caption += QStringLiteral(" - [") + name + u']';
    }
    return caption;
}

namespace
{

void showWarning(const QString &text)
{
    ShowAppMessageBox(text, MB_ICONEXCLAMATION);
}

} // namespace

void ShowCouldNotOpenFileMessage(const TOpenFamily &family)
{
    ShowCouldNotOpenFileMessage(family.OperationFileName);
}

void ShowCouldNotOpenFileMessage(const QString &path)
{
    showWarning(FormatLangTextStr("CouldNotOpenFile", path));
}

void ShowCouldNotFindFileMessage(const TOpenFamily &family)
{
    showWarning(FormatLangTextStr("CouldNotFindFile", family.OperationFileName));
}

void ShowNoFamilyAvailableMessage()
{
    showWarning(GetLangText("NoFamilyAvailable"));
}

void ShowPersonDoesNotExistMessage()
{
    showWarning(GetLangText("PersonDoesNotExist"));
}

void ShowPrinterNotReadyMessage()
{
    showWarning(GetLangText("PrinterNotReady"));
}

void ShowProblemWhileSavingMessage(const TOpenFamily &family)
{
    ShowSavingProblemMessage(family.OperationFileName);
}

void ShowSavingProblemMessage(const QString &fileName)
{
    QString text = FormatLangTextStr("ProblemWhileSaving", fileName);
    // A network path names no local drive; every other path is asked for the free
    // space of the drive (mount) it lies on.
    const bool network =
        fileName.startsWith(QLatin1String("\\\\")) || fileName.startsWith(QLatin1String("//"));
    if (!network && !fileName.isEmpty()) {
        QString folder = QFileInfo(fileName).absolutePath();
        // Only a reported 0 adds the second paragraph. "D:/trees/a.ged" is then named by its drive
        // "D:", while "/home/trees/a.ged" has no drive letter and is named by its folder
        // "/home/trees".
        if (ModelHooks().freeDiskSpace(folder) == 0) {
            QString drive;
            if (fileName.size() >= 2 && fileName.at(0).isLetter() && fileName.at(1) == u':')
                drive = fileName.left(2);
            else
                drive = folder;
            text += QStringLiteral("\n\n") + FormatLangTextStr("DriveIsFull", drive);
        }
    }
    showWarning(text);
}
