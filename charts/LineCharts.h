// The line charts (male line, female line, line to the oldest ancestor) and the pipeline they
// share: frame and font sizes from the chosen data items, size and layout, title, background,
// frames and lines drawn once on the chart recording, and the status texts of the preview.
// A builder reaches the main window only through TChartWindowLink, so it runs in tests alone.
//
// Where the members of TChartBuilder are defined:
//   LineChartPipeline.cpp    the line charts and the pipeline they share
//   CommonAncestorChart.cpp  the common-ancestor board
//   RelationshipChart.cpp    the relationship board
#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>

#include "charts/ChartDrawing.h"

class TArray;
class TChartState;
class TMetafile;
class TPerson;

/// The options of a line chart page.
struct TLineChartOptions {
    int StartPos = 1; ///< 0 start person at the top, 1 at the bottom
    bool AllSiblings = false;
    bool BothParents = false;
    int FrameWidthMm = 40;
};

/// How the common finishing steps treat a board: which side it grows to, how it is laid out,
/// in which order it is drawn and which rows make room for sibling and partner lines.
struct TChartFinish {
    int StartPos = 1; ///< 0 row 1 at the top, 1 at the bottom
    int FrameWidthMm = 40;
    bool AncestorSide = true;
    /// The layout centres this person's group; null: the whole board.
    TPerson *LayoutPerson = nullptr;
    /// The person whose (first) frame the preview shows first; null: none.
    TPerson *StartPerson = nullptr;
    /// The board's rows are reversed around the layout (descendant boards).
    bool ReverseAroundLayout = false;
    bool ParentsBelow = false;
    /// Rows drawn from the first to the last (else from the last to the first).
    bool DrawRowsForward = false;
    /// Rows scanned for sibling and partner lines that need extra room: 0 none, -1 the last.
    int SiblingScanRow = 0;
    int PartnerScanRow = 0;
    /// Row 1's extra room comes from the partner scan (else from the sibling scan).
    bool Row1ExtraFromPartner = true;
};

/// What the preview shows beside a finished chart.
struct TChartStatus {
    QString Pages;
    QString Persons;
    QString Size;
    int PersonCount = 0;
    int FrameCount = 0;
};

/// The main-window controls a chart build touches; every member may stay empty.
struct TChartWindowLink {
    std::function<void()> HidePreview;
    /// Chooses one of several persons (the oldest ancestors); null: cancelled.
    std::function<TPerson *(const QList<TPerson *> &candidates)> ChoosePerson;
};

class TChartBuilder
{
public:
    TChartBuilder(TChartState &state, TMetafile &chart, const TChartLook &look, TChartWindowLink link = {});

    /// The male line (maleLine) or female line of the start person; 1 when a chart was made.
    int CreateMainLineChart(TPerson *startPerson, bool maleLine, const TLineChartOptions &options,
                            bool showMessages);
    /// The line from the start person to its oldest ancestor; 0 when the choice was cancelled.
    int CreateOldestAncestorChart(TPerson *startPerson, const TLineChartOptions &options, bool showMessages);
    /// The nearest common ancestor of a and b with both lines down to them; 0 (after telling the
    /// user) when they have none.
    int CreateCommonAncestorChart(TPerson *a, TPerson *b, const TLineChartOptions &options,
                                  bool showMessages);
    /// The shortest chain of family links between a and b; 0 (after telling) when there is none.
    int CreateRelationshipChart(TPerson *a, TPerson *b, const TLineChartOptions &options, bool showMessages);

    /// The common finishing steps: sizes, layout, title, background, frames, status texts and
    /// footer on the recording; the board is freed on every path. 0 when the layout was declined.
    int FinishChart(std::unique_ptr<TArray> board, const TChartFinish &finish, const QString &title,
                    bool showMessages);

    TChartStatus Status;
    TChartDrawing Drawing;
    /// The oldest ancestor chosen last (a redraw keeps it while it is still a candidate).
    TPerson *ChosenAncestor = nullptr;

private:
    /// Finishes a line chart; `ancestorRowFirst`: the board holds the oldest generation in
    /// row 1 (the two-person charts).
    int finishLine(std::unique_ptr<TArray> board, const TLineChartOptions &options, const QString &title,
                   bool showMessages, bool ancestorRowFirst = false);
    TChartState &m_state;
    TMetafile &m_chart;
    TChartWindowLink m_link;
};

/// Builds the male-line or female-line board of the start person (rows from 1 = the start
/// person's generation up the line); the walk stops where the line returns to a person.
std::unique_ptr<TArray> BuildMainLineBoard(TPerson *startPerson, bool maleLine, bool allSiblings,
                                           bool bothParents);
/// Builds the board from the oldest ancestor (last row) down to the start person (row 1).
std::unique_ptr<TArray> BuildOldestAncestorBoard(TPerson *oldest, bool allSiblings, bool bothParents);
/// The persons of the greatest ancestor depth of the start person, in chain order (marks left
/// as depths).
QList<TPerson *> FindOldestAncestors(TPerson *startPerson);
/// Fills the rectangle from colour 1 to colour 2, top to bottom, in bands of one colour each.
void DrawBandGradient(QPainter &canvas, const QRect &rect, const QColor &from, const QColor &to);
