// What the record merge and the node comparisons take from units built beside
// or above the model: the duplicate-person test, fact captions, the readable
// text of a sub-record and the search for a linked media file. Each entry may
// stay null; the plain default described at its call then applies.
#pragma once

#include "model/NodeUtilities.h"

#include <QByteArrayView>
#include <QString>

class TMyData;
class TOpenFamily;
class TPerson;

struct TMergeServices {
    /// 1 same person, 0 different, -1 undecided; the two lists hold pairs to
    /// be treated as different persons (either may be null).
    int (*ComparePersons)(TPerson *a, TPerson *b, TPersonList *distinctFirst,
                          TPersonList *distinctSecond) = nullptr;
    /// The caption of a fact's kind without its value (the long form).
    QString (*FactCaption)(const TMyData *fact) = nullptr;
    /// The readable text of one node (a note, a citation) with its descendants,
    /// filtered to the tag.
    QString (*NodeText)(const TMyData *node, QByteArrayView tagFilter) = nullptr;
    /// The path under which a linked media file lies for the open family file;
    /// empty when it is found nowhere.
    QString (*FindMediaFile)(const QString &name, const QString &folder, const QString &altFolder) = nullptr;
};

/// The one set of services of the process.
TMergeServices &MergeServices();

/// The duplicate-person test. Without an installed test: 0 for a missing
/// person or a pair of the distinct lists, 1 for one person given twice, 0 when
/// the sexes conflict or the surnames or given names differ (case ignored) or
/// are all empty, else -1 (undecided).
int CompareMergeCandidates(TPerson *a, TPerson *b, TPersonList *distinctFirst, TPersonList *distinctSecond);

/// The fact caption. Without a service: a TYPE node's own value, the TYPE of
/// an EVEN or FACT, else the language text of the tag (empty when none).
QString MergeFactCaption(const TMyData *fact);

/// The readable text of a node. Without a service: its content text
/// (NodeContentText), which follows a linked record.
QString ReadableNodeText(const TMyData *node, QByteArrayView tagFilter);

/// Where a media node's file lies: its file value split into folder and name,
/// with FILE._ALTPATH, handed to the media search. Without a service the file
/// is tried as written, then in the alternative folder and the folder of the
/// family's file. Empty when it is found nowhere or the node names no file.
QString MediaFoundPath(const TOpenFamily &family, const TMyData *mediaNode);
