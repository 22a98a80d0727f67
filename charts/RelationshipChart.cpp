// The relationship board: a breadth-first search from the second person marks distances until
// it reaches the first; the walk back from the first person along falling distances gives the
// chain, each member in the row of its generation.
#include "charts/PairCharts.h"
#include "mainwindow/ProgramFamily.h"

#include <QList>

#include "charts/BoardLinks.h"
#include "charts/ChartState.h"
#include "charts/LineCharts.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/Person.h"
#include "model/PersonChain.h"

namespace
{
enum class TLink { None, Father, Mother, Child, Partner };

/// The next chain member from the person toward the second person: father, mother, children
/// from the last, partners from the last family; None where the data breaks the chain.
TPerson *nextOnChain(const TPerson *person, TLink &link)
{
    const std::int64_t d = person->Mark - 1;
    link = TLink::None;
    if (d < 1)
        return nullptr;
    if (TPerson *father = person->GetFather(); father && father->Mark == d)
        return link = TLink::Father, father;
    if (TPerson *mother = person->GetMother(); mother && mother->Mark == d)
        return link = TLink::Mother, mother;
    for (int i = person->GetChildCount() - 1; i >= 0; --i)
        if (TPerson *child = person->GetChild(i); child && child->Mark == d)
            return link = TLink::Child, child;
    for (int i = person->GetFamilyCount() - 1; i >= 0; --i)
        if (TPerson *partner = person->GetPartner(i); partner && partner->Mark == d)
            return link = TLink::Partner, partner;
    return nullptr;
}

TRahmenData *placeFrame(TArray &board, TPerson *person, int row, int index = -1)
{
    TRahmenData *frame = NewRowFrame(board, person, row);
    board.InsertFrame(row, index, frame);
    return frame;
}

/// One step up to a parent: the parent's frame in the row above, the other parent beside it
/// when it lies as near to the second person or when both parents are wanted.
TRahmenData *stepToParent(TArray &board, TRahmenData *current, TPerson *parent, TPerson *otherParent,
                          bool toFather, bool bothParents)
{
    const int row = current->Row - 1;
    TRahmenData *frame = placeFrame(board, parent, row);
    LinkParentChild(frame, current);
    if (otherParent && (otherParent->Mark == parent->Mark || bothParents)) {
        const int at = toFather ? -1 : board.IndexOfFrame(row, frame);
        TRahmenData *other = placeFrame(board, otherParent, row, at);
        LinkParentChild(other, current);
        LinkPartnerFrames(frame, other);
    }
    current->LinkSiblings();
    return frame;
}

TRahmenData *stepToChild(TArray &board, TRahmenData *current, TPerson *child, bool bothParents)
{
    const int row = current->Row;
    TRahmenData *frame = placeFrame(board, child, row + 1);
    LinkParentChild(current, frame);
    if (!current->Partners.empty()) {
        TRahmenData *partner = current->Partners.front();
        if (partner && partner->Person && partner->Person->HasChild(child))
            LinkParentChild(partner, frame);
    } else if (bothParents) {
        if (TPerson *other = child->GetOtherParent(current->Person)) {
            const int at = board.IndexOfFrame(row, current);
            TRahmenData *otherFrame =
                placeFrame(board, other, row, other == child->GetFather() ? at : at + 1);
            LinkPartnerFrames(current, otherFrame);
            LinkParentChild(otherFrame, frame);
        }
    }
    frame->LinkSiblings();
    return frame;
}
} // namespace

std::unique_ptr<TArray> BuildRelationshipBoard(TPerson *a, TPerson *b, bool bothParents)
{
    ResetPersonWorkFields(CurrentFamily());
    if (!a || !b)
        return nullptr;
    // Breadth first from b; every person is queued once, its distance is its visited mark.
    b->Mark = 1;
    QList<TPerson *> queue{b};
    bool found = false;
    for (qsizetype i = 0; i < queue.size() && !found; ++i)
        found = queue[i]->ExpandRelationshipSearch(a, queue);
    if (!found) {
        ResetPersonWorkFields(CurrentFamily());
        return nullptr;
    }

    // The generations of the chain relative to a, for the row of a.
    int level = 1, minLevel = 1;
    TLink link;
    for (TPerson *p = nextOnChain(a, link); p; p = nextOnChain(p, link)) {
        level += link == TLink::Father || link == TLink::Mother ? -1 : link == TLink::Child ? 1 : 0;
        minLevel = std::min(minLevel, level);
    }

    auto board = std::make_unique<TArray>();
    TRahmenData *current = placeFrame(*board, a, 2 - minLevel);
    for (TPerson *p = nextOnChain(a, link); p; p = nextOnChain(p, link)) {
        TPerson *from = current->Person;
        switch (link) {
        case TLink::Father:
            current = stepToParent(*board, current, p, from->GetMother(), true, bothParents);
            break;
        case TLink::Mother:
            current = stepToParent(*board, current, p, from->GetFather(), false, bothParents);
            break;
        case TLink::Child:
            current = stepToChild(*board, current, p, bothParents);
            break;
        default: {
            TRahmenData *partner = placeFrame(*board, p, current->Row);
            LinkPartnerFrames(current, partner);
            current = partner;
        }
        }
    }
    ResetPersonWorkFields(CurrentFamily());
    board->CountPersonFrames();
    return board;
}

int TChartBuilder::CreateRelationshipChart(TPerson *a, TPerson *b, const TLineChartOptions &options,
                                           bool showMessages)
{
    LiveFrameCount = 0;
    m_state.StartRun();
    auto board = BuildRelationshipBoard(a, b, options.BothParents);
    if (!board) {
        ShowAppMessage(GetLangText("NoRelationship"));
        return 0;
    }
    const QString title =
        FormatLangTextStrStr("RelationBetweenAnd", a->GetNameTextWithoutId(Drawing.Look.NurErsterVorname),
                             b->GetNameTextWithoutId(Drawing.Look.NurErsterVorname));
    return finishLine(std::move(board), options, title, showMessages, true);
}

TChartPairChoice &ChartPairChoiceHook()
{
    static TChartPairChoice hook;
    return hook;
}
