// The navigator's persons: the ancestor slots around the centre person, the
// partners and the page of children shown, the markers' generation counts and
// the colours and hints of filled and empty boxes.
#pragma once

#include "foundation/ColorUtils.h"

#include <QList>
#include <QString>

#include <memory>

class TPerson;

/// Slots numbered like an ancestor table: 1 the centre, 0 the partner, 2n the
/// father and 2n+1 the mother of slot n.
inline constexpr int NaviSlotCount = 64;
inline constexpr int NaviChildPageSize = 10;
inline constexpr int NaviMinGenerations = 5;
inline constexpr int NaviMaxGenerations = 7;

/// The generation column count held within 5 to 7.
int ClampNaviGenerations(int generations);
/// Number of slots filled and shown for P generation columns: 2^(P-1).
int GetNaviShownSlotCount(int generations);
/// Generation level of an ancestor slot: 0-1 level 1, 2-3 level 2, ... 32-63
/// level 6; -1 for any other number. Child boxes are level 0.
int GetNaviSlotGeneration(int slot);
/// The box a slot's text pairs with: n-1 for an odd n, n+1 for an even one.
int GetNaviPairSlot(int slot);

/// Generations following a person, counted up to limit; limit + 1 when there are
/// more; 0 without a person. Persons met twice (pedigree collapse) count once.
int GetAncestorGenerations(const TPerson *person, int limit);
int GetDescendantGenerations(const TPerson *person, int limit);
/// Hint of an ancestor or descendant marker for g further generations.
QString GetNaviGenerationsHint(int generations);

/// Box colour of a person: male, female or unknown colour by sex code;
/// the button face colour without a person.
TWinColor GetNaviBoxColour(const TPerson *person);
/// The colour of a box without a person ("button face").
TWinColor NaviEmptyBoxColour();

/// The navigator's state for one centre person.
class TNaviModel
{
public:
    TNaviModel();
    ~TNaviModel();

    /// Fills the slots, partners and children for the person and partner; returns
    /// true when the centre stayed the same (a refresh). A null person empties
    /// everything.
    bool Build(TPerson *person, TPerson *partner);
    /// The partner ShowPerson passes for the person: slot 0 when it is still a
    /// partner of the person already in the centre, else the first family's partner.
    TPerson *ChoosePartner(TPerson *person) const;
    /// The children of the family at NaviPartnerIndex in whole pages of ten.
    void FillNaviChildren(TPerson *person);
    /// Moves the child page back into the list.
    void NormaliseChildPage();
    /// Shows the next partner's family (with its children from the first page).
    void SwapPartner();
    void PageUp();
    void PageDown();

    TPerson *Centre() const { return SlotPerson(1); }
    TPerson *SlotPerson(int slot) const;
    /// The person of child box i (0-9) on the current page; null when none.
    TPerson *ChildOnPage(int i) const;
    /// Number of children shown on the current page (at least 1 box).
    int ChildBoxCountOnPage() const;
    bool HasPreviousChildPage() const { return NaviChildPage > 0; }
    bool HasNextChildPage() const { return NaviChildPage + NaviChildPageSize < NaviChildren.size(); }
    /// The partner box shows (the centre has at least one family).
    bool PartnerBoxVisible() const { return NaviPartners && !NaviPartners->isEmpty(); }
    bool CanSwap() const { return NaviPartners && NaviPartners->size() > 1; }
    /// An empty slot where a person can be added: the partner slot, or an
    /// empty parent slot whose child slot holds a person.
    bool IsAddableSlot(int slot) const;
    /// Hint and colour of an empty slot (placeholder box).
    QString EmptySlotHint(int slot) const;
    TWinColor EmptySlotColour(int slot) const;

    QList<TPerson *> NaviPersons;
    std::unique_ptr<QList<TPerson *>> NaviPartners;
    int NaviPartnerIndex = 0;
    QList<TPerson *> NaviChildren;
    int NaviChildPage = 0;

private:
    void fillAncestors();
};
