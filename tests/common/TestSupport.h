// Helpers shared by all test executables: where the sample files lie and a
// private settings folder per test process.
#pragma once

#include <QString>

namespace wzhtest {

/// Folder of the public sample files (../shared/testdata); empty when missing.
QString testDataDir();

/// Folder of the public GEDCOM samples; empty when missing.
QString gedcomDir();

/// The project's source folder (for shipped files under data/).
QString sourceDir();

/// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so no test
/// ever reads or writes the user's real settings. Called once by the test mains.
void isolateUserFolders();

} // namespace wzhtest
