/*
 * Saves the open family to a file of a chosen kind, asking first wherever data could be lost.
 * SaveFamilyFile settles path and kind with the user, while SaveFamilyFileTo takes both from its
 * caller; each then raises SavingInProgress and hands over to writeKind. That function makes the
 * last checks, picks the writer, mostly through WriteFamilyFileOfKind, and calls NoteFamilyWritten
 * once the write has succeeded. The questions communicate through the family's CurrentFileKind,
 * CurrentFileEncoding and ExportMediaFolder, so these must be settled before the writer runs.
 * Dialogs and the book writers are reached through the hooks, and a result of 0 or false means
 * that nothing was written.
 */
#include "fileformats/FamilyFileDispatch.h"

#include "fileformats/CsvFile.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomXmlExport.h"
#include "fileformats/TinyTafelFile.h"
#include "fileformats/WzhWriter.h"
#include "foundation/MessageBox.h"
#include "foundation/WaitCursor.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaFolders.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "model/AllData.h"
#include "model/CsvLosses.h"
#include "model/ModelServices.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "platform/CodePages.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <exception>

namespace
{

int personCount(const TOpenFamily &family)
{
    const TAllData *db = family.Database;
    return db ? db->GetPersonCount() : 0;
}

bool askYesNo(const QString &text, int icon, bool noIsDefault = false)
{
    // Any answer but Yes counts as No, including a closed box. With noIsDefault the Enter key
    // answers No, which suits questions where Yes would overwrite or drop data.
    return ShowAppMessageBox(text, MB_YESNO | icon | (noIsDefault ? MB_DEFBUTTON2 : 0)) == IDYES;
}

// The warning before a CSV save that would leave parts of the family out; the state of
// its "show always" box becomes the setting.
bool askCsvWarning(const QString &text)
{
    const auto &ask = FileDispatchHooks().AskWithShowAgain;
    if (!ask)
        return askYesNo(text, MB_ICONQUESTION, true);
    bool showAgain = true;
    const int answer = ask(text, showAgain);
    // The box's state is stored whatever the answer was, so a user who answers No can still switch
    // the warning off.
    StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, showAgain);
    return answer == IDYES;
}

// With the "show always" setting on, a CSV save of a family holding what the CSV columns cannot
// carry asks first, naming it. False when the user keeps the family from that save.
bool agreeToCsvLosses(const TOpenFamily &family)
{
    const QString lost = DescribeCsvLosses(family);
    // The question comes up only when the setting is on and something would be lost; in the other
    // cases the save is agreed to silently.
    return !Settings().Allgemein.ShowCsvWarning || lost.isEmpty() ||
           askCsvWarning(FormatLangTextStr("TooMuchDetailsForCsv", lost));
}

// Kinds whose files link media that can be copied beside them.
bool keepsMediaLinks(int kind)
{
    // A kind without a row in the format table counts as one that keeps no media links.
    const TFileFormatRow *row = FindFileFormatRow(kind);
    return row && row->KeepsMediaLinks;
}

bool chooseFile(int dialogKind, const QString &folder, QString &path)
{
    const auto &choose = FileDispatchHooks().ChooseFile;
    return choose && choose(dialogKind, folder, path);
}

bool samePath(const QString &a, const QString &b)
{
    // Relative paths are made absolute first and case is ignored, so "C:/fam/A.wzh" and
    // "c:/fam/a.WZH" count as the same file.
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// The character set of the file imported last asks for Unicode.
bool importedAsUnicode(const TOpenFamily &family)
{
    // Only the part before the first slash counts, without regard to case or outer blanks: "utf-8
    // /x" gives "UTF-8". An empty character set gives an empty name and so false.
    const QByteArray charset = family.ImportCharacterSet.split('/').value(0).trimmed().toUpper();
    return charset == "UNICODE" || charset == "UTF-8" || charset == "UTF8";
}

} // namespace

TFileDispatchHooks &FileDispatchHooks()
{
    static TFileDispatchHooks hooks;
    return hooks;
}

// ---- saving

