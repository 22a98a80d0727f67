// The person of the open family file: its INDI node, its place in the person chain,
// its fixed fields, its relatives (found on demand through FAMC and FAMS links) and
// the work fields that lists, charts, searches and the file writers use.
//
// Ownership:
//   - A TPerson owns its INDI node (and with it every node below it).
//   - The database owns every registered TPerson; the person chain and the person
//     group only point at persons.
//   - The child list caches pointers to other persons (not owned). The godparent and
//     witness lists point at event nodes of other records (not owned).
//   - Last father and last mother are not owned and are cleared by every operation
//     that changes the person's parents.
//   A person that leaves the open file is first taken out of the chain and out of
//   its families by the delete operation, then destroyed; while the whole file is
//   freed (FreeingWholeFile) the destructor unlinks nothing.
//
// Where the members of TPerson are defined:
//   Person.cpp                  construction, destruction, xref, values by path, fixed fields
//   PersonNames.cpp             the person's name in views and outputs
//   PersonAges.cpp              ages, living, could have been alive at a date
//   PersonFamilies.cpp          own and parent families, parents, siblings
//   PersonChildrenPartners.cpp  children and partners: counting, listing, linking
//   PersonRelations.cpp         ancestors and descendants: tests and generation depths
//   PersonRelationWalks.cpp     walks over relatives that fill the work fields
//   PersonMedia.cpp             media entries and the main picture
//   PersonNodeAccess.cpp        node operations of the record at person level
//   PersonSummary.cpp           short texts: summary, life span, unique id, record texts
//   PersonSearch.cpp            the person's part of the main window's search
//   PersonRepairs.cpp           repairs of the person's record
//   PersonWalks.cpp             the person's side of the whole-file walks
//   PersonDelete.cpp            merging persons and replacing references to one
//   BackReferences.cpp          godparent and witness events, death causes
//   LifeChronology.cpp          the life chronology and the fact lines
//   ResearchTasks.cpp           research tasks proposed by rule
//   MatchRequest.cpp            the online match request
//   MediaWalks.cpp              relinking, copying and downloading the person's media
//   CsvExport.cpp               the person's CSV row
//   GedcomRecordWriter.cpp      writing the person as GEDCOM
//   DuplicatePersons.cpp        the same-name test of the duplicate search
//   SurnameLines.cpp            surname lines of the ancestor and descendant lists
//   ValueSearch.cpp             value search across the record and its links
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
struct TDateContext;
class TAllData;
class TMyData;
class TOpenFamily;
struct TCsvColumns;
struct TFactLine;
struct TFactRow;
class TXrefMap;
struct TBackReferenceMenuItem;
struct TNameFormatOptions;
struct TNameFitTarget;

/// Sex code of the person accessors: 0 none, 1 male ("M"), 2 female ("F"), 3 other ("U").
using TSexCode = int;
inline constexpr TSexCode SexNone = 0;
inline constexpr TSexCode SexMale = 1;
inline constexpr TSexCode SexFemale = 2;
inline constexpr TSexCode SexOther = 3;

/// An age that cannot be computed.
inline constexpr int UnknownAge = -99999;

// SEX values and codes convert with GedcomSexToCode and SexCodeToGedcom (foundation/TextUtils.h).

class TPerson
{
public:
    /// A person registered in the database with a new free INDI xref; for a null database an
    /// unregistered person without xref. Without newUid the _UID line stands empty in its
    /// place, for a reader to fill (FillUidIfEmpty).
    explicit TPerson(TAllData *db, bool newUid = true);
    /// Registered in the database under the given xref (trimmed); a new free one when it is empty.
    TPerson(const QByteArray &xref, TAllData *db);
    /// Unregistered, without xref and without any line below its record, and in no chain yet:
    /// the person a reader fills from a file. Made so it touches nothing the family shares,
    /// which lets a reader make it on a thread of its own.
    struct TDetached {
    };
    explicit TPerson(TDetached);
    ~TPerson();

    TPerson(const TPerson &) = delete;
    TPerson &operator=(const TPerson &) = delete;

    /// Persons live in the block pool, beside their nodes.
    static void *operator new(std::size_t bytes);
    static void operator delete(void *slot) noexcept;

    // ---- chain links (kept consistent by the chain functions, not here)
    TPerson *GetPrev() const { return Prev; }
    void SetPrev(TPerson *p)
    {
        Prev = p;
        noteChainEdit();
    }
    TPerson *GetNext() const { return Next; }
    void SetNext(TPerson *p)
    {
        Next = p;
        noteChainEdit();
    }
    /// Grows with every change of a chain link and with every person destroyed: an order of a
    /// chain taken at one count still holds while the count stays the same. A person made is in
    /// no chain until it is linked, so making one leaves the orders as they are (the next new
    /// person is filed into the sorted chain without a walk).
    static std::uint64_t ChainEdits() { return s_chainEdits.load(std::memory_order_relaxed); }

