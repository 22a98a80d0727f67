// Everything about one person as one readable text: the name line (names, name
// types, religion, main occupation), the vital events, the remaining facts, one
// block per family with the marriage line, the partner and the family events, and
// the person's notes and citations; also the texts of all names of a person and
// of all sub-records with one tag. Built on the record renderer and its output marks.
#pragma once

#include <QList>
#include <QString>

class TMyData;
class TPerson;

/// The person's text from its INDI node. The privacy mask's level decides what is
/// written (see RecordRenderer.h). With marriageLines the partner's whole data text
/// follows each marriage; with linkMarks the person's name heads the text between
/// the characters 7 and 8 and partner names stand between 0x10 and 0x11 (the
/// partners collected in `persons`). Leaves the output marks of what it wrote set.
QString BuildPersonDataText(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                            bool withSources, bool marriageLines, bool linkMarks, int privacyMask);
/// Empties the renderer's links in progress, clears the marks of the node and its
/// descendants, then BuildPersonDataText.
QString GetPersonDataTextMasked(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                                bool withSources, bool marriageLines, bool linkMarks, int privacyMask);
/// GetPersonDataTextMasked with every detail allowed.
QString GetPersonDataTextAll(TMyData *node, QList<TPerson *> *persons, bool forOutput, bool withNotes,
                             bool withSources, bool marriageLines, bool linkMarks);
/// GetPersonDataTextAll without person list and link marks.
QString GetPersonDataText(TMyData *node, bool forOutput, bool withNotes, bool withSources,
                          bool marriageLines);

/// Every NAME child not written yet joined to the text with the separator (surname
/// first, or given names first with the call-name marks), each with its type in
/// parentheses and, with withNotes, its notes and citations.
QString BuildNamesText(TMyData *node, const QString &text, bool forOutput, bool surnameFirst,
                       const QString &separator, bool withNotes);
inline QString GetNamesText(TMyData *node, const QString &text, bool forOutput, bool surnameFirst,
                            const QString &separator)
{
    return BuildNamesText(node, text, forOutput, surnameFirst, separator, false);
}

/// Every child with the tag, rendered (with `render`) and joined with the
/// separator; every such child gets the output mark, also without `render`.
QString BuildTagInstancesText(TMyData *node, const char *tag, const QString &separator, bool forOutput,
                              bool linkMarks, bool render);
inline QString GetTagInstancesText(TMyData *node, const char *tag, const QString &separator, bool forOutput,
                                   bool linkMarks)
{
    return BuildTagInstancesText(node, tag, separator, forOutput, linkMarks, true);
}
