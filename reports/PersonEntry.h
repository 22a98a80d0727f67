// One person as one entry of a list: the list number, then the person's whole data
// text or a compact line of name, religion, occupation and life events, the
// partnerships with marriage and divorce, notes and sources. The ancestor,
// descendant, family and task lists write their persons with it.
#pragma once

#include <QString>

#include <cstdint>

class QIODevice;
class TPerson;

/// Writes the entry. `number` is the entry's number (0: the person's own number,
/// its work field Mark; -1: no number and no new paragraph). An HTML list file links
/// the entry to the person's page of a hypertext book written beside it, when that
/// page exists. Returns 0; a null person writes nothing.
int WritePersonEntry(std::int64_t number, TPerson *person, bool withNotes, bool withSources,
                     bool withPartnerData, int target, QIODevice *file);

/// The link of an entry to the person's page of the hypertext book beside the list
/// file (a folder named after the list file without its extension), in internal form;
/// empty when that page does not exist.
QString PersonPageLink(const TPerson *person, const QString &listFileName);
