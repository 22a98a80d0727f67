// One GEDCOM import from start to end: the state of the run and its steps.
// Internal to the import units (GedcomImport*.cpp); others use GedcomImport.h.
//
// Where the members of TGedcomImportRun are defined:
//   GedcomImport.cpp            the entry and the start of a run
//   GedcomImportRead.cpp        the header and reading every line into the database
//   GedcomImportCompletion.cpp  the completion, the clean-up walks and the hand-over
#pragma once

#include "fileformats/GedcomDateCache.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/GedcomLineFeed.h"
#include "fileformats/GedcomLineReader.h"
#include "fileformats/ImportReport.h"

#include "foundation/DateContext.h"
#include "model/NodePathCursor.h"
#include "model/TagPath.h"
#include "model/XrefSets.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TAllData;
class TMyData;
class TOpenFamily;
class TPerson;
class TRecordList;

class TGedcomImportRun
{
public:
    /// A run that reads the file into the family (in place of its data, or added to it).
    TGedcomImportRun(TOpenFamily &family, const QString &fileName, TGedcomImportMode mode, bool silent);
    ~TGedcomImportRun();
    TGedcomImportRun(const TGedcomImportRun &) = delete;
    TGedcomImportRun &operator=(const TGedcomImportRun &) = delete;

    /// Reads the file into the run's family and runs the completion; the import's result.
    int Execute();

private:
    /// A "_PLAC" record of the file: the place name and the "_LOC" record made for it.
    struct Place {
        QString Name;
        TMyData *Record = nullptr;
    };
    /// A record whose id is taken already, or a person record without id: kept
    /// aside while reading and listed under a new id once all ids are known.
    struct Unlisted {
        QByteArray Type;
        QByteArray Xref; ///< as written, empty when there was none
        int LineNumber = 0;
        TPerson *Person = nullptr; ///< for INDI
        TMyData *Record = nullptr; ///< for other types
        bool Report = true;        ///< named in the import report
    };
    /// A start or colour person named in the header, looked up after reading.
    struct HeaderPerson {
        char Kind = 0; ///< 'N' _NAVM/_NAVI, 'H' _HOME/_HME, 'C' _COLI
        int Mode = 0;  ///< the _NAVM value
        QByteArray Xref;
    };

    // ---- reading (GedcomImportRead.cpp)
    bool openFile();
    bool skipToHead();
    bool nextLine();
    /// As nextLine for the lines after the header, which are read some lines ahead.
    bool nextRecordLine();
    bool readLinesAhead();
    /// As nextRecordLine with the lines of the feed.
    bool nextFedLine();
    /// Asks for the memory that storing the line will look up first.
    void prefetchFor(const TGEDLine &line);
    void prefetchFor(const TGedcomLookup &lookup);
    void storeLine(const TGEDLine &line);
    void storeLevel0(const TGEDLine &line);
    void storeRecordLine(const TGEDLine &line);
    /// A level-0 line whose first word is an id that names none ("0 @@ INDI").
    void storeRecordWithoutId(const TGEDLine &line);
    void storeSubLine(const TGEDLine &line);
    /// Stores a line below a record; returns the node that took its value, if any.
    TMyData *storeSubValue(const TGEDLine &line);
    TMyData *storeDate(TMyData *owner, const QString &gedcomDate);
    /// Adds the value at the current line's tag path below the record node.
    TMyData *addAtPath(TMyData *owner, const QString &value);
    /// A CONC or CONT line right below a record line that holds no text.
    bool continuesNothing(const TGEDLine &line) const;
    void joinStrayContinuation(const TGEDLine &line);
    TPerson *startPerson(const QByteArray &xref, int lineNumber);
    /// Ends the person record being read: without an id of its own it gets a new one.
    void finishPerson();
    /// Ends the record being read: finishPerson, and its child list fitted to its lines.
    void finishRecord();
    TMyData *createRecord(const QByteArray &type, const QByteArray &xref, int lineNumber);
    void readHeader();
    void headerLine(const TGEDLine &line);
    void finishHeaderItem();
    bool checkAfterHeader();
    void extendOriginChain();
    void readRecords();
    void listUnlistedRecords();
    void resolveHeaderPersons();
    QByteArray newXref(const QByteArray &type);
    /// The stored form of a date value read (GedcomDateToStored), remembered for the next time.
    QString displayDate(const QString &gedcomDate);
    /// As displayDate; the entry's text lives until the next date is converted.
    TGedcomDateCache::Entry storedDate(const QString &gedcomDate);
    void progress(qint64 done, qint64 total);

