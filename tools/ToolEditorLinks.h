// How the check, the merge and the two-person choice reach the person editor and its person
// choice: a finding's and the merge report's "Gehe zu...", the check while storing and the
// "..." buttons. The program's entry installs them together with the commands.
#pragma once

/// The editor's start page (TEditorStartPage) of a finding's page code (PlausiPage).
int EditorStartPageOfFinding(int pageCode);

/// Connects the plausibility check, the merge report and the two-person choice with the
/// person editor and its person choice.
void InstallToolEditorLinks();
/// Takes the links out again (tests).
void ReleaseToolEditorLinks();
