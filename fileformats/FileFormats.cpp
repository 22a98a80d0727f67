#include "fileformats/FileFormats.h"

#include "fileformats/AfterLoad.h"
#include "fileformats/CsvFile.h"
#include "fileformats/CsvImport.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/GedcomXmlExport.h"
#include "fileformats/ImportReport.h"
#include "fileformats/TinyTafelFile.h"
#include "fileformats/WzhLoad.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/FreshFamily.h"
#include "model/NodePool.h"
#include "model/OpenFileState.h"
#include "model/PlaceIndex.h"
#include "platform/HugePageHeap.h"

#include <QFileInfo>

#include <map>

namespace
{

const QList<TFileFormatRow> &rows()
{
    static const QList<TFileFormatRow> table = {
        // kind                 extension filter key   keeps all readable media
        {FileKindOwn, ".wzh", "WzhFilter", true, true, true},
        {FileKindGedcom, ".ged", "GedFilter", false, true, true},
        {FileKindHtmlPage, ".htm", "HtmFilter", false, false, false},
        {FileKindTinyTafel, ".tt", "TtFilter", false, false, false},
        {FileKindHtmlSite, ".htm", "HtmWsFilter", false, false, false},
        {FileKindGedMl, ".xml", "GedMlFilter", false, false, true},
        {FileKindGedcomXml, ".xml", "Ged60Filter", false, false, true},
        {FileKindCsv, ".csv", "CsvFilter", false, true, false},
        {FileKindWinHelpBook, ".hpj", "", false, false, false},
        {FileKindGedcomWithOptions, ".ged", "GedFilter", false, false, true},
        {FileKindBackup, ".bak", "BakFilter", true, true, true},
    };
    return table;
}

int fileFormatsPersonCount(const TOpenFamily &family)
{
    const TAllData *db = family.Database;
    return db ? db->GetPersonCount() : 0;
}

// The file a reader took, its kind, and the texts of the last file gone.
void noteRead(TOpenFamily &family, const QString &path, TFamilyFileKind kind)
{
    family.OperationFileName = path;
    family.CurrentFileKind = kind;
    family.CurrentFileEncoding = int(TFileEncoding::Automatic);
    for (QString &field : family.TinyTafelHeader)
        field.clear();
}

// What the readers note in the family of the file they read: its name and kind, the program it
// came from, the origin chains, the Tiny Tafel texts, the start persons. A file that cannot be
// added gets them back, so that it leaves the family as it was (the readers join the records of
// an addition only once the whole file was read).
struct TFileNotes {
    explicit TFileNotes(const TOpenFamily &family)
        : OperationFileName(family.OperationFileName), Kind(family.CurrentFileKind),
          Encoding(family.CurrentFileEncoding), SourceId(family.ImportSourceId),
          SourceText(family.ImportSourceText), SourceName(family.ImportSourceName),
          CharacterSet(family.ImportCharacterSet), Creator(family.OwnFileCreatorText),
          OrigIds(family.OrigSourceIds), OrigNames(family.OrigSourceNames),
          OrigVersions(family.OrigSourceVersions), TinyTafel(family.TinyTafelHeader),
          StartMode(family.StartPersonMode), Start(family.StartPerson), Colour(family.ColourCodingPerson),
          PlaceIndexSuspended(family.PlaceIndexSuspended)
    {
    }
    void PutBack(TOpenFamily &family) const
    {
        family.OperationFileName = OperationFileName;
        family.CurrentFileKind = Kind;
        family.CurrentFileEncoding = Encoding;
        family.ImportSourceId = SourceId;
        family.ImportSourceText = SourceText;
        family.ImportSourceName = SourceName;
        family.ImportCharacterSet = CharacterSet;
        family.OwnFileCreatorText = Creator;
        family.OrigSourceIds = OrigIds;
        family.OrigSourceNames = OrigNames;
        family.OrigSourceVersions = OrigVersions;
        family.TinyTafelHeader = TinyTafel;
        family.StartPersonMode = StartMode;
        family.StartPerson = Start;
        family.ColourCodingPerson = Colour;
        family.PlaceIndexSuspended = PlaceIndexSuspended;
    }

