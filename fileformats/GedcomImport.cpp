// The GEDCOM import's entry, its small public helpers and the start of a run.
#include "fileformats/GedcomImport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomImportRun.h"
#include "model/OpenFamily.h"

#include "foundation/DateFormat.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/ModelHooks.h"
#include "model/ModelServices.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/UniqueIds.h"

#include <QFileInfo>

TGedcomImportHooks &GedcomImportHooks()
{
    static TGedcomImportHooks hooks;
    return hooks;
}

TGedcomCompletionSplit &GedcomCompletionSplit()
{
    static TGedcomCompletionSplit split;
    return split;
}

int ImportGedcomFile(TOpenFamily &family, const QString &fileName, TGedcomImportMode mode, bool silent)
{
    TGedcomImportRun run(family, fileName, mode, silent);
    return run.Execute();
}

TPerson *GetOrCreateGedcomPerson(TOpenFamily &family, const QString &id)
{
    const QString trimmed = id.trimmed();
    TAllData *db = family.Database;
    if (trimmed.isEmpty() || !db)
        return nullptr;
    if (TPerson *person = db->FindPerson(QStringView(trimmed)))
        return person;
    auto *person = new TPerson(trimmed.toUtf8(), db);
    if (!family.PersonChainHead) {
        family.PersonChainHead = person;
    } else {
        TPerson *next = family.PersonChainHead->GetNext();
        family.PersonChainHead->SetNext(person);
        person->SetPrev(family.PersonChainHead);
        person->SetNext(next);
        if (next)
            next->SetPrev(person);
    }
    return person;
}

TPerson *FindGedcomPerson(const TOpenFamily &family, const QString &text)
{
    const QString trimmed = text.trimmed();
    const TAllData *db = family.Database;
    if (!db || !trimmed.startsWith(u'@'))
        return nullptr;
    return db->FindPerson(QStringView(trimmed));
}

QString GetFirstXrefInText(const QString &text)
{
    const qsizetype first = text.indexOf(u'@');
    if (first < 0)
        return QString();
    const qsizetype second = text.indexOf(u'@', first + 1);
    return second < 0 ? QString() : text.mid(first, second - first + 1);
}

QString ReplaceGodparentIds(const TOpenFamily &family, const QString &text,
                            const std::function<QString(TPerson *)> &nameOf, int xrefPrefix)
{
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype first = text.indexOf(u'@', from);
        const qsizetype second = first < 0 ? -1 : text.indexOf(u'@', first + 1);
        if (second < 0)
            break;
        const QString id = text.mid(first, second - first + 1);
        TPerson *person = FindGedcomPerson(family, xrefPrefix > 0 ? PadXref(id, xrefPrefix) : id);
        if (person) {
            result += QStringView(text).sliced(from, first - from);
            result += nameOf ? nameOf(person) : QString();
            from = second + 1;
        } else {
            // Not an id of a person (a mail address, a person not in the file):
            // kept, and the search goes on at its second "@".
            result += QStringView(text).sliced(from, second - from);
            from = second;
        }
    }
    result += QStringView(text).sliced(from);
    return result;
}

// ---- a run ------------------------------------------------------------------------------------

TGedcomImportRun::TGedcomImportRun(TOpenFamily &family, const QString &fileName, TGedcomImportMode mode,
                                   bool silent)
    : m_family(family), m_fileName(fileName), m_merge(mode == TGedcomImportMode::Add), m_silent(silent),
      m_report(ImportReport())
{
}

TGedcomImportRun::~TGedcomImportRun()
{
    discard();
}

void TGedcomImportRun::progress(qint64 done, qint64 total)
{
    if (const auto &step = GedcomImportHooks().ProgressStep)
        step(done, total);
}

bool TGedcomImportRun::askYesNo(const QString &text, int flags)
{
    return tellUser(text, flags) == IDYES;
}

int TGedcomImportRun::tellUser(const QString &text, int flags)
{
    // The progress window and the busy cursor stand aside while the user reads.
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    if (hooks.ProgressClose)
        hooks.ProgressClose();
    if (hooks.BusyCursor)
        hooks.BusyCursor(false);
    const int answer = ShowAppMessageBox(text, flags);
    if (hooks.BusyCursor)
        hooks.BusyCursor(true);
    return answer;
}

bool TGedcomImportRun::openFile()
{
    if (m_reader.Open(m_fileName))
        return true;
    if (!m_silent)
        tellUser(WithOpenFailureReason(FormatLangTextStr("CouldNotOpenFile", m_fileName), m_fileName,
                                       m_reader.OpenError()),
                 MB_OK | MB_ICONWARNING);
    return false;
}