    // ---- record, xref and changed flags
    TMyData *GetIndiNode() const { return IndiNode; }
    /// The database that lists the person's INDI node; null for a person listed nowhere.
    TAllData *Database() const;
    /// The family of that database; null when there is none.
    TOpenFamily *Family() const;
    const QByteArray &GetXref() const { return Xref; }
    /// Stores the xref in the person and its record; sets RIN "WH:..." when there is none.
    void SetXref(const QByteArray &xref);
    /// Gives the person another xref and keeps the family's database index right (a person
    /// listed nowhere is listed under it).
    void ChangeXref(TOpenFamily &family, const QByteArray &newXref);
    /// With true sets both changed flags, marks the person's family changed and tells the
    /// windows (the family's PersonChanged notice); false does nothing. A person listed in no
    /// family's database only has its own flags set.
    void SetChanged(bool changed);
    void ClearChangedFlag() { Changed = false; }
    void ClearEditorChangedFlag() { ChangedForEditor = false; }
    bool IsChanged() const { return Changed; }
    bool IsChangedForEditor() const { return ChangedForEditor; }
    /// Writes CHAN.DATE (today) and CHAN.DATE.TIME (now).
    void StampChangeDate();

    // ---- values by dotted tag path
    QString GetValueAt(const QByteArray &path) const;
    QString GetNthTagValue(const QByteArray &tag, int n) const;
    bool SetValueAt(const QByteArray &path, const QString &value);
    TMyData *AddValueAt(const QByteArray &path, const QString &value);
    bool DeleteValueAt(const QByteArray &path, const QString &value);
    bool IsEmpty() const;
    bool IsTagEmpty(const QByteArray &tag) const;
    int GetTagCount(const QByteArray &tag) const;

    // ---- node access
    /// The record itself for "INDI", else the n-th direct sub-node listed with the tag (exact).
    TMyData *FindNode(const QByteArray &tag, int n) const;
    /// The n-th direct sub-node whose own tag is the tag (exact); the record for an empty tag.
    TMyData *GetNthTagNode(const QByteArray &tag, int n) const;
    TMyData *GetSubNode(int i) const;
    int GetSubNodeCount() const;
    bool IsDirectSubNode(const TMyData *node) const;
    int CountTagChildren(const QByteArray &tag) const;
    TMyData *FindNthChild(const QByteArray &tag, int n) const;
    TMyData *FindChildWithValue(const QByteArray &tag, const QString &value) const;
    /// True when the record, or one of its own family records, holds a node with the tag and the value.
    bool ContainsTagWithValue(const QByteArray &tag, const QString &value) const;

    // ---- fixed fields
    QString GetSurname() const;
    void SetSurname(const QString &v);
    QString GetSurnameWithPrefix() const;
    QString GetGivenNames() const;
    void SetGivenNames(const QString &v);
    QString GetGivenNamesWithSuffix() const;
    QString GetNote() const;
    void SetNote(const QString &text);
    QString GetSource() const;
    void SetSource(const QString &text);
    QString GetBirthDate() const;
    void SetBirthDate(const QString &v);
    QString GetBirthPlace() const;
    void SetBirthPlace(const QString &v);
    /// First CHR, else BAPM, else CHRA, else BAPL; null when there is none.
    TMyData *GetChristeningNode() const;
    QString GetChristeningDate() const;
    void SetChristeningDate(const QString &v);
    QString GetChristeningPlace() const;
    void SetChristeningPlace(const QString &v);
    QString GetChristeningAddress() const;
    void SetChristeningAddress(const QString &v);
    QString GetGodparents() const;
    void SetGodparents(const QString &v);
    QString GetConfirmationDate() const;
    void SetConfirmationDate(const QString &v);
    QString GetConfirmationPlace() const;
    void SetConfirmationPlace(const QString &v);
    QString GetConfirmationAddress() const;
    void SetConfirmationAddress(const QString &v);
    QString GetDeathDate() const;
    void SetDeathDate(const QString &v);
    QString GetDeathPlace() const;
    void SetDeathPlace(const QString &v);
    QString GetBurialDate() const;
    void SetBurialDate(const QString &v);
    QString GetBurialPlace() const;
    void SetBurialPlace(const QString &v);
    TSexCode GetSex() const;
    void SetSex(TSexCode code);
    /// Index among the OCCU lines of the main occupation (_PRIM "Y" or a _PRI sub-node); 0 when none is
    /// marked.
    int GetPrimaryOccupationIndex() const;
    QString GetOccupation() const;
    void SetOccupation(const QString &v);
    QString GetReligion() const;
    void SetReligion(const QString &v);

