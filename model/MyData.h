// TMyData: one GEDCOM node (a record or a sub-record) of the open family file,
// with its children, its value, the dotted tag paths and the subtree walks.
//
// Who owns what
// -------------
//   TAllData ──owns──> every record of the file: the record lists hold the
//                      record nodes; for INDI they hold the INDI node, and the
//                      node's owner-person field names the TPerson.
//   TPerson  ──owns──> its INDI node (deleting the person deletes the node).
//                      For an INDI record that has a person, the database frees
//                      the record by deleting the person (TPersonServices::Destroy);
//                      an INDI record without person is freed as a node.
//   TMyData  ──owns──> its children and their subtrees, nothing else.
//   Not owned (never freed through a node): the parent, the owner person, the
//   cached linked person.
//
// Destroying a node destroys its subtree and takes it out of its parent's list.
// While the database the node's record is listed in is not freed as a whole
// (TAllData::FreeingWholeFile) a destroyed record also leaves the database, and a destroyed level-1 fact lets the persons drop their
// godparent and witness references (TModelServices::FactDestroyed). When a
// TPerson is destroyed singly it takes itself out of the database first; its
// INDI node then finds nothing left to unlist.
//
// A person must not be destroyed while a link node still caches it: changing
// the node's value or destroying the node clears the cache.
//
// Two lookup rules stand side by side: the lookups by tag through the children
// list (FindChild, IndexOfChildTag, HasChild and the first-match path steps)
// ignore case; the loops written out (FindNthChild, FindChildWithValue, the
// last-match path steps, the family counts) compare exactly.
//
// Nodes, child lists and values are allocated from block pools (a node is 48
// bytes; values of up to 15 Latin-1 characters live inside it). Tags are
// interned numbers. A child list holds its own count, so a node without
// children pays nothing for one. One pointer slot serves either a record's
// information (xref, owner person, record list) or a link's cached person:
// a record node never caches a linked person. Walks over subtrees are loops
// with an explicit stack, so deep data never exhausts the call stack.
//
// Threads: nodes are changed on the user-interface thread; the background
// recovery save reads them meanwhile and the match search writes into person
// records. Nothing here takes a lock on the data; only the block pools and the
// tag table are safe to use from several threads at once.
//
// Where the members of TMyData are defined:
//   MyData.cpp              the node itself: children, lookups, removal, order, family counts
//   MyDataPaths.cpp         dotted tag paths: get, set, add, delete
//   MyDataWalks.cpp         walks over the subtree: value and link replacement, tag paths
//   MyDataRepairs.cpp       node workers of the repairs, the event test
//   NodeTexts.cpp           texts of the node for editors, lists and checks
//   NodeMedia.cpp           media links of the node
//   NameFormat.cpp          a NAME node as one line of text
//   NameParts.cpp           call name and married surname of a NAME node
//   FamilyLinks.cpp         partners and children of a family record
//   GodparentLinks.cpp      godparent and witness links below an event
//   FactCaptions.cpp        the contact-only test of the captions
//   FactRows.cpp            event nodes for the fact rows
//   DateWalks.cpp           converting and normalising stored dates
//   ImportNames.cpp         import clean-up of names and residences
//   ValueLists.cpp          workers of the value-list rebuild
//   NullLinks.cpp           listing links that lead nowhere
//   NodeEquality.cpp        whether an equal node is below this one
//   MediaWalks.cpp          relinking, copying and downloading media below the node
//   MatchRequest.cpp        the node's part of the online match request
//   RecordRenderer.cpp      the output marks of the record renderer
//   GedcomRecordWriter.cpp  writing the node as GEDCOM
#pragma once

#include "model/NodeValue.h"
#include "model/TagTable.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <vector>

class QIODevice;
struct TFactRow;
class TPerson;
class TAllData;
class TOpenFamily;
struct TDateContext;
class TTagPathList;
class TRecordList;
struct TNameFormatOptions;

/// Name=value lines applied to nodes whose value is looked up ignoring case:
/// the key is the node value in toCaseFolded() form, the entry the lines.
using TNameValueLookup = QHash<QString, QByteArrayList>;

/// Sort key of a date text (the date sort string of the date code).
using TDateSortKeyFunction = QString (*)(const QString &dateText);

class TMyData
{
public:
    /// An empty detached node (or a record): no parent, kind 3, level 0.
    TMyData();
    /// An empty node whose parent pointer is set; the caller appends it to the
    /// parent's list (AppendChild does both).
    explicit TMyData(TMyData *parent);
    /// An empty node owned by a person: the person's INDI node.
    explicit TMyData(TPerson *ownerPerson);
    ~TMyData();

    TMyData(const TMyData &) = delete;
    TMyData &operator=(const TMyData &) = delete;

    static void *operator new(std::size_t bytes);
    static void operator delete(void *slot) noexcept;

    // ---- fields ---------------------------------------------------------------

