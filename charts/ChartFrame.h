// A person frame of a chart (TRahmenData): the box that shows one person and a node of
// the chart graph, linked to the frames of its parents, children, partners and siblings.
//
// Ownership: a frame owns its four link lists, never the person nor the linked frames.
// Frames made through a board (TArray::NewFrame) belong to that board's chart run and are
// freed with it on every path; the board's row lists never own them.
#pragma once

#include <cstdint>
#include <vector>

class TPerson;
class TArray;
class TRahmenData;

using TFrameList = std::vector<TRahmenData *>;

/// Frames made while a chart is built; the chart drivers set it to 0 before they start and
/// compare it with their size limits. The constructor adds 1; the walks subtract 1 for a
/// frame they delete again while building.
extern int LiveFrameCount;

/// The 0.15 share of a frame's width kept free at both ends of a couple's line.
inline constexpr double CoupleLineInsetShare = 0.15;

class TRahmenData
{
public:
    explicit TRahmenData(TPerson *person);
    ~TRahmenData();
    TRahmenData(const TRahmenData &) = delete;
    TRahmenData &operator=(const TRahmenData &) = delete;

    std::int32_t X = 1; ///< layout units; exactly 1 means "not placed yet"
    std::int32_t Y = 0;
    std::int32_t Row = 0;
    std::int64_t Group = 0; ///< compaction group key, 0 = none
    bool Shifted = false;
    bool Shifted2 = false;
    TPerson *Person = nullptr;
    TFrameList Parents; ///< only positions 0 and 1 are consulted
    TFrameList Children;
    TFrameList Partners; ///< positions 0 and 1 stand beside the frame
    TFrameList Siblings;

    // ---- linking (one direction; refused for null, self and a second frame of a person)
    bool AddParent(TRahmenData *frame);
    bool AddChild(TRahmenData *frame);
    bool AddPartner(TRahmenData *frame);
    bool AddSibling(TRahmenData *frame);
    void RemoveParent(TRahmenData *frame);
    void RemoveChild(TRahmenData *frame);
    void RemovePartner(TRahmenData *frame);
    void RemoveSibling(TRahmenData *frame);
    /// Removes this frame from every sibling's list and empties its own (null entries stay).
    void UnlinkSiblings();

    // ---- membership and lookup
    bool HasParent(const TRahmenData *f) const;
    bool HasChild(const TRahmenData *f) const;
    bool HasPartner(const TRahmenData *f) const;
    bool HasSibling(const TRahmenData *f) const;
    bool HasParentPerson(const TPerson *p) const { return FindIn(Parents, p) != nullptr; }
    bool HasChildPerson(const TPerson *p) const { return p && FindIn(Children, p) != nullptr; }
    bool HasPartnerPerson(const TPerson *p) const { return FindIn(Partners, p) != nullptr; }
    bool HasSiblingPerson(const TPerson *p) const { return FindIn(Siblings, p) != nullptr; }
    TRahmenData *FindParent(const TPerson *p) const { return FindIn(Parents, p); }
    TRahmenData *FindChild(const TPerson *p) const { return FindIn(Children, p); }
    TRahmenData *FindPartner(const TPerson *p) const { return FindIn(Partners, p); }
    TRahmenData *FindSibling(const TPerson *p) const { return FindIn(Siblings, p); }
    TRahmenData *LeftmostSibling();
    TRahmenData *RightmostSibling();
    int RightmostPartnerX() const;
    int SiblingsRightX(int margin) const;
    int SiblingsLeftX(int margin) const;
    bool HasSingleParentChild() const;
    bool HasChildNotWith(const TRahmenData *frame) const;
    int CountMarkedParents() const;
    int CountChildrenWith(const TRahmenData *partner) const;
    int ChildIndexWith(const TRahmenData *child, const TRahmenData *partner) const;
    bool IsFatherOfChildren() const;
    bool SiblingHasParent(const TRahmenData *frame) const;
    bool CarriesChildLine() const;
    /// The child frames of this frame that belong to the couple with partner (partner null:
    /// children with exactly one parent frame).
    bool BelongsToCouple(const TRahmenData *child, const TRahmenData *partner) const;
    bool ChildrenWithinReach(const TRahmenData *partner, int frameWidth, double factor) const;
    int ChildrenOverhang(const TRahmenData *partner, int frameWidth, const TRahmenData *lineFrame,
                         double factor) const;
    int ChildrenOverhangDefault(const TRahmenData *partner, int frameWidth, double factor) const
    {
        return ChildrenOverhang(partner, frameWidth, nullptr, factor);
    }

    // ---- groups of the compaction (explicit stack: any chart size)
    /// Gives key to every frame reachable without passing a frame that has a group; the
    /// frames marked are appended to marked when it is given.
    void MarkConnected(std::int64_t key, TFrameList *marked = nullptr);
    /// As MarkConnected with key 1 along partner and sibling links only.
    void MarkPartnersAndSiblings(TFrameList *marked = nullptr);

    // ---- sibling building
    void LinkSiblings();
    void JoinSibling(TRahmenData *frame);
    void LinkChildrenOfSiblings();

private:
    friend class TArray;
    static TRahmenData *FindIn(const TFrameList &list, const TPerson *p);
    bool AddTo(TFrameList &list, TRahmenData *frame);
    void DetachFromNeighbours();
    // Where the frame stands on its board (kept by TArray for position lookups).
    int m_boardRow = 0; ///< 1-based, 0 = on no board
    int m_boardPos = 0;
    bool m_ownedByBoard = false;
};

/// Links the two frames as parent and child, both ways.
void LinkParentChild(TRahmenData *parent, TRahmenData *child);

/// Where the line from the couple a/b down to their children starts.
int CoupleLineX(const TRahmenData *a, const TRahmenData *b);
/// The frame at which that line starts, null when it starts between the two.
TRahmenData *CoupleLineFrame(TRahmenData *a, TRahmenData *b);
/// The first parent frame of child that is not frame.
TRahmenData *OtherParentFrame(const TRahmenData *child, const TRahmenData *frame);
