// The poster drivers: the start row of the ancestor poster and the hourglass, the
// descendant half of the hourglass, the partners' ancestors, the growth passes within the
// frame limits, the tidy-up and the finishing parameters of each kind.
#include "charts/Posters.h"
#include "mainwindow/ProgramFamily.h"

#include <memory>

#include "charts/ChartBoard.h"
#include "charts/ChartLayout.h"
#include "charts/DescendantWalk.h"
#include "charts/HourglassWalk.h"
#include "charts/LineCharts.h"
#include "charts/RelativesWalk.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonChainHelpers.h"

namespace
{
// Upper bound for the growth loops, which otherwise end with the first pass that adds no frame.
constexpr int GrowthPasses = 9;

int KnownParents(const TPerson *p)
{
    return (p->GetFather() ? 1 : 0) + (p->GetMother() ? 1 : 0);
}

/// The frame's place after a walk (the loops go on right of it); the old place when it left.
int PlaceAfter(const TArray &b, int row, const TRahmenData *f, int old)
{
    const int i = b.IndexOfFrame(row, f);
    return i >= 0 ? i : old;
}

// Inserts the frame before the one now at the index; a negative index, or one at or past the row's
// end, appends it.
void Place(TArray &b, int row, TRahmenData *f, int at)
{
    if (at < 0 || at >= b.RowLength(row))
        b.AddFrame(row, f);
    else
        b.InsertFrame(row, at, f);
    f->Row = row;
}

/// The frames of every person as its Mark (the finishing steps and the drawing read them).
void RecountFrames(TArray &b)
{
    ClearAllPersonMarks(CurrentFamily());
    b.CountPersonFrames();
}

// Builds the board of one ancestor poster or hourglass; Build runs the private steps in their
// required order. The settings are held by reference, so they must stay unchanged while it runs.
// The walk keeps a plain pointer to the board, which is why the board is declared before it.
class TAncestorRun
{
public:
    TAncestorRun(TPerson *start, bool hourglass)
        : P(start), Hourglass(hourglass), at(Settings().Ahnenposter), st(Settings().Stammposter),
          board(std::make_unique<TArray>()), walk(board.get())
    {
        // Siblings are switched off as well when their generations are limited to fewer than one:
        // a limit of 0 gives false, a limit of 1 leaves them on.
        S = at.ATGeschwister && !(at.ATGwNichtAlleGen && at.ATGwMaxAnzGen < 1);
    }

    bool Build();

