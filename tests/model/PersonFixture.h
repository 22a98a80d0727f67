// Test-only helpers of the person tests: a family file built from indented GEDCOM
// text with real persons in the chain, lookups by name, and a link checker.
#pragma once

#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

class TMyData;
class TPerson;

namespace wzhtest
{

/// Lists every level-0 record of the text: INDI records become persons (xref
/// constructor) appended to the chain in file order, the others plain records.
void LoadPersons(TAllData &db, const char *gedcom);

/// The person registered under the xref (must exist).
TPerson *P(TAllData &db, const char *xref);

/// "Given Surname" of the persons, "-" for null; joined with ", ".
QString Names(const QList<TPerson *> &persons);
QString Name(const TPerson *person);

/// Every broken link of the file, one line each: a FAMS line without the family
/// naming the person as HUSB or WIFE, a FAMC line without its CHIL line, and the
/// reverse for every HUSB, WIFE and CHIL line; lines naming no record; a person
/// or family linked twice the same way.
QStringList CheckLinks(const TAllData &db);
/// The same, one problem a line, as a plain string for readable test failures.
std::string LinkProblems(const TAllData &db);

/// A database of its own for each test, and the program-wide state of the open
/// file reset before and after.
class PersonTestBase : public ::testing::Test
{
protected:
    PersonTestBase();
    ~PersonTestBase() override;
    TPerson *p(const char *xref) { return P(db, xref); }
    int familyCount() const;
    /// Loads the German texts, in which the repair logs of these tests are checked, until the
    /// test ends.
    void UseGermanTexts();

    TProgramDatabase db;

private:
    std::optional<QString> m_languageBefore; ///< the texts loaded before UseGermanTexts
};

} // namespace wzhtest
