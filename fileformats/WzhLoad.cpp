#include "fileformats/WzhLoad.h"
#include "localisation/LangDateContext.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhFormat.h"
#include "fileformats/WzhReader.h"

#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/SettingsStore.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QFileInfo>

namespace
{

QByteArray failureKey(int result)
{
    switch (result) {
    case Wzh::AhnenCoFile:
        return "NoWurzelhainFileAhnenCo";
    case Wzh::FamilienChronikFile:
        return "NoWurzelhainFileFamilienChronik";
    case Wzh::WinAhnenFile:
        return "NoWurzelhainFileWinAhnen";
    case Wzh::NotOwnFile:
        return "NoWurzelhainFile";
    case Wzh::CannotOpen:
        return "WzhFileOpenError";
    case Wzh::Damaged:
        return "CorruptWzhFile";
    default:
        return {};
    }
}

void warn(const QString &text)
{
    ShowAppMessageBox(text, MB_OK | MB_ICONWARNING);
}

/// Sex codes guessed from the families for persons that have none. Only for files of the old
/// fixed-field format, whose persons kept their sex in a field of its own: a file of the node
/// format holds each person's SEX line as it was (or none), and a person without one stays
/// without, as after a GEDCOM import, so that no sex the user never gave is saved later.
void guessMissingSexes(TPerson *first)
{
    const TFamilyFileHooks &hooks = FamilyFileHooks();
    int n = 0;
    for (TPerson *p = first; p; p = p->GetNext()) {
        if (p->GetSex() == SexNone) {
            const int guess = p->GuessSexFromFamilies();
            if (guess == 0 || guess == 1) {
                p->SetSex(guess == 0 ? SexMale : SexFemale);
                SetDataChanged(true);
            }
        }
        if (hooks.ProcessEvents && (++n & 0xFFF) == 0)
            hooks.ProcessEvents();
    }
}

} // namespace

bool LoadFamilyFromWzhFile(const QString &path, TWzhLoadMode mode, bool silent)
{
    const bool adding = mode == TWzhLoadMode::Add;
    TFamilyDateFormat dateFormat = FamilyDateFormat();
    const int keptStartMode = CurrentFamily().StartPersonMode;
    if (!adding) {
        ClearDataChanged();
        CurrentFamily().DeletedPersonCount = 0;
        CloseFamilyData();
    }
    TPerson *oldLast = GetLastPersonInChain(CurrentFamily().PersonChainHead);

    const TFamilyFileHooks &hooks = FamilyFileHooks();
    if (hooks.Progress)
        hooks.Progress(0, QFileInfo(path).size());
    TWzhReadResult read;
    const int result = ReadWzhFile(path, adding, &read);
    // Adding a family without persons is accepted and leaves the open family as it was.
    const bool nothingAdded = adding && result == 0;
    if (adding && result > 0) {
        if (TAllData *db = GetAllData())
            db->MergeSubmitterRecords();
    }
    if (hooks.ProcessEvents)
        hooks.ProcessEvents();
    if (result >= 0 && !nothingAdded && (!adding || !oldLast)) {
        SetDataFileName(path);
        CurrentFamily().FamilyFilePath = path;
    }

    if (read.firstPerson) {
        NumberPersonChain(read.firstPerson);
        if (read.version < Wzh::FirstNodeTreeVersion)
            guessMissingSexes(read.firstPerson);
        if (oldLast) {
            oldLast->SetNext(read.firstPerson);
            read.firstPerson->SetPrev(oldLast);
        } else {
            CurrentFamily().PersonChainHead = read.firstPerson;
        }
    }
    if (adding) {
        CurrentFamily().StartPersonMode = keptStartMode;
    } else {
        CurrentFamily().StartPerson = CurrentFamily().StartPersonMode != 0 ? read.startPerson : nullptr;
        CurrentFamily().MoveCurrentPerson(CurrentFamily().StartPerson);
        CurrentFamily().ColourCodingPerson = read.colourPerson;
    }
    if (hooks.Progress)
        hooks.Progress(1, 1);

    if (result < 0) {
        if (silent)
            return false;
        const QByteArray key = failureKey(result);
        if (result == Wzh::NewerVersionDeclined) {
            // The user has already said no.
        } else if (key.isEmpty()) {
            warn(FormatLangTextInt("UnknownError", result));
        } else {
            warn(GetLangText(key));
        }
        if (result == Wzh::Damaged && !adding) {
            if (hooks.ResetToNewFamily)
                hooks.ResetToNewFamily();
            else
                CloseFamilyData();
            if (ShowAppMessageBox(GetLangText("OpenBackupFileInstead"), MB_YESNO | MB_ICONQUESTION) ==
                    IDYES &&
                hooks.OpenBackupFileIn)
                hooks.OpenBackupFileIn(ExtractFolderPart(path));
        }
        if (!adding)
            CurrentFamily().FamilyFilePath.clear();
        return false;
    }

    if (read.hasDateSeparator)
        dateFormat.separator = read.dateSeparator;
    if (read.hasShortDateFormat)
        dateFormat.shortDateFormat = read.shortDateFormat;
    SetFamilyDateFormat(dateFormat);
    if (adding && !nothingAdded) {
        SortPersonChainNoProgress();
        SetDataChanged(true);
    }
    if (ShowAgain(TShowAgainFlag::Info)) {
        const QString text = FormatLangTextCount("xPersonsLoaded", result);
        bool showAlways = true;
        if (hooks.ShowInfoWithCheckBox)
            showAlways = hooks.ShowInfoWithCheckBox(text, true);
        else
            ShowAppMessageBox(text, MB_OK | MB_ICONINFORMATION);
        if (!showAlways)
            StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    }
    return true;
}
