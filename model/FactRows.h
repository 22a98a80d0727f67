// Rows of the person editor's fact trees and life chronology, and the one-line
// fact texts of the fact-selection list. A row names its fact node (owned by its
// record, never by the row); the windows build their item models from the rows.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class TMyData;

/// Row flag of a chronology row standing for an event at which the person is
/// godparent or witness; every other row has 0.
constexpr quint8 FactRowGodparentOrWitness = 1;

/// One row of a fact tree or of the life chronology.
struct TFactRow {
    TMyData *Node = nullptr;
    quint8 Flag = 0;
    bool operator==(const TFactRow &) const = default;
};
using TFactRowList = QList<TFactRow>;

/// An event the chronology and the dated fact trees take: an event of the
/// catalogue directly below its record (level at most 1), with a DATE value and
/// of tag class 1 or 5.
bool IsQualifyingDatedEvent(const TMyData *node);

/// One entry of the fact-selection list: its text and the fact it stands for.
struct TFactLine {
    QString Text;
    TMyData *Node = nullptr;
};
using TFactLineList = QList<TFactLine>;

/// Adds one line per direct sub-node of the record (but the excluded one) whose
/// tag may carry sources (forSources) or pictures: by the person tag list when
/// label is empty, else by the family tag list; the label is shown after the
/// caption in parentheses.
void AddFactLines(TMyData *record, bool forSources, TFactLineList &lines, const TMyData *excluded,
                  const QString &label);
inline void AddRecordFactLines(TMyData *record, bool forSources, TFactLineList &lines,
                               const TMyData *excluded)
{
    AddFactLines(record, forSources, lines, excluded, QString());
}
/// The line of one event: "caption (label): value, date, place"; nothing for a
/// node that is no event or has no caption.
void AddFactLine(TMyData *node, TFactLineList &lines, const QString &label);