    const QByteArray &GetTag() const { return TagText(m_tag); }
    TagId GetTagId() const { return m_tag; }
    /// Stores the tag, re-lists it in the parent's entry and derives the value kind.
    void SetTag(QByteArrayView tag);
    void SetTagId(TagId tag);
    bool HasTag(TagId tag) const { return m_tag == tag; }

    QString GetValue() const { return m_value.toString(); }
    /// Stores the value and clears the cached person; a changed PLAC value
    /// updates the place back-references.
    void SetValue(const QString &value);
    /// SetValue with the Latin-1 characters of the bytes, without a wide copy of them.
    void SetLatin1Value(QByteArrayView latin1);
    bool IsValueEmpty() const { return m_value.isEmpty(); }
    bool ValueEquals(QStringView text) const { return m_value.equals(text); }
    bool ValueEqualsIgnoringCase(QStringView text) const { return m_value.equalsIgnoringCase(text); }
    /// True when the value is a cross-reference id (see IsXrefText).
    bool ValueIsXref() const;
    /// The raw stored value, for comparisons without a copy.
    const TNodeValue &RawValue() const { return m_value; }

    const QByteArray &GetXref() const;
    void SetXref(const QByteArray &xref);

    /// Value kind (ValueKind::...); derived from the tag whenever it is set.
    quint8 GetKind() const { return quint8(m_kind); }
    void SetKind(quint8 kind) { m_kind = kind; }

    /// Deepest level a node records: nodes further down all report MaxLevel, while the tree
    /// below stays whole for the walks and the GEDCOM writer, which follow the tree itself (and
    /// write down to level 99). The own file holds levels up to 255.
    static constexpr int MaxLevel = 0xFFFF;
    int GetLevel() const { return m_level; }
    void SetLevel(int level) { m_level = clampedLevel(level); }

    TMyData *GetParent() const { return m_parent; }
    void SetParent(TMyData *parent) { m_parent = parent; }

    bool GetOutputMark() const { return m_flags & FlagOutputMark; }
    void SetOutputMark(bool on) { m_flags = on ? (m_flags | FlagOutputMark) : (m_flags & ~FlagOutputMark); }
    /// Sets the output mark of the node and of everything below it. (RecordRenderer.cpp)
    void SetOutputMarkDeep(bool on);
    /// Sets the mark deep on every node of the subtree whose tag is exactly the tag,
    /// without descending below such a node. (RecordRenderer.cpp)
    void SetOutputMarkForTag(QByteArrayView tag, bool on);
    /// At least one child is PHON, EMAIL, FAX or WWW and every child is one of these
    /// or a SOUR (tags compared exactly). (FactCaptions.cpp)
    bool HoldsOnlyContacts() const;

    /// The person a link node's value names, once looked up; always null for a record node.
    TPerson *GetLinkedPersonCache() const { return isRecord() ? nullptr : static_cast<TPerson *>(m_slot); }
    /// Remembers the linked person; a record node keeps no such cache and ignores it.
    void SetLinkedPersonCache(TPerson *person)
    {
        if (!isRecord())
            m_slot = person;
    }

    /// The person set on this node (only a person's INDI node has one).
    TPerson *GetOwnerPersonField() const;
    void SetOwnerPerson(TPerson *person);

    // ---- structure and navigation ---------------------------------------------

    TMyData *GetRoot();
    const TMyData *GetRoot() const;
    /// This node or the nearest ancestor of that level; null when none.
    TMyData *GetAncestorAtLevel(int level);
    /// Owner person of the root node: the person whose INDI tree holds this node.
    TPerson *GetOwnerPerson() const;

    int GetChildCount() const { return int(count()); }
    /// Gives the child list the room its children take and no more (a record whose reading
    /// has ended): the same children in the same order.
    void FitChildList();
    TMyData *GetChild(int i) const;
    /// Listed tag of entry i (may differ from the child's own tag); empty when out of range.
    QString GetChildTag(int i) const;
    const QByteArray &GetChildTagAnsi(int i) const;
    TagId GetChildTagId(int i) const;
    /// Replaces only the listed tag of entry i.
    void SetChildListTag(int i, QStringView tag);
    void SetChildListTag(int i, QByteArrayView tag);
    /// Puts another node into entry i, keeping the listed tag; the previous node
    /// is neither freed nor detached, the new node's parent pointer is unchanged.
    void SetChild(int i, TMyData *node);
    int IndexOfChild(const TMyData *node) const;
    /// First entry whose listed tag equals the tag ignoring case, or -1.
    int IndexOfChildTag(QByteArrayView tag) const;
    bool HasChild(QByteArrayView tag) const { return IndexOfChildTag(tag) >= 0; }

