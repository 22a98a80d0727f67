// TAllData: the database of the open family file. It lists every record by
// record type and cross-reference id, owns the records, makes and shortens
// xrefs, and carries the file-wide flags and work lists.
//
// Ownership: TAllData owns its record lists and every record listed in them.
// An INDI list entry holds the person's INDI node; the node's owner-person
// field names the TPerson, which owns that node. Freeing a person's record
// therefore means deleting the person (TPersonServices::Destroy). Every other
// record is a TMyData owned through the list. A record leaves its list when it
// is destroyed (its destructor unlists exactly that node) or when FreeUpMemory
// frees everything at once with FreeingWholeFile set.
//
// Xref lookups hash the case-folded xref and allocate nothing. List positions
// follow the case-insensitive sorted order (or the output order between
// SortRecordListsForOutput and RestoreSortedRecordLists); that order is
// produced when a position is first asked for after a change.
//
// Where the members of TAllData are defined:
//   AllData.cpp             record types, persons, records, removal, freeing the whole file
//   Xrefs.cpp               new xrefs, output order, padding and shortening of xrefs
//   HeaderSubmitter.cpp     the header and submitter records
//   LocationRecords.cpp     location records by name, the value-list rebuild
//   WholeFileWalks.cpp      the whole-file walks over every record
//   FamilyLinks.cpp         making a family from a couple, putting a child into it
//   BackReferences.cpp      the rebuild of the godparent and witness back-references
//   DataSort.cpp            the order of a family's children
//   MediaWalks.cpp          relinking, copying and downloading the media files
//   CsvExport.cpp           the CSV header and its columns
//   GedcomRecordWriter.cpp  writing the records as GEDCOM
#pragma once

#include "model/ChildLineIndex.h"
#include "model/RecordList.h"
#include "model/XrefSets.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct TDateContext;

class QIODevice;
class TMyData;
class TOpenFamily;
class TPerson;

/// Collected tag paths of the CSV columns, each at most once (case ignored), in
/// the order first met.
class TTagPathList
{
public:
    /// Adds the path unless present; true when added.
    bool Add(const QByteArray &path);
    bool Contains(QByteArrayView path) const;
    /// Removes the first entry equal to the path ignoring case; true when one was removed.
    bool Remove(QByteArrayView path);
    void Clear();
    const QByteArrayList &Paths() const { return m_paths; }
    qsizetype Count() const { return m_paths.size(); }

private:
    QByteArrayList m_paths;
    QSet<QByteArray> m_folded;
};

/// The CSV export's columns: the tag paths of all persons, and of families without their HUSB,
/// WIFE and CHIL links. Each export collects its own.
struct TCsvColumns {
    TTagPathList Persons;
    TTagPathList Families;
    /// The family's date format: dates are written as GEDCOM values, which read back the same in
    /// any date format. Null: dates as stored.
    const TDateContext *Dates = nullptr;
    /// The dates as written, by their stored text (kept values apart), read once each.
    mutable QHash<QString, QString> DateTexts;
    /// The child lines of the families, noted as the header and the rows ask for them.
    mutable TChildLineIndex ChildLines;
};

/// One current search term and its found flag.
struct TSearchTerm {
    QString Text;
    bool Found = false;
};

/// Language text by key; the key itself when the language has no text.
using TLangTextFunction = QString (*)(const QByteArray &key);

class TAllData
{
public:
    /// Creates the empty database, attached to no family (AttachDatabase attaches it).
    TAllData();
    /// Creates the empty database and attaches it to the family (AttachDatabase).
    explicit TAllData(TOpenFamily &family);
    /// Frees every record; leaves the family it is attached to.
    ~TAllData();

    /// The family this database is attached to; null when it belongs to none.
    TOpenFamily *Family() const { return m_family; }
    /// True while every record goes at once (FreeUpMemory, or the family's FreeingWholeFile):
    /// records and persons then leave without unlisting or unlinking anything.
    bool FreeingWholeFile() const;

    TAllData(const TAllData &) = delete;
    TAllData &operator=(const TAllData &) = delete;

    // ---- fields ----------------------------------------------------------------

    /// Base folder of relative media paths of the own file format.
    QByteArray BasePath;
    bool WriteProtected = false;
    bool RelativeMediaPaths = false;
    /// Location records by name, filled only while the value lists are rebuilt.
    QList<std::pair<QString, TMyData *>> PlaceIndex;
    /// Current search terms with their found flags.
    QList<TSearchTerm> SearchTerms;
    /// "X" characters inserted after the first at sign of xrefs read while a
    /// file is added to a filled database.
    int XrefPrefixLength = 0;
    /// The database this one's records are to join (a file read on its own before it is added
    /// to the open family): new xrefs made here are free in both. Null for none.
    TAllData *JoinsInto = nullptr;

