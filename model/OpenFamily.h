// TOpenFamily: one open family file with everything that belongs to it — its
// database, person chain, current and start persons, changed state, file name and
// kind, date format, import origin, Tiny Tafel texts, place index and value lists —
// and the channel through which it tells the windows what changed.
//
// Who works on which family: code below the windows is handed the family it reads or changes
// (a parameter, a member of the reader or writer run, or the database a node or person belongs
// to: TAllData::Family(), TPerson::Family()). The windows reach the program's one family
// through CurrentFamily() (mainwindow/ProgramFamily.h), on the window thread only.
//   family.CurrentPerson        the navigator's person; move it with family.MoveCurrentPerson(p)
//   family.DataChanged          unsaved changes; SetDataChanged(family, true) (OpenFileState.h)
//   family.Notices()            the change notices (TFamilyNotices below); windows connect to them
//   family.Database             the records; the database knows its family (AttachDatabase)
//   family.Dates                the short-date format its stored dates are written in, and the
//                               date context built from it
//
// Ownership: the family owns its state; the persons of the chain and the records are owned
// by the database (TAllData). The database itself is made by whoever needs one (the main
// window, a reader, a test) and is attached as Database; it leaves the family when destroyed.
//
// Threads: the program's family belongs to the user-interface thread, except
// SavingInProgress, which the background recovery save raises from its worker. A reader may
// fill a family of its own on any thread, with its own database; two threads working on two
// different families share none of this state.
//
// Swapping: a family filled on its own (on another thread, or by a reader that must not touch
// the open family before it succeeded) comes in with SwapContents, which moves everything but the
// notice channel, so the windows stay subscribed; the caller then announces FamilyReplaced.
#pragma once

#include "foundation/PlaceTexts.h"
#include "localisation/LangDateContext.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

class TAllData;
class TPerson;
struct TPersonGroupNode;

/// A sorted list of values compared without regard to case, each once (spelled as first added).
using TValueList = std::set<QString, TPlaceNameLess>;

/// Change notices of one family. Every signal is emitted on the family's thread and delivered
/// directly; a subscriber must not keep pointers to persons past PersonRemoving or FamilyClosing.
class TFamilyNotices : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    /// A person's data changed (marked changed by the editor, a tool or an import step).
    void PersonChanged(TPerson *person);
    /// The person leaves the family (deleted, or merged into the replacement, else null); it
    /// still exists while the signal is delivered, but its links may be gone already.
    void PersonRemoving(TPerson *person, TPerson *replacement);
    /// Every person is about to be freed (the family is closed or replaced): threads that walk
    /// the persons stop, caches and lists that point at persons drop them.
    void FamilyClosing();
    /// Another family (or an empty one) now stands in this family's place.
    void FamilyReplaced();
    /// The unsaved-changes state turned on (true) or was cleared (false; also sent when it was
    /// cleared already, so lists built from the saved state refill).
    void ChangedStateFlipped(bool changed);
    /// Data changed: lists of persons refill when next shown.
    void PersonListsStale();
    /// The current person moved (null: none).
    void CurrentPersonMoved(TPerson *person);
};

/// The order of a family's chain as last found, with the count of chain edits it was found at:
/// while no link has changed since, it serves again without a walk (a chain sorted by name lies
/// scattered in memory, and a walk along its links waits for each person in turn).
struct TKeptChainOrder {
    std::uint64_t Edits = 0;
    std::vector<TPerson *> Persons;
    bool Numbered = false; ///< each person's ChainPlace holds its place in Persons
};

class TOpenFamily
{
public:
    TOpenFamily();
    ~TOpenFamily();
    TOpenFamily(const TOpenFamily &) = delete;
    TOpenFamily &operator=(const TOpenFamily &) = delete;

    /// The channel for change notices; it stays with the family object when contents move.
    TFamilyNotices &Notices() const { return *m_notices; }

    /// Empties every piece of state that points into the data or belongs to the file; the
    /// database (its records freed by the caller) stays attached, the notice channel stays.
    void Reset();
    /// Moves everything but the notice channel from the other family into this one and leaves
    /// the other one with this family's old contents.
    void SwapContents(TOpenFamily &other);
    /// Sets the current person and announces it when it moved.
    void MoveCurrentPerson(TPerson *person);
    /// The path of the family's file, empty for a family never saved: the program's family keeps
    /// it mirrored in CurrentFamilyFileName (foundation/AppFolders.h), where readers on any thread
    /// find it; any other family in CurrentFileName.
    QString FileName() const;

    /// True for the program's open family alone, the one the windows show; it stays with the
    /// family object when contents move. Its file name is mirrored for the windows (FileName),
    /// and the windows hear of a file opened into it.
    bool ShownInWindows = false;

