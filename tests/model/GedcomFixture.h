// Test-only builder of node trees from indented GEDCOM text:
// "0 @I1@ INDI", "1 BIRT", "2 DATE 1900". Leading blanks are ignored.
#pragma once

#include <QString>

class TAllData;
class TMyData;

namespace wzhtest
{

/// Builds every level-0 record of the text and lists it in the database
/// (INDI records as plain INDI nodes). Returns the first record. With padXrefs,
/// every xref (of records and in values) passes through PadXref, as when a
/// file is added to a filled database. CONC and CONT lines stay nodes.
TMyData *AddRecords(TAllData &db, const char *gedcom, bool padXrefs = false);

/// Builds one detached tree; the text's first line is its root (level 0).
TMyData *BuildNode(const char *gedcom);

/// The subtree in the same indented form, one line per node, LF-separated
/// (listed tags, as a writer would see them).
QString DumpNode(const TMyData *node);

} // namespace wzhtest