bool WriteOwnFamilyFile(const TOpenFamily &family, const QString &path, int backupCount)
{
    const TAllData *db = family.Database;
    if (!db)
        return false;
    const TWzhWriteOptions options = WzhWriteOptionsOf(family, *db, path, false);
    // Written straight into the temporary file beside the target, which takes the target's
    // place (after the backups) only once it is complete.
    // The writer finds the chain's first person itself, on its one walk through the chain.
    TPerson *const head = family.PersonChainHead;
    if (!WriteFileSafely(
            path, [&](QIODevice &device) { return SerializeWzhFileTo(family, device, head, options); },
            backupCount)) {
        ShowSavingProblemMessage(path);
        return false;
    }
    return true;
}

bool SaveOwnFamilyFile(TOpenFamily &family, const QString &path, int backupCount)
{
    if (!family.Database)
        return false;
    // The head may have come to point into the middle of the chain. It is corrected in the family
    // itself here, because WriteOwnFamilyFile takes the family as const and cannot store the right
    // one.
    family.PersonChainHead = FindChainStart(family.PersonChainHead);
    SettleStartPerson(family, false);
    if (!WriteOwnFamilyFile(family, path, backupCount))
        return false;
    // Reached only after a successful write, so a failed one does not make the path the family's
    // file.
    NoteFamilyWritten(family, path, TFileFormat(FileKindOwn), false);
    return true;
}

void CopyMediaFilesToFolder(TOpenFamily &family, const QString &folder, bool updateLinks)
{
    TAllData *db = family.Database;
    if (!db || folder.isEmpty())
        return;
    QDir().mkpath(folder);
    int copied = 0;
    {
        // The inner block ends the wait cursor before the closing message waits for the user.
        TWaitCursor wait;
        const TFamilyFileHooks &hooks = FamilyFileHooks();
        if (hooks.ProgressOpen)
            hooks.ProgressOpen(GetLangText("CopyPictures"));
        copied = db->CopyMediaFiles(folder, updateLinks, hooks.Progress);
        if (hooks.ProgressClose)
            hooks.ProgressClose();
    }
    ShowAppMessage(FormatLangTextIntStr("XPicturesCopied", copied, folder));
}

bool CheckBackgroundSaveIdle()
{
    const auto &busy = FileDispatchHooks().BackgroundSaveBusy;
    // Without the hook no background save is assumed to run.
    if (busy && busy()) {
        ShowAppMessageBox(GetLangText("StillSavingTryAgainLater"), MB_OK | MB_ICONWARNING);
        return false;
    }
    return true;
}