    TPerson *P;
    bool Hourglass;
    const TAncestorPosterSettings &at;
    const TDescendantPosterSettings &st;
    std::unique_ptr<TArray> board;
    TRelativesWalk walk;
    TFrameLimitCheck limits;
    TRahmenData *startFrame = nullptr;
    bool S = false;
    // Row of the start person: 1 for the plain poster, the last row of the descendant half for the
    // hourglass.
    int R = 1;
    int limitRow = -1;

private:
    void descendantHalf();
    void startRowWithSiblings();
    void startRowWithoutParents(TPerson *parent);
    void partnersAncestors();
    void halfSiblingsDescendants();
    void grow();
};

// Lays out the descendants with the start person in row 1, then turns the board over, so that the
// start person's generation ends up in the last row and the ancestors can go on in the rows after
// it. The marks are recounted because the later steps expect frame counts in them.
void TAncestorRun::descendantHalf()
{
    const int limit = st.STNichtAlleGen ? st.STMaxAnzGen : -1;
    THourglassWalk descendants(board.get());
    // With S set, the start row adds the siblings itself later on, so here they are brought in
    // only without it.
    if (!S && st.STProbandenGeschwister)
        descendants.AddSiblingsWithDescendants(startFrame, 1, true, true, limit);
    else
        descendants.AddDescendants(startFrame, 1, limit);
    board->ReverseRows();
    RecountFrames(*board);
}

// Fills the start row from the children the parents have together, in their stored order, so the
// start person takes its place among its siblings. A child already standing in the row gets no
// second frame; in the hourglass it may come from the descendant half and is then joined to the
// start frame as a sibling.
void TAncestorRun::startRowWithSiblings()
{
    TPerson *father = P->GetFather();
    TPerson *mother = P->GetMother();
    // With only the mother known she takes the first parent's place, so the loop below needs just
    // one non-null parent; if that is still null, neither is known.
    if (!father)
        std::swap(father, mother);
    if (!father) {
        startRowWithoutParents(nullptr);
        return;
    }
    int u = -1;
    for (int i = 0; i < father->CountOwnChildrenWithPartner(mother); ++i) {
        TPerson *child = father->GetOwnChildWithPartner(i, mother);
        if (!child)
            continue;
        const int t = board->IndexOfPerson(R, child);
        if (t >= 0) {
            if (!Hourglass)
                continue;
            if (TRahmenData *f = board->GetFrame(R, t); f != startFrame)
                startFrame->JoinSibling(f);
            continue;
        }
        TRahmenData *frame = startFrame;
        if (child == P) {
            // From here on siblings are inserted at the start person's index instead of being
            // appended, which leaves the start person to the right of them. Leaving partner frames
            // aside, children A, P, C, D become A, P, then A, C, P, then A, D, C, P.
            if (at.ATPartner && at.ATProbandPartnerVorfahren && P->HasPartnerWithParents())
                u = board->RowLength(R);
            ++P->Mark;
        } else {
            // No frame for a sibling ends the filling of the row; what has been placed so far
            // stays.
            if (!(frame = walk.NewFrame(child)))
                return;
            startFrame->AddSibling(frame);
            frame->AddSibling(startFrame);
            startFrame->JoinSibling(frame);
        }
        Place(*board, R, frame, u);
        if (at.ATPartner)
            walk.AddPartnerFrames(frame, child, R);
    }
}

// Start row for a person with neither parent known, whose siblings can then be taken only from the
// person's own sibling list. The start frame is kept, replaced by a frame of the same person
// already in the row, or placed as new; the siblings follow from last to first.
void TAncestorRun::startRowWithoutParents(TPerson *)
{
    TRahmenData *found = board->FindFrameInRow(R, P);
    if (found == startFrame) {
        // Placed already by the hourglass's descendant half.
    } else if (found) {
        ++P->Mark; // the uncounted start frame takes nothing from the found frame's count
        board->DeleteFrame(startFrame);
        // Lowered by hand so that the dropped frame no longer counts towards the frame limits.
        --LiveFrameCount;
        startFrame = found;
    } else {
        ++P->Mark;
        Place(*board, R, startFrame, -1);
    }
    if (at.ATPartner)
        walk.AddPartnerFrames(startFrame, P, R);
    for (int i = P->GetSiblingCount() - 1; i >= 0; --i) {
        TPerson *s = P->GetSibling(i);
        if (!s)
            continue;
        TRahmenData *frame = board->FindFrameInRow(R, s);
        if (!frame) {
            if (!(frame = walk.NewFrame(s)))
                return;
            startFrame->AddSibling(frame);
            frame->AddSibling(startFrame);
            startFrame->JoinSibling(frame);
            Place(*board, R, frame, -1);
        }
        if (at.ATPartner)
            walk.AddPartnerFrames(frame, s, R);
    }
}

// Adds the ancestors of the start person's partners, then the children of each partner's first
// parent, which brings in the partner's siblings. Both loops run over copies of the partner list,
// because the walks may change the original, and check that a frame is still on the board before
// using it.
void TAncestorRun::partnersAncestors()
{
    if (!at.ATPartner || !at.ATProbandPartnerVorfahren)
        return;
    for (TRahmenData *p : TFrameList(startFrame->Partners)) {
        if (!p || !p->Person || !p->Person->HasParents() || !board->ContainsFrame(p))
            continue;
        const int row = board->BoardRowOf(p);
        // For a couple without further partners, the partner is tried at the start frame's place;
        // if it still stands inside a foreign sibling span there, it goes back to its old index.
        if (startFrame->Partners.size() == 1 && p->Partners.size() == 1 &&
            board->InsideForeignSiblingSpan(row, p)) {
            const int m = board->IndexOfFrame(row, p);
            const int w = board->IndexOfFrame(R, startFrame);
            board->MoveFrame(row, m, w);
            if (board->InsideForeignSiblingSpan(row, p))
                board->MoveFrame(row, board->IndexOfFrame(row, p), m);
        }
        walk.AddRelatives(p, row, false, limitRow);
    }
    for (TRahmenData *p : TFrameList(startFrame->Partners)) {
        TRahmenData *f = p && !p->Parents.empty() ? p->Parents[0] : nullptr;
        if (!f || !board->ContainsFrame(f))
            continue;
        // Descendants are placed towards higher row numbers, while the ancestors lie there on this
        // board, so it is turned over for the call. Row and index must be looked up after the
        // turn, since the turn changes the row.
        board->ReverseRows();
        const int row = board->BoardRowOf(f);
        PlaceDescendantFrames(board.get(), f, row, false, board->IndexOfFrame(row, f), 1);
        board->ReverseRows();
    }
}

void TAncestorRun::halfSiblingsDescendants()
{
    for (TRahmenData *s : TFrameList(startFrame->Siblings))
        for (TRahmenData *p : startFrame->Parents)
            if (s && p)
                LinkParentChild(p, s);
    board->ReverseRows();
    for (int i = 0; i < P->GetSiblingCount(); ++i) {
        TPerson *s = P->GetSibling(i);
        // A sibling with both parents in common is passed over; one sharing just the mother or
        // just the father goes on.
        if (!s || (s->GetMother() == P->GetMother() && s->GetFather() == P->GetFather()))
            continue;
        TRahmenData *f = board->FindFrame(s);
        // A frame that already has partners or children has been walked, and a person without
        // families and children has nothing to add.
        if (!f || !f->Partners.empty() || !f->Children.empty() ||
            (s->GetFamilyCount() == 0 && s->CountOwnChildren() == 0))
            continue;
        limitRow = st.STNichtAlleGen ? st.STMaxAnzGen : -1;
        // Both fields may still hold values from the earlier walks, so they are zeroed before the
        // descendant walk starts at this frame.
        f->Group = 0;
        s->Mark = 0;
        THourglassWalk(board.get()).AddDescendantsPlaced(f, board->BoardRowOf(f), false, limitRow);
    }
    board->ReverseRows();
}

// Alternates between adding missing ancestors and siblings and, on the reversed board, missing
// descendants and partners. One kind of addition can open gaps for the other, so passes repeat
// until one adds no frame, the limits stop the run or the pass count is used up.
void TAncestorRun::grow()
{
    int passes = GrowthPasses;
    int before = 0;
    do {
        before = LiveFrameCount;
        limits.Check();
        if (at.ATMehrVorfahren && !limits.Stopped) {
            // The hourglass takes up ancestors from the start person's row upwards, leaving the
            // descendant half alone.
            const int first = Hourglass ? std::max(board->BoardRowOf(startFrame), 1) : 1;
            for (int g = first; g <= board->RowCount(); ++g)
                for (int m = 0; m < board->RowLength(g); ++m) {
                    TRahmenData *f = board->GetFrame(g, m);
                    // Past the stop limit the loops run out without adding anything more; the next
                    // limit check then tells the user.
                    if (LiveFrameCount > PosterFrameStop || !f->Person)
                        continue;
                    // A difference between the recorded relatives and the linked frames marks a
                    // gap: a person with two parents and three siblings whose frame has two
                    // parents and one sibling is walked again.
                    if (KnownParents(f->Person) != int(f->Parents.size()) ||
                        f->Person->GetSiblingCount() != int(f->Siblings.size())) {
                        walk.AddRelatives(f, g, false, limitRow);
                        // The walk may insert frames to the left. If this frame moves from index 4
                        // to 6, the loop must go on at 7; otherwise it would visit frames again.
                        m = PlaceAfter(*board, g, f, m);
                    }
                }
        }
        limits.Check();
        if (at.ATMehrNachkommen && !limits.Stopped) {
            board->ReverseRows();
            // On the reversed board the oldest generation is in row 1, so the hourglass stops at
            // the start person's row and adds no descendants for the rows below it.
            const int last = Hourglass ? board->BoardRowOf(startFrame) : board->RowCount();
            for (int g = 1; g <= last && g <= board->RowCount(); ++g)
                for (int m = 0; m < board->RowLength(g); ++m) {
                    TRahmenData *f = board->GetFrame(g, m);
                    if (LiveFrameCount > PosterFrameStop || !f->Person)
                        continue;
                    if (f->Person->CountOwnChildren() != int(f->Children.size()) ||
                        f->Person->CountPartners() != int(f->Partners.size())) {
                        PlaceDescendantFrames(board.get(), f, g, false, m, board->RowCount());
                        m = PlaceAfter(*board, g, f, m);
                    }
                }
            board->ReverseRows();
        }
    } while (!limits.Stopped && LiveFrameCount > before && --passes > 0);
    limits.Check();
}

// Runs the steps in order: descendant half, start row, ancestors of the start person, partners'
// ancestors, half-siblings' descendants, growth and tidy-up. Returns false when no start frame is
// left or the limits stopped the run; the board is then unfinished and must not be used.
bool TAncestorRun::Build()
{
    ClearAllPersonMarks(CurrentFamily());
    startFrame = board->NewFrame(P);
    if (Hourglass)
        descendantHalf();
    R = std::max(board->RowCount(), 1);
    if (S)
        startRowWithSiblings();
    else if (at.ATPartner) {
        if (const int t = board->IndexOfPerson(R, P); t < 0) {
            ++P->Mark;
            // Without siblings the start row needs just the start person. When another frame
            // already shows the person there, that one takes over as start frame and the unused
            // one is deleted.
            Place(*board, R, startFrame, -1);
        } else if (TRahmenData *found = board->GetFrame(R, t); found != startFrame) {
            ++P->Mark;
            board->DeleteFrame(startFrame);
            --LiveFrameCount;
            startFrame = found;
        }
        walk.AddPartnerFrames(startFrame, P, R);
        // Children placed by the descendant half may lack their second parent, whose frame may
        // have been added only now. They are linked when the partner is really a parent of the
        // child and the child's frame has fewer than two parents.
        if (Hourglass)
            for (TRahmenData *ch : TFrameList(startFrame->Children))
                for (TRahmenData *p : startFrame->Partners)
                    if (ch && p && ch->Parents.size() < 2 && !p->HasChild(ch) && p->Person && ch->Person &&
                        p->Person->HasChild(ch->Person))
                        LinkParentChild(p, ch);
    }
    startFrame->Row = R;
    walk.StartPersonRow = Hourglass ? board->RowCount() - 1 : 0;
    // The generation limit counts the start person's own generation. With three rows in the
    // descendant half the start person is in row 3 and StartPersonRow is 2, so a maximum of 4
    // gives row 6: rows 3 to 6 are four generations. In the plain poster the limit is the row
    // itself.
    limitRow = !at.ATNichtAlleGen ? -1 : (Hourglass ? walk.StartPersonRow + at.ATMaxAnzGen : at.ATMaxAnzGen);
    startFrame->Group = 1; // ancestor numbers: 2n for the father, 2n + 1 for the mother
    // With neither siblings nor partners wanted, the start frame has not been placed yet, and the
    // walk is told to do it. A failed walk gives up the start frame only in that case.
    const bool isNew = !board->ContainsFrame(startFrame);
    if (isNew)
        ++P->Mark;
    if (!walk.AddRelatives(startFrame, R, isNew, limitRow) && isNew)
        startFrame = nullptr;
    if (!startFrame)
        return false;
    partnersAncestors();
    if (Hourglass && st.STProbandenGeschwister)
        halfSiblingsDescendants();
    walk.StartPersonRow = 0;
    board->MoveLonePartners();
    grow();
    if (limits.Stopped)
        return false;
    RecountFrames(*board);
    board->LinkAllSiblings();
    board->MoveLonePartners();
    board->MoveLonePartners();
    RecountFrames(*board);
    return true;
}

/// Merges a partner frame into the neighbour of its partner that shows the same person.
void MergeDuplicatePartners(TArray &b)
{
    // Expects Mark to hold the frame counts, so the frames must be recounted before the call. The
    // outermost frames of a row are not visited as centres, which gives each visited frame a
    // neighbour on both sides; rows with fewer than three frames are left as they are.
    for (int g = 1; g <= b.RowCount(); ++g)
        for (int i = 1; i <= b.RowLength(g) - 2; ++i) {
            TRahmenData *F = b.GetFrame(g, i);
            for (size_t k = 0; k < F->Partners.size(); ++k) {
                TRahmenData *P = F->Partners[k];
                // A partner frame is given up only if its person has another frame and it carries
                // no parents or siblings, whose links would be lost. Its children are passed on
                // below.
                if (!P || !P->Person || P->Person->Mark < 2 || !P->Parents.empty() || !P->Siblings.empty())
                    continue;
                TRahmenData *into = nullptr;
                for (TRahmenData *n : {b.GetFrame(g, i - 1), b.GetFrame(g, i + 1)})
                    if (!into && n && n != P && n->Person == P->Person && !F->HasPartner(n))
                        into = n;
                if (!into)
                    continue;
                // Copied first, because deleting the frame unlinks its children.
                const TFrameList children = P->Children;
                b.DeleteFrame(P); // unlinks it and lowers its person's count
                F->AddPartner(into);
                into->AddPartner(F);
                for (TRahmenData *ch : children)
                    if (ch)
                        LinkParentChild(into, ch);
                // The deletion can shift this frame, so its index is looked up again; at least 1
                // keeps a left neighbour in reach.
                i = std::max(b.IndexOfFrame(g, F), 1);
                // The partner list has changed, so its scan starts over: the loop's increment
                // wraps this value round to 0.
                k = size_t(-1);
            }
        }
}
} // namespace