    // ---- record types ------------------------------------------------------------

    /// Record types in the order of first use.
    int GetRecordTypeCount() const { return int(m_types.size()); }
    const QByteArray &GetRecordType(int i) const;
    TRecordList *GetRecordListAt(int i) const;
    /// Record list of the type (case ignored; FAMS/FAMC are not mapped), or null.
    TRecordList *GetRecordList(QByteArrayView type) const;
    /// A reader that knows (or estimates) how many records of a type will come says so before
    /// they come: the list, now or once its first record comes, makes room for that many more.
    /// The lists keep the order their first records give them.
    void ExpectRecords(QByteArrayView type, std::size_t count);

    // ---- persons -----------------------------------------------------------------

    /// Lists a person's INDI node under the xref (unchanged); an xref already
    /// listed leaves the list as it is. The node's owner person names the person.
    bool AddPerson(const QByteArray &xref, TMyData *indiNode);
    /// The person listed under the xref (trimmed, case ignored), or null.
    TPerson *FindPerson(QByteArrayView xref) const;
    TPerson *FindPerson(QStringView xref) const;
    /// The INDI node listed under the xref, also for INDI records without person.
    TMyData *FindPersonNode(QByteArrayView xref) const;
    TMyData *FindPersonNode(QStringView xref) const;
    /// The person record a link's value names; 8-bit values are looked up without a copy.
    TMyData *FindLinkedPersonNode(const TNodeValue &xref) const;
    /// Takes the person's INDI entry out of the list; nothing for null.
    void RemovePerson(TPerson *person);
    /// Takes the entry holding this INDI node out of the list; true when found.
    bool RemovePersonNode(TMyData *indiNode);
    /// The person's own xref, else the text of its INDI entry, else empty.
    QByteArray GetPersonXref(const TPerson *person) const;
    /// Re-lists the person under another xref; false when it is not listed.
    bool RenamePersonXref(TPerson *person, const QByteArray &xref);
    bool RenamePersonNodeXref(TMyData *indiNode, const QByteArray &xref);
    int GetPersonCount() const;
    /// Rebuilds every person's godparent-event and witness-event lists from
    /// the links in the data (clearFirst empties them first). Defined in BackReferences.cpp.
    void RebuildPersonBackReferences(bool clearFirst);

    // ---- records of any type -------------------------------------------------------

    /// Record of the type under the xref (trimmed, case ignored); FAMS and FAMC
    /// mean FAM. For INDI the INDI node.
    TMyData *FindRecord(QByteArrayView type, QByteArrayView xref) const;
    TMyData *FindRecord(QByteArrayView type, QStringView xref) const;
    /// A new empty record under the trimmed xref; an empty xref switches the
    /// type's list to accept duplicates. Kind 3 for INDI and FAM, else 1.
    TMyData *CreateRecord(QByteArrayView type, const QByteArray &xref);
    /// Lists an existing record node; a record already listed under the xref is
    /// destroyed and replaced. Not for INDI (persons go through AddPerson).
    void AddRecord(QByteArrayView type, const QByteArray &xref, TMyData *node);
    /// Unlists the record under the xref; a family first loses its partner and
    /// child links (and the persons their FAMS/FAMC lines). True when found.
    bool RemoveRecord(QByteArrayView type, QByteArrayView xref);
    /// Replaces every link to oldPerson by newPerson (removes them for null) in
    /// all records; families left with at most one entry are destroyed.
    void ReplacePersonReferences(TPerson *oldPerson, TPerson *newPerson);
    /// The couple's family (for one partner: that person's first family without
    /// partner), created with its HUSB, WIFE and FAMS lines when there is none or
    /// when forceNew is set. Defined in FamilyLinks.cpp.
    TMyData *CreateFamily(TPerson *husband, TPerson *wife, bool forceNew);
    TMyData *FindOrCreateFamily(TPerson *husband, TPerson *wife)
    {
        return CreateFamily(husband, wife, false);
    }
    /// Makes the child a child of the family of father and mother (found or made)
    /// in place of its first parent family; returns that family or null.
    TMyData *SetParentsOfChild(TPerson *father, TPerson *mother, TPerson *child);
    /// Puts the CHIL lines of every family into birth order (undated and unknown
    /// children behind, by the dates of the family the data belongs to); true when any two
    /// changed places. Defined in DataSort.cpp.
    bool SortFamilyChildren(TOpenFamily &family, int phase, int phaseCount);
    /// First SOUR record in list order whose TITL equals the title exactly.
    TMyData *FindSourceByTitle(const QString &title) const;
    void SetSearchTermMarks(bool flag);
    /// "SOUR (12 Datensätze), NOTE (1 Datensatz)": record types other than INDI,
    /// FAM and HEAD with their counts, in language texts (the type tag's own
    /// text when the language has one). langText stands in for the language
    /// file when given; its "XDataSets" holds a %d for the count.
    QString DescribeOtherRecordTypes(TLangTextFunction langText = nullptr) const;
    // ---- CSV export of persons (CsvExport.cpp)
    /// The columns of every person of the INDI list and of every FAM record.
    TCsvColumns CollectCsvTagPaths() const;
    /// Writes the header line; with hashRefn clear, "REFN" leaves the person columns for good
    /// (the rows written afterwards leave it out as well).
    static void WriteCsvHeader(QIODevice *file, TCsvColumns &columns, QChar separator, bool unicode, bool hashRefn,
                               int maxFamilies, int maxMedia, int maxParentFamilies);

