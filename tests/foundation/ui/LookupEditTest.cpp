/*
 * Types into an edit field that completes the text from a string list, and reads back the text,
 * the selection and the change signals. A proposal is appended as selected text, so the next key
 * replaces it and Backspace removes it. SetStringList sorts the caller's own list in place, which
 * decides which of several matching entries is proposed.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "foundation/ui/LookupEdit.h"

namespace
{
// The list is declared before the field, so it is constructed first and outlives the field that
// was given its address.
struct LookupEditTestFixture {
    QStringList places{QStringLiteral("Bern"), QStringLiteral("Berlin"), QStringLiteral("Aachen")};
    TLookupEdit edit;
    LookupEditTestFixture() { edit.SetStringList(&places); }
};
} // namespace

TEST(LookupEdit, TypingCompletesFromTheSortedListKeepingTheTypedCase)
{
    LookupEditTestFixture f;
    EXPECT_EQ(f.places, (QStringList{"Aachen", "Berlin", "Bern"}));
    QTest::keyClicks(&f.edit, QStringLiteral("ber"));
    // Both Berlin and Bern match; Berlin comes first in the sorted list. Only "lin" is added
    // behind the three typed letters, whose lower case stays.
    EXPECT_EQ(f.edit.text(), QStringLiteral("berlin"));
    EXPECT_EQ(f.edit.selectionStart(), 3);
    EXPECT_EQ(f.edit.selectedText(), QStringLiteral("lin"));
    EXPECT_TRUE(f.edit.isModified());

    // Typing on overwrites the proposal; "bern" is a whole entry, nothing is added.
    QTest::keyClick(&f.edit, Qt::Key_N);
    EXPECT_EQ(f.edit.text(), QStringLiteral("bern"));
    EXPECT_FALSE(f.edit.hasSelectedText());
}

TEST(LookupEdit, BackspaceAndDeleteStopProposalsUntilTheNextKey)
{
    LookupEditTestFixture f;
    QTest::keyClicks(&f.edit, QStringLiteral("Aa"));
    EXPECT_EQ(f.edit.text(), QStringLiteral("Aachen"));
    QTest::keyClick(&f.edit, Qt::Key_Backspace); // removes the selected proposal
    EXPECT_EQ(f.edit.text(), QStringLiteral("Aa"));
    // Nothing is selected any more, so this takes away a typed letter. If a proposal followed
    // here, "A" would at once become "Aachen" again and the text could not be shortened.
    QTest::keyClick(&f.edit, Qt::Key_Backspace);
    EXPECT_EQ(f.edit.text(), QStringLiteral("A"));
    QTest::keyClick(&f.edit, Qt::Key_A); // an ordinary key proposes again
    EXPECT_EQ(f.edit.text(), QStringLiteral("Aachen"));
    QTest::keyClick(&f.edit, Qt::Key_Home);
    QTest::keyClick(&f.edit, Qt::Key_Delete);
    EXPECT_EQ(f.edit.text(), QStringLiteral("achen"));
}

TEST(LookupEdit, NoProposalForLongerTextsNoListOrCtrlA)
{
    LookupEditTestFixture f;
    // Up to "Aachen" the typed letters match the entry; from the next "e" on no entry begins with
    // the text, and it must stay as typed.
    QTest::keyClicks(&f.edit, QStringLiteral("Aachener"));
    EXPECT_EQ(f.edit.text(), QStringLiteral("Aachener"));

    TLookupEdit bare;
    bare.SetStringList(nullptr);
    QTest::keyClicks(&bare, QStringLiteral("Be"));
    EXPECT_EQ(bare.text(), QStringLiteral("Be"));

    LookupEditTestFixture g;
    // setText brings no proposal. Were Ctrl+A treated as typing, the field would hold "Berlin"
    // with only "rlin" selected.
    g.edit.setText(QStringLiteral("Be"));
    QTest::keyClick(&g.edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g.edit.selectedText(), QStringLiteral("Be"));
}

TEST(LookupEdit, SettingAListSortsItWithoutCaseAndDuplicatesUnlessUnsorted)
{
    QStringList list{QStringLiteral("köln"), QStringLiteral("Bonn"), QStringLiteral("Köln"),
                     QStringLiteral("aue")};
    TLookupEdit edit;
    edit.SetStringList(&list);
    // "köln" and "Köln" count as equal and the spelling that came first remains. Ignoring case
    // also puts "aue" before "Bonn".
    EXPECT_EQ(list, (QStringList{"aue", "Bonn", "köln"}));

    QStringList untouched{QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("a")};
    TLookupEdit unsorted;
    // Must precede SetStringList, since handing over the list is what sorts it and drops
    // duplicates.
    unsorted.SetSorted(false);
    unsorted.SetStringList(&untouched);
    EXPECT_EQ(untouched, (QStringList{"b", "a", "a"}));
    QTest::keyClicks(&unsorted, QStringLiteral("B"));
    EXPECT_EQ(unsorted.text(), QStringLiteral("B"));
}

TEST(LookupEdit, ChangeIsReportedForTypingAndCompletion)
{
    LookupEditTestFixture f;
    // QLineEdit emits textChanged for changes by code as well as by keys, unlike textEdited, so
    // the completion is counted too.
    QSignalSpy changes(&f.edit, &QLineEdit::textChanged);
    QTest::keyClick(&f.edit, Qt::Key_B);
    EXPECT_EQ(changes.count(), 2); // "b", then "berlin"
    EXPECT_EQ(changes.last().at(0).toString(), QStringLiteral("berlin"));
}
