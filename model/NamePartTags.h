// The tags of the parts of a name by number: every view and output names persons, so the
// name code finds a part among a node's children without looking the tag's text up.
#pragma once

#include "model/TagTable.h"

#include <QString>

class TMyData;

/// Tags the name code reads besides those the model numbers itself (NAME, GIVN, SURN, RIN).
struct TNamePartTags {
    TagId NPFX;
    TagId NSFX;
    TagId SPFX;
    TagId NICK;
    TagId REFN;
    TagId RUFNAME;    // _RUFNAME
    TagId GERN;       // _GERN
    TagId MARNM;      // _MARNM
    TagId MARN;       // _MARN
    TagId HEIRATNAME; // _HEIRATNAME
};

/// The numbers, interned at first use. A child found by one of them is the child that a
/// lookup by the tag's text finds (both ignore case).
const TNamePartTags &NamePartTags();

/// The value of the node's first child with the tag, ignoring case; empty without one
/// or for a null node.
QString ChildValueById(const TMyData *node, TagId tag);
