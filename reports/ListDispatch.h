// The list dispatcher: maps the list kind of the list dialog (Druck/Liste) to its
// builder, its start-person choice and the settings it changes for one call, and writes
// the list into the output target (the preview or a file). Kinds whose builder does not
// exist yet are listed in the table without one: the dialog shows them disabled and the
// dispatcher refuses them.
#pragma once

#include <QString>

#include <functional>

class TPerson;

/// Output target of the list builders: the preview (120) or a file (119).
int ListOutputTarget();
void SetListOutputTarget(int target);

/// Whether the kind (0 to 20) has a builder.
bool ListKindIsBuilt(int kind);

/// Builds the list of the kind in Druck/Liste into ListOutputTarget(). With again false
/// it may ask for the start person or the persons; with again true it uses those chosen before.
/// Preview tag 1 (the page-based ancestor chart) builds nothing here. True when something
/// was built.
bool ListDispatch(int previewTag, bool again);

/// The start person chosen for the lists (kept between lists); null when none yet.
TPerson *ListStartPerson();
void SetListStartPerson(TPerson *person);

/// The person choice of the dispatcher: (caption, mode) to the chosen person, null when
/// cancelled. Tests replace it; the default shows the program's person choice.
using TListPersonChoice = std::function<TPerson *(const QString &caption, int mode, bool &cancelled)>;
TListPersonChoice SetListPersonChoice(TListPersonChoice choice);

/// The person selection that comes before the personal sheets' check list: fills the person
/// group for the title; false when cancelled. The bulk tools install theirs; without one the
/// check list offers every person.
using TPersonGroupSelection = std::function<bool(const QString &title)>;
TPersonGroupSelection SetPersonGroupSelection(TPersonGroupSelection selection);
