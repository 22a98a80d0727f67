// The work every successful load of a family file needs after its reader, whatever the
// kind of file: short xrefs, tidy person records, the place index.
#pragma once

class TOpenFamily;

/// Runs, in this order, on the family (bound to the running thread meanwhile): overlong xrefs shortened, the
/// person records tidied (one RIN and one CHAN each, addresses into residences, godparent and witness
/// back-references, an xref for every person), and then the place index: for a file added
/// to the open family (`added`) the place records of equal name merged and the index
/// rebuilt with their links applied to the events, otherwise the index and value lists
/// rebuilt from scratch; the rebuild links places that carry their own note or coordinates
/// to place records (_LOC), making one when the file has none of that name. Every shortened
/// xref, tidied person record, linked place and merged place record goes as a line into the
/// import report's list of adjustments (ImportReport().ErsetztList). Marks the data changed
/// and returns true when anything changed. Running it twice changes nothing the second time.
bool RunAfterLoadSteps(TOpenFamily &family, bool added);