    /// Appends a detached node under its own tag: sets its parent and its level
    /// (this level + 1, and the levels below it accordingly). Returns the node.
    TMyData *AppendChild(TMyData *child);
    /// Appends a new node with the tag and value; the readers build trees with it.
    TMyData *AddChild(QByteArrayView tag, const QString &value = QString());
    TMyData *AddChildById(TagId tag, const QString &value = QString());
    /// Inserts a detached node at position i (appended when i is out of range).
    TMyData *InsertChild(int i, TMyData *child);
    /// Takes entry i out of the list without destroying its node; returns the
    /// node with its parent cleared, or null when i is out of range.
    TMyData *TakeChildAt(int i);
    /// Takes this node out of its parent's list (nothing when detached).
    void DetachFromParent();

    // ---- lookup ---------------------------------------------------------------

    /// First child listed with the tag, ignoring case.
    TMyData *FindChild(QByteArrayView tag) const;
    TMyData *FindChildById(TagId tag) const;
    /// n-th (0-based) child listed with exactly the tag.
    TMyData *FindNthChild(QByteArrayView tag, int n) const;
    TMyData *FindNthChildById(TagId tag, int n) const;
    /// As FindNthChild with the tag given as wide text.
    TMyData *FindNthChildWide(QStringView tag, int n) const;
    /// First child whose own tag and value equal the arguments exactly.
    TMyData *FindChildWithValue(QByteArrayView tag, const QString &value) const;
    /// Depth-first, pre-order over the descendants (not the node itself).
    TMyData *FindDescendantWithValue(QByteArrayView tag, const QString &value) const;
    /// First child with own tag `tag` below which (or in it) tag2 has the value
    /// ignoring case (HasTagAndContains).
    TMyData *FindChildContaining(QByteArrayView tag, QByteArrayView tag2, const QString &value) const;
    /// Own tag equals tag exactly and ContainsTagValue(tag2, value) holds.
    bool HasTagAndContains(QByteArrayView tag, QByteArrayView tag2, const QString &value) const;
    /// The node or a node below it has exactly the tag and the value ignoring
    /// case; a FAMS value on the way is followed into its family record.
    bool ContainsTagValue(QByteArrayView tag, const QString &value) const;
    /// The node or a node below it (a FAMS value followed into its family) is
    /// NodesEqual to other; false for null. (NodeEquality.cpp)
    bool ContainsEqualNode(const TMyData *other) const;

    // ---- removal --------------------------------------------------------------

    void DeleteChildAt(int i);
    /// Destroys the n-th entry listed with exactly the tag.
    void DeleteNthChildWithTag(QByteArrayView tag, int n);
    /// Destroys the child, then removes each ancestor left without children and
    /// value, up to (not including) the record.
    void DeleteChildAndPrune(TMyData *child);
    /// Empties the first child with the tag (value through SetValue, all its children).
    void ClearChild(QByteArrayView tag);

    // ---- reordering -----------------------------------------------------------

    /// Exchanges the nodes of the first-th and second-th entries listed with the tag.
    bool SwapChildrenWithTag(QByteArrayView tag, int first, int second);
    /// Exchanges this node and other in their parents' lists (also across parents).
    bool SwapPosition(TMyData *other);
    /// Ascending DATE order by an exchange sort; true when anything moved. The
    /// sort key is the date sort string of the current language unless given.
    bool SortChildrenByDate(TDateSortKeyFunction dateSortKey = nullptr);

    // ---- family records ---------------------------------------------------------

    /// HUSB, WIFE and CHIL children that name an existing person.
    int CountFamilyMembers() const;
    /// HUSB, WIFE and CHIL children whose linked person has a non-zero mark.
    int CountMarkedFamilyMembers();
    /// Position among the CHIL children of the one naming the person's xref, or -1.
    int GetChildLinkIndex(const TPerson *person) const;
    /// The person named by the value, remembered in the cache.
    TPerson *GetLinkedPerson();
    /// Emptiness test of a family: safe to drop because it joins nothing.
    bool HasAtMostOneEntry() const { return HasAtMostOneEntryEx(false); }
    bool HasAtMostOneEntryEx(bool ignorePartners) const;

    // ---- family links (FamilyLinks.cpp) -------------------------------------------

    /// Neither a DATE nor a PLAC child with a value.
    bool LacksDateAndPlace() const;
    /// Persons of the first HUSB and first WIFE child; null where missing.
    void GetPartners(TPerson *&husband, TPerson *&wife) const;
    TPerson *GetHusband() const;
    TPerson *GetWife() const;
    /// The first HUSB (or WIFE) line of the family; null without one.
    TMyData *GetPartnerLink(bool husband) const;
    /// The person is the husband or the wife (null matches a missing role).
    bool IsPartner(const TPerson *person) const;
    int GetFamilyChildCount() const;
    /// Person of the n-th CHIL child; null when missing or naming nobody.
    TPerson *GetFamilyChild(int n) const;
    TMyData *GetChildLinkNode(int n) const;
    /// The person of every CHIL child in order, null for a line naming nobody, found in one pass
    /// (GetFamilyChild(n) walks the record up to line n each time).
    QList<TPerson *> GetFamilyChildren() const;
    /// Appends the persons of the CHIL children in order, the excluded person left out.
    void CollectChildPersons(QList<TPerson *> &list, const TPerson *excluded) const;
    bool HasChildPerson(const TPerson *person) const;
    /// Makes the person a child of this family in place of its first parent family.
    void MoveChildHere(TPerson *person);