    // ---- own families (FAMS lines) and parent families (FAMC lines)
    /// The i-th FAMS line.
    TMyData *GetFamilyLink(int i) const;
    /// The FAM record of the i-th FAMS line; null when the line is missing or names no record.
    TMyData *GetFamily(int i) const;
    /// The family of every FAMS line in order, null for a line naming no record, found in one
    /// pass (GetFamily(i) walks the record up to line i each time).
    QList<TMyData *> GetFamilies() const;
    /// As GetFamily; with create set, a FAMS line naming no record gets a new record
    /// and missing families up to index i are created (both mark the person changed).
    TMyData *GetFamilyEx(int i, bool create);
    /// Repairs every FAMS line whose record is missing by giving it a new family
    /// record that names this person; returns the number of repaired lines.
    int RepairDanglingFamilyLinks();
    TMyData *GetParentFamily(int i) const;
    /// The family of every FAMC line in order, null for a line naming no record, in one pass.
    QList<TMyData *> GetParentFamilies() const;
    TMyData *GetFirstParentFamily() const { return GetParentFamily(0); }
    TMyData *FindParentFamilyOf(const TPerson *parent1, const TPerson *parent2) const;
    /// Makes the family the person's first parent family (the other FAMC lines stay).
    void SetParentFamily(const QByteArray &familyXref);
    bool IsFamilyMarried(const TMyData *family) const;
    bool IsMarriedInFamily(int i) const;
    bool IsMarriedTo(const TPerson *partner) const;
    bool IsDivorcedInFamily(int i) const;
    bool IsDivorcedFrom(const TPerson *partner) const;
    QString GetMarriageDate(int i) const;
    QString GetMarriagePlace(int i) const;
    /// The place of the family's first MARR (its ADDR.CITY without PLAC); empty without family.
    static QString MarriagePlaceOf(const TMyData *family);
    /// MARR date, else DIV date, else the first child birth date; empty when none.
    QString GetFamilySortDate(int i) const;
    /// The partner of every family in order, null entries included; the caller owns the list.
    std::unique_ptr<QList<TPerson *>> CreatePartnerList() const;
    void CollectPartners(QList<TPerson *> &list) const;
    /// Full siblings once, then half siblings of the father's and the mother's side.
    void CollectSiblings(QList<TPerson *> &list) const;

    // ---- parents and siblings
    /// Father and mother by the first FAMC line (remembered as last father and mother).
    TPerson *GetFather() const;
    TPerson *GetMother() const;
    bool HasParents() const;
    int CountParents() const;
    int CountParentFamilies() const;
    int CountFatherLinks() const;
    int CountMotherLinks() const;
    TPerson *GetFatherByIndex(int n) const;
    TPerson *GetMotherByIndex(int n) const;
    void SetFather(TPerson *newFather);
    void SetMother(TPerson *newMother);
    void UnlinkFather(bool deleteEmptyFamily);
    void UnlinkMother(bool deleteEmptyFamily);
    void RemoveFather() { UnlinkFather(true); }
    void RemoveMother() { UnlinkMother(true); }
    bool HasSiblings() const;
    int GetSiblingCount() const;
    TPerson *GetSibling(int i) const;
    int IndexOfSibling(const TPerson *person) const;

    // ---- children
    int GetChildCount() const;
    bool HasAtLeastChildren(int n) const;
    bool HasChildren() const { return HasAtLeastChildren(1); }
    int CountOwnChildren() const;
    int CountChildLinksOfFamily(int i) const;
    int CountChildLinksWithPartner(const TPerson *partner) const;
    int CountOwnChildrenWithPartner(const TPerson *partner) const;
    TPerson *GetChild(int n) const;
    TPerson *GetOwnChild(int n) const;
    TMyData *GetFamilyOfChild(int n) const;
    /// The family of every child line in order, found in one walk (GetFamilyOfChild(n) walks the
    /// lines up to n each time).
    QList<TMyData *> GetFamiliesOfChildLines() const;
    TPerson *GetChildWithPartner(int n, const TPerson *partner) const;
    TPerson *GetOwnChildWithPartner(int n, const TPerson *partner) const;
    int GetChildIndex(const TPerson *child) const { return GetChildIndexExcluding(child, nullptr, nullptr); }
    bool HasChild(const TPerson *child) const { return GetChildIndex(child) >= 0; }
    int GetChildIndexExcluding(const TPerson *child, const TMyData *excludedFamily,
                               const TPerson *excludedPerson) const;
    void CollectChildren(QList<TPerson *> &list) const { CollectChildrenExcluding(list, nullptr, nullptr); }
    void CollectChildrenExcluding(QList<TPerson *> &list, const TMyData *excludedFamily,
                                  const TPerson *excludedPerson) const;
    int GetChildLinkIndexWithPartner(int n, const TPerson *partner) const;
    void RebuildChildList();
    void AddToChildList(TPerson *person);
    /// The cached child list (empty until built).
    const std::vector<TPerson *> &GetChildList() const;
    void UnlinkChildEx(TPerson *child, bool deleteEmptyFamily);
    void UnlinkChild(TPerson *child) { UnlinkChildEx(child, true); }
    void UnlinkChildAt(int n) { UnlinkChild(GetChild(n)); }
    bool UnlinkChildFromFamily(TMyData *family, TPerson *child);
    bool RemoveChildOfFamily(int i, TPerson *child);
    /// Makes this person a parent of the child in place of the parent of its role.
    bool AddChild(TPerson *child);

