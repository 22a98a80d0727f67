// Small queries and edits over one node and its subtree for the editors, the
// source and place managers, the list generator and the person class.
// Moving and copying subtrees and counting by tag are in NodeUtilities.h.
#pragma once

#include <QByteArrayView>
#include <QString>

class TMyData;
class TOpenFamily;

/// Nodes with exactly the tag in the subtree, the node itself included.
int CountTagDeep(const TMyData *node, QByteArrayView tag);
/// Direct children listed under the tag (exact).
int CountChildrenByTag(const TMyData *node, QByteArrayView tag);
/// Direct children with the tag whose TYPE display text is typeText.
int CountChildrenWithTagAndType(const TMyData *node, QByteArrayView tag, const QString &typeText);

/// First child with the tag (exact) that is empty (IsEmpty); null when none.
TMyData *FindEmptyChildWithTag(const TMyData *node, QByteArrayView tag);
/// First child with the tag, an empty value and a single TYPE child of the
/// value typeText; the fact dialogs reuse it instead of adding a second one.
TMyData *FindChildWithTagAndType(const TMyData *node, QByteArrayView tag, const QString &typeText);
/// The node's record is an INDI record.
bool IsInIndiRecord(const TMyData *node);
/// Exchanges the a-th and b-th CHIL lines (0-based); false when one is missing.
bool SwapFamilyChildren(TMyData *familyNode, int a, int b);

/// An EVEN or FACT whose "tag.TYPE" key names a user-defined person event.
bool HasUserFactType(const TMyData *node);
/// The same for family events; true for any other tag.
bool HasUserFamilyFactType(const TMyData *node);

/// Trims characters of code 32 and below off every value of the subtree;
/// changed values are stored and mark the family changed. True when any changed.
bool TrimValuesDeep(TOpenFamily &family, TMyData *node);
/// ABBR, else the first line of TITL (links followed), else "...".
QString GetSourceAbbreviation(const TMyData *node);
/// A source record's title, else its short title (what the source manager's title field shows).
QString GetSourceTitle(const TMyData *source);
/// NAME, and when an ADDR exists a LF and the ADDR.
QString GetNameWithAddressText(const TMyData *node);
/// Readable texts of all NOTE (SOUR) children.
QString GetNoteTexts(const TMyData *node);
QString GetSourceTexts(const TMyData *node);
/// The same without the lines that start with "//".
QString GetNotesTextWithoutComments(const TMyData *node);
QString GetSourcesTextWithoutComments(const TMyData *node);

/// Generations of descendants below a person's record, counted from depth and
/// cut once above maxDepth.
int GetDescendantDepth(const TMyData *node, int depth, int maxDepth);

/// One of the node's OBJE links has the file (case ignored).
bool HasMediaFileName(TMyData *node, const QString &fileName);
