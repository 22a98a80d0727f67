// The descendant walk: fills a board with the frames of a person's descendants, depth
// first, one row per generation, partners beside each person and each couple's children
// linked to both partner frames, choosing positions so that child lines cross little.
// It leaves X alone; the layout comes afterwards.
//
// Frames are made through the board (TArray::NewFrame) and belong to its run. A frame
// handed in with place set belongs to the walk: it is placed or deleted. No new frame is
// made while LiveFrameCount is above DescendantWalkFrameLimit, so one walk cannot build a
// chart far beyond what the drivers would accept.
//
// The walk from each frame is a step of its own (charts/WalkSteps.h) kept on the heap, so a
// line of thousands of generations needs no deeper call stack than one of three.
#pragma once

#include "charts/ChartFrame.h"

class TArray;
class TPerson;
class TRahmenData;

inline constexpr int DescendantWalkFrameLimit = 8000;

/// The line rule of the descendant settings: whether the child is followed from the person
/// (the male line, the person's surname, or every child).
bool FollowsDescendantLine(const TPerson *person, const TPerson *child);
/// Whether the person's partners are shown under the descendant settings (all, or only
/// for those who carry the followed line).
bool ShowsDescendantPartners(const TPerson *person);

void PlaceDescendantFrames(TArray *board, TRahmenData *frame, int row, bool place, int index, int lastRow);
void AddDescendantFrames(TArray *board, TRahmenData *frame, int row, int lastRow);
void InsertDescendantFrames(TArray *board, TRahmenData *frame, int row, int index, int lastRow);
void WalkDescendantFrames(TArray *board, TRahmenData *frame, int row, bool place, int lastRow);
void AddSiblingFrames(TArray *board, TRahmenData *frame, int row, bool keepOrder, bool fullSiblingsOnly,
                      int lastRow);
/// The frame and new frames of the person's siblings (the children of its father and mother,
/// or with fullSiblingsOnly false every sibling, half siblings too), sorted by work number and
/// birth unless keepOrder; none of them placed yet.
TFrameList SiblingFramesOf(TArray *board, TRahmenData *frame, bool keepOrder, bool fullSiblingsOnly);