// Tests the stop limit before the question limit, so a chart beyond the stop limit is refused
// without asking. The question is put once per object; a refusal stops the run just as the hard
// limit does. Once Stopped is set, further calls return at once and no message is repeated.
void TFrameLimitCheck::Check()
{
    if (Stopped)
        return;
    if (LiveFrameCount > PosterFrameStop) {
        ShowAppMessageBox(FormatLangTextCountCount("TafelTooBigStop", PosterFrameStop, LiveFrameCount),
                          MB_ICONERROR | MB_OK);
        Stopped = true;
    } else if (!m_asked && LiveFrameCount > PosterFrameQuestion) {
        m_asked = true;
        if (!AskLargeChartQuestion(PosterFrameQuestion, LiveFrameCount, "TafelTooBigContinue"))
            Stopped = true;
    }
}

std::unique_ptr<TArray> BuildAncestorPosterBoard(TPerson *start, bool hourglass)
{
    // The count is shared by the poster builders, so each build starts it from zero.
    LiveFrameCount = 0;
    if (!start)
        return {};
    TAncestorRun run(start, hourglass);
    if (!run.Build())
        return {};
    run.board->LargeChartAgreed = run.limits.Agreed();
    // A member is not moved implicitly on return, and the unique pointer cannot be copied.
    return std::move(run.board);
}

