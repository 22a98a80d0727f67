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
#include "model/FreshFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QDir>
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
void guessMissingSexes(TOpenFamily &family, TPerson *first)
{
    const TFamilyFileHooks &hooks = FamilyFileHooks();
    int n = 0;
    for (TPerson *p = first; p; p = p->GetNext()) {
        if (p->GetSex() == SexNone) {
            const int guess = p->GuessSexFromFamilies();
            if (guess == 0 || guess == 1) {
                p->SetSex(guess == 0 ? SexMale : SexFemale);
                SetDataChanged(family, true);
            }
        }
        if (hooks.ProcessEvents && (++n & 0xFFF) == 0)
            hooks.ProcessEvents();
    }
}

// The messages of a failed read. After a damaged file the user may open one of its backups.
void reportFailure(const QString &path, int result, bool adding, const QString &openError)
{
    const QByteArray key = failureKey(result);
    if (result == Wzh::NewerVersionDeclined) {
        // The user has already said no.
    } else if (key.isEmpty()) {
        warn(FormatLangTextInt("UnknownError", result));
    } else if (result == Wzh::CannotOpen) {
        warn(WithOpenFailureReason(GetLangText(key), path, openError));
    } else if (result == Wzh::Damaged) {
        warn(FormatLangTextStr(key, QDir::toNativeSeparators(path)));
    } else {
        warn(GetLangText(key));
    }
    const TFamilyFileHooks &hooks = FamilyFileHooks();
    if (result == Wzh::Damaged && !adding &&
        ShowAppMessageBox(GetLangText("OpenBackupFileInstead"), MB_YESNO | MB_ICONQUESTION) == IDYES &&
        hooks.OpenBackupFileIn)
        hooks.OpenBackupFileIn(ExtractFolderPart(path));
}

void showLoadedCount(int count)
{
    if (!ShowAgain(TShowAgainFlag::Info))
        return;
    const TFamilyFileHooks &hooks = FamilyFileHooks();
    const QString text = FormatLangTextCountOneOrMany("OnePersonLoaded", "xPersonsLoaded", count);
    bool showAlways = true;
    if (hooks.ShowInfoWithCheckBox)
        showAlways = hooks.ShowInfoWithCheckBox(text, true);
    else
        ShowAppMessageBox(text, MB_OK | MB_ICONINFORMATION);
    if (!showAlways)
        StoreShowAgainAnswer(TShowAgainFlag::Info, false);
}

// The date format a file brought (its separator, its format or both) is put in force for the
// family it was read into; a file without one leaves the family's format as it was.
void takeDateFormat(TOpenFamily &family, const TWzhReadResult &read)
{
    if (!read.hasDateSeparator && !read.hasShortDateFormat)
        return;
    TFamilyDateFormat format = family.Dates.Format();
    if (read.hasDateSeparator)
        format.separator = read.dateSeparator;
    if (read.hasShortDateFormat)
        format.shortDateFormat = read.shortDateFormat;
    family.Dates.SetFormat(format);
}

// Reads the file into the family: in place of an empty family (a fresh one) or added to the
// open one, which then takes the file's date format. Returns the reader's result.
int readInto(TOpenFamily &family, const QString &path, bool adding, TWzhReadResult &read)
{
    const int keptStartMode = family.StartPersonMode;
    TPerson *oldLast = GetLastPersonInChain(family.PersonChainHead);

    const TFamilyFileHooks &hooks = FamilyFileHooks();
    if (hooks.Progress)
        hooks.Progress(0, QFileInfo(path).size());
    const int result = ReadWzhFile(family, path, adding, &read);
    if (adding && result > 0) {
        if (TAllData *db = family.Database)
            db->MergeSubmitterRecords();
    }
    if (hooks.ProcessEvents)
        hooks.ProcessEvents();

    if (read.firstPerson) {
        NumberPersonChain(read.firstPerson);
        if (read.version < Wzh::FirstNodeTreeVersion)
            guessMissingSexes(family, read.firstPerson);
        if (oldLast) {
            oldLast->SetNext(read.firstPerson);
            read.firstPerson->SetPrev(oldLast);
        } else {
            family.PersonChainHead = read.firstPerson;
        }
    }
    if (adding) {
        family.StartPersonMode = keptStartMode;
    } else {
        family.StartPerson = family.StartPersonMode != 0 ? read.startPerson : nullptr;
        family.MoveCurrentPerson(family.StartPerson);
        family.ColourCodingPerson = read.colourPerson;
    }
    if (hooks.Progress)
        hooks.Progress(1, 1);
    if (result >= 0)
        takeDateFormat(family, read);
    return result;
}

// Opening: the file is read into a family of its own, which takes the open family's place only
// when the read succeeded; a file that cannot be read leaves the open family as it was.
int openFile(TOpenFamily &target, const QString &path, QString &openError)
{
    if (!target.Database)
        return Wzh::CannotOpen;
    TFreshFamily fresh(target);
    int result = 0;
    {
        TWzhReadResult read;
        result = readInto(fresh.Family(), path, false, read);
        openError = read.openError;
    }
    if (result < 0)
        return result;
    fresh.MoveIntoTarget();
    SetDataFileName(target, path);
    target.FamilyFilePath = path;
    return result;
}

int addFile(TOpenFamily &family, const QString &path, QString &openError)
{
    const bool wasEmpty = family.PersonChainHead == nullptr;
    TWzhReadResult read;
    const int result = readInto(family, path, true, read);
    openError = read.openError;
    if (result > 0 && wasEmpty) {
        SetDataFileName(family, path);
        family.FamilyFilePath = path;
    }
    return result;
}

} // namespace

bool LoadFamilyFromWzhFile(TOpenFamily &family, const QString &path, TWzhLoadMode mode, bool silent)
{
    const bool adding = mode == TWzhLoadMode::Add;
    QString openError;
    const int result = adding ? addFile(family, path, openError) : openFile(family, path, openError);
    if (result < 0) {
        if (!silent)
            reportFailure(path, result, adding, openError);
        return false;
    }
    // Adding a family without persons is accepted and leaves the open family as it was.
    if (adding && result > 0) {
        SortPersonChainNoProgress(family);
        SetDataChanged(family, true);
    }
    showLoadedCount(result);
    return true;
}