    // ---- godparent and witness links of an event (GodparentLinks.cpp) -------------

    /// A child is a godparent link: _ASSO or ASSO with RELA "Godparent", ASSO
    /// with RELA "Zeuge", _WTN with TYPE "GODPARENT", _SHAR with ROLE "Godparent".
    bool IsGodparentLink() const;
    /// A witness link: _ASSO with RELA "Witness_of_Marriage" (also of civil or
    /// religious marriage), ASSO with RELA "Witness" or "Zeuge", _WTN with TYPE
    /// "WITNESS_OF_MARRIAGE", _SHAR with ROLE "Witness".
    bool IsWitnessLink() const;
    /// The tag is one a godparent or witness link has (ASSO, _ASSO, _WTN, _SHAR); both tests
    /// above are false for every other node.
    bool HasGodparentOrWitnessLinkTag() const;
    int GetGodparentCount() const;
    /// The n-th godparent link child (0-based); null when out of range.
    TMyData *GetGodparentNode(int n) const;
    TPerson *GetGodparent(int n) const;
    /// The last godparent link naming the person's xref; null when none.
    TMyData *FindGodparentNode(const TPerson *person) const;
    bool HasGodparent(const TPerson *person) const;
    /// Witness links of the node, then (below a record) those of its record.
    int GetWitnessCount() const;
    TMyData *GetWitnessNode(int n) const;
    TPerson *GetWitness(int n) const;
    TMyData *FindWitnessNode(const TPerson *person) const;
    bool HasWitness(const TPerson *person) const;

    // ---- name parts and name texts of a NAME node (NameParts.cpp, NameFormat.cpp) --

    /// _RUFNAME (also when empty), else _GERN, else empty.
    QString GetCallName() const;
    /// Writes _RUFNAME (an empty text removes it) and drops _GERN when the text differs from
    /// the call name.
    void SetCallName(const QString &text);
    QString GetMarriedName() const { return GetMarriedNameEx(false); }
    /// _MARNM, else _MARN, else the record's _HEIRATNAME (the part between
    /// slashes); with useMarriedName, else SPFX and SURN of a NAME of TYPE married.
    QString GetMarriedNameEx(bool useMarriedName) const;
    /// Writes _MARNM and drops _MARN and the record's _HEIRATNAME when the text differs.
    void SetMarriedName(const QString &text);
    /// Given-name and surname fields of the own family file format.
    QString GetGivenNamesForNativeFile() const;
    QString GetSurnameForNativeFile() const;
    /// The name given names first, by the name settings (or the options given).
    QString FormatName(bool gedcomForm, bool markCallName, bool markSurname) const;
    QString FormatName(bool gedcomForm, bool markCallName, bool markSurname,
                       const TNameFormatOptions &options) const;
    /// "Hans Peter /Berg/ jr."
    QString FormatNameGedcom() const { return FormatName(true, false, false); }
    QString GetDisplayName(bool markCallName) const { return FormatName(false, markCallName, false); }
    QString GetDisplayNameMarked(bool markCallName, bool markSurname) const
    {
        return FormatName(false, markCallName, markSurname);
    }
    QString FormatNameWithOptions(bool gedcomForm, bool markCallName) const
    {
        return FormatName(gedcomForm, markCallName, false);
    }
    /// "Berg, Hans Peter": the surname first, by the name settings.
    QString FormatNameSurnameFirst(bool markSurname) const;
    QString FormatNameSurnameFirst(bool markSurname, const TNameFormatOptions &options) const;

    // ---- media links (NodeMedia.cpp) -------------------------------------------------
    // A media entry is a child listed exactly as OBJE or as FILE. Counting, indexing, reading,
    // writing and removing all use this one list, so entry n is the same for every call.
    // Entry n's media node: the OBJE child, or the OBJE record its xref names (null when that
    // record is missing); for a FILE entry the FILE child itself stands for the file, and
    // this node for the media node (GetMediaNode).

