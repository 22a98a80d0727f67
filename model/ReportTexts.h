// Small texts of lists, reports and editors built on the record renderer: the
// events of a family, one event line of caption, place and date, a fact's label
// with place and date, the details of a record, and the printing of the facts not
// written yet.
#pragma once

#include <QList>
#include <QString>

class QIODevice;
class TMyData;

/// The events of a family for the personal sheets: the marriage (with `caption`
/// and the separator after it; the caption and separator alone without a written
/// marriage), then ENGA, MARL, MARB, MARC, MARS, DIVF, DIV, ANUL and the rest of
/// the family record. Sets the next marriage caption to `caption` first.
QString BuildFamilyEventsText(TMyData *family, const QString &caption, bool linkMarks, bool forOutput,
                              bool withNotes, bool withSources, const QString &separator);

/// Appends one line "caption place date" for the record's first fact with the tag
/// when it has a date or a place. The fact gets the output mark in any case.
QString AppendEventLine(TMyData *record, const QString &text, const QString &caption, const QByteArray &tag);

/// "label: place date" of the fact; the label alone when the fact has neither.
QString AppendFactDatePlaceText(const TMyData *fact, const QString &label);

/// The details of a record other than its name: the rest of its facts, then its
/// notes and its citations.
QString BuildRecordDetailsText(TMyData *record, bool forOutput, bool linkMarks);

/// Prints every fact of the node not written yet (notes and citations aside), each
/// as its caption right-aligned to `width` in the print preview and its text; the
/// notes and sources switches come from Druck/PersDaten. True when one was printed.
bool PrintUnwrittenFacts(TMyData *node, int mode, QIODevice *output, int width);
/// The same over the facts in the given order.
bool PrintUnwrittenFactsInOrder(const QList<TMyData *> &facts, int mode, QIODevice *output, int width);
