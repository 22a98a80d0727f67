// Helpers shared by all test executables: where the sample files lie and a
// private settings folder per test process.
#pragma once

#include <QString>
#include <QStringList>

namespace wzhtest
{

/// Folder of the public sample files (WZH_TESTDATA, else ../shared/testdata beside the source
/// tree); empty when missing.
QString testDataDir();

/// Folder of the public GEDCOM samples; empty when missing.
QString gedcomDir();

/// The royal92 sample (the British royal family, 3,010 persons); empty when it is missing.
QString Royal92();

/// Every GEDCOM sample file (*.ged in any case, in all subfolders), sorted;
/// empty when the samples are missing.
QStringList gedcomFiles();

/// The project's source folder (for shipped files under data/): WZH_SOURCE_DIR, else the tree
/// the running test program was built from, found at run time.
QString sourceDir();

/// Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so no test
/// ever reads or writes the user's real settings. Called once by the test mains.
void isolateUserFolders();

/// Runs the tests in the C locale (English language texts, the C date format),
/// whatever the developer's desktop uses, so that results do not depend on it;
/// WZH_TEST_LOCALE names another locale to run them in. Called by the test mains
/// before Qt reads the locale.
void pinLocale();

/// Ends a test early that checked what it could, when what it would check next needs a tool,
/// a file or a platform feature that is missing: says what went unchecked in the output and in
/// the test's report, and the test passes. (A test that could check nothing at all skips.)
void NoteUnchecked(const char *what);

} // namespace wzhtest
