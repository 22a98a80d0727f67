// The ancestor side of a poster, step by step: partner order, partner frames, siblings'
// families, and the walk up from a frame to its siblings, parents and step-parents.
#include "charts/RelativesWalk.h"

#include <algorithm>
#include <cstdlib>

#include <QList>

#include "charts/BoardLinks.h"
#include "charts/ChartBoard.h"
#include "charts/WalkSteps.h"
#include "localisation/Settings.h"
#include "model/Person.h"

namespace
{
// Threshold for a person's Mark. While a sibling's family is built, a partner other than the main
// one whose Mark is 10 or more is passed over once the partnerless pass is done, together with the
// children of that family.
constexpr int PartnerSkipFrames = 10;

/// Puts b at the front of a's partner list (adding it when missing).
/// Families of the person in partner order: main, second, the others (no partnerless pass).
QList<int> FamiliesInOrder(const TPerson *p, const TPartnerOrder &o)
{
    // Main and Second go in untested because ChoosePartnerOrder sets them only to families that
    // have a partner. With Main 0, Second 2 and three families the result is 0, 2, 1.
    QList<int> order;
    if (o.Main >= 0)
        order.append(o.Main);
    if (o.Second >= 0)
        order.append(o.Second);
    for (int i = 0, n = p->GetFamilyCount(); i < n; ++i)
        if (i != o.Main && i != o.Second && p->GetPartner(i))
            order.append(i);
    return order;
}

int RelativesWalkPlace(const TArray *b, int row, const TRahmenData *f)
{
    return b->IndexOfFrame(row, f);
}
} // namespace

// Picks the family with the most common children; on a tie the partner with fewer families wins,
// and on a further tie the earlier family stays. An empty takesPart admits everyone. For a null
// person, or one without partners, both fields keep their defaults.
TPartnerOrder ChoosePartnerOrder(const TPerson *p, const std::function<bool(const TPerson *)> &takesPart)
{
    TPartnerOrder o;
    if (!p)
        return o;
    int mainChildren = 0;
    for (int i = 0, n = p->GetFamilyCount(); i < n; ++i) {
        TPerson *x = p->GetPartner(i);
        if (!x || (takesPart && !takesPart(x)))
            continue;
        const int children = x->CountOwnChildrenWithPartner(p);
        if (o.Main < 0) {
            o.Main = i;
            mainChildren = children;
            continue;
        }
        TPerson *main = p->GetPartner(o.Main);
        if (children > mainChildren ||
            (children == mainChildren && x->GetFamilyCount() < main->GetFamilyCount())) {
            // The family that loses its place becomes Second, so a family that never led is not
            // recorded there.
            o.Second = o.Main;
            o.Main = i;
            mainChildren = children;
        }
    }
    // Family 0 fills whichever place is still -1, even if takesPart refused its partner. If both
    // fields then name the same family, Second is cleared so that it is not walked twice.
    if (p->GetFamilyCount() > 0 && p->GetPartner(0)) {
        o.Main = std::max(o.Main, 0);
        o.Second = std::max(o.Second, 0);
    }
    if (o.Main == o.Second)
        o.Second = -1;
    // The lower family index ends up in Main. With 1, 3 and 2 children in families 0, 1 and 2, the
    // loop leaves Main 1 and Second 0, and the result is Main 0, Second 1.
    if (o.Second >= 0 && o.Second < o.Main)
        std::swap(o.Main, o.Second);
    return o;
}

// Returns null once the live count is above the stop limit, so callers must test the result and
// give up. Mark rises with each frame made for a person, which lets the walk ask Mark > 0 before
// searching a row.
TRahmenData *TRelativesWalk::NewFrame(TPerson *person)
{
    if (LiveFrameCount > PosterFrameStop)
        return nullptr;
    TRahmenData *f = Board->NewFrame(person);
    if (person)
        ++person->Mark;
    return f;
}

void TRelativesWalk::DropFrame(TRahmenData *frame)
{
    // The frame's destructor takes back its person's count.
    Board->DeleteFrame(frame);
    --LiveFrameCount;
}

// ---- partners

