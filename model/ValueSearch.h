// Text search over the values of one record that follows its family, media,
// source and note links and names, per hit, the fact the hit lies in.
#pragma once

#include <QString>
#include <QStringList>

class TMyData;

/// Hits of the text (case-sensitive) in the node's subtree. FAMS links are
/// followed into the family; OBJE, SOUR and NOTE links into their records, a hit
/// there showing as one line for the link; other person and family links end
/// the search below them. With lines, one line " - caption: value" per hit.
/// Depth counts the links followed; the search stops at 20.
int CollectValuesContaining(TMyData *node, const QString &searchText, QStringList *lines, int depth);