    // ---- partners
    int GetFamilyCount() const;
    bool HasFamilies() const { return GetFamilyCount() > 0; }
    TPerson *GetPartner(int i) const;
    /// First family whose partner is the given one; a null partner finds the first
    /// existing family without partner. -1 when none.
    int GetFamilyIndexOfPartner(const TPerson *partner) const;
    int CountPartners() const;
    int CountMarriages() const;
    int CountFamiliesWithPartner(const TPerson *partner) const;
    bool IsPartnerOf(const TPerson *partner) const { return CountFamiliesWithPartner(partner) > 0; }
    bool SwapFamilyLinks(int i, int j);
    /// Destroys the i-th family with all its links and removes the FAMS line.
    bool DeleteFamily(int i);
    /// Sets or (null) removes the partner of the i-th family, keeping both sides' links.
    bool SetPartner(int i, TPerson *partner);
    void SetMarriagePlace(int i, const QString &place);
    void SetMarriageDate(int i, const QString &date);
    /// 0 acts as a man, 1 as a woman, -1 undecided.
    int GuessSexFromFamilies();
    int AppendSiblingRef(TPerson *) { return 0; }
    int SetSiblingRefAt(int, TPerson *) { return 0; }

    // ---- name texts (PersonNames.cpp); settings are read at every call
    /// The first NAME node; null when the person has none.
    TMyData *GetPrimaryNameNode() const;
    /// The first NAME's _RUFNAME, else its _GERN; empty without NAME.
    QString GetCallName() const;
    /// The call name, else the first word of the given names.
    QString GetCallNameOrFirstGiven() const;
    /// The married surname of the first NAME (with useMarriedName also from a
    /// further NAME of TYPE married).
    QString GetMarriedName(bool useMarriedName) const;
    /// Given names first; shortened to fit the label when one is given; "..."
    /// when nothing is left.
    static QString BuildNameText(const TPerson *person, const TNameFitTarget *label, bool callNameOnly,
                                 bool withPrefix, bool forOutput);
    static QString BuildNameText(const TPerson *person, const TNameFitTarget *label, bool callNameOnly,
                                 bool withPrefix, bool forOutput, const TNameFormatOptions &options);
    /// Surname first; the short form (the sort name) has neither prefix,
    /// suffix nor identifier and stays empty when there is no name.
    static QString BuildNameTextSurnameFirst(const TPerson *person, const TNameFitTarget *label,
                                             bool callNameOnly, bool shortForm);
    static QString BuildNameTextSurnameFirst(const TPerson *person, const TNameFitTarget *label,
                                             bool callNameOnly, bool shortForm,
                                             const TNameFormatOptions &options);
    QString GetNameText(bool callNameOnly) const;
    QString GetDisplayName() const;
    QString GetNameTextWithoutId(bool callNameOnly) const;
    QString GetDisplayNameWithoutId() const;
    QString GetNameTextMarked(bool forOutput, bool callNameOnly) const;
    QString GetDisplayNameMarked(bool forOutput) const;
    QString GetNameTextFitted(const TNameFitTarget &label, bool callNameOnly) const;
    QString GetGivenOrDisplayName(bool givenOnly) const;
    QString GetChildListName() const;
    QString FormatPrimaryName(bool markSurname) const;
    QString GetPrimaryName() const;
    QString GetPrimaryNameWithoutId() const;
    QString GetNameTextSurnameFirst(bool callNameOnly) const;
    QString GetFullNameSurnameFirst() const;
    QString GetFullNameSurnameFirstWithoutId() const;
    QString GetNameTextSurnameFirstFitted(const TNameFitTarget &label, bool callNameOnly) const;
    QString FormatPrimaryNameSurnameFirst(bool markSurname) const;
    QString GetPrimaryNameSurnameFirst() const;
    QString GetPrimaryNameSurnameFirstWithoutId() const;
    /// GetPrimaryName or GetPrimaryNameSurnameFirst for a view: each part cut to what a line
    /// shows (TNameFormatOptions::ForView), so a name of megabytes is never copied whole.
    QString GetPrimaryNameForView(bool surnameFirst) const;