namespace
{

// Holds SavingInProgress for the length of a scope, so that it is cleared on a return and on an
// exception alike. Copying is barred because a copy's destructor would clear the flag early. The
// destructor sets false instead of restoring the former value, so two of these must not be nested
// for one family.
class TSavingFlag
{
public:
    explicit TSavingFlag(TOpenFamily &family) : m_family(family) { family.SavingInProgress = true; }
    ~TSavingFlag() { m_family.SavingInProgress = false; }
    TSavingFlag(const TSavingFlag &) = delete;
    TSavingFlag &operator=(const TSavingFlag &) = delete;

private:
    TOpenFamily &m_family;
};

// The writers of the hypertext book's kinds lie above this folder; the program entry installs them.
bool writeBookKind(const QString &path, int kind)
{
    // The hook's result is the result of the write. Without a hook the user gets a message, and
    // the false keeps writeKind from noting the family as written.
    if (const auto &write = FileDispatchHooks().WriteOtherKind)
        return write(path, kind);
    ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

bool isBookKind(int kind)
{
    return kind == FileKindWinHelpBook || kind == FileKindHtmlPage || kind == FileKindHtmlSite ||
           kind == FileKindHtmlSiteForTools;
}

// A GEDCOM or CSV file forced to ANSI would turn the letters the code page lacks into "?": the
// user hears how many and chooses Unicode (UTF-8 for GEDCOM, UTF-16 for CSV), ANSI all the same,
// or no save. False when cancelled.
bool settleForcedAnsi(TOpenFamily &family, const TAllData &db, TFileFormat &format)
{
    // Only a forced ANSI is questioned. With the automatic encoding the choice falls later, in
    // WriteFamilyFileOfKind, from the data itself.
    if (format.Encoding != TFileEncoding::Ansi || (format.Kind != FileKindGedcom && format.Kind != FileKindCsv))
        return true;
    const int missing = CountLettersMissingInAnsi(family, db);
    if (missing == 0)
        return true;
    const char *key = format.Kind == FileKindCsv ? "AnsiLosesLettersCsv" : "AnsiLosesLetters";
    switch (ShowAppMessageBox(FormatLangTextCount(key, missing), MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES:
        // Both places must change: `format` is the caller's and steers this write, while the
        // family's field is what a later SaveFamilyFile builds its format from when it does not
        // reset it.
        format.Encoding = TFileEncoding::Unicode;
        family.CurrentFileEncoding = int(format.Encoding);
        return true;
    case IDNO:
        return true;
    default:
        return false;
    }
}

// The last stage shared by both save functions; returns 1 when written and 0 otherwise. The format
// comes by value because settleForcedAnsi may change its encoding for this write.
int writeKind(TOpenFamily &family, const QString &path, TFileFormat format, bool askName, bool converted)
{
    const int kind = format.Kind;
    TAllData *db = family.Database;
    if (!db)
        return 0;
    const TFileDispatchHooks &hooks = FileDispatchHooks();
    if (kind == FileKindGedcom || kind == FileKindGedMl || kind == FileKindGedcomXml) {
        // The text is tested again after each dialog, so confirming it with the name still blank
        // brings the message back; only cancelling leaves the loop without a name. Blanks alone
        // count as no name.
        while (db->GetSubmitterText().trimmed().isEmpty()) {
            ShowAppMessageBox(GetLangText("NameOfOriginatorNeeded"), MB_OK | MB_ICONWARNING);
            if (!hooks.EditFileProperties || !hooks.EditFileProperties()) {
                ShowAppMessageBox(GetLangText("FileNotSaved"), MB_OK | MB_ICONWARNING);
                return 0;
            }
        }
    }
    if (!settleForcedAnsi(family, *db, format))
        return 0;
    // Done before the writer is called, because WriteFamilyFileOfKind gets a const family and
    // cannot settle the start person. For GEDCOM a missing start person is filled in as well.
    if (kind == FileKindOwn || kind == FileKindGedcom)
        SettleStartPerson(family, kind == FileKindGedcom);
    bool written = false;
    if (kind == FileKindTinyTafel)
        // With the researcher dialog the program entry installs.
        written = ExportTinyTafelFile(family, path);
    else if (isBookKind(kind))
        written = writeBookKind(path, kind);
    else
        written = WriteFamilyFileOfKind(family, path, format);
    if (!written)
        return 0;
    // `format` carries the encoding as settleForcedAnsi left it, so what is noted matches what was
    // written.
    NoteFamilyWritten(family, path, format, askName);
    // A converted CSV family now lies under a new .wzh name, which the list of recent files does
    // not get from an open or a dialog here.
    if (kind == FileKindOwn && converted && hooks.AddToRecentFiles)
        hooks.AddToRecentFiles(path);
    return 1;
}

/// Copies the family's media files into the media folder of `target`; the written file links
/// them there, relative to itself.
void copyMediaAlong(TOpenFamily &family, const QString &target)
{
    // An empty family has no media to bring along; ExportMediaFolder then stays empty, as the
    // callers cleared it.
    if (personCount(family) == 0)
        return;
    const QString mediaFolder = GetMediaFolder(target);
    CopyMediaFilesToFolder(family, mediaFolder, false);
    // For a target "D:/fam/a.ged" and a media folder "D:/fam/pics" this stores "pics". The
    // family's own links were left alone by the false above, so only the written file refers to
    // the copies.
    family.ExportMediaFolder = QDir(QFileInfo(target).path()).relativeFilePath(mediaFolder).toUtf8();
}

} // namespace

// Runs in a fixed order: settle the target and kind, ask for a name if needed, bring media along,
// then write. Each No or cancel that ends the save returns 0 before the file is touched. With
// useCurrentPath the questions about name, kind and write protection are skipped.
int SaveFamilyFile(TOpenFamily &family, bool askName, bool useCurrentPath, bool copyMedia, bool ignoreWriteProtection)
{
    const TFileDispatchHooks &hooks = FileDispatchHooks();
    TAllData *db = family.Database;
    // A folder left from an earlier save would otherwise send this file's media links to the wrong
    // place.
    family.ExportMediaFolder.clear();
    // The file the save writes: the family's own, or the one the user chose.
    QString target;
    bool converted = false;
    QString folder;
    if (useCurrentPath) {
        target = family.FamilyFilePath;
    } else {
        if (!askName) {
            // A plain save takes the kind from the file's path, not from what an earlier save into
            // another format left in the family. With askName the kind set before the call stands.
            family.CurrentFileKind = SaveKindOfPath(family.FamilyFilePath);
            family.CurrentFileEncoding = int(TFileEncoding::Automatic);
            SaveDialogFormat = family.CurrentFileKind;
        }
        target = family.FamilyFilePath;
        const QString own = QFileInfo(family.FamilyFilePath).path();
        // The configured folder wins whenever it is set. With "C:/fam/a.wzh" open and no setting
        // the dialog starts in "C:/fam"; with the setting "D:/all" it starts there. A bare "a.wzh"
        // has the path ".", which is no useful folder, so the setting is used even when empty.
        folder = family.FamilyFilePath.isEmpty() || !Settings().Dateien.Familien.isEmpty() ||
                         own == QLatin1String(".")
                     ? Settings().Dateien.Familien
                     : own;
        const bool exists = !target.isEmpty() && QFileInfo::exists(target);

        // Concerns a plain save onto an existing GEDCOM file that came from another program. Yes
        // passes the save to the main window's Save As in the own format and No saves nothing, so
        // neither answer writes the GEDCOM file here. With an empty source or "WZH" the save goes
        // on.
        if (family.CurrentFileKind == FileKindGedcom && !askName && exists &&
            SaveDialogFormat == FileKindGedcom && !family.ImportSourceId.isEmpty() &&
            family.ImportSourceId.compare("WZH", Qt::CaseInsensitive) != 0) {
            if (!askYesNo(GetLangText("OverwriteWzhWithNoWzh"), MB_ICONWARNING))
                return 0;
            return hooks.SaveAsOwnFile ? hooks.SaveAsOwnFile() : 0;
        }
        if (family.CurrentFileKind == FileKindCsv) {
            if (askName) {
                if (!agreeToCsvLosses(family))
                    return 0;
            } else if (exists && SaveDialogFormat == FileKindCsv) {
                // A plain save never goes back into an existing CSV file: Yes turns it into an own
                // file beside the CSV, No ends the save.
                if (!askYesNo(GetLangText("SaveCsvCouldCauseDataLost") + QStringLiteral("\n\n") +
                                  GetLangText("SaveAsWzhFile"),
                              MB_ICONWARNING))
                    return 0;
                // Only the last suffix is replaced: "C:/fam/smith.v2.csv" becomes
                // "C:/fam/smith.v2.wzh". Kind and encoding must change together with the name,
                // since the format for the write is built from them further down.
                const QFileInfo info(target);
                target = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".wzh");
                family.CurrentFileKind = FileKindOwn;
                family.CurrentFileEncoding = int(TFileEncoding::Automatic);
                converted = true;
            }
        }
        // The .wzh name was derived, not chosen, so a file already there needs the user's consent.
        // No does not end the save but turns it into a Save As, with the own format preselected.
        if (converted && !askName && QFileInfo::exists(target) &&
            !askYesNo(FormatLangTextStr("ThisFileAlreadyExists", target), MB_ICONQUESTION, true)) {
            askName = true;
            SaveDialogFormat = FileKindOwn;
        }
    }

    const bool writeProtected = db && db->WriteProtected;
    const bool shift = hooks.ShiftHeld && hooks.ShiftHeld();
    // For a write-protected family a plain save opens the dialog, unless the caller ignores the
    // protection or Shift is held; then it writes in place.
    if (!useCurrentPath && (askName || family.FamilyFilePath.isEmpty() ||
                            (writeProtected && !ignoreWriteProtection && !shift))) {
        for (;;) {
            // Set anew in each round, so a refused name is not proposed again.
            target = QStringLiteral("*.wzh");
            if (!chooseFile(2, folder, target))
                return 0;
            if (QFileInfo::exists(target)) {
                // Comes before the overwrite question, because a Yes there must not let a
                // write-protected family replace its own file.
                if (writeProtected && samePath(target, DataFileName(family))) {
                    ShowAppMessageBox(FormatLangTextStr("NoSaveFileSameName", target),
                                      MB_OK | MB_ICONWARNING);
                    continue;
                }
                // No returns to the dialog, so the user can pick another name without starting the
                // save again.
                if (!askYesNo(FormatLangTextStr("ThisFileAlreadyExists", target), MB_ICONQUESTION, true))
                    continue;
            }
            break;
        }
        // Cleared only after a name has been accepted; a cancelled dialog leaves the protection in
        // place.
        if (db)
            db->WriteProtected = false;
        // Moving the family onto or off a removable drive: its media may go along.
        const bool toRemovable = IsPathOnRemovableDrive(target);
        // FamilyFilePath is compared with the new target, so going from a fixed drive to a USB
        // stick asks, while going from one fixed drive to another does not.
        if (personCount(family) > 0 && IsPathOnRemovableDrive(family.FamilyFilePath) != toRemovable &&
            askYesNo(GetLangText("ShouldCopyPictures"), MB_ICONQUESTION) &&
            keepsMediaLinks(family.CurrentFileKind)) {
            const QString mediaFolder = GetMediaFolder(target);
            // Only an own file makes the family's links name the copies; for other kinds
            // ExportMediaFolder tells where they lie. On a removable drive that folder is
            // relative, because the drive letter can differ on the next computer; elsewhere it is
            // the full path.
            CopyMediaFilesToFolder(family, mediaFolder, family.CurrentFileKind == FileKindOwn);
            family.ExportMediaFolder =
                (toRemovable ? QDir(QFileInfo(target).path()).relativeFilePath(mediaFolder) : mediaFolder)
                    .toUtf8();
        }
    } else if (copyMedia) {
        // Reached only when no dialog was shown; after a dialog its own question about the media
        // decides.
        copyMediaAlong(family, target);
    }
    // Must follow the dialog, which may have changed the target and cleared WriteProtected.
    if (db)
        db->RelativeMediaPaths = IsPathOnRemovableDrive(target) || db->WriteProtected;

    // Set after the questions above, so a cancelled dialog never raises it. The questions inside
    // writeKind do run with it set.
    TSavingFlag saving(family);
    try {
        // The format is built only now because the CSV conversion and the dialog may have changed
        // the family's kind and encoding. Exceptions end here as a message and 0, so callers need
        // no handling of their own.
        return writeKind(family, target,
                         TFileFormat(TFamilyFileKind(family.CurrentFileKind),
                                     TFileEncoding(family.CurrentFileEncoding)),
                         askName, converted);
    } catch (const std::exception &) {
        ShowSavingProblemMessage(target);
        return 0;
    } catch (...) {
        ShowSavingProblemMessage(target);
        return 0;
    }
}

int SaveFamilyFileTo(TOpenFamily &family, const QString &path, TFileFormat format, bool askName)
{
    // A Save As into CSV asks before the details CSV cannot carry are left out.
    if (format.Kind == FileKindCsv && askName && format.WarnOfLosses && !agreeToCsvLosses(family))
        return 0;
    // Changed only after the CSV question, so a No leaves the family's kind and encoding as they
    // were.
    family.ExportMediaFolder.clear();
    family.CurrentFileKind = format.Kind;
    family.CurrentFileEncoding = int(format.Encoding);
    if (TAllData *db = family.Database)
        db->RelativeMediaPaths = db->WriteProtected;
    if (format.CopyMedia && keepsMediaLinks(format.Kind))
        copyMediaAlong(family, path);
    TSavingFlag saving(family);
    try {
        // Nothing is converted on this road, so writeKind adds no entry to the recent files.
        return writeKind(family, path, format, askName, false);
    } catch (...) {
        ShowSavingProblemMessage(path);
        return 0;
    }
}

int SaveFamilyFileAs(TOpenFamily &family, bool askName)
{
    return SaveFamilyFile(family, askName, false, false, false);
}

int SaveFamilyFileEx(TOpenFamily &family, bool askName, bool useCurrentPath)
{
    // With useCurrentPath set the file is written in place, even for a write-protected family.
    return SaveFamilyFile(family, askName, useCurrentPath, false, false);
}

// ---- the writers of the table

bool WriteFamilyFileOfKind(const TOpenFamily &family, const QString &path, TFileFormat format)
{
    const TAllData *db = family.Database;
    if (!db)
        return false;
    const int backups = ConfiguredBackupCount();
    // Every record counts, so no character of the data turns into "?".
    const auto unicode = [&](bool importedCounts) {
        // A family imported as UTF-8 but holding only plain letters asks for Unicode in the GEDCOM
        // kinds, while for CSV only the data counts. The format's own encoding gets its say in
        // format.Unicode.
        return format.Unicode((importedCounts && importedAsUnicode(family)) ||
                              FamilyNeedsUnicode(family, *db));
    };
    switch (format.Kind) {
    case FileKindOwn:
    case FileKindBackup:
        return WriteOwnFamilyFile(family, path, backups);
    case FileKindGedcom:
        return ExportGedcomFile(family, path, unicode(true), backups);
    case FileKindGedMl:
        return ExportGedcomXmlFile(family, path, TGedcomOutputFormat::GedMl, unicode(true));
    case FileKindGedcomXml:
        return ExportGedcomXmlFile(family, path, TGedcomOutputFormat::GedcomXml, unicode(true));
    case FileKindCsv:
        // ExportCsvFile takes no backup count, so the backups are rotated here, before the new
        // file is written.
        RotateBackupFiles(path, backups);
        return ExportCsvFile(family, path, unicode(false));
    case FileKindTinyTafel:
        // The researcher comes from the family here, without the dialog that writeKind's export
        // may show.
        return WriteTinyTafelFile(family, TinyTafelResearcherOf(family), path, QDate::currentDate(),
                                  CurrentLangId());
    default:
        // The hypertext book writes the program's family, the one the windows show.
        if (isBookKind(format.Kind) && family.ShownInWindows)
            return writeBookKind(path, format.Kind);
        // An unknown kind ends here, and so does a book kind for a family that the windows do not
        // show.
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
}

// ---- small helpers

int MinIgnoringNegative(int a, int b)
{
    // Negative stands for "no value": (-1, 1850) gives 1850. With both negative the result is b,
    // so it stays negative.
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a < b ? a : b;
}

int MaxIgnoringNegative(int a, int b)
{
    // As in the minimum, two negative values give b, not the larger one.
    if (a < 0)
        return b;
    if (b < 0)
        return a;
    return a > b ? a : b;
}

int GetYearFromDateTail(const QByteArray &text)
{
    if (text.size() < 4)
        return -1;
    int year = 0;
    // Digits are read up to the first other character: "12 MAR 1850" gives 1850, but a tail of "
    // 901" stops at once with 0 and ends as -1. Four digits at most keep the number from
    // overflowing.
    for (const char c : text.right(4)) {
        if (c < '0' || c > '9')
            break;
        year = year * 10 + (c - '0');
    }
    return year > 900 ? year : -1;
}

int GetDateTextYear(const QString &text)
{
    // The tail is counted in UTF-8 bytes. Digits take one byte each, so "März 1850" still gives
    // 1850.
    return text.isEmpty() ? -1 : GetYearFromDateTail(text.toUtf8());
}

QByteArray PlaceToOemText(const QString &place)
{
    QString text = place;
    // "Bonn\Rhein/NRW" becomes "Bonn, Rhein, NRW". Blanks around a slash are kept, so "A / B" gets
    // two blanks after the comma.
    text.replace(u'\\', QStringLiteral(", "));
    text.replace(u'/', QStringLiteral(", "));
    return EncodeCodePage(text, kOemCodePage);
}