void TRelativesWalk::AddPartnerFrames(TRahmenData *frame, TPerson *person, int row)
{
    if (!person || person->GetFamilyCount() == 0)
        return;
    TArray *b = Board;
    if (!frame)
        frame = b->GetFrame(row, b->IndexOfPerson(row, person));
    if (!frame)
        return;
    // A frame already enclosed by a partner span gets no partners beside it. If the setting
    // allows, the person gets a second frame and the partners are built around that one. In a row
    // of 10, a frame at place 3 gives index 0 (5 > 3), one at place 5 gives -1.
    if (b->InsidePartnerSpan(row, frame)) {
        if (Settings().Stammposter.STAllePersonen)
            if (TRahmenData *again = NewFrame(person)) {
                const int at = b->RowLength(row) * 0.5 > RelativesWalkPlace(b, row, frame) ? 0 : -1;
                b->InsertFrame(row, at, again);
                again->Row = row;
                AddPartnerFrames(again, person, row);
            }
        return;
    }
    const TPartnerOrder order = ChoosePartnerOrder(person);
    const bool partnerLeft = person->GetFamilyCount() > 1 || person->GetSex() == SexFemale;
    // n is the place after which the next partner goes on the right. Take a row A, P with P at 1
    // and two new partners X (main) and Y: X goes in at 1 and pushes P to 2, n becomes 2, then Y
    // goes in at 3, giving A, X, P, Y.
    int r = -1, n = RelativesWalkPlace(b, row, frame);
    for (int family : FamiliesInOrder(person, order)) {
        TPerson *x = person->GetPartner(family);
        if (!x || frame->HasPartnerPerson(x))
            continue;
        TRahmenData *q = x->Mark > 0 ? b->FindFrameInRow(row, x) : nullptr;
        const bool isNew = !q;
        // At the frame limit the walk ends here; partners placed so far stay on the board.
        if (isNew && !(q = NewFrame(x)))
            return;
        LinkPartnerFrames(frame, q);
        const bool main = family == order.Main;
        if (main) {
            r = isNew ? -1 : RelativesWalkPlace(b, row, q);
            n = r >= 0 ? r : std::max(RelativesWalkPlace(b, row, frame), 0);
        }
        if (isNew) {
            // Children may have been placed under this person before the partner had a frame.
            // Those with a single parent frame are now tied to the new one, provided x really is
            // their father or mother.
            for (TRahmenData *c : frame->Children)
                if (c && c->Parents.size() == 1 && c->Person &&
                    (c->Person->GetFather() == x || c->Person->GetMother() == x))
                    LinkParentChild(q, c);
            if (main && partnerLeft) {
                r = RelativesWalkPlace(b, row, frame);
                b->InsertFrame(row, r, q);
                n = r + 1;
            } else {
                n = std::max(n, RelativesWalkPlace(b, row, frame)) + 1;
                b->InsertFrame(row, n, q);
            }
        }
        q->Row = row;
        if (Settings().Ahnenposter.ATPartnerPartner)
            for (int k = 0, m = x->GetFamilyCount(); k < m; ++k) {
                TPerson *y = x->GetPartner(k);
                if (!y || y == person || q->HasPartnerPerson(y))
                    continue;
                TRahmenData *yf = b->FindFrameInRow(row, y);
                if (yf && std::abs(RelativesWalkPlace(b, row, yf) - RelativesWalkPlace(b, row, q)) > 1 && !frame->HasPartner(q))
                    yf = nullptr;
                if (!yf) {
                    if (!(yf = NewFrame(y)))
                        return;
                    // The partner's other partner goes on the side of q that faces away from the
                    // person's frame, so that it does not separate the couple.
                    if (RelativesWalkPlace(b, row, q) < RelativesWalkPlace(b, row, frame))
                        b->InsertFrame(row, RelativesWalkPlace(b, row, q), yf);
                    else
                        b->InsertFrame(row, RelativesWalkPlace(b, row, q) + 1, yf);
                    n = std::max(n, RelativesWalkPlace(b, row, yf));
                }
                LinkPartnerFrames(yf, q);
                yf->Row = row;
            }
    }
}