int TGedcomImportRun::Execute()
{
    const TChangeStampFreeze stampFreeze(m_family.Dates);
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    m_live = m_family.Database;
    if (!m_live)
        return 0;
    m_liveHead = m_family.PersonChainHead;
    if (hooks.BusyCursor)
        hooks.BusyCursor(true);
    if (hooks.ProgressOpen)
        hooks.ProgressOpen(GetLangText("LoadFile"));
    // The family read is named after its file once it takes the open one's place.
    if (!m_merge)
        m_report.FileName = m_fileName;

    m_family.ImportSourceId.clear();
    m_family.ImportSourceName.clear();
    m_family.ImportSourceText.clear();
    m_family.ImportCharacterSet.clear();
    if (m_merge) {
        m_live->UpdateXrefPrefixLength();
        m_xrefPrefix = m_live->XrefPrefixLength;
    } else {
        // The family read into starts empty and without file name (the caller reads into a
        // fresh family that replaces the open one only when the file was read).
        ClearDataChanged(m_family);
        m_family.DeletedPersonCount = 0;
        CloseFamilyData(m_family);
        m_liveHead = nullptr;
        m_family.StartPersonMode = 0;
        m_family.StartPerson = nullptr;
        m_family.ColourCodingPerson = nullptr;
        SetDataFileName(m_family, QString());
        m_family.FamilyFilePath.clear();
        m_family.OrigSourceIds.clear();
        m_family.OrigSourceNames.clear();
        m_family.OrigSourceVersions.clear();
    }

    if (!openFile())
        return 0;
    m_dateCache.Reserve(std::min(DateCacheSize, m_reader.Size() / FileBytesPerDate));
    const TGedcomStart start = m_reader.DetectEncoding();
    m_encodingKnown = start.EncodingKnown;
    if (start.Encoding == TGedcomEncoding::Unknown) {
        if (!skipToHead()) {
            if (!m_silent)
                tellUser(GetLangText("NoGedcomFile"), MB_OK | MB_ICONWARNING);
            return 0;
        }
        m_reader.SetEncoding(TGedcomEncoding::Oem);
    }

    const QFileInfo info(m_fileName);
    m_report.AllgemeinList << GetLangText("FileName") + QStringLiteral(": ") + info.fileName()
                           << GetLangText("FilePath") + QStringLiteral(": ") + info.absolutePath()
                           << QString();

    // Dates are stored in the form the GEDCOM settings choose.
    const QByteArray separator =
        ReadIniString("GedcomDate", "GedcomDateSeparator", QString(SystemDateSeparator()).toUtf8());
    const QByteArray format =
        ReadIniString("GedcomDate", "GedcomShortDateFormat", SystemShortDateFormat().toUtf8());
    // A format whose dates would not read back (a blank separator, a month name) is not taken:
    // the dates would come back out of the family as phrases. The system's is then taken, which
    // always reads back.
    const QString separatorText = QString::fromUtf8(separator);
    const QChar separatorChar = separatorText.isEmpty() ? SystemDateSeparator() : separatorText.at(0);
    if (IsReadableShortDateFormat(QString::fromUtf8(format), separatorChar))
        m_dates = MakeLangDateContext(QString::fromUtf8(format), separatorChar);
    else
        m_dates = MakeLangDateContext(SystemShortDateFormat(), SystemDateSeparator());

    m_data = std::make_unique<TAllData>();
    AttachDatabase(m_family, m_data.get());
    expectRecords();
    m_family.PersonChainHead = nullptr;
    m_placeIndexWasSuspended = m_family.PlaceIndexSuspended;
    m_family.PlaceIndexSuspended = true;

    readHeader();
    if (!checkAfterHeader())
        return 0;
    extendOriginChain();
    readRecords();
    listUnlistedRecords();
    resolveHeaderPersons();
    return complete();
}

// Room for the persons and families a file of this size holds as files go (a person takes a few
// hundred bytes): the lists then do not move into fresh memory each time they double. Room
// beyond what the records use costs address space, not memory.
void TGedcomImportRun::expectRecords()
{
    constexpr qint64 BytesPerPerson = 256;
    constexpr qint64 BytesPerFamily = 1024;
    m_data->ExpectRecords("INDI", std::size_t(m_reader.Size() / BytesPerPerson));
    m_data->ExpectRecords("FAM", std::size_t(m_reader.Size() / BytesPerFamily));
}

void TGedcomImportRun::discard()
{
    const TGedcomImportHooks &hooks = GedcomImportHooks();
    if (m_data) {
        {
            const TWholeFileFreeing freeing(m_family);
            for (Unlisted &u : m_unlisted) {
                delete u.Person;
                delete u.Record;
            }
            m_unlisted.clear();
            delete m_header;
            m_header = nullptr;
        }
        if (!m_merge) {
            m_family.StartPersonMode = 0;
            m_family.StartPerson = nullptr;
            m_family.ColourCodingPerson = nullptr;
        }
        AttachDatabase(m_family, m_live);
        m_family.PersonChainHead = m_liveHead;
        m_data.reset();
        m_family.PlaceIndexSuspended = m_placeIndexWasSuspended;
    }
    m_reader.Close();
    if (m_live && hooks.ProgressClose)
        hooks.ProgressClose();
    if (m_live && hooks.BusyCursor)
        hooks.BusyCursor(false);
    m_live = nullptr;
}