    /// Number of media entries (OBJE and FILE children).
    int GetMediaCount() const;
    /// The n-th (0-based) media entry child itself (OBJE or FILE), or null.
    TMyData *GetMediaEntry(int n) const;
    /// The media node of the n-th entry: the OBJE (resolved through its xref) or, for a FILE
    /// entry, this node; null when there is no such entry or its record is missing.
    TMyData *GetMediaNode(int n) const;
    /// Of a media node: the FILE value, else (FILE empty) the _FILE value.
    QString GetMediaFileValue() const;
    /// Of a media node: where its file is found for the open family file.
    QString GetMediaFilePath() const;
    /// Of a media node: TITL, FILE.TITL or the first NOTE in one line (embedded OBJE);
    /// FILE.TITL, else TITL (media record).
    QString GetMediaTitle() const;
    /// Of a media node: index 0 to 6 of FILE._CTYP in MediaTypeWords, or -1.
    int GetMediaType() const;
    /// The same for the n-th media entry; empty texts and -1 when it has no node.
    QString GetMediaFileValueAt(int n) const;
    QString GetMediaFilePathAt(int n) const;
    QString GetMediaTitleAt(int n) const;
    QString GetMediaDateAt(int n) const;
    int GetMediaTypeAt(int n) const;
    /// A value of the n-th entry by a path relative to its media node ("TITL", "FILE.FORM",
    /// "_PRIM"); for a FILE entry the path is read below that FILE ("FILE" is its own value).
    QString GetMediaValueAt(int n, QByteArrayView path) const;
    /// Entries whose file is a picture (IsPictureFile).
    int CountPictures() const;
    /// Writes FILE (folder and name joined), FILE.FORM, FILE._ALTPATH and TITL of the n-th
    /// entry, or appends a new OBJE with them when there is none and the name is not empty.
    /// Returns the node written, or null.
    TMyData *SetMediaAt(int n, const QString &folder, const QString &altPath, const QString &fileName,
                        const QString &title);
    void SetMediaTitleAt(int n, const QString &title);
    void SetMediaDateAt(int n, const QString &date);
    /// 0 to 6 sets FILE._CTYP to the type word, any other index removes it.
    void SetMediaTypeAt(int n, int index);
    /// Destroys the n-th media entry; false when there is none.
    bool DeleteMediaEntry(int n);

    // ---- media file walks over this node and its subtree (MediaWalks.cpp) -------------

    /// Points every embedded OBJE (or media record) whose file is not yet the folder's file of
    /// that name at it; counts the links found (relinked) and those whose file could be copied
    /// there; with `copy` the file is copied first (never over an existing file).
    void RelinkMediaFromFolder(const QString &folder, bool copy, int &found, int &copyable);
    /// Copies the file of every FILE node (not under HEAD) into the folder; a different file of
    /// the same name there is kept and the copy gets a unique name. With `update` the FILE
    /// names the copy. Returns count plus the files placed.
    int CopyMediaFiles(const QString &targetFolder, bool update, int count);
    /// Downloads every FILE node's web file into the folder (a log line per file when `log` is
    /// given); with `update` the FILE names the local file. Returns count plus the downloads.
    int DownloadMediaFiles(const QString &targetFolder, bool update, QStringList *log, int count);
    /// Sets every FILE node (not under HEAD) to the path where its file is found for the family file.
    void ResolveMediaPaths(const QString &familyFileName);

    // ---- match request parts (MatchRequest.cpp) ------------------------------------

    /// The person members of a match request with the events (dates written from the context
    /// given), without indent.
    QString GetMatchPersonJson(const TDateContext &dates) const
    {
        return AppendMatchPersonJson(QString(), &dates);
    }
    /// The person members without events, each line after the indent.
    QString GetMatchRelativeJson(const QString &indent) const
    {
        return AppendMatchPersonJson(indent, nullptr);
    }
    /// The member lines of one person (names, gender, and given the context of the event dates,
    /// its "events" array).
    QString AppendMatchPersonJson(const QString &indent, const TDateContext *eventDates) const;
    /// One array member holding the dated, placed or occupation events, dates written from the
    /// context given; empty when there is none.
    QString AppendMatchEventsJson(const TDateContext &dates, const QString &indent,
                                  const QString &arrayName) const;

    // ---- GEDCOM record lines (GedcomRecordWriter.cpp) ------------------------------

    /// Writes the node and its subtree as GEDCOM lines for the running export
    /// (CurrentGedcomRecordTarget); the data is not changed.
    void WriteGedcomNode(QIODevice *file, bool utf8) const;
    /// One FILE node's own line and its FORM and _ALTPATH lines.
    void WriteGedcomFileNode(QIODevice *file, bool utf8) const;

    // ---- emptiness --------------------------------------------------------------

    bool IsEmptyWithOptions(bool ownValueCounts, bool countNotes, bool countSources, bool countMedia) const;
    bool IsEmptyEx(bool ownValueCounts) const { return IsEmptyWithOptions(ownValueCounts, true, true, true); }
    bool IsEmpty() const { return IsEmptyEx(true); }

    // ---- dotted tag paths -------------------------------------------------------

