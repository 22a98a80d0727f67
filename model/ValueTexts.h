// Stored GEDCOM values shown in the user's language: relations of associations,
// research-task status, citation quality and participant roles. The stored value
// stays language-neutral; its text is looked up under "GEDCOM." + context + value,
// and the stored value itself is shown when the language has no text.
#pragma once

#include <QString>

class TMyData;

/// The relation of an association: the node is a RELA node or holds one (its first
/// RELA child). Looks up "GEDCOM.<parent tag>.RELA.<value>", for a parent tag with a
/// leading "_" again without it; the stored value when there is no text; empty
/// without RELA node.
QString GetRelaDisplayText(const TMyData *node);
/// Stores the relation for a text shown to the user: the language-neutral value
/// found by a reverse lookup under "GEDCOM.<tag of assoNode>.RELA.", else the shown
/// text itself. True when the RELA line changed or was added.
bool SetRelaFromDisplayText(TMyData *assoNode, const QString &shownText);

/// The display text of a research task's STAT ("0" stands for OPEN, "1" for
/// COMPLETED); the stored value when the language has none; empty without STAT.
QString GetTaskStatusText(const TMyData *taskNode);
/// Sort order of the status: open 0, pending 1, completed 2, anything else or no STAT 99.
int GetTaskStatusIndex(const TMyData *taskNode);
/// Picture of the status: -1 no STAT (an xref value is followed), pending 1,
/// completed or "1" 2, anything else 0.
int GetTaskStatusState(const TMyData *taskNode);
/// True when the node lies outside a person's record and has a direct _DATE2 child.
bool HasDate2(const TMyData *node);

/// The text of "GEDCOM.QUAY.<value>" or "GEDCOM.ROLE.<value>" for the value trimmed
/// of control characters and blanks; the trimmed value when the language has none.
QString GetQuayLangText(const QString &value);
QString GetRoleLangText(const QString &value);