    // ---- completion (GedcomImportCompletion.cpp)
    int complete();
    void reportIgnoredLines();
    static QStringList listMissingLinks(const TAllData &data);
    void reportMissingLinks(const QStringList &links);
    void reportHeaderInformation();
    void takeHeader();
    void postProcessPersons();
    /// A NAME line that says other than its name parts, with the person and the place of the
    /// name among the person's names.
    struct NameLine {
        TPerson *Person = nullptr;
        int Ordinal = 0;
        QString Value;
    };
    std::vector<NameLine> nameLinesDifferingFromParts() const;
    void reportNameLines(const std::vector<NameLine> &lines);
    void completePersonsInOrder(qint64 total);
    /// Names, child list, godparents, residences, events without details and the sweep for
    /// empty lines of one person; the families the sweep reaches are listed in familiesToSweep
    /// instead of swept when it is given.
    void completePerson(TPerson *person, std::vector<TMyData *> *familiesToSweep);
    bool completePersonsOnTwoCores(qint64 total);
    void convertPlaceRecords();
    void downloadWebMedia();
    /// Hands the records to the open family and sorts its persons; lists the links to missing
    /// records for the report beside the sort when asked to.
    void handOver(bool listMissingLinksBesideSort);
    void showResult();
    void discard();
    void expectRecords();
    bool askYesNo(const QString &text, int flags);
    /// Shows a message with the progress window closed and the normal cursor.
    int tellUser(const QString &text, int flags);

    // ---- the run
    TOpenFamily &m_family; ///< the family read into
    QString m_fileName;
    bool m_merge = false;
    bool m_silent = false;
    int m_xrefPrefix = 0;
    TGedcomLineReader m_reader;
    /// The records' lines are read ahead of the one being stored: the memory their storing looks
    /// up (a date's cache slot, a new record's list slot) is asked for some lines ahead. Where a
    /// second core is at hand they are read there a batch at a time (m_feed), else here a few
    /// lines at a time (m_linesAhead).
    static constexpr int LinesAhead = 32;
    std::vector<TGedcomRecordLine> m_linesAhead;
    int m_aheadCount = 0;
    int m_aheadNext = 0;
    bool m_aheadEnd = false; ///< the reader gave its last line, or the trailer
    TGedcomLineFeed *m_feed = nullptr;
    const TGedcomLineBatch *m_batch = nullptr; ///< the feed's lines being stored
    std::size_t m_batchSize = 0;               ///< their count
    std::size_t m_batchNext = 0;               ///< the next of them to store
    std::size_t m_batchPrefetched = 0;         ///< those asked for ahead
    TGedcomRecordLine m_fedLine;               ///< the line being stored, copied from the batch
    qint64 m_fileSize = 0;
    const TGEDLine *m_recordLine = nullptr; ///< the line stored last by nextRecordLine
    const TRecordList *m_persons = nullptr; ///< the persons' list, once it is there
    TImportReport &m_report;
    TDateContext m_dates;
    TGedcomDateCache m_dateCache; ///< GEDCOM date -> its stored form
    /// Dates remembered at most; a full cache starts afresh.
    static constexpr qsizetype DateCacheSize = 1 << 18;
    /// About one date not seen before in so many bytes of a file: what the cache is sized for.
    static constexpr qint64 FileBytesPerDate = 512;

    TAllData *m_live = nullptr;       ///< the family's database
    TPerson *m_liveHead = nullptr;    ///< its PersonChainHead
    std::unique_ptr<TAllData> m_data; ///< what this import reads into
    TMyData *m_header = nullptr;      ///< the HEAD record, owned until handed over
    TPerson *m_firstPerson = nullptr; ///< the persons read, in file order
    TPerson *m_lastPerson = nullptr;
    std::vector<TMyData *> m_families; ///< the FAM records read, in file order
    std::vector<Place> m_places;
    std::vector<Unlisted> m_unlisted;
    std::vector<HeaderPerson> m_headerPersons;
    TXrefSet m_madeXrefs; ///< new ids made while adding

    // store step
    TPerson *m_person = nullptr;
    TMyData *m_record = nullptr;
    TMyData *m_lastValueNode = nullptr; ///< the last node of the record that took a text
    bool m_uidSeen = false;
    bool m_godparentLines = false; ///< a person record holds a godparents line
    bool m_inHeader = false; ///< the lines belong to the HEAD record
    TGEDLine m_padded;
    TLevelTagPath m_path;    ///< the tag path of the line being stored
    TNodePathCursor m_cursor; ///< where the line before went, for the next one below it

    // header
    QByteArray m_headerItem;
    QByteArray m_sourceVersion;
    QString m_creationDate;
    QString m_originalFileName;
    QByteArray m_gedcomVersion;

    // counts and flags
    bool m_encodingKnown = false;
    bool m_atEnd = false;
    bool m_premature = true;
    bool m_changed = false;
    int m_personCount = 0;
    int m_internetFiles = 0;
    qint64 m_linesSinceProgress = 0;
    bool m_placeIndexWasSuspended = false;
};