    /// The node at the path (first child per step, ignoring case; this node for an empty
    /// path); null when a step is missing.
    const TMyData *FindAt(QByteArrayView path) const;
    /// Value at the path (FindAt); empty when a step is missing.
    QString GetValueAt(QByteArrayView path) const;
    /// Sets the value at the path, creating missing steps unless the value is
    /// empty; a last step CONC/CONT appends. True when the data changed.
    bool SetValueAt(QByteArrayView path, const QString &value);
    /// SetValueAt of the Latin-1 pieces one after another, made in one piece in the node: a
    /// value of megabytes is neither widened nor joined apart first.
    bool SetLatin1ValueAt(QByteArrayView path, std::initializer_list<QByteArrayView> pieces);
    /// Always appends a new last node (intermediate steps: last child listed
    /// exactly with the tag); returns the node that received the value.
    TMyData *AddValueAt(QByteArrayView path, const QString &value) { return AddValueAt(path, value, 0, nullptr); }
    /// A node passed or made by AddValueAt and where its step ends in the path.
    struct TPathStep {
        TMyData *Node;
        qsizetype End;
    };
    /// AddValueAt for the part of a longer path from `offset` on; appends to `trail` the
    /// nodes of the steps, as long as the same step would find the same node again.
    TMyData *AddValueAt(QByteArrayView path, const QString &value, qsizetype offset,
                        std::vector<TPathStep> *trail);
    /// As AddValueAt without value; intermediate steps take the first child ignoring case.
    TMyData *AddNodeAtPath(QByteArrayView path);
    /// Destroys the last child with the tag at the end of the path (exact steps).
    bool DeleteAt(QByteArrayView path);
    /// Destroys the last child at the end of the path that has the value.
    bool DeleteValueAt(QByteArrayView path, const QString &value);
    bool HasPath(QByteArrayView path) const;
    /// As HasPath, but a missing step on a node whose value is an xref continues
    /// in the linked record.
    bool HasPathThroughLinks(QByteArrayView path) const;
    /// Values of all children with exactly the tag, trimmed and joined with LF.
    QString GetAllValuesOfTag(QByteArrayView tag) const;
    /// Makes the tag a single-valued child; true when anything changed.
    bool SetSingleValue(QByteArrayView tag, const QString &value);
    /// Brings the place index and the node's _LOC and MAP children up to date
    /// after the value of a PLAC node changed.
    static void UpdatePlaceBackReferences(TMyData *placNode, const QString &oldValue,
                                          const QString &newValue);

    // ---- value replacement in subtrees -----------------------------------------

    /// On this node and every descendant with exactly the tag and value:
    /// applies the name=value lines (empty value deletes the last node at the path).
    void ApplyValuesToMatchingNodes(QByteArrayView tag, const QString &value, const QByteArrayList &pairs);
    /// On this node and every descendant with exactly the tag whose value is in
    /// the lookup (ignoring case): applies that entry's lines.
    void ApplyValuesByLookup(QByteArrayView tag, const TNameValueLookup &lookup);
    /// Sets newValue on this node and every descendant with exactly the tag and
    /// oldValue; a PLAC node then updates the place back-references.
    void ReplaceTagValue(QByteArrayView tag, const QString &oldValue, const QString &newValue);
    /// Person links (kind 13) naming oldXref get newXref, or are destroyed when
    /// newXref is empty.
    void ReplacePersonLink(const QByteArray &oldXref, const QByteArray &newXref);

    // ---- texts of one node (NodeTexts.cpp) -----------------------------------------

    /// ADDR.ADR1..ADR3 joined with CR LF when any exists, else the ADDR value.
    QString GetAddressText() const;
    /// Stores an address text in ADDR, dropping ADR1..ADR3 (and an ADDR left empty).
    void SetAddressText(const QString &text);
    /// PLAC, else ADDR.CITY, else a RESI's own value unless it is "Y".
    QString GetPlaceText() const;
    /// GetPlaceText of the first child with the tag.
    QString GetEventPlaceText(QByteArrayView tag) const;
    /// A NOTE's text or a SOUR's short title; linked records are followed.
    QString GetNoteOrSourceText() const;
    void SetNoteOrSourceText(const QString &text);
    /// The tag, or "EVEN.TYPE.Auswanderung" when a TYPE names another kind.
    QByteArray GetTypedTag() const;
    /// The caption of a record (name, title or file name, else its own value).
    QString GetRecordTitle() const;
    /// The start text followed by the node's whole content.
    QString GetContentText(const QString &text) const;
    /// Nodes that searches and record comparisons skip.
    bool IsExcludedFromSearch(bool excludeRin) const;

    // ---- rows of the editor's fact trees (FactRows.cpp) ----------------------------

    /// Appends a row for the node (when forced, or the node is tagged and no
    /// record of another type than INDI and FAM) and one per event of class 1 or
    /// 5 directly below it.
    static void CollectEventNodes(TMyData *node, QList<TFactRow> &rows, bool forced = false);
    /// Appends a row for each dated event directly below the node (IsQualifyingDatedEvent).
    static void CollectDatedEvents(TMyData *node, QList<TFactRow> &rows);