void TRelativesWalk::AddPartnersOfPartner(TRahmenData *personFrame, TRahmenData *partnerFrame, int row,
                                          int insertIndex)
{
    if (!Settings().Ahnenposter.ATPartnerPartner || !personFrame || !partnerFrame || !partnerFrame->Person)
        return;
    TArray *b = Board;
    TPerson *x = partnerFrame->Person;
    int k = insertIndex;
    for (int i = 0, n = x->GetFamilyCount(); i < n; ++i) {
        TPerson *y = x->GetPartner(i);
        if (!y || y == personFrame->Person)
            continue;
        TRahmenData *yf = b->FindFrameInRow(row, y);
        // A frame of y is reused if it stands next to the partner's frame, or at any distance if
        // the couple's frames are already linked. Otherwise y gets a new frame.
        if (yf && std::abs(RelativesWalkPlace(b, row, yf) - RelativesWalkPlace(b, row, partnerFrame)) > 1 &&
            !personFrame->HasPartner(partnerFrame))
            yf = nullptr;
        if (!yf) {
            if (!(yf = NewFrame(y)))
                return;
            // With the person on the right, new frames go in at the fixed insertIndex. With the
            // person on the left they follow one another: an insertIndex of 4 gives places 5, 6
            // and so on.
            if (RelativesWalkPlace(b, row, personFrame) > RelativesWalkPlace(b, row, partnerFrame)) {
                b->InsertFrame(row, insertIndex, yf);
                ++k;
            } else {
                b->InsertFrame(row, ++k, yf);
            }
        }
        LinkPartnerFrames(yf, partnerFrame);
        yf->Row = row;
    }
}

// ---- the families of siblings

void TRelativesWalk::AddSiblingFamily(TRahmenData *siblingFrame, int row, bool withChildren,
                                      bool mainPartnerLeft, int limitRow)
{
    TArray *b = Board;
    const TAncestorPosterSettings &at = Settings().Ahnenposter;
    TPerson *p = siblingFrame ? siblingFrame->Person : nullptr;
    if (!p || (at.ATGeschwisterPartner && row < 2) || b->InsidePartnerSpan(row, siblingFrame))
        return;
    // A person met again is expanded only while some partner still has Mark 0. Without this stop
    // the same family would be built again at each meeting. Families without a partner don't count
    // here.
    bool allPartnersFramed = true;
    for (int i = 0, n = p->GetFamilyCount(); i < n; ++i)
        if (TPerson *x = p->GetPartner(i); x && x->Mark == 0)
            allPartnersFramed = false;
    if (p->Mark > 1 && allPartnersFramed)
        return;
    const TPartnerOrder order = ChoosePartnerOrder(p);
    QList<int> passes = FamiliesInOrder(p, order);
    // The entry -1 comes right after the main family, or first if there is none. Passes 0, 2, 1
    // become 0, -1, 2, 1.
    passes.insert(order.Main >= 0 ? 1 : 0, -1); // the pass over children without partner
    bool partnerlessDone = false;
    int o = -1, i = -1; // the sibling's place when the first partner came, and the right end
    for (int family : passes) {
        TPerson *x = family >= 0 ? p->GetPartner(family) : nullptr;
        if (family < 0) {
            partnerlessDone = true;
        } else if (x) {
            if (partnerlessDone && family != order.Main && x->Mark >= PartnerSkipFrames)
                continue;
            if (!siblingFrame->FindPartner(x) &&
                !placeSiblingPartner(siblingFrame, x, row,
                                     family == order.Main && (mainPartnerLeft || p->GetFamilyCount() > 1), o,
                                     i))
                return;
        }
        // Children go into row - 1, so row 1 has no place for them. The pass without a partner is
        // dropped if partners have meanwhile enclosed the sibling's frame.
        if (withChildren && at.ATGeschwisterKinder && row >= 2 &&
            (x || !b->InsidePartnerSpan(row, siblingFrame)) &&
            !addSiblingChildren(siblingFrame, x, row, limitRow))
            return;
    }
}

