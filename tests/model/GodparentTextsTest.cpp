#include "mainwindow/ProgramFamily.h"
#include "model/GodparentTexts.h"

#include "model/AllData.h"
#include "model/MyData.h"

#include "GedcomFixture.h"

#include <gtest/gtest.h>

namespace
{

using wzhtest::AddRecords;
using wzhtest::DumpNode;

class GodparentTexts : public ::testing::Test
{
protected:
    /// Lists the records; returns the first child of the first record with the tag.
    TMyData *load(const QByteArray &gedcom, const char *eventTag)
    {
        record = AddRecords(db, gedcom.constData());
        return record->FindChild(eventTag);
    }
    TProgramDatabase db;
    TMyData *record = nullptr;
};

TEST_F(GodparentTexts, EveryNotationIsReadInItsOrder)
{
    TMyData *chr =
        load("0 @I1@ INDI\n1 _GODP Rec\n1 _PATE Pate\n1 CHR\n2 WITN W\n2 _SHAN S\n3 ROLE godparent\n"
             "2 _SHAN T\n3 ROLE Witness\n2 _WITN U\n2 GODP G\n2 _GODF F\n2 _GODP E1\n2 _GODP E2",
             "CHR");
    EXPECT_EQ(GetGodparentsText(chr), QStringLiteral("E1, E2, Rec, Pate, F, G, U, S, W"));
    EXPECT_EQ(GetWitnessesText(chr), QStringLiteral("U, T, W"));
    EXPECT_EQ(CollectChildValuesWithRole(chr, "_SHAN", "ROLE", QStringLiteral("WITNESS")),
              QStringLiteral("T"));
    EXPECT_EQ(GetGodparentsText(record), QStringLiteral("Rec")) << "a record has no record above it";
}

struct Notation {
    const char *gedcom; // the INDI or FAM record with its event
    const char *eventTag;
    bool godparents; // else witnesses
};

TEST_F(GodparentTexts, EveryNotationRoundTripsAndIsStoredAsOneEntry)
{
    const Notation notations[] = {
        {"0 @I1@ INDI\n1 CHR\n2 _GODP Anna Meier", "CHR", true},
        {"0 @I1@ INDI\n1 _GODP Anna Meier\n1 CHR", "CHR", true},
        {"0 @I1@ INDI\n1 _PATE Anna Meier\n1 BAPM", "BAPM", true},
        {"0 @I1@ INDI\n1 CHR\n2 _GODF Anna Meier", "CHR", true},
        {"0 @I1@ INDI\n1 CHR\n2 GODP Anna Meier", "CHR", true},
        {"0 @I1@ INDI\n1 CHR\n2 _WITN Anna Meier", "CHR", true},
        {"0 @I1@ INDI\n1 CHR\n2 _SHAN Anna Meier\n3 ROLE Godparent", "CHR", true},
        {"0 @I1@ INDI\n1 CHR\n2 WITN Anna Meier", "CHR", true},
        {"0 @F1@ FAM\n1 MARR\n2 _WITN Anna Meier", "MARR", false},
        {"0 @F1@ FAM\n1 _WITN Anna Meier\n1 MARR", "MARR", false},
        {"0 @F1@ FAM\n1 MARR\n2 _SHAN Anna Meier\n3 ROLE Witness", "MARR", false},
        {"0 @F1@ FAM\n1 MARR\n2 WITN Anna Meier", "MARR", false},
    };
    for (const Notation &n : notations) {
        TProgramDatabase local;
        TMyData *top = AddRecords(local, n.gedcom);
        TMyData *event = top->FindChild(n.eventTag);
        auto get = [&] { return n.godparents ? GetGodparentsText(event) : GetWitnessesText(event); };
        auto set = [&](const QString &text) {
            n.godparents ? SetGodparentsText(event, text) : SetWitnessesText(event, text);
        };
        ASSERT_EQ(get(), QStringLiteral("Anna Meier")) << n.gedcom;
        const QString before = DumpNode(top);
        set(get());
        EXPECT_EQ(DumpNode(top), before) << n.gedcom << ": storing the shown text changes nothing";

        set(QStringLiteral("Anna Meier, Karl Meier"));
        const QByteArray tag = n.godparents ? "_GODP" : "_WITN";
        EXPECT_EQ(DumpNode(top), QString::fromLatin1("0 " + top->GetXref() + ' ' + top->GetTag() + "\n1 " +
                                                     n.eventTag + "\n2 " + tag + " Anna Meier, Karl Meier"))
            << n.gedcom;
        EXPECT_EQ(get(), QStringLiteral("Anna Meier, Karl Meier"));
    }
}

TEST_F(GodparentTexts, ScatteredEntriesBecomeOneAndAnEmptyTextKeepsOneEntry)
{
    TMyData *chr = load("0 @I1@ INDI\n1 CHR\n2 _GODF A\n2 GODP B\n2 DATE 1900", "CHR");
    EXPECT_EQ(GetGodparentsText(chr), QStringLiteral("A, B"));
    SetGodparentsText(chr, QStringLiteral("A, B, C"));
    EXPECT_EQ(DumpNode(chr), QStringLiteral("0 CHR\n1 DATE 1900\n1 _GODP A, B, C"));
    SetGodparentsText(chr, QString());
    EXPECT_EQ(DumpNode(chr), QStringLiteral("0 CHR\n1 DATE 1900\n1 _GODP"));

    TMyData *marr =
        load("0 @F1@ FAM\n1 MARR\n2 _SHAN G\n3 ROLE Godparent\n2 _SHAN W\n3 ROLE Witness", "MARR");
    EXPECT_EQ(GetGodparentsText(marr), QStringLiteral("G"));
    EXPECT_EQ(GetWitnessesText(marr), QStringLiteral("W"));
    SetWitnessesText(marr, QStringLiteral("X"));
    EXPECT_EQ(DumpNode(marr), QStringLiteral("0 MARR\n1 _SHAN G\n2 ROLE Godparent\n1 _WITN X"));
}

TEST_F(GodparentTexts, EntriesWithNotesOrCitationsKeepThem)
{
    TMyData *chr =
        load("0 @I1@ INDI\n1 _PATE Otto\n2 SOUR @S1@\n1 CHR\n2 _GODP Anna\n2 GODP Karl\n3 NOTE Onkel\n"
             "2 _GODF Eva",
             "CHR");
    EXPECT_EQ(GetGodparentsText(chr), QStringLiteral("Anna, Otto, Eva, Karl"));

    SetGodparentsText(chr, QStringLiteral("Anna, Karl, Otto, Fritz"));
    EXPECT_EQ(DumpNode(record), QStringLiteral("0 @I1@ INDI\n1 _PATE Otto\n2 SOUR @S1@\n1 CHR\n"
                                               "2 _GODP Anna, Fritz\n2 GODP Karl\n3 NOTE Onkel"));
    EXPECT_EQ(GetGodparentsText(chr), QStringLiteral("Anna, Fritz, Otto, Karl"));

    // A name taken out of the text leaves its entry's notes without the name.
    SetGodparentsText(chr, QStringLiteral("Otto"));
    EXPECT_EQ(DumpNode(record), QStringLiteral("0 @I1@ INDI\n1 _PATE Otto\n2 SOUR @S1@\n1 CHR\n"
                                               "2 _GODP\n2 GODP\n3 NOTE Onkel"));
    EXPECT_EQ(GetGodparentsText(chr), QStringLiteral("Otto"));
}

} // namespace