    // ---- whole-file walk workers (MyDataRepairs.cpp) -------------------------------

    /// The value is an xref naming neither a record of the node's tag nor a person.
    bool IsNullLink() const;
    /// Destroys every null link below the node; returns how many.
    int DeleteNullLinks(QStringList *log);
    /// Appends "value [TAG]" for every null link of the subtree.
    void ListNullLinks(QStringList *log) const;
    /// Trims blanks around xref values; returns count plus the values changed.
    int TrimXrefValues(int count);
    /// Drops empty children (not "_" tags) and EVEN/FACT holding only a TYPE.
    int DeleteEmptyNodes(TMyData **watch1, TMyData **watch2);
    /// The tag counts as an event in the catalogue of the node's record type.
    bool IsEvent() const;
    /// Some value of the subtree (linked records followed) needs Unicode.
    bool ContainsNonAnsiText() const;
    /// DATE and _DATE values written as whole dates in the source pattern are
    /// rewritten in the target pattern; returns how many.
    int ConvertShortDateValues(QChar sourceSeparator, const QString &sourcePattern, QChar targetSeparator,
                               const QString &targetPattern);
    /// NormalizeDateEntry on every DATE in the dates' context, following links, down to 19 steps.
    bool NormalizeDates(const TDateContext &dates);
    bool NormalizeDatesDepth(const TDateContext &dates, int depth);
    /// Appends "owner: message (TAG value)" to the log (nothing for null).
    void LogRepair(QStringList *log, const QString &message) const;
    /// Repairs the node and its subtree after an import; returns the counted repairs.
    int RepairImportedNode(QStringList *log);

    // ---- import clean-ups (ImportNames.cpp) -----------------------------------------

    /// Call-name marks of other programs in given names ("Hans *Peter*").
    using TCallNameMarkConverter = QString (*)(const QString &givenNames);
    void NormalizeImportedName(TCallNameMarkConverter convertMarks = nullptr);
    void NormalizeImportedNameParts();
    /// A NAME of which NormalizeImportedName (without a mark converter) only empties the value,
    /// whatever that value is: one plain GIVN and one SURN line below it and nothing more.
    bool IsPlainImportedName() const { return plainImportedNameGivn(nullptr) != nullptr; }
    void NormalizeImportedResidences();

    // ---- value lists and place links (ValueLists.cpp) --------------------------------

    /// Feeds PLAC/CITY, RELI, OCCU, SURN and _MARNM values of the subtree into the family's
    /// lists; each place linked to a _LOC record on the way is a line of the log when one is given.
    static void CollectValueLists(TOpenFamily &family, TMyData *node, TPerson *first, TPerson *second,
                                  QStringList *log = nullptr);
    /// Links a named place with its own note or coordinates to a _LOC record (made when
    /// the file has none of that name); one log line when it does.
    static void LinkPlaceToLocationRecord(TMyData *node, QStringList *log = nullptr);
    /// Takes the xref out of the family's place index entry of every PLAC of the subtree.
    static void RemovePlaceBackReferences(TOpenFamily &family, const TMyData *node, const QByteArray &xref);

    // ---- tag paths of nodes ------------------------------------------------------

    /// INDI.BIRT.DATE: tags from the record down to the node.
    static QByteArray GetTagPath(const TMyData *node);
    static QByteArray BuildTagPath(const TMyData *node, const QByteArray &suffix);
    /// BIRT.DATE: the same without the record's tag (empty for a record).
    static QByteArray GetRelativeTagPath(const TMyData *node);
    static QByteArray BuildRelativeTagPath(const TMyData *node, const QByteArray &suffix);
    /// 0 for a record; the position among the record's children listed with the
    /// same tag for a level-1 node; the number of the level-1 ancestor below that.
    static int GetOccurrenceNumber(const TMyData *node);
    /// Adds the CSV column paths of a person's nodes to the list.
    static void CollectTagPaths(const TMyData *node, TTagPathList &paths);
    /// Adds the CSV column paths of a family's nodes to the list.
    static void CollectFamilyTagPaths(const TMyData *node, TTagPathList &paths);

    /// The database the node's record is listed in; null when the record is listed nowhere.
    TAllData *GetDatabase() const;
    /// True while this node is listed as a record in a database.
    bool IsRegistered() const;
    /// Destroys a record that already left the database's list (a person's INDI node): while
    /// its nodes clean up they still reach that database, as those of a listed record do.
    static void DestroyUnlisted(TMyData *record, TAllData *db);

    /// Bytes this node and its subtree occupy (nodes, child lists, values).
    std::size_t MemoryFootprint() const;

private:
    friend class TAllData;
    friend class TRecordList;
    friend int remapXrefs(TMyData *node, const std::vector<const class TXrefMap *> &maps);