    // ---- ages and living state (PersonAges.cpp); unknown ages are UnknownAge
    /// Whole years: up to today for a living person, else up to the death date.
    int GetAge() const;
    /// Years from the birth (else christening) date to today, or to the death (else burial) date.
    int GetApproxAge() const;
    /// Years from the birth (christening) date to the date text; a period or range counts by its first date.
    int GetAgeAtDate(const QString &dateText) const;
    int GetAgeAtDateFromChristening(const QString &dateText) const;
    /// Years from the date text `start` (a birth or christening date of the person) to
    /// `dateText`, as GetAgeAtDate counts them.
    int GetAgeFromDateAt(const QString &start, const QString &dateText) const;
    /// No non-empty DEAT, BURI or CREM and an estimated age of at most Datenschutz/DSmaxAlter.
    bool IsLiving() const;
    /// IsLiving kept in LivingState until ResetLivingCache.
    bool IsLivingCached();
    void ResetLivingCache() { LivingState = -1; }
    /// False when the date lies after the death (burial) or before the birth, or,
    /// without death date, beyond DSmaxAlter years after the birth.
    bool CouldBeAliveAt(const QString &dateText) const;

    // ---- summary and short texts (PersonSummary.cpp)
    /// The navigator's summary: name (its parts as far as a view shows them), religion and
    /// occupation, life events, one line per family with the marriage caption and the partner;
    /// lines joined with CR LF.
    QString BuildSummaryText();
    /// "birth - death" with christening or burial in parentheses standing in, "..."
    /// for an unknown start or a dead person's unknown end.
    QString GetLifeSpanText(bool yearsOnly) const;
    QString GetChartLifeSpanText(bool yearsOnly) const { return GetLifeSpanText(yearsOnly); }
    QString GetMarriedNameWithoutFallback() const { return GetMarriedName(false); }
    /// _INET._MHRM + _INET._MHSM; -1 when neither is a number.
    int GetMatchCount() const;
    QString GetMatchCountText() const;
    /// The stored _UID, else a new id (not stored).
    QString GetUidOrNew() const;
    /// Gives an empty _UID line a new id.
    void FillUidIfEmpty();
    /// The person's data text (PersonDataText.h); these clear the record's output marks first.
    QString GetDataText(bool forOutput, bool withNotes, bool withSources);
    QString GetDataTextEx(bool forOutput, bool withNotes, bool withSources, bool marriageLines);
    QString GetDataTextMasked(QList<TPerson *> *persons, bool forOutput, bool withNotes, bool withSources,
                              bool linkMarks, int privacyMask);
    /// The data text with every family left out.
    QString GetDataTextWithoutFamilies(QList<TPerson *> *persons, bool forOutput, bool withNotes,
                                       bool withSources, bool linkMarks, int privacyMask);
    void ClearOutputMarks();
    /// These leave the output marks as they are, so later passes write only the rest.
    QString GetNamesText(const QString &separator);
    QString GetRecordText(const QString &tagFilter);
    /// Sorts the events by date, then prints the facts not written yet (ReportTexts.h).
    bool PrintUnwrittenFacts(int mode, QIODevice *output, int width);

    // ---- media (PersonMedia.cpp): entries are the OBJE and FILE lines of the record, one list
    // for counting, reading, writing, removing and the primary picture (see TMyData::GetMediaCount)
    int GetMediaCount() const;
    /// The media node of the n-th entry (an OBJE resolved through its xref; the record for a FILE line).
    TMyData *GetMediaNode(int n) const;
    int CountPictures() const;
    /// Destroys the n-th media entry; nothing when n is out of range.
    void DeleteMediaLink(int n);
    void DeleteAllMediaLinks();
    /// Sets the n-th entry's file (clearing its alternative path and title), or adds a new OBJE.
    void SetMediaFile(int n, const QString &path);
    void SetMediaTitle(int n, const QString &title);
    void SetMediaDate(int n, const QString &date);
    QString GetMediaFilePath(int n) const;
    QString GetMediaTitle(int n) const;
    QString GetMediaDate(int n) const;
    QString GetMediaFileName(int n) const;
    QString GetMediaFolder(int n) const;
    /// Entry index of the n-th (0-based) entry whose file is a picture; -1 when there are fewer.
    int GetPictureMediaIndex(int n) const;
    /// Entry index of the main picture: the first picture whose entry has _PRIM "Y", else the
    /// first of media type "person", else the first without media type; -1 when none.
    int GetPrimaryPictureIndex() const;

    // ---- match request (MatchRequest.cpp)
    /// The JSON body of the online match request for this person and its close family; dates
    /// are read in the context given (the family's).
    QString BuildMatchRequestJson(const TDateContext &dates) const;
    QString GetMatchPersonJson(const TDateContext &dates) const;
    QString GetMatchRelativeJson(const QString &indent) const;

