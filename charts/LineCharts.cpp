// The walks of the male, female and oldest-ancestor line charts.
#include "charts/LineCharts.h"

#include <unordered_set>

#include <QPainter>

#include "charts/BoardLinks.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

std::unique_ptr<TArray> BuildMainLineBoard(TPerson *startPerson, bool maleLine, bool allSiblings,
                                           bool bothParents)
{
    auto board = std::make_unique<TArray>();
    TPerson *line = startPerson;
    TRahmenData *lineFrame = NewRowFrame(*board, line, 1);
    board->AddFrame(1, lineFrame);
    std::unordered_set<TPerson *> placed{line};
    while (true) {
        TPerson *parent = maleLine ? line->GetFather() : line->GetMother();
        // A person who is their own ancestor ends the line where it returns.
        if (!parent || !placed.insert(parent).second)
            break;
        const int row = lineFrame->Row + 1;
        TRahmenData *parentFrame = NewRowFrame(*board, parent, row);
        LinkParentChild(parentFrame, lineFrame);
        board->AddFrame(row, parentFrame);
        TPerson *other = bothParents ? line->GetOtherParent(parent) : nullptr;
        TRahmenData *otherFrame = nullptr;
        if (other) {
            otherFrame = NewRowFrame(*board, other, row);
            if (other->GetSex() == SexFemale || parent->GetSex() == SexMale)
                board->AddFrame(row, otherFrame);
            else
                board->InsertFrame(row, 0, otherFrame);
            LinkPartnerFrames(otherFrame, parentFrame);
            LinkParentChild(otherFrame, lineFrame);
        }
        if (allSiblings) {
            const int n = other ? parent->CountChildLinksWithPartner(other) : parent->GetChildCount();
            bool passed = false;
            for (int i = 0; i < n; ++i) {
                TPerson *child = other ? parent->GetChildWithPartner(i, other) : parent->GetChild(i);
                if (!child)
                    continue;
                if (child == line) {
                    passed = true;
                    continue;
                }
                TRahmenData *sibling = NewRowFrame(*board, child, lineFrame->Row);
                if (passed)
                    board->AddFrame(lineFrame->Row, sibling);
                else
                    board->InsertFrame(lineFrame->Row, i, sibling);
                LinkParentChild(parentFrame, sibling);
                if (otherFrame)
                    LinkParentChild(otherFrame, sibling);
                sibling->LinkSiblings();
            }
        }
        line = parent;
        lineFrame = parentFrame;
    }
    ClearAllPersonMarks(CurrentFamily());
    board->CountPersonFrames();
    return board;
}

QList<TPerson *> FindOldestAncestors(TPerson *startPerson)
{
    ClearAllPersonMarks(CurrentFamily());
    const int depth = startPerson->MarkAncestorDepth(1);
    QList<TPerson *> found;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (p->Mark == depth)
            found.append(p);
    return found;
}

std::unique_ptr<TArray> BuildOldestAncestorBoard(TPerson *oldest, bool allSiblings, bool bothParents)
{
    auto board = std::make_unique<TArray>();
    TPerson *line = oldest;
    int d = int(line->Mark);
    TRahmenData *lineFrame = NewRowFrame(*board, line, d);
    board->AddFrame(d, lineFrame);
    std::unordered_set<TPerson *> placed{line};
    while (line && line->Mark > 1) {
        const int e = d - 1;
        TPerson *other = nullptr;
        TRahmenData *otherFrame = nullptr;
        if (bothParents) {
            TPerson *lineChild = nullptr;
            for (int i = 0; i < line->GetChildCount(); ++i)
                if (TPerson *child = line->GetChild(i); child && child->Mark == e)
                    lineChild = child;
            other = lineChild ? lineChild->GetOtherParent(line) : nullptr;
            if (other) {
                otherFrame = NewRowFrame(*board, other, d);
                LinkPartnerFrames(otherFrame, lineFrame);
                const int at = board->IndexOfFrame(d, lineFrame);
                board->InsertFrame(d, other == lineChild->GetFather() ? at : at + 1, otherFrame);
            }
        }
        const int n = bothParents ? line->CountChildLinksWithPartner(other) : line->GetChildCount();
        TPerson *next = nullptr;
        TRahmenData *nextFrame = nullptr, *last = nullptr;
        for (int i = 0; i < n; ++i) {
            TPerson *child = bothParents ? line->GetChildWithPartner(i, other) : line->GetChild(i);
            if (!child || (child->Mark != e && !allSiblings))
                continue;
            TRahmenData *frame = NewRowFrame(*board, child, e);
            board->AddFrame(e, frame);
            LinkParentChild(lineFrame, frame);
            if (otherFrame)
                LinkParentChild(otherFrame, frame);
            last = frame;
            if (child->Mark == e && placed.insert(child).second) {
                next = child;
                nextFrame = frame;
            }
        }
        if (next && last)
            last->LinkSiblings();
        // A parent whose family does not list the line child ends the walk here.
        line = next;
        lineFrame = nextFrame;
        d = e;
    }
    ClearAllPersonMarks(CurrentFamily());
    board->CountPersonFrames();
    return board;
}

void DrawBandGradient(QPainter &canvas, const QRect &rect, const QColor &from, const QColor &to)
{
    const int steps = std::max({std::abs(from.red() - to.red()), std::abs(from.green() - to.green()),
                                std::abs(from.blue() - to.blue()), 1});
    const int bands = std::min(steps + 1, std::max(rect.height(), 1));
    for (int b = 0; b < bands; ++b) {
        const int y0 = rect.top() + int(qint64(rect.height()) * b / bands);
        const int y1 = rect.top() + int(qint64(rect.height()) * (b + 1) / bands);
        const double t = bands > 1 ? double(b) / (bands - 1) : 0.0;
        const QColor c(int(from.red() + (to.red() - from.red()) * t + 0.5),
                       int(from.green() + (to.green() - from.green()) * t + 0.5),
                       int(from.blue() + (to.blue() - from.blue()) * t + 0.5));
        canvas.fillRect(QRect(rect.left(), y0, rect.width(), y1 - y0), c);
    }
}
