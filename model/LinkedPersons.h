// Person links (HUSB, WIFE, CHIL) of many records resolved in one go: a million links looked up
// one at a time wait for a cache miss each, so the lookups are asked for some links ahead and
// the persons are reached in the order they lie in memory.
#pragma once

#include "model/TagTable.h"

#include <span>

class TAllData;
class TMyData;

/// Gives every link the person GetLinkedPerson would find in the database; links that already
/// have one, are empty or name no person are left as they are.
void ResolvePersonLinks(const TAllData &db, std::span<TMyData *const> links);

/// ResolvePersonLinks for the lines of the families (null entries skipped) that carry one of
/// the tags, taken in the families' order.
void ResolveFamilyLinks(const TAllData &db, std::span<TMyData *const> families, std::span<const TagId> tags);
