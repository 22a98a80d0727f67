#include "model/OpenFileState.h"

#include "model/AllData.h"
#include "model/ModelHooks.h"

#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/ModelServices.h"
#include "model/PersonChain.h"

#include <QFileInfo>

TPerson *PersonChainHead = nullptr;
TPersonGroupNode *PersonGroupHead = nullptr;
bool DataChanged = false;
bool ChangedSinceRecoverySave = false;
std::int32_t DeletedPersonCount = 0;
TPerson *StartPerson = nullptr;
int StartPersonMode = 1;
TPerson *ColourCodingPerson = nullptr;
TPerson *CurrentPerson = nullptr;
std::array<TPerson *, 5> RememberedPersonChoices{};
QString ListFilterSurnames;
QString ListFilterPlaces;
QString ListFilterEvents;
QString PickedSurname;
QString PickedGivenNames;
QString CurrentFileName;
QString OperationFileName;
std::array<QString, 5> TinyTafelHeader;
QString &TinyTafelResearcherName = TinyTafelHeader[0];
QString &TinyTafelResearcherAddress = TinyTafelHeader[1];
QString &TinyTafelResearcherPhone = TinyTafelHeader[2];

void SetDataChanged(bool changed)
{
    if (!changed)
        return;
    if (!DataChanged) {
        DataChanged = true;
        ModelHooks().updateCaption();
    }
    ChangedSinceRecoverySave = true;
    ModelHooks().requestPersonListsRefill();
}

void ClearDataChanged()
{
    ChangedSinceRecoverySave = false;
    DataChanged = false;
    DeletedPersonCount = 0;
    ModelHooks().clearPersonChoiceList();
}

void CloseFamilyData()
{
    const TModelHooks &hooks = ModelHooks();
    FreeingWholeFile = true;
    hooks.clearNaviCache();
    // The match thread walks the persons: it must have ended before they go.
    hooks.stopInternetSearch();
    if (TAllData *db = GetAllData())
        db->FreeUpMemory();
    PersonChainHead = nullptr;
    ClearDataChanged();
    hooks.clearPersonChoiceList();
    hooks.clearPersonSearchLists();
    hooks.clearHistoryList();
    RememberedPersonChoices.fill(nullptr);
    CurrentPerson = nullptr;
    StartPerson = nullptr;
    ColourCodingPerson = nullptr;
    hooks.clearInternetSearchHits();
    ListFilterSurnames.clear();
    ListFilterPlaces.clear();
    ListFilterEvents.clear();
    for (QString &text : TinyTafelHeader)
        text.clear();
    FreeingWholeFile = false;
}

QString BuildMainWindowCaption()
{
    QString caption = AppMessageBoxCaption;
    if (PersonChainHead) {
        const QString name =
            CurrentFileName.isEmpty() ? GetLangText("NewFamily") : QFileInfo(CurrentFileName).fileName();
        caption += QStringLiteral(" - [") + name + u']';
    }
    return caption;
}

void UpdateMainWindowCaption()
{
    ModelHooks().setMainCaption(BuildMainWindowCaption().toUtf8());
}

namespace
{

void showWarning(const QString &text)
{
    ShowAppMessageBox(text, MB_ICONEXCLAMATION);
}

} // namespace

void ShowCouldNotOpenFileMessage()
{
    showWarning(FormatLangTextStr("CouldNotOpenFile", OperationFileName));
}

void ShowCouldNotFindFileMessage()
{
    showWarning(FormatLangTextStr("CouldNotFindFile", OperationFileName));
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

void ShowProblemWhileSavingMessage()
{
    ShowSavingProblemMessage(OperationFileName);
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
