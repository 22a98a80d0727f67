// Board layout: turns a built board (every X still 1) into horizontal positions: the widest
// row evenly spaced, parents over their children and children under their parents row by
// row, partners side by side, couple lines reaching their children, the compaction passes,
// the start person's group centred and the content centred on the chart width.
//
// Board convention: a frame's parent frames stand in row + 1, its child frames in row - 1.
#pragma once

class TArray;
class TChartState;
class TPerson;

/// Lays out the board. framePictureWidth is the width of the frame picture, factor the
/// scale to layout units, width the width of the widest row. state (optional) gives the
/// requested total width, which is dropped when smaller than the content. Returns the
/// content width, or -1 when the user declines the size question (board unchanged).
int LayoutBoardAround(TArray *board, int framePictureWidth, bool ancestorSide, TPerson *person, int width,
                      int pageWidth, double factor, TChartState *state = nullptr);
int LayoutBoard(TArray *board, int framePictureWidth, bool ancestorSide, int width, int pageWidth,
                double factor, TChartState *state = nullptr);

/// The width of the widest row of m frames of width frameWidth, as the drivers pass it.
int WidestRowWidth(double frameWidth, int m);

/// Boards of more frames than this ask before they are laid out.
inline constexpr int ChartSizeQuestionLimit = 1000;

/// Whether to go on with a chart of frameCount frames, more than limit: with unsaved changes
/// "TafelVeryBigSaveNow" with Yes/No/Cancel (Yes saves the family through the main window
/// first, No goes on), else the text of continueKey with Yes/No. False: do not go on.
bool AskLargeChartQuestion(int limit, int frameCount, const char *continueKey);
/// The question for a board of frameCount frames before its layout; nothing is asked with
/// agreedBefore (the user agreed to go on while the chart was built).
bool AskChartSizeQuestion(int frameCount, bool agreedBefore = false);
