// The plausibility check as the program runs it: one person into the result window or
// straight to the editor, all persons from the Edit menu, the list of links that lead
// nowhere and the family-link repair behind the same command with Ctrl, and the commands
// of the main window's menu and toolbar.
#pragma once

#include <QString>
#include <Qt>

#include <functional>

class TMyData;
class TPerson;

/// Opens the person editor on a finding: the person, the node to select (may be null) and
/// the page code. Empty until the editor is there; then "Gehe zu..." stays disabled.
using TPlausiEditorOpener = std::function<void(TPerson *person, TMyData *node, int pageCode)>;
TPlausiEditorOpener &PlausiOpenEditorHook();

/// The modifier keys held now; tests replace it.
std::function<Qt::KeyboardModifiers()> &PlausiModifierKeys();

/// Checks one person. collect: every finding goes into the result window and the number
/// added is returned. Otherwise the first finding is shown and the editor opened on it
/// (-1), 0 without finding. whileEntering: the check of a person being stored.
int CheckPersonPlausibility(TPerson *person, bool collect, bool whileEntering);

/// The check of a person the editor stores (with "PlausiBeiEingabe" on): findings show the
/// result window in its editor look. True when the store may go on ("Ignore", or no
/// finding); false when the user chose to go back to the editor.
bool CheckPersonWhileStoring(TPerson *person);

/// All persons, sorted by name and birth: collect into the result window and show it, or
/// show the finding after the one the last such call showed ("next error"), going round to
/// the first person after the last.
void RunPlausibilityCheck(bool collect);

/// Shows one finding in a warning box and opens the editor on it.
void ShowPlausibilityFindingAt(TPerson *person, TMyData *node, int pageCode, const QString &text);

/// The Edit menu's check: all persons; with Ctrl and Alt the links that lead nowhere; with
/// Ctrl alone, after a question, the family-link repair.
void BearbeitenFehlendeVerbindungenClick();
/// The Edit menu's "next error": each call shows the next finding.
void zumnchstenFehler1Click();

/// Puts the check behind the main window's menu items and tool button.
void InstallPlausiCommands();