int CreateAncestorPoster(TChartBuilder &builder, TPerson *start, const TPosterOptions &options,
                         bool hourglass, bool firstCreation)
{
    const TAncestorPosterSettings &at = Settings().Ahnenposter;
    std::unique_ptr<TArray> board = BuildAncestorPosterBoard(start, hourglass);
    if (!board)
        return 0;
    board->ClearMarks(); // the layout groups frames by this field
    const bool siblings = at.ATGeschwister && !(at.ATGwNichtAlleGen && at.ATGwMaxAnzGen < 1);
    const bool kinship = options.Kind == PosterKind::Kinship;
    const bool sheet = hourglass || at.ATAllePersonen;
    TChartFinish finish;
    finish.StartPos = options.StartPos;
    finish.FrameWidthMm = options.FrameWidthMm;
    // Without a layout person the chart is laid out for all persons, as in the sheet, hourglass
    // and kinship kinds.
    finish.LayoutPerson = kinship || sheet ? nullptr : start;
    finish.StartPerson = options.FirstShown ? options.FirstShown : start;
    finish.ParentsBelow = options.StartPos == 0;
    finish.SiblingScanRow = -1;
    finish.PartnerScanRow = 1;
    const QString title = kinship ? GetLangText("KinshipTable")
                                  : builder.Drawing.BuildChartTitle(
                                        GetLangText(hourglass ? "HourglassSheet" : sheet ? "Sheet" : "AncestorSheet"), start,
                                        siblings && (!sheet || Settings().Stammposter.STProbandenGeschwister),
                                        at.ATPartner && at.ATProbandPartnerVorfahren);
    return builder.FinishChart(std::move(board), finish, title, firstCreation);
}

