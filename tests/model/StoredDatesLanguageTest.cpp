// A language switch keeps what the open family's dates mean: stored in the words
// of the old language, they are rewritten in the words of the new one.
#include "mainwindow/ProgramFamily.h"
#include "model/StoredDatesLanguage.h"

#include "GedcomFixture.h"
#include "foundation/DisplayDateGedcom.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/LanguageSwitchSteps.h"
#include "model/AllData.h"
#include "model/MyData.h"

#include <gtest/gtest.h>

#include "common/QtPrinters.h"

namespace
{

// What the language switch does around its steps.
void switchLanguage(const QString &language, int langId)
{
    // The order matters. The first steps run while the old words are still loaded, and the old
    // language's name is read before LoadLangConstants replaces it, because the steps afterwards
    // are given that name.
    RunLanguageSwitchStepsBefore(language);
    const QString old = LoadedConstantsLanguage();
    SetCurrentLangId(langId);
    LoadLangConstants(language);
    RunLanguageSwitchStepsAfter(old);
}

TEST(StoredDatesLanguage, SwitchRewritesTheWordsOfEveryDate)
{
    // The dates below are written in German words, so German has to be the loaded language when
    // the first switch starts.
    SetCurrentLangId(1031);
    LoadLangConstants(QStringLiteral("German"));
    TProgramDatabase db;
    wzhtest::AddRecords(db, "0 @I1@ INDI\n1 BIRT\n2 DATE ca. 1900\n1 DEAT\n2 DATE vor 1950\n"
                            "1 NOTE Text\n2 DATE irgendwann\n"
                            "0 @F1@ FAM\n1 MARR\n2 DATE zw. 1920 und 1925\n1 DIV\n2 DATE 1930\n");
    // The step gets a function that returns the database, not the database itself. The number
    // returned is needed to remove the step again.
    const int step = AddStoredDatesLanguageStep([&db] { return &db; });
    // Reads the records afresh on each call. Index 0 is the birth and index 3 the marriage;
    // "irgendwann" and "1930" contain no date word and must pass through each switch unchanged.
    const auto dates = [&db] {
        return QStringList{db.FindRecord("INDI", "@I1@")->GetValueAt("BIRT.DATE"),
                           db.FindRecord("INDI", "@I1@")->GetValueAt("DEAT.DATE"),
                           db.FindRecord("INDI", "@I1@")->GetValueAt("NOTE.DATE"),
                           db.FindRecord("FAM", "@F1@")->GetValueAt("MARR.DATE"),
                           db.FindRecord("FAM", "@F1@")->GetValueAt("DIV.DATE")};
    };

    switchLanguage(QStringLiteral("English"), 1033);
    EXPECT_EQ(dates(), QStringList({"abt. 1900", "bef. 1950", "irgendwann", "bet. 1920 and 1925", "1930"}));
    // Taken after the switch, since the export has to understand the English words now stored.
    const TDateContext english = CurrentDateContext();
    EXPECT_EQ(DisplayDateToGedcom(english, dates()[0]), "ABT 1900") << "the export keeps the meaning";
    EXPECT_EQ(DisplayDateToGedcom(english, dates()[3]), "BET 1920 AND 1925");

    switchLanguage(QStringLiteral("German"), 1031);
    EXPECT_EQ(dates(), QStringList({"ca. 1900", "vor 1950", "irgendwann", "zw. 1920 und 1925", "1930"}));

    switchLanguage(QStringLiteral("German"), 1031);
    EXPECT_EQ(dates()[0], "ca. 1900") << "the same language again changes nothing";

    // The step refers to the local db, so it must be gone before db is destroyed; a switch in a
    // later test would otherwise reach a dead object.
    RemoveLanguageSwitchStep(step);
    ClearLangConstants();
}

// Full dates are read and written in the family's format on both sides of the switch.
TEST(StoredDatesLanguage, FullDatesKeepTheFamilysFormat)
{
    SetCurrentLangId(1031);
    LoadLangConstants(QStringLiteral("German"));
    // With this format "vor 1950-12-31" becomes "bef. 1950-12-31": the word changes and the digits
    // keep their order.
    SetFamilyDateFormat({u'-', QByteArrayLiteral("yyyy-MM-dd")});
    TProgramDatabase db;
    wzhtest::AddRecords(db, "0 @I1@ INDI\n1 BIRT\n2 DATE ca. 1900-02-03\n1 DEAT\n2 DATE vor 1950-12-31\n");
    const int step = AddStoredDatesLanguageStep([&db] { return &db; });

    switchLanguage(QStringLiteral("English"), 1033);
    const TMyData *indi = db.FindRecord("INDI", "@I1@");
    EXPECT_EQ(indi->GetValueAt("BIRT.DATE"), "abt. 1900-02-03");
    EXPECT_EQ(indi->GetValueAt("DEAT.DATE"), "bef. 1950-12-31");

    RemoveLanguageSwitchStep(step);
    // The date format and the language constants outlive the test, so both are put back for the
    // tests that follow.
    ResetFamilyDateFormat();
    ClearLangConstants();
}

} // namespace
