// Small node helpers of the merge and the subtree walks: moving and copying
// subtrees, counting children by tag, the place, content and media-file texts
// of a node, and the pair lists of persons found to be one person.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

class TMyData;
class TPerson;

/// A list of persons; two lists of equal length hold pairs at equal positions.
using TPersonList = QList<TPerson *>;

/// Moves the node under newParent, listed under the tag, after the existing
/// children, and renumbers the levels below it. A node that already stands
/// under newParent keeps its place (and takes the listed tag); it is never
/// listed twice. Nothing for a null node or parent, or when newParent lies
/// inside the node's own subtree.
void AttachNode(TMyData *newParent, QByteArrayView tag, TMyData *node);

/// Sets the node's level and the levels of its whole subtree below it.
void SetLevelRecursive(TMyData *node, int level);

/// Moves the first child listed with the tag (ignoring case) to position 0,
/// keeping the order of the others.
void MoveTagToFront(TMyData *node, QByteArrayView tag);

/// AttachNode under the node's own tag; false for a null node.
bool MoveNodeUnder(TMyData *newParent, TMyData *node);

/// Appends a copy of the node (tag and value) with all its descendants under
/// the target and returns the copy; null for a null argument.
TMyData *CopyNodeTree(TMyData *targetParent, const TMyData *node);
/// A detached copy of the node with all its descendants.
TMyData *CloneNodeTree(const TMyData *node);

/// Direct children listed with exactly the tag.
int CountChildrenWithTag(const TMyData *node, QByteArrayView tag);
/// Children of the node's parent listed with the node's tag; 1 without a parent.
int CountSameTagSiblings(const TMyData *node);

/// The node itself at level 0 or 1, else its ancestor at level 1.
TMyData *GetAnchorNode(TMyData *node);

/// The place of an event node: its PLAC value, else ADDR.CITY, else for a
/// RESI its own value when that names a place.
QString NodePlaceText(const TMyData *node);

/// Whether a residence's own value names a place: not "Y" (case ignored), and no text such as a
/// census transcription ("Age: 57; Occupation: Farmer"), which holds a colon, a semicolon or a
/// line break.
bool ResidenceValueNamesPlace(QStringView value);

/// The start text followed by the node's whole content, parts joined with
/// JoinWithComma: its value (a record reference followed into the record),
/// then each child's content, in square brackets when it is a linked record or
/// has two or more children. A reference back into a record already being
/// collected, and nesting deeper than the data can sensibly hold, add nothing.
QString NodeContentText(const TMyData *node, const QString &startText);

/// The "FILE" value of a media node, else its "_FILE" value.
QString MediaFileValue(const TMyData *mediaNode);

/// True when both persons stand at one position of the two lists, in either
/// order; false when a list is missing.
bool IsPairInPairLists(const TPerson *a, const TPerson *b, const TPersonList *listA,
                       const TPersonList *listB);

/// True when the node or a node below it holds a value.
bool HoldsAnyValue(const TMyData *node);