    // ---- CSV export (CsvExport.cpp)
    /// Adds the tag paths of the person's record to the columns' person paths.
    void CollectTagPaths(TCsvColumns &columns) const;
    /// Writes the person's CSV line with the columns TAllData::WriteCsvHeader wrote; media
    /// folders are made relative to the folder of csvFilePath.
    void WriteCsvRow(QIODevice *file, const TCsvColumns &columns, QChar separator, bool unicode, int maxFamilies,
                     int maxMedia, int maxParentFamilies, const QString &csvFilePath) const;

    // ---- media file walks on the person's record (MediaWalks.cpp)
    void RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable);
    int CopyMediaFiles(const QString &targetFolder, bool update);
    int DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log);
    void ResolveMediaPaths(const QString &familyFileName);

    // ---- GEDCOM record lines (GedcomRecordWriter.cpp)
    /// Writes the person's INDI record as GEDCOM lines for the running export.
    void WriteGedcomRecord(QIODevice *file, bool utf8) const;

    // ---- godparent and witness back-references
    void AddGodparentEvent(TMyData *event);
    void RemoveGodparentEvent(TMyData *event);
    bool HasGodparentEvent(const TMyData *event) const;
    int GetGodparentEventCount() const;
    TMyData *GetGodparentEvent(int index) const;
    void ReplaceGodparentEvent(TMyData *oldEvent, TMyData *newEvent);
    void AddWitnessEvent(TMyData *event);
    void RemoveWitnessEvent(TMyData *event);
    bool HasWitnessEvent(const TMyData *event) const;
    int GetWitnessEventCount() const;
    TMyData *GetWitnessEvent(int index) const;
    void ReplaceWitnessEvent(TMyData *oldEvent, TMyData *newEvent);
    void ClearEventBackLinks();
    /// Registers this person's godparent-bearing events with their godparents;
    /// true when at least one was registered. (BackReferences.cpp)
    bool RegisterGodparentBackLinks();
    /// Append event nodes of this person for the list generator; return how many.
    int CollectGodparentEvents(QList<TMyData *> *list) const;
    int CollectWitnessedMarriages(QList<TMyData *> *list) const;
    int CollectDeathCauses(QList<TMyData *> *list) const;
    bool HasEventWithGodparents() const;
    bool HasMarriageWithWitnesses() const;
    /// The entries of the editor's "godparent at" and "witness at" menus, one
    /// per entry of the back-reference list (Tag = index in the list).
    void FillGodparentEventsMenu(QList<TBackReferenceMenuItem> &items) const;
    void FillWitnessEventsMenu(QList<TBackReferenceMenuItem> &items) const;

    // ---- ancestry, descent and relationship walks (PersonRelations.cpp, PersonRelationWalks.cpp);
    // every walk uses an explicit stack, so deep data never exhausts the call stack
    /// Generation depths (d for this person, d + 1 for its parents ...) into the marks; the greatest depth
    /// reached.
    std::int32_t MarkAncestorDepth(std::int32_t depth);
    std::int32_t MarkDescendantDepth(std::int32_t depth);
    /// The other person is a parent or an ancestor of a parent (marks: each person once per walk).
    bool HasAncestor(const TPerson *other);
    bool HasDescendant(const TPerson *other);
    bool IsFullSiblingOf(const TPerson *other) const;
    /// Generations of ancestors (0 without parents), at most limit + 1.
    int GetAncestorGenerations(int limit) const { return GetAncestorGenerationsFrom(0, limit); }
    int GetAncestorGenerationsFrom(int depth, int limit) const;
    int GetDescendantGenerations(int limit) const { return GetDescendantGenerationsFrom(0, limit); }
    int GetDescendantGenerationsFrom(int depth, int limit) const;
    /// The person is its own parent, grandparent or great-grandparent on the chosen sides.
    bool IsOwnAncestorWithin(bool viaFather, bool viaMother) const;
    bool HasAncestorLoop() const { return IsOwnAncestorWithin(true, true); }
    /// Groups every person connected to this one: group number and generation depth in the mark.
    void MarkRelatedPersons(std::int32_t group) { MarkRelatedPersonsAt(group, 0); }
    void MarkRelatedPersonsAt(std::int32_t group, std::int64_t depth);
    /// One breadth-first step of the relationship search; true when the target was reached.
    bool ExpandRelationshipSearch(const TPerson *target, QList<TPerson *> &queue);
    /// Person at 1, father at 2i, mother at 2i + 1 while the index is below the list's count.
    void FillKekuleList(QList<TPerson *> &list);
    void ColourAncestors();
    void ColourDescendants();
    TPerson *FindColouredChild() const;
    /// Puts the person and its ancestors (each once) at the front of the list; the person's index.
    int InsertWithAncestors(QList<TPerson *> &list) const;
    bool AreParentsMarked() const;
    bool AreRelativesMarked(bool withChildren) const;
    bool AreSiblingsMarked() const;
    bool HasPartnerWithParents() const;
    bool IsPartnerOrCoParent(const TPerson *other) const;
    int CountFullSiblingLinks() const;
    TPerson *GetOtherParent(const TPerson *parent) const;
    TPerson *FindChildByMark(std::int32_t value) const;

    // ---- same-name test and merge (DuplicatePersons.cpp, PersonDelete.cpp)
    /// Same usable birth surname and given names ("_" ignored), case ignored.
    bool HasSameNameAs(const TPerson *other) const;
    /// Merges the other person's data (and its family places) into this person's record;
    /// one main picture remains and the change date is stamped. The caller then deletes
    /// the other person with this one as replacement. False when nothing was merged.
    bool MergeFrom(TPerson *other, QList<TPerson *> *distinctFirst, QList<TPerson *> *distinctSecond);
    /// In this person's data every link naming oldPerson names newPerson, or goes without
    /// one; the cached parents and children follow.
    void ReplacePersonReferences(TPerson *oldPerson, TPerson *newPerson);

    // ---- search of the main window (PersonSearch.cpp)
    /// The person's data or, by the search options, a relative's name matches the search terms.
    bool MatchesSearch(bool allFields);
    /// The node where that match lies (a family record or the first FAMC line for a
    /// relative's name); null when none.
    TMyData *FindSearchMatchNode(bool allFields);
    /// The person's identifier (surname, RIN or each REFN by "NoAfterName") matches a search term by
    /// "KzOptions".
    bool MatchesIdentifierSearch() const;

    // ---- node access of the record and its texts for output (PersonNodeAccess.cpp)
    TMyData *AddNodeAtPath(const QByteArray &path);
    bool HasPath(const QByteArray &path) const;
    TMyData *FindChildContaining(const QByteArray &tag, const QByteArray &subTag, const QString &value) const;
    /// Depth-first below the record, else below each own family record in order.
    TMyData *FindDescendantWithValue(const QByteArray &tag, const QString &value) const;
    void ApplyValuesToMatchingNodes(const QByteArray &tag, const QString &value, const QByteArrayList &pairs);
    void ApplyValuesByLookup(const QByteArray &tag, const QHash<QString, QByteArrayList> &lookup);
    void ReplaceTagValue(const QByteArray &tag, const QString &oldValue, const QString &newValue);
    /// Replaces the text in the record's searchable values; a change stamps the
    /// change date and marks the data changed. Returns the number of replacements.
    int ReplaceText(const QString &search, const QString &replacement);
    int RemapXrefs(const TXrefMap &remap);
    QString GetNotesText() const;
    QString GetSourcesText() const;
    /// The notes (sources) without comment lines ("//" at the start).
    QString GetNotesForOutput() const;
    QString GetSourcesForOutput() const;
    /// Date and time of the last change: "date, time", either alone, or empty.
    QString GetLastChangeText() const;

    // ---- whole-file walks and import clean-ups of this person (PersonWalks.cpp)
    /// Removes links naming nothing; an INDI node that is itself such a link
    /// loses only its value. Returns how many were removed or cleared.
    int DeleteNullLinks(QStringList *log);
    /// The import repair of the INDI node (with the same test of the node itself).
    int RepairImported(QStringList *log);
    void ListNullLinks(QStringList *log) const;
    int TrimXrefValues();
    /// Import clean-up of the names; convertMarks turns call-name marks of
    /// other programs into underscores (may be null).
    void NormalizeImportedNames(QString (*convertMarks)(const QString &) = nullptr);
    void NormalizeImportedResidences();
    bool ContainsNonAnsiText() const;

    // ---- duplicate facts and record repairs (PersonRepairs.cpp)
    /// Merges facts of one tag that state the same or never contradict each
    /// other; returns the number of merges, a log line per merge.
    int MergeDuplicateFacts(QStringList *log);
    /// The distinct tags of the direct sub-nodes (FAMS and FAMC left out), sorted.
    void CollectTags(QList<QByteArray> &list) const;
    /// Direct ADDR lines (with a direct DATE and PLAC) move into new RESI facts.
    bool MoveAddressesIntoResidences();
    bool ReplaceCommasInNames();
    /// Empty sub-nodes of the record and its families; watched pointers into
    /// deleted nodes are cleared. With familiesLeft, the families are listed there
    /// instead, for their owner to sweep later (the count is then the record's).
    int DeleteEmptyNodes(TMyData **firstWatched, TMyData **secondWatched,
                         std::vector<TMyData *> *familiesLeft = nullptr);
    bool SortEventsByDate();

    // ---- life chronology and the editor's fact trees (LifeChronology.cpp)
    /// Appends the rows of the person's life chronology: own dated events, those
    /// of its families, the births, marriages and deaths of close relatives within
    /// its lifetime, and (flag 1) the events it stood godparent or witness at; dates are
    /// compared in the context given (the family's).
    void CollectLifeChronology(const TDateContext &dates, QList<TFactRow> &rows) const;
    /// The record's row and one row per event of the person (of family index).
    void CollectEventRows(QList<TFactRow> &rows) const;
    void CollectFamilyEventRows(QList<TFactRow> &rows, int index) const;
    /// The fact-selection lines of the person's record and of each family.
    void CollectFactLines(bool forSources, QList<TFactLine> &lines, const TMyData *excludedNode) const;
    /// Display name of the other partner of family i; empty when none.
    QString GetPartnerName(int i) const;

    /// The child belongs to this parent's surname line (SurnameLines.cpp): the
    /// father's unless it belongs to the mother's; the mother's when there is no
    /// father, the child bears her surname and not the father's, or she is not
    /// married to the father.
    bool IsSurnameLineParentOf(const TPerson *child) const;

    // ---- research-task rules (ResearchTasks.cpp); lines are appended
    /// Names, dates and places holding "?".
    void CollectQuestionmarkTasks(QStringList &lines) const;
    /// Facts with a date or place but no SOUR line directly below them.
    void CollectMissingSourceTasks(QStringList &lines) const;
    /// Nodes with the tag in the person's record and its family records.
    int CountTagDeepWithFamilies(QByteArrayView tag) const;
    /// Hits of the text in the person's record and its links (ValueSearch.h); the
    /// person's full name goes before the hit lines. Nothing without lines.
    int CollectValuesContaining(const QString &searchText, QStringList *lines, int depth) const;

    // ---- last parents found (cache of GetFather/GetMother)
    void ClearLastParents()
    {
        LastFather = nullptr;
        LastMother = nullptr;
    }
    void ClearLastFather() { LastFather = nullptr; }
    void ClearLastMother() { LastMother = nullptr; }

