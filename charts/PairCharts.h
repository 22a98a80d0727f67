// The two charts that join two persons: their nearest common ancestor with both lines of
// descent, and one shortest chain of parent, child and partner links between them. Both
// boards hold the oldest generation in row 1. The pair itself is chosen in the two-person
// dialog of the tools, which the chart command reaches through ChartPairChoiceHook.
#pragma once

#include <functional>
#include <memory>

class QString;
class TArray;
class TPerson;

/// Builds the common-ancestor board of a and b: the ancestor (with the partner both lines
/// descend from, when they share one) in row 1, the two lines below it; null when the two have
/// no common ancestor. leftLineIsB tells whether b's line stands left of a's.
std::unique_ptr<TArray> BuildCommonAncestorBoard(TPerson *a, TPerson *b, bool allSiblings, bool bothParents,
                                                 bool &leftLineIsB);

/// Builds the relationship board: a shortest chain of links from a to b, each person in the
/// row of its generation (the oldest in row 1); null when b cannot be reached from a.
std::unique_ptr<TArray> BuildRelationshipBoard(TPerson *a, TPerson *b, bool bothParents);

/// The two-person choice of the chart command: (caption, help topic, first, second) -> true
/// after OK with both persons set. Empty until the tools install it.
using TChartPairChoice =
    std::function<bool(const QString &caption, int helpContext, TPerson *&first, TPerson *&second)>;
TChartPairChoice &ChartPairChoiceHook();
