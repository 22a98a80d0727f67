// The record renderer: one GEDCOM node (a record or any sub-record) and those of
// its descendants not written yet, as one readable wide text with captions or
// life-data symbols, values, dates and places, addresses, coordinates, linked
// records and persons, godparents and witnesses, notes and citations.
//
// Output marks: the renderer writes only sub-items whose output mark is clear and
// sets the mark on everything it writes or leaves out, so one record can be
// written in several passes (chosen tags first, then the rest) without repeats.
// The node passed in is written whatever its own mark; a record never gets the
// mark. Callers clear a record's marks (SetOutputMarkDeep(false)) before a new
// text and may set marks beforehand to keep nodes out.
//
// Text marks: linked person names between the characters 0x10 and 0x11 (with
// linkMarks, the persons collected in `persons`), the surname of a person's
// name between the characters 1 and 2.
//
// The renderer reads the data and changes only output marks and the marriage
// caption: linked records are expanded from a list of links in progress of its
// own (a record already being expanded is not expanded again, and link nesting
// is limited), and a residence recorded as "Y" with only a city shows the city as
// its place without writing it into the data.
//
// User-interface thread only: the output marks are shared.
#pragma once

#include <QList>
#include <QString>

class TMyData;
class TPerson;

/// Privacy mask of the text builders: bits 0-1 the detail level (0 name only,
/// 1 also occupation and religion, 2 everything but dates, 3 all), 4 notes,
/// 8 sources, 16 pictures. 31 shows everything.
inline constexpr int PrivacyMaskAll = 31;
inline constexpr int PrivacyLevel(int mask)
{
    return mask & 3;
}

/// Renders the node onto `text` (see the unit comment). tagFilter, when not
/// empty, is the only tag written at level 1; topLevel keeps the captions of the
/// level-1 facts of person and family records; forOutput goes to the person-name
/// builder of linked persons; marriageLines lays a marriage out over several
/// lines with `separator` (the partner) after the first marriage line; linkMarks
/// encloses linked person names in 0x10/0x11 and collects them in `persons`
/// (which also gets a null entry after each marriage line).
QString BuildNodeText(TMyData *node, QList<TPerson *> *persons, const QString &text, const QString &tagFilter,
                      bool topLevel, bool forOutput, bool withNotes, bool withSources, bool marriageLines,
                      const QString &separator, bool linkMarks, int privacyMask);

/// BuildNodeText with topLevel on.
QString GetNodeText(TMyData *node, QList<TPerson *> *persons, const QString &text, const QString &tagFilter,
                    bool forOutput, bool withNotes, bool withSources, bool marriageLines,
                    const QString &separator, bool linkMarks, int privacyMask);

/// GetNodeText with an empty separator.
QString GetNodeTextFiltered(TMyData *node, QList<TPerson *> *persons, const QString &text,
                            const QString &tagFilter, bool forOutput, bool withNotes, bool withSources,
                            bool marriageLines, bool linkMarks, int privacyMask);

/// Forgets every link in progress of this thread's renderer (the person data text
/// starts every person with an empty list).
void ClearLinksInProgress();