    QString OperationFileName;
    int Kind;
    int Encoding;
    QByteArray SourceId, SourceText, SourceName, CharacterSet, Creator;
    QByteArray OrigIds, OrigNames, OrigVersions;
    std::array<QString, 5> TinyTafel;
    int StartMode;
    TPerson *Start;
    TPerson *Colour;
    bool PlaceIndexSuspended;
};

// An added file counts as a change of the open family.
int addedCount(TOpenFamily &family, bool read, int before)
{
    if (!read)
        return -1;
    SetDataChanged(family, true);
    return fileFormatsPersonCount(family) - before;
}

// Opening reads into a family of its own that takes the open family's place only on success, so
// a file that cannot be read leaves the open family as it was.
int readOwnFile(TOpenFamily &family, const QString &path, bool added)
{
    const bool backup = IsBackupPath(path);
    if (!added) {
        if (!LoadFamilyFromWzhFile(family, path, TWzhLoadMode::OpenSet, backup))
            return -1;
        noteRead(family, path, FileKindOwn);
        ImportReport().ClearReport();
        return fileFormatsPersonCount(family);
    }
    noteRead(family, path, FileKindOwn);
    family.ImportSourceId.clear();
    family.ImportSourceText.clear();
    family.OwnFileCreatorText.clear();
    const int before = fileFormatsPersonCount(family);
    // A backup is tried quietly: the GEDCOM and the CSV reader come next.
    return addedCount(family, LoadFamilyFromWzhFile(family, path, TWzhLoadMode::Add, backup), before);
}

int readGedcomFile(TOpenFamily &family, const QString &path, bool added)
{
    ImportReport().ClearReport();
    // A backup is tried quietly: it may be a file of another kind.
    const bool quiet = IsBackupPath(path);
    if (!added) {
        TFreshFamily fresh(family);
        noteRead(fresh.Family(), path, FileKindGedcom);
        if (ImportGedcomFile(fresh.Family(), path, TGedcomImportMode::Open, quiet) != 1)
            return -1;
        fresh.MoveIntoTarget();
        // As with the other readers: media links are looked up beside the file just opened.
        SetDataFileName(family, path);
        return fileFormatsPersonCount(family);
    }
    noteRead(family, path, FileKindGedcom);
    const int before = fileFormatsPersonCount(family);
    if (ImportGedcomFile(family, path, TGedcomImportMode::Add, quiet) != 1)
        return -1;
    // Added persons are a change of the open family, as with every reader.
    SetDataChanged(family, true);
    return fileFormatsPersonCount(family) - before;
}

int readCsvFile(TOpenFamily &family, const QString &path, bool added)
{
    // The CSV import replaces the open data; adding it would throw away the open family.
    if (added) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    if (!ImportCsvFile(family, path, IsBackupPath(path)))
        return -1;
    noteRead(family, path, FileKindCsv);
    ClearDataChanged(family);
    return fileFormatsPersonCount(family);
}

bool fileFormatsSamePath(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath().compare(QFileInfo(b).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

// A save onto the open family's own file in its own kind is the plain save with its questions
// (a file of another program, a CSV file about to lose details); every other target is a Save As
// whose dialog the windows have shown.
bool saveFamilyFile(TOpenFamily &family, const QString &path, TFileFormat format)
{
    if (format.Kind == FileKindBackup)
        format.Kind = FileKindOwn;
    // The file of the family being saved, not necessarily the program's.
    const QString current = family.ShownInWindows ? GetDataFileFullPath() : family.CurrentFileName;
    if (fileFormatsSamePath(path, current) && FileKindOfPath(path) == format.Kind &&
        format.Encoding == TFileEncoding::Automatic) {
        family.FamilyFilePath = current;
        return SaveFamilyFileAs(family, false) != 0;
    }
    if (!current.isEmpty())
        family.FamilyFilePath = current;
    return SaveFamilyFileTo(family, path, format, true) != 0;
}

struct TOverrides {
    std::map<int, TFamilyFileReader> Readers;
    std::map<int, TFamilyFileWriter> Writers;
};

TOverrides &overrides()
{
    static TOverrides o;
    return o;
}

TFamilyFileReader readerOf(TFamilyFileKind kind)
{
    const auto it = overrides().Readers.find(kind);
    if (it != overrides().Readers.end())
        return it->second;
    int (*const read)(TOpenFamily &, const QString &, bool) = kind == FileKindOwn      ? readOwnFile
                                                              : kind == FileKindGedcom ? readGedcomFile
                                                              : kind == FileKindCsv    ? readCsvFile
                                                                                       : nullptr;
    return read ? TFamilyFileReader(read) : nullptr;
}

// Reads with the reader of the path's kind (each in turn for a backup); `substituted` tells
// whether a reader put in by SetFamilyFileReader took the file.
int readWithReaders(TOpenFamily &family, const QString &path, bool add, bool &substituted)
{
    const TFamilyFileKind kind = FileKindOfPath(path);
    if (kind != FileKindBackup) {
        substituted = overrides().Readers.count(kind) > 0;
        const TFamilyFileReader reader = readerOf(kind);
        if (!reader) {
            ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
            return -10;
        }
        return reader(family, path, add);
    }
    for (const TFamilyFileKind candidate : {FileKindOwn, FileKindGedcom, FileKindCsv}) {
        if (const TFamilyFileReader reader = readerOf(candidate)) {
            substituted = overrides().Readers.count(candidate) > 0;
            const int result = reader(family, path, add);
            // Any text passes for a CSV file: a backup counts as one only when persons came of it.
            if (result > 0 || (result == 0 && candidate != FileKindCsv))
                return result;
        }
    }
    ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
    return -4;
}

} // namespace

TFileFormat FileFormatOfId(int id)
{
    const int encoding = id / 100;
    if (id <= 0 || id == FileKindBackup || encoding > int(TFileEncoding::Unicode))
        return TFileFormat(TFamilyFileKind(id));
    return TFileFormat(TFamilyFileKind(id % 100), TFileEncoding(encoding));
}

int FileFormatId(TFileFormat format)
{
    return int(format.Kind) + 100 * int(format.Encoding);
}

const QList<TFileFormatRow> &FileFormatRows()
{
    return rows();
}

const TFileFormatRow *FindFileFormatRow(int kind)
{
    for (const TFileFormatRow &row : rows())
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

TFamilyFileKind FileKindOfPath(const QString &path)
{
    const QString suffix = QStringLiteral(".") + QFileInfo(path).suffix().toLower();
    for (const TFamilyFileKind kind : {FileKindGedcom, FileKindCsv, FileKindBackup})
        if (suffix == QLatin1String(FindFileFormatRow(kind)->Extension))
            return kind;
    return FileKindOwn;
}

TFamilyFileKind SaveKindOfPath(const QString &path)
{
    const TFamilyFileKind kind = FileKindOfPath(path);
    return kind == FileKindBackup ? FileKindOwn : kind;
}

QString FileExtensionOfKind(int kind)
{
    const TFileFormatRow *row = FindFileFormatRow(kind);
    return row ? QString::fromLatin1(row->Extension + 1) : QString();
}

bool IsBackupPath(const QString &path)
{
    return FileKindOfPath(path) == FileKindBackup;
}

int ReadFamilyFile(TOpenFamily &family, const QString &path, bool add)
{
    // The table's readers are told of a missing file before any of them starts (readers put in
    // by tests read what they like); a path that is there but cannot be read (a folder, a file
    // without read permission) goes on to the reader, which names the reason.
    const TFamilyFileKind kind = FileKindOfPath(path);
    const bool ownReader = overrides().Readers.count(kind == FileKindBackup ? FileKindOwn : kind) == 0;
    if (ownReader && !QFileInfo::exists(path)) {
        family.OperationFileName = path;
        ShowCouldNotFindFileMessage(family);
        return -2;
    }
    if (!add && !ownReader) {
        // The origin and the date format of a family read in place of the open one come from its
        // own file alone (the table's readers fill a fresh family, which starts so).
        family.OrigSourceIds.clear();
        family.OrigSourceNames.clear();
        family.OrigSourceVersions.clear();
        family.Dates.ResetFormat();
    }
    bool substituted = false;
    const TFileNotes notes(family);
    const int result = readWithReaders(family, path, add, substituted);
    if (result < 0 && add)
        notes.PutBack(family);
    if (result >= 0) {
        // A reader put in by a test brings its data as it wants it.
        if (!substituted)
            RunAfterLoadSteps(family, add);
        // What the reading needed in passing or made ready for more.
        BlockPool::HandBackUnused();
        HandBackFreeHeap();
        const auto &opened = FileDispatchHooks().FamilyOpened;
        if (!add && opened && family.ShownInWindows)
            opened();
    }
    return result;
}

namespace
{

// A writer put in for the kind writes the whole file; a kind outside the table is refused; else
// the table's road does.
bool writeThrough(const TOpenFamily &family, const QString &path, TFileFormat format,
                  const std::function<bool()> &tableRoad)
{
    const auto it = overrides().Writers.find(format.Kind);
    if (it != overrides().Writers.end())
        return it->second(family, path, format);
    if (!FindFileFormatRow(format.Kind)) {
        ShowAppMessageBox(GetLangText("NoKnownFileFormat"), MB_ICONEXCLAMATION);
        return false;
    }
    return tableRoad();
}

} // namespace

bool WriteFamilyFile(const TOpenFamily &family, const QString &path, TFileFormat format)
{
    return writeThrough(family, path, format, [&] { return WriteFamilyFileOfKind(family, path, format); });
}

bool SaveFamilyToFile(TOpenFamily &family, const QString &path, TFileFormat format)
{
    return writeThrough(family, path, format, [&] {
        return saveFamilyFile(family, path, format);
    });
}

void NoteFamilyWritten(TOpenFamily &family, const QString &path, TFileFormat format, bool askedName)
{
    switch (format.Kind) {
    case FileKindOwn:
    case FileKindBackup:
        SetDataFileName(family, path);
        family.FamilyFilePath = path;
        if (family.Database)
            family.Database->BasePath = path.toUtf8();
        // The own format keeps everything, so the written file is the family's saved state.
        ClearDataChanged(family);
        break;
    case FileKindGedcom: {
        if (!askedName || family.FamilyFilePath.isEmpty()) {
            SetDataFileName(family, path);
            family.FamilyFilePath = path;
        }
        // Only the family's own GEDCOM file clears the changed state: a copy under another name
        // leaves the open file as unsaved as it was.
        const QFileInfo open(DataFileName(family));
        if (open.suffix().compare(QLatin1String("ged"), Qt::CaseInsensitive) == 0 &&
            open.absoluteFilePath() == QFileInfo(path).absoluteFilePath())
            ClearDataChanged(family);
        break;
    }
    default:
        break;
    }
}

void SetFamilyFileReader(TFamilyFileKind kind, TFamilyFileReader reader)
{
    if (reader)
        overrides().Readers[kind] = std::move(reader);
    else
        overrides().Readers.erase(kind);
}

void SetFamilyFileWriter(TFamilyFileKind kind, TFamilyFileWriter writer)
{
    if (writer)
        overrides().Writers[kind] = std::move(writer);
    else
        overrides().Writers.erase(kind);
}

void ResetFamilyFileFormats()
{
    overrides().Readers.clear();
    overrides().Writers.clear();
}
