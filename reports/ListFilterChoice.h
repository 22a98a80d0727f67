// The family list's filters: the birth names, places and event kinds the list is limited
// to, chosen in the check-list choice and kept in the open family as TAB-separated texts
// (empty: no limit).
#pragma once

class QWidget;

enum class TListFilterKind { Surnames, Places, Events };

/// Shows the check-list choice for the filter; on OK stores the new filter. True on OK.
bool ChooseListFilter(TListFilterKind kind, QWidget *owner);