// Places the start person in row 1 and the descendants in the rows after it, then fills gaps in
// alternating passes and merges duplicate partners. Returns null without a start person or when
// the limits stopped the growth.
std::unique_ptr<TArray> BuildDescendantPosterBoard(TPerson *start)
{
    LiveFrameCount = 0;
    if (!start)
        return {};
    const TAncestorPosterSettings &at = Settings().Ahnenposter;
    const TDescendantPosterSettings &st = Settings().Stammposter;
    const int limit = st.STNichtAlleGen ? st.STMaxAnzGen : -1;
    ClearAllPersonMarks(CurrentFamily());
    auto board = std::make_unique<TArray>();
    TRahmenData *startFrame = board->NewFrame(start);
    if (st.STProbandenGeschwister)
        AddSiblingFrames(board.get(), startFrame, 1, false, false, limit);
    else
        AddDescendantFrames(board.get(), startFrame, 1, limit);
    board->MoveLonePartners();
    TFrameLimitCheck limits;
    TRelativesWalk walk(board.get());
    int passes = GrowthPasses;
    int before = 0;
    do {
        before = LiveFrameCount;
        limits.Check();
        // Both growth switches of the descendant poster are kept in the ancestor poster's
        // settings, not in st.
        if (at.STMehrNachkommen && !limits.Stopped)
            for (int g = 1; g <= board->RowCount(); ++g)
                for (int m = 0; m < board->RowLength(g); ++m) {
                    TRahmenData *f = board->GetFrame(g, m);
                    if (LiveFrameCount > PosterFrameStop || !f->Person)
                        continue;
                    if (f->Person->CountOwnChildren() > int(f->Children.size()) ||
                        f->Person->GetFamilyCount() > int(f->Partners.size())) {
                        PlaceDescendantFrames(board.get(), f, g, false, m, limit);
                        m = PlaceAfter(*board, g, f, m);
                    }
                }
        limits.Check();
        if (at.STMehrVorfahren && !limits.Stopped) {
            board->ReverseRows();
            // After the turn the last row holds the oldest generation. It is left out, and the
            // walk is limited to the present row count, so this step fills gaps without aiming at
            // older generations.
            for (int g = 1; g < board->RowCount(); ++g)
                for (int m = 0; m < board->RowLength(g); ++m) {
                    TRahmenData *f = board->GetFrame(g, m);
                    if (LiveFrameCount > PosterFrameStop || !f->Person)
                        continue;
                    const int parents = f->Person->CountParents();
                    if (parents > int(f->Parents.size()) ||
                        (parents == 0 && !f->Person->AreSiblingsMarked())) {
                        walk.AddRelatives(f, g, false, board->RowCount());
                        m = PlaceAfter(*board, g, f, m);
                    }
                }
            board->ReverseRows();
        }
    } while (!limits.Stopped && LiveFrameCount > before && --passes > 0);
    limits.Check();
    if (limits.Stopped)
        return {};
    // The merge reads the marks as frame counts, so they are refreshed before it, and again after
    // its deletions.
    RecountFrames(*board);
    board->MoveLonePartners();
    MergeDuplicatePartners(*board);
    RecountFrames(*board);
    board->LargeChartAgreed = limits.Agreed();
    return board;
}

