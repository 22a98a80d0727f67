// Godparent and witness back-references: the registration of the events at
// which a person stands as godparent or marriage witness, their upkeep when
// facts go away, and the small collections and menus built from them.
//
// The lists live in TPerson and point at level-1 event nodes of other records
// without owning them. They are rebuilt after loading
// (TAllData::RebuildPersonBackReferences); the editors add and remove entries
// as they change links; a destroyed level-1 fact drops itself from every list
// through the node's FactDestroyed service installed here.
#pragma once

#include <QString>

#include <vector>

class TMyData;

/// One entry of the editor's back-reference menu.
struct TBackReferenceMenuItem {
    QString Caption;     ///< the godchild, or "husband / wife" of the family
    int ImageIndex = 31; ///< 17 male, 30 female, 31 other or no person
    int Tag = 0;         ///< index in the person's back-reference list
};

/// Image indexes of the menu entries by sex.
inline constexpr int kMaleImageIndex = 17;
inline constexpr int kFemaleImageIndex = 30;
inline constexpr int kUnknownSexImageIndex = 31;

/// While one lives on a thread, the godparent and witness flags of the tags are looked up once
/// a tag: for registering the back-references of a whole family at once, while the tag
/// definitions stay as they are. Scopes may nest.
class TBackReferenceSweep
{
public:
    TBackReferenceSweep();
    ~TBackReferenceSweep();
    TBackReferenceSweep(const TBackReferenceSweep &) = delete;
    TBackReferenceSweep &operator=(const TBackReferenceSweep &) = delete;

    /// The godparent (person) or witness (family) flag of the node's tag, remembered by the
    /// running sweep when there is one.
    static bool FlagOfTag(bool family, const TMyData *node);

private:
    TBackReferenceSweep *m_outer;
    std::vector<qint8> m_indiFlags; // by tag id: -1 not looked up yet, else 0 or 1
    std::vector<qint8> m_famFlags;
};

/// Registers the family's witness-bearing events with their witnesses; true
/// when at least one was registered, false for a missing record.
bool RegisterFamilyBackReferences(TMyData *family);

/// The marriage witnesses written as text on an event: its _WITN lines, those
/// of its record, its _SHAN lines of ROLE "Witness" and its WITN lines,
/// joined with ", ".
QString GetWitnessesText(const TMyData *event);

/// Installs the clean-up of the lists for destroyed facts (idempotent).
void InstallBackReferenceServices();