private:
    void Init(TAllData *db, const QByteArray &xref, bool newUid = true);
    void initRecord();
    void SetChristeningValue(const QByteArray &tag, const QString &value);
    /// Removes the child line from the first parent family (destroying that family when
    /// it is left with at most one entry) and returns the first FAMC line, kept in place.
    TMyData *DetachFromFirstParentFamily();
    TMyData *NewOwnFamily();
    void UnlinkParent(bool father, bool deleteEmptyFamily);
    void SetParent(bool father, TPerson *newParent);

    // Persons belong to the thread of their family: the count needs no locked increment.
    static void noteChainEdit() { s_chainEdits.store(ChainEdits() + 1, std::memory_order_relaxed); }
    static inline std::atomic<std::uint64_t> s_chainEdits{0};

    // A file holds a million persons: the fields go by alignment, so none needs padding.
    TMyData *IndiNode = nullptr;
    std::unique_ptr<std::vector<TPerson *>> ChildList;
    std::unique_ptr<std::vector<TMyData *>> GodparentEvents;
    std::unique_ptr<std::vector<TMyData *>> WitnessEvents;
    TPerson *Prev = nullptr;
    TPerson *Next = nullptr;
    QByteArray Xref;
    mutable TPerson *LastFather = nullptr;
    mutable TPerson *LastMother = nullptr;