    // ---- media file walks over all records (MediaWalks.cpp); the caller shows the progress
    /// Told the records walked so far and their number, after each record.
    using TRecordStep = std::function<void(qint64 done, qint64 total)>;
    /// See TMyData::RelinkMediaFromFolder; the counters are raised.
    void RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable,
                               const TRecordStep &step = {});
    /// Returns the number of files placed in the folder.
    int CopyMediaFiles(const QString &targetFolder, bool update, const TRecordStep &step = {});
    /// Writes the heading lines into the log first; returns the number of files downloaded.
    int DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log);

    /// Writes every record but the header as GEDCOM lines for the running export
    /// (GedcomRecordWriter.h); returns the number of records written.
    int WriteGedcomRecords(QIODevice *file, bool utf8) const;
    /// Frees all records and record lists (with FreeingWholeFile set meanwhile).
    void FreeUpMemory();
    /// Moves every record of the source (persons' INDI nodes included) into this
    /// database under the same type and xref, and leaves the source without
    /// records. The caller keeps the xrefs of both apart (an import into a
    /// filled database pads them). An empty database takes the source's lists whole.
    void TakeRecordsFrom(TAllData &source);

    // ---- cross-reference ids ---------------------------------------------------------

    /// A new unused xref "@" + letter + number + "@" for the type, counting up
    /// from the record count (+ exclusions) + 1; with create, an empty record is
    /// made under it. "@NOTHING@" for an empty type.
    QByteArray MakeNewXrefExcluding(QByteArrayView type, bool create, const TXrefSet *exclusion);
    QByteArray MakeNewXref(QByteArrayView type, bool create)
    {
        return MakeNewXrefExcluding(type, create, nullptr);
    }
    QByteArray GetFreeXref(QByteArrayView type) { return MakeNewXref(type, false); }
    /// True when a record of any type is listed under the xref (trimmed, case ignored).
    bool HoldsXref(QByteArrayView xref) const;
    QByteArray CreateRecordWithNewXref(QByteArrayView type) { return MakeNewXref(type, true); }
    /// A new xref as MakeNewXref makes it that no link of any record names either (a family
    /// may keep links to persons the file lacks): for records the user adds. The links are
    /// walked once and their targets kept until a record is listed, unlisted or relinked.
    QByteArray MakeXrefNamedNowhere(QByteArrayView type, bool create);
    /// An empty record under a new xref named nowhere (kind 3 for FAM, else 1); null for an
    /// empty type.
    TMyData *NewRecord(QByteArrayView type);
    /// Puts every record list into output order (@I2@ before @I10@).
    void SortRecordListsForOutput();
    /// Puts every record list back into its case-insensitive sorted order.
    void RestoreSortedRecordLists();
    /// Sets XrefPrefixLength to the longest "X" run after the at sign + 1;
    /// returns the longest run.
    int UpdateXrefPrefixLength();
    /// Shortens every xref longer than 20 characters and changes all links to
    /// it; returns the number of changed links.
    int ShortenLongXrefs();
    /// The shorter xref for one overlong xref of the type.
    QByteArray MakeShortXref(QByteArrayView type, const QByteArray &xref, const TXrefSet &pending);
    /// Neither pending nor listed in any record list (case ignored).
    bool IsXrefUnused(QByteArrayView xref, const TXrefSet &pending) const;
    /// Changes every link in every record from the old xrefs to the new ones
    /// (RemapXrefsInNode); returns the number of changed values.
    int ChangeLinks(const TXrefMap &remap);

    // ---- header and submitter (HeaderSubmitter.cpp) ---------------------------------

    /// HEAD.SUBM when it is a pointer, else the xref of the first SUBM record, else "@SUBM@".
    QString GetSubmitterXref() const;
    /// The submitter record; created empty under GetSubmitterXref when missing and create is set.
    TMyData *GetSubmitterRecord(bool create);
    /// NAME, and with an ADDR a LF and the ADDR; empty without submitter.
    QString GetSubmitterText() const;
    QString GetSubmitterPhone() const;
    QString GetSubmitterEmail() const;
    /// First line to NAME, the rest to ADDR (ADDR dropped for a single line).
    void SetSubmitter(const QString &text);
    QString GetHeaderCopyright() const;
    void SetHeaderCopyright(const QString &text);
    QString GetHeaderNote() const;
    void SetHeaderNote(const QString &text);
    /// Joins all SUBM records into the submitter record, texts that add something appended
    /// after a blank line, and destroys the others; the kept record becomes HEAD's submitter.
    void MergeSubmitterRecords();

    // ---- location records by name (LocationRecords.cpp) ------------------------------

    /// Xref of the _LOC record whose NAME is the name (exact, or ignoring case
    /// while the value lists are rebuilt); empty when none.
    QByteArray FindPlaceXref(const QString &name) const;
    /// Refills the family's place index and value lists from all persons and families; places
    /// linked to location records on the way are logged when a log is given.
    void RebuildValueLists(TOpenFamily &family, QStringList *log = nullptr);
    /// NOTE lines of _LOC records that name a NOTE record become its text.
    void InlinePlaceNoteReferences();

    // ---- whole-file walks (WholeFileWalks.cpp) ------------------------------------------

    /// Destroys every link naming nothing; returns how many (log may be null).
    int DeleteNullLinks(QStringList *log);
    /// Repairs every record after an import; returns the counted repairs.
    int RepairAllRecords(QStringList *log);
    /// Appends "value [TAG]" for every link naming nothing; steps the model's progress a record
    /// at a time (TNullLinkChunks lists them on more than one thread).
    void ListNullLinks(QStringList *log) const;
    /// Brings every record list into the state its reading builds lazily (order and hash), so
    /// that walks on two threads may read the lists side by side while nothing changes them.
    void SettleRecordLists() const;
    /// Trims blanks around xref values; returns how many changed.
    int TrimXrefValues();
    /// Whole dates written in the source short-date pattern are rewritten in the target pattern.
    int ConvertShortDateValues(QChar sourceSeparator, const QString &sourcePattern, QChar targetSeparator,
                               const QString &targetPattern);
    /// Sets newValue on every node with the tag and oldValue in every record.
    void ReplaceTagValueEverywhere(QByteArrayView tag, const QString &oldValue, const QString &newValue);

    /// Bytes held by the lists and all records (for measurements).
    std::size_t MemoryFootprint() const;