// Returns false only at the frame limit. o and i live in the caller across all partners of one
// sibling: o is the insert place on the left, i the right end of the group. For a sibling at 4, a
// partner on the left goes in at 4 and i becomes 5; the next one, on the right, goes in at 6.
bool TRelativesWalk::placeSiblingPartner(TRahmenData *siblingFrame, TPerson *x, int row, bool leftOfSibling,
                                         int &o, int &i)
{
    TArray *b = Board;
    TRahmenData *xf = b->FindFrameInRow(row, x);
    if (xf && b->PartnerFrameBetween(xf, siblingFrame))
        xf = nullptr;
    // An existing frame serves as it stands only if it is already linked to the sibling or is the
    // last in the row.
    const bool needNew = !xf || (RelativesWalkPlace(b, row, xf) != b->RowLength(row) - 1 && !siblingFrame->HasPartner(xf));
    if (o < 0)
        o = i = RelativesWalkPlace(b, row, siblingFrame);
    bool made = false;
    if (needNew) {
        // A frame of the partner right beside the sibling on its side serves.
        const int beside = leftOfSibling ? i - 1 : i + 1;
        if (beside >= 0 && b->GetPerson(row, beside) == x) {
            xf = b->FindFrameInRow(row, x);
        } else {
            if (!(xf = NewFrame(x)))
                return false;
            made = true;
            if (leftOfSibling)
                b->InsertFrame(row, o, xf);
            else
                b->InsertFrame(row, i + 1, xf);
            ++i;
        }
    }
    LinkPartnerFrames(siblingFrame, xf);
    if (Settings().Ahnenposter.ATPartnerPartner)
        for (int k = 0, n = x->GetFamilyCount(); k < n; ++k) {
            TPerson *y = x->GetPartner(k);
            // Here a frame of y anywhere on the board is enough to skip y, not just one nearby in
            // this row.
            if (!y || y == siblingFrame->Person || y->Mark > 0)
                continue;
            TRahmenData *yf = NewFrame(y);
            if (!yf)
                return false;
            ++i;
            b->InsertFrame(row, RelativesWalkPlace(b, row, xf) < RelativesWalkPlace(b, row, siblingFrame) ? o : i, yf);
            LinkPartnerFrames(xf, yf);
            yf->Row = row;
        }
    if (!made)
        ++x->Mark; // a reused frame counts again: the partner is met once more
    xf->Row = row;
    return true;
}

// Returns false only at the frame limit, which also ends the caller's walk. A null x selects the
// children without a known partner.
bool TRelativesWalk::addSiblingChildren(TRahmenData *siblingFrame, TPerson *x, int row, int limitRow)
{
    TArray *b = Board;
    TPerson *p = siblingFrame->Person;
    TRahmenData *xf = x ? siblingFrame->FindPartner(x) : nullptr;
    const int younger = row - 1;
    bool placeKnown = false;
    int q = -1;
    for (int k = 0, n = p->CountOwnChildrenWithPartner(x); k < n; ++k) {
        TPerson *c = p->GetOwnChildWithPartner(k, x);
        if (!c)
            continue;
        TRahmenData *known = siblingFrame->FindChild(c);
        if (!known && xf)
            known = xf->FindChild(c);
        // The child already hangs under one of the two parents, so only the links are completed
        // and no second frame is made.
        if (known) {
            LinkParentChild(siblingFrame, known);
            if (xf)
                LinkParentChild(xf, known);
            continue;
        }
        // The insert place is worked out once, at the first child that needs a frame, and then
        // carried along from child to child.
        if (!placeKnown) {
            placeKnown = true;
            const int v = RelativesWalkPlace(b, row, xf ? xf : siblingFrame);
            const int left = b->LastChildIndexBefore(row, v), right = b->FirstChildIndexAfter(row, v);
            q = right < 0 ? -1 : left < 0 ? 0 : b->FindFreeInsertIndex(younger, left, true, right);
        }
        TRahmenData *cf = NewFrame(c);
        if (!cf)
            return false;
        // The child goes before the frame at q, and before that frame's partners without parents.
        const TRahmenData *g = q >= 0 ? b->GetFrame(younger, q) : nullptr;
        // With g at 5, a parentless partner of g at 4 and a frame with parents at 3, q ends at 4.
        // Inserting at 5 would split that couple.
        while (g && q > 0 && g->HasPartner(b->GetFrame(younger, q - 1)) &&
               b->GetFrame(younger, q - 1)->Parents.empty())
            --q;
        b->InsertFrame(younger, q, cf);
        cf->Row = younger;
        LinkParentChild(siblingFrame, cf);
        if (xf)
            LinkParentChild(xf, cf);
        cf->LinkSiblings();
        // The recursion works one row lower each time, so it runs out at the youngest row.
        if (c->GetFamilyCount() > 0 || c->CountOwnChildren() > 0)
            AddSiblingFamily(cf, younger, true, c->GetSex() == SexFemale, limitRow);
        // The recursion may have added frames to this row, so the old index is stale. Looking g up
        // again keeps the next child before g and after its elder siblings' frames; a q of -1
        // stays as it is.
        if (q >= 0)
            q = g ? RelativesWalkPlace(b, younger, g) : RelativesWalkPlace(b, younger, cf) + 1;
    }
    return true;
}