int CreateDescendantPoster(TChartBuilder &builder, TPerson *start, const TPosterOptions &options,
                           bool firstCreation)
{
    const TDescendantPosterSettings &st = Settings().Stammposter;
    std::unique_ptr<TArray> board = BuildDescendantPosterBoard(start);
    if (!board)
        return 0;
    board->ClearMarks();

    const bool kinship = options.Kind == PosterKind::Kinship;
    TChartFinish finish;
    finish.StartPos = options.StartPos;
    finish.FrameWidthMm = options.FrameWidthMm;
    finish.AncestorSide = false;
    finish.LayoutPerson = kinship || st.STAllePersonen ? nullptr : start;
    finish.StartPerson = options.FirstShown ? options.FirstShown : start;
    finish.ReverseAroundLayout = true;
    // The position choice runs opposite to the ancestor poster, where 0 puts the parents below.
    finish.ParentsBelow = options.StartPos == 1;
    finish.DrawRowsForward = true;
    finish.SiblingScanRow = 1;
    finish.PartnerScanRow = -1;
    finish.Row1ExtraFromPartner = false;
    const QString title =
        kinship
            ? GetLangText("KinshipTable")
            : builder.Drawing.BuildChartTitle(GetLangText(st.STAllePersonen ? "Sheet" : "MainBoard"), start,
                                              !st.STAllePersonen && st.STProbandenGeschwister, false);
    return builder.FinishChart(std::move(board), finish, title, firstCreation);
}