    // FlagRecord: the shared slot holds the record information, not a cached person.
    enum : quint8 { FlagOutputMark = 1, FlagPreDestroyed = 2, FlagRecord = 4 };

    /// DeleteAt and DeleteValueAt: the last match of the final step, with the
    /// value when one is given.
    bool deleteLastAt(QByteArrayView path, const QString *value);

    struct RecordInfo {
        QByteArray xref;
        TPerson *owner = nullptr;
        TRecordList *list = nullptr; // the record list this node is listed in
    };

    static quint16 clampedLevel(int level) { return quint16(level < 0 ? 0 : level > MaxLevel ? MaxLevel : level); }
    quint16 levelBelow() const { return m_level < MaxLevel ? quint16(m_level + 1) : quint16(MaxLevel); }

    bool isRecord() const { return m_flags & FlagRecord; }
    RecordInfo *rec() const { return isRecord() ? static_cast<RecordInfo *>(m_slot) : nullptr; }
    TMyData *plainImportedNameGivn(TCallNameMarkConverter convertMarks) const;
    /// Drops the cached linked person (nothing for a record node).
    void forgetLinkedPerson()
    {
        if (!isRecord())
            m_slot = nullptr;
    }

    // A child list is one block: the listed tags, the count, then the node pointers, where
    // m_kids points. m_capIndex is the step of its capacity: the steps below ExactSteps hold
    // 1 to 16 children, the further ones 24, 32, 48, 64... A growing list takes the capacities
    // 1, 2, 3, 4, 6, 8, 12, 16, 24, 32...; a fitted one any of up to 16.
    static constexpr int ExactSteps = 16;
    static constexpr int CapacitySteps = ExactSteps + 55;
    static constexpr quint32 capacityAt(int step)
    {
        if (step < ExactSteps)
            return quint32(step + 1);
        const int k = step - ExactSteps;
        return ((k & 1) ? 32u : 24u) << (k >> 1);
    }
    /// The step of the capacity a list growing to the count takes.
    static int growthStep(quint32 wanted);
    quint32 count() const { return m_kids ? reinterpret_cast<const quint32 *>(m_kids)[-1] : 0; }
    void setCount(quint32 n) { reinterpret_cast<quint32 *>(m_kids)[-1] = n; }
    quint32 capacity() const { return m_kids ? capacityAt(m_capIndex) : 0; }
    TMyData **kidNodes() const { return m_kids; }
    /// The listed tags, just before the count; null without a child list.
    TagId *kidTags() const
    {
        return m_kids ? reinterpret_cast<TagId *>(m_kids) - 1 - capacityAt(m_capIndex) : nullptr;
    }
    void reserveChildren(quint32 wanted);
    /// Moves the children into a list of the step's capacity (at least their count).
    void moveChildList(int step);
    void releaseChildList();
    void appendEntry(TMyData *child, TagId listedTag);
    void insertEntry(quint32 at, TMyData *child, TagId listedTag);
    void removeEntry(quint32 at);
    RecordInfo *recordInfo(bool create);
    void setLevelsBelow();
    TMyData *createChildForStep(QByteArrayView step);
    /// The node a value at the path goes to, its missing steps made unless `make` is false
    /// (then null); when the last step continues a value (CONC, CONT), the node it continues,
    /// and `continuation` names the step.
    TMyData *nodeForValueAt(QByteArrayView path, bool make, QByteArrayView &continuation);
    /// The node's clean-up before it goes; freeing: its whole database goes (nothing to undo);
    /// db: the database the node belongs to (asked once for a whole subtree, not per node, whose
    /// way up to its record is as long as the subtree is deep).
    void beforeDestroy(bool freeing, const TAllData *db);
    void releaseStorage();

    TMyData *m_parent = nullptr;
    TMyData **m_kids = nullptr; // into the child list block, see kidTags()
    quint32 m_tag : 24;
    quint32 m_kind : 8;
    quint16 m_level = 0;
    quint8 m_capIndex = 0;
    quint8 m_flags = 0;
    TNodeValue m_value;
    void *m_slot = nullptr; // RecordInfo of a record (FlagRecord), else the cached linked person
};

/// Compares the DATE values of two nodes: both empty 0, only a empty -1, only
/// b empty 1, else the case-insensitive comparison of their sort keys (the date
/// sort strings of the current language unless a key function is given).
int CompareNodesByDate(const TMyData *a, const TMyData *b, TDateSortKeyFunction dateSortKey = nullptr);

/// The media type words of FILE._CTYP, by index.
inline constexpr const char *MediaTypeWords[] = {"person",    "group",    "place",   "signature",
                                                 "tombstone", "document", "heirloom"};

/// True for a cross-reference id: longer than two characters, "@" first and
/// last, and neither the second nor the second-to-last character an "@".
bool IsXrefText(QStringView text);
bool IsXrefText(QByteArrayView text);