private:
    friend class TMyData;
    friend class TRecordList;
    friend void AttachDatabase(TOpenFamily &family, TAllData *data);

    TRecordList *listFor(QByteArrayView type, bool create);
    TRecordList *listForMapped(QByteArrayView type, bool create);
    /// The smallest n > start for which "@" + letter + n + "@" is in no list and not excluded.
    qint64 joinedCount(QByteArrayView type) const;
    qint64 numberFreeEverywhere(const TRecordList *own, qint64 start, char letter, const TXrefSet *exclusion) const;
    /// Destructor path of a record node: unlists exactly this node.
    void unlistRecordNode(TMyData *node);
    void cleanUpFamilyLinks(TMyData *family);
    void destroyRecord(TRecordList *list, TMyData *node);
    TMyData *personNode(const TPerson *person) const;
    int changeLinks(const std::vector<const TXrefMap *> &maps);
    /// The record lists call these on every entry listed or unlisted: the kept link targets
    /// follow (see Xrefs.cpp); a renamed entry forgets them.
    void noteRecordListed(const TMyData *record);
    void noteRecordUnlisted(const QByteArray &xref);
    /// The links of the record (of every record for null) that name no record, as "value [TAG]".
    QStringList linksNamingNowhere(const TMyData *record) const;
    void addLinkTargets(const QStringList &links);
    void forgetLinkTargets() { m_linkTargetsNamedNowhere.reset(); }

    std::vector<std::unique_ptr<TRecordList>> m_types;
    // Targets of the links that name no record, walked by MakeXrefNamedNowhere; null when unknown.
    std::unique_ptr<TXrefSet> m_linkTargetsNamedNowhere;
    std::vector<std::pair<QByteArray, std::size_t>> m_expected; // by ExpectRecords, for lists to come
    const TXrefSet *m_chosenWhileShortening = nullptr;
    TOpenFamily *m_family = nullptr; // the family whose Database this is, set by AttachDatabase
    bool m_freeing = false;          // FreeUpMemory runs
};

/// Makes data the family's database and the family data's family. The family's former
/// database and data's former family let go of each other; null data leaves the family
/// without database.
void AttachDatabase(TOpenFamily &family, TAllData *data);


/// Replaces, in the node and its descendants down to nesting depth 19, every
/// value that is a mapped xref (case ignored) by its new xref; returns the
/// number of replaced values. Each change goes to the trace sink.
int RemapXrefsInNode(TMyData *node, const TXrefMap &remap);