    // ---- the data
    TAllData *Database = nullptr;                ///< the records; null until one is attached
    TPerson *PersonChainHead = nullptr;          ///< one person of the chain, null when empty
    TPersonGroupNode *PersonGroupHead = nullptr; ///< one node of the person group, null when empty
    /// Kept by the chain functions (model/PersonChain.h), also while they only read the family.
    mutable TKeptChainOrder KeptChainOrder;
    bool FreeingWholeFile = false; ///< true while every record is freed at once (destructors skip unlisting)
    bool PlaceIndexSuspended = false; ///< changed PLAC values leave the place index alone

    // ---- changed state
    bool DataChanged = false;                  ///< unsaved changes
    bool ChangedSinceRecoverySave = false;     ///< changed since the last recovery save
    std::int32_t DeletedPersonCount = 0;       ///< persons deleted since loading or saving
    std::atomic<bool> SavingInProgress{false}; ///< a save or the recovery save writes the file

    // ---- persons of note
    TPerson *CurrentPerson = nullptr; ///< shown by the navigator, edited by the editor
    /// Three of the search dialog, two of the common-ancestor choice.
    std::array<TPerson *, 5> RememberedPersonChoices{};
    TPerson *StartPerson = nullptr;        ///< the file's fixed start person
    int StartPersonMode = 1;               ///< 0 none, 1 the current person when saving, 2 StartPerson
    TPerson *ColourCodingPerson = nullptr; ///< where the navigator's colour coding starts

    // ---- list filters and picks of the dialogs
    QString ListFilterSurnames;
    QString ListFilterPlaces;
    QString ListFilterEvents;
    QString PickedSurname;
    QString PickedGivenNames;

    // ---- the file
    QString CurrentFileName;     ///< path of the open file, empty for a new family
    int CurrentFileKind = 1;     ///< kind of the file last chosen or opened (a TFamilyFileKind)
    int CurrentFileEncoding = 0; ///< the encoding chosen with it (a TFileEncoding, 0 automatic)
    QString OperationFileName;   ///< file of the running open, import, export or save
    QString FamilyFilePath;      ///< the save dispatcher's default target
    /// The short-date format the stored dates are written in (the file's, else the system's),
    /// and the date context built from it. Any thread may read it.
    TFamilyDates Dates;

    // ---- where the data came from, and the running export
    QByteArray ImportSourceId;     ///< HEAD.SOUR of the GEDCOM file imported last
    QByteArray ImportSourceText;   ///< source program name and version, joined by a blank
    QByteArray ImportSourceName;   ///< HEAD.SOUR.NAME of the GEDCOM file imported last
    QByteArray ImportCharacterSet; ///< HEAD.CHAR of the GEDCOM file imported last, " / " and its VERS
    QByteArray OwnFileCreatorText; ///< program name and version in the header of the own file read last
    QByteArray ExportMediaFolder;  ///< folder the running export copied the media files to, or empty
    /// The programs the data passed through, joined by " + ": ids, names and versions.
    QByteArray OrigSourceIds;
    QByteArray OrigSourceNames;
    QByteArray OrigSourceVersions;
    bool CsvUsesHashRefn = true; ///< identifier columns named "#REFN" (true) or "REFN"

    /// The researcher lines of the Tiny Tafel export: name, address (each line followed by
    /// CR LF) and telephone; entries four and five are only ever emptied.
    std::array<QString, 5> TinyTafelHeader;
    QString &TinyTafelResearcherName() { return TinyTafelHeader[0]; }
    QString &TinyTafelResearcherAddress() { return TinyTafelHeader[1]; }
    QString &TinyTafelResearcherPhone() { return TinyTafelHeader[2]; }

    // ---- place index and value lists of the editors' completion
    TPlaceNameIndex PlaceNameIndex;
    TValueList SurnameList;
    TValueList OccupationList;
    TValueList ReligionList;

private:
    std::unique_ptr<TFamilyNotices> m_notices;
};

/// Sets the family's FreeingWholeFile for the scope's lifetime and restores it after: what is
/// destroyed meanwhile leaves without unlisting or unlinking anything (a whole family going, or
/// records nothing lists or links).
class TWholeFileFreeing
{
public:
    explicit TWholeFileFreeing(TOpenFamily &family) : m_family(family), m_was(family.FreeingWholeFile)
    {
        family.FreeingWholeFile = true;
    }
    ~TWholeFileFreeing() { m_family.FreeingWholeFile = m_was; }
    TWholeFileFreeing(const TWholeFileFreeing &) = delete;
    TWholeFileFreeing &operator=(const TWholeFileFreeing &) = delete;

private:
    TOpenFamily &m_family;
    bool m_was;
};