public:
    // ---- work fields of walks: every walk's caller resets them first
    std::int64_t Mark = 0; ///< chain position, ancestor numbers, selection marks
    void *FileScratch =
        nullptr; ///< raw block of the readers and writers (CheckedMalloc/SafeFree); not freed here
    std::int32_t WorkNumber = 0;   ///< file number while written, memoised counts
    std::int32_t Group = 0;        ///< group number, generation level, ancestor count
    std::int32_t ColourCode = -1;  ///< navigator colour, -1 none
    std::int32_t ColourLevel = 0;  ///< generation level of the colour coding, 0 none
    std::int32_t ChainPlace = 0;   ///< place in the chain order last numbered (ChainPlaceOf), 1 first
    std::int16_t LivingState = -1; ///< -1 unknown, 0 not living, 1 living

private:
    bool Changed = false;
    bool ChangedForEditor = false;

    friend class TAllData;
};

// The person's fields above take 128 bytes on a 64-bit build; a field added later
// should find a place in them, or go to a structure made only when used.
static_assert(sizeof(void *) != 8 || sizeof(TPerson) <= 128, "a person grew beyond 128 bytes");

/// Marks the person changed when the texts differ (exactly) and returns the new text.
QString UpdateChangedFromText(TPerson *person, const QString &oldText, const QString &newText);