// ---- the complete kinship

struct TKinshipSettingsScope::TSaved {
    TAncestorPosterSettings at;
    TDescendantPosterSettings st;
};

// Copies both settings groups in the initialiser, before the body overwrites them with the
// complete kinship's choices. The copies belong to this object until the destructor has put them
// back.
TKinshipSettingsScope::TKinshipSettingsScope()
    : m_saved(new TSaved{Settings().Ahnenposter, Settings().Stammposter})
{
    TAncestorPosterSettings &at = Settings().Ahnenposter;
    TDescendantPosterSettings &st = Settings().Stammposter;
    at.ATNichtAlleGen = false;
    at.ATGeschwister = at.ATGeschwisterPartner = at.ATGeschwisterKinder = true;
    at.ATGwNichtAlleGen = false;
    at.ATStiefeltern = at.ATStiefgeschwister = at.ATPartner = at.ATPartnerPartner = true;
    at.ATProbandPartnerVorfahren = at.ATMehrVorfahren = at.ATMehrNachkommen = at.ATAllePersonen = true;
    at.updateSiblingDescendantGenerations();
    st.ZuDruckendeNF = 2;
    st.STNichtAlleGen = false;
    st.STPartner = st.STPartnerPartner = true;
    st.STPartnerNFL = false;
    st.STProbandenGeschwister = true;
    at.STMehrVorfahren = at.STMehrNachkommen = true;
    st.STAllePersonen = true;
}

TKinshipSettingsScope::~TKinshipSettingsScope()
{
    Settings().Ahnenposter = m_saved->at;
    Settings().Stammposter = m_saved->st;
    delete m_saved;
}

int CreateKinshipPoster(TChartBuilder &builder, TPerson *central, int variant, int positionBox,
                        int frameWidthMm, bool firstCreation)
{
    // Must live until the poster is finished, because building and titling read the global
    // settings; its destructor restores them on either return.
    TKinshipSettingsScope forced;
    TPosterOptions options;
    options.Kind = PosterKind::Kinship;
    options.FrameWidthMm = frameWidthMm;
    // The chart is built from the person the search returns, but the central person is handed on
    // as the one to show first.
    options.FirstShown = central;
    if (variant == 0) {
        options.StartPos = positionBox;
        return CreateAncestorPoster(builder, FindPersonWithMostRelatives(CurrentFamily(), central, 1, true),
                                    options, false, firstCreation);
    }
    // Turned round so that the same box entry means the same direction in both variants: entry 0
    // gives 0 for the ancestor poster and 1 here, and both set ParentsBelow.
    options.StartPos = 1 - positionBox;
    return CreateDescendantPoster(builder, FindPersonWithMostRelatives(CurrentFamily(), central, 2, true),
                                  options, firstCreation);
}
