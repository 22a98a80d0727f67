// The common-ancestor board: the ancestor's row, then one row per generation holding the
// persons of both lines down to the two chosen persons.
#include "charts/PairCharts.h"

#include "charts/BoardLinks.h"
#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonRelations.h"

namespace
{
/// The partner stands right of the frame when female or when the line person is male.
int partnerIndex(const TArray &board, const TRahmenData *frame, const TPerson *partner)
{
    const int at = board.IndexOfFrame(frame->Row, frame);
    return partner->GetSex() == SexFemale || frame->Person->GetSex() == SexMale ? at + 1 : at;
}

/// One line from the ancestor's line child down to the chosen person: generation numbers run
/// toward 1 (step -1, the first person's line) or toward -1 (step +1). The walk ends early
/// where no child carries the next number (a family that does not list the child).
void walkLine(TArray &board, TPerson *current, TRahmenData *currentFrame, std::int32_t gen, int step,
              bool allSiblings, bool bothParents, bool atFront)
{
    while (current && currentFrame && (step < 0 ? gen > 1 : gen < -1)) {
        gen += step;
        const int row = currentFrame->Row;
        TPerson *partner = nullptr;
        TRahmenData *partnerFrame = nullptr;
        if (bothParents) {
            if (TPerson *next = current->FindChildByMark(gen))
                partner = next->GetOtherParent(current);
            if (partner) {
                partnerFrame = NewRowFrame(board, partner, row);
                board.InsertFrame(row, partnerIndex(board, currentFrame, partner), partnerFrame);
                LinkPartnerFrames(currentFrame, partnerFrame);
            }
        }
        const int n = bothParents ? current->CountChildLinksWithPartner(partner) : current->GetChildCount();
        TPerson *next = nullptr;
        TRahmenData *nextFrame = nullptr, *last = nullptr;
        int front = 0;
        for (int i = 0; i < n; ++i) {
            TPerson *child = bothParents ? current->GetChildWithPartner(i, partner) : current->GetChild(i);
            if (!child || (!allSiblings && child->Mark != gen))
                continue;
            TRahmenData *frame = NewRowFrame(board, child, row + 1);
            if (atFront)
                board.InsertFrame(row + 1, front++, frame);
            else
                board.AddFrame(row + 1, frame);
            LinkParentChild(currentFrame, frame);
            if (partnerFrame)
                LinkParentChild(partnerFrame, frame);
            last = frame;
            if (child->Mark == gen && !next) {
                next = child;
                nextFrame = frame;
            }
        }
        if (last)
            last->LinkSiblings();
        current = next;
        currentFrame = nextFrame;
    }
}
} // namespace

std::unique_ptr<TArray> BuildCommonAncestorBoard(TPerson *a, TPerson *b, bool allSiblings, bool bothParents,
                                                 bool &leftLineIsB)
{
    leftLineIsB = false;
    const TCommonAncestor common = SearchNearestCommonAncestor(a, b);
    TPerson *ancestor = common.Ancestor;
    if (!ancestor) {
        ClearAllPersonMarks(CurrentFamily());
        return nullptr;
    }
    // The numbers of the ancestor's children on the two lines; 0: that side ends at the ancestor.
    const std::int32_t genA = common.Generations[0] - 1;
    const std::int32_t genB = common.Generations[1] + 1;
    auto board = std::make_unique<TArray>();
    TRahmenData *top = NewRowFrame(*board, ancestor, 1);
    board->AddFrame(1, top);

    TPerson *lineA = nullptr, *lineB = nullptr;
    for (int i = 0; i < ancestor->GetChildCount(); ++i) {
        TPerson *child = ancestor->GetChild(i);
        if (!child)
            continue;
        if (genA != 0 && child->Mark == genA) {
            lineA = lineA ? lineA : child;
        } else if (genB != 0 && child->Mark == genB && !lineB) {
            lineB = child;
            leftLineIsB = !lineA;
        }
    }
    // The partner both lines descend from; none when they come from different partners.
    TPerson *partner = lineA   ? lineA->GetOtherParent(ancestor)
                       : lineB ? lineB->GetOtherParent(ancestor)
                               : nullptr;
    if (lineA && lineB && lineB->GetOtherParent(ancestor) != partner)
        partner = nullptr;
    TRahmenData *partnerFrame = nullptr;
    if (partner) {
        partnerFrame = NewRowFrame(*board, partner, 1);
        board->InsertFrame(1, partnerIndex(*board, top, partner), partnerFrame);
        LinkPartnerFrames(top, partnerFrame);
    }

    const int n = partner ? ancestor->CountChildLinksWithPartner(partner) : ancestor->GetChildCount();
    TRahmenData *frameA = nullptr, *frameB = nullptr, *last = nullptr;
    for (int i = 0; i < n; ++i) {
        TPerson *child = partner ? ancestor->GetChildWithPartner(i, partner) : ancestor->GetChild(i);
        if (!child || (!allSiblings && child != lineA && child != lineB))
            continue;
        TRahmenData *frame = NewRowFrame(*board, child, 2);
        board->AddFrame(2, frame);
        LinkParentChild(top, frame);
        if (partnerFrame)
            LinkParentChild(partnerFrame, frame);
        last = frame;
        if (child == lineA && !frameA)
            frameA = frame;
        else if (child == lineB && !frameB)
            frameB = frame;
    }
    if (last)
        last->LinkSiblings();
    walkLine(*board, lineA, frameA, genA, -1, allSiblings, bothParents, false);
    walkLine(*board, lineB, frameB, genB, +1, allSiblings, bothParents, leftLineIsB);
    ClearAllPersonMarks(CurrentFamily());
    board->CountPersonFrames();
    return board;
}

int TChartBuilder::CreateCommonAncestorChart(TPerson *a, TPerson *b, const TLineChartOptions &options,
                                             bool showMessages)
{
    LiveFrameCount = 0;
    m_state.StartRun();
    bool leftLineIsB = false;
    auto board = BuildCommonAncestorBoard(a, b, options.AllSiblings, options.BothParents, leftLineIsB);
    if (!board) {
        ShowAppMessage(GetLangText("NoCommonAncestor"));
        return 0;
    }
    // The names follow the lines from left to right.
    const QString nameA = a->GetNameTextWithoutId(Drawing.Look.NurErsterVorname);
    const QString nameB = b->GetNameTextWithoutId(Drawing.Look.NurErsterVorname);
    const QString title = leftLineIsB ? FormatLangTextStrStr("AncestorOfAnd", nameB, nameA)
                                      : FormatLangTextStrStr("AncestorOfAnd", nameA, nameB);
    return finishLine(std::move(board), options, title, showMessages, true);
}
