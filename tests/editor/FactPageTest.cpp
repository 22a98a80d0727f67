// The facts page and the family facts of the person editor: a fact is written when the user
// leaves it, refusals keep the user on the fact, facts are added, deleted and replaced
// through the fact-type dialog, user-defined types follow their files, notes, citations,
// godparents and witnesses are linked, and the link icons open only web and mail addresses.
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/NodeQueries.h"
#include "model/TextListHelpers.h"

#include "common/QtPrinters.h"
#include "common/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>

using editortest::WhenShown;

namespace
{
// Sends the text as key events and not through setText, so the panel sees an edit as the user
// makes it. Selecting everything first makes the new text replace the old. The fact is not stored
// by this: that happens when the row is left or a store is called.
void factPageTestType(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    editortest::TypeText(edit, text);
}

// The same for a memo. QLineEdit and QPlainTextEdit share no base class with selectAll, so one
// function cannot take both.
void factPageTestTypeMemo(QPlainTextEdit *memo, const QString &text)
{
    memo->setFocus();
    memo->selectAll();
    editortest::TypeText(memo, text);
}

// A click on the row of the node, as the user leaves the shown fact for it.
void clickRow(TFactPanel *panel, TMyData *node)
{
    // RowOf gives -1 for a node that has no row. The assertion ends this helper and not the test
    // that called it, so a failure here may be followed by others in the caller.
    const int row = panel->RowOf(node);
    ASSERT_GE(row, 0);
    // visualRect counts in the coordinates of the viewport, so the click goes to the viewport and
    // not to the tree.
    const QRect rect = panel->Tree->visualRect(panel->Model->index(row, 0));
    QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {}, rect.center());
}

// Chooses the kind in the fact-type dialog when it shows (empty: Cancel).
void chooseKind(const QByteArray &kind)
{
    // The helper returns before the dialog exists, so it is called ahead of the click or method
    // that opens the dialog. The kind is captured by value because the caller's argument may be
    // gone by the time the action runs.
    WhenShown<TFactSelectForm>([kind](TFactSelectForm *d) {
        if (kind.isEmpty()) {
            QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
            return;
        }
        // The page with the full list is brought up first, so any kind can be found whichever page
        // the dialog opened on.
        d->FaktPageControl->setCurrentWidget(d->AlleTabSheet);
        // Compares the kind stored with the item and not its caption, so the choice works in
        // whichever language is loaded.
        for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i)
            if (d->FactListTree->topLevelItem(i)->data(0, Qt::UserRole).toByteArray() == kind)
                d->FactListTree->setCurrentItem(d->FactListTree->topLevelItem(i));
        // The dialog's SelectedTag has to follow the current item. This also catches a kind that
        // is not in the list, for which no item was selected above.
        ASSERT_EQ(d->SelectedTag, kind);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
    });
}

// Chooses the person in the program's person choice when it shows.
void choosePerson(TPerson *person)
{
    // Sets the result and accepts without using the search list, since these tests are about what
    // the panel does with the person chosen. Like chooseKind, it has to be called before the
    // dialog opens.
    WhenShown<TPersSuche3Form>([person](TPersSuche3Form *d) {
        d->ChosenPerson = person;
        d->accept();
    });
}

using FactPage = editortest::CatalogueFamily;
} // namespace

// Works on a record built in memory, without an editor or an open family: the cell texts and the
// row order come from the nodes and the settings alone.
TEST(FactTexts, DescriptionColumnOfCommonFacts)
{
    TMyData indi;
    indi.SetTag("INDI");
    TMyData *resi = indi.AddValueAt("RESI", QString());
    resi->AddValueAt("PLAC", QStringLiteral("Berlin, Preußen"));
    resi->SetAddressText(QStringLiteral("Hauptstr. 1\r\nMitte"));
    TMyData *deat = indi.AddValueAt("DEAT", QString());
    deat->AddValueAt("PLAC", QStringLiteral("Wien"));
    deat->AddValueAt("CAUS", QStringLiteral("Typhus"));
    // BURI holds "Y" and CHR holds nothing. The pair shows the difference between an event known
    // to have happened without details and one not recorded as having happened.
    TMyData *buri = indi.AddValueAt("BURI", QStringLiteral("Y"));
    TMyData *chr = indi.AddValueAt("CHR", QString());
    TMyData *occu = indi.AddValueAt("OCCU", QStringLiteral("Bäcker"));
    // Three notes against one citation: the marks columns show a count for several ("3") and an X
    // for a single one.
    for (int i = 0; i < 3; ++i)
        occu->AddValueAt("NOTE", QStringLiteral("n"));
    occu->AddValueAt("SOUR", QStringLiteral("s"));
    Settings().Allgemein.InputShortenPlaces = true;
    // The place "Berlin, Preußen" is shortened to "Berlin" by the setting above, then the two
    // address lines follow with a comma in place of the line break.
    EXPECT_EQ(FactCellText(resi, FactColValue, nullptr), QStringLiteral("Berlin, Hauptstr. 1, Mitte"));
    // The cause of death follows the place after a semicolon, not a comma, so it does not read as
    // part of the place.
    EXPECT_EQ(FactCellText(deat, FactColValue, nullptr), QStringLiteral("Wien; Typhus"));
    EXPECT_EQ(FactCellText(buri, FactColValue, nullptr), GetLangText("unknown"));
    EXPECT_EQ(FactCellText(chr, FactColValue, nullptr), GetLangText("smallnot"));
    // The godparent is entered at the person and not under CHR, yet it changes the text of the
    // christening's row from "not" to empty.
    indi.AddValueAt("_GODP", QStringLiteral("Hans"));
    EXPECT_EQ(FactCellText(chr, FactColValue, nullptr), QString()) << "godparents stand for the christening";
    EXPECT_EQ(FactCellText(occu, FactColNotes, nullptr), QStringLiteral("3"));
    EXPECT_EQ(FactCellText(occu, FactColSources, nullptr), QStringLiteral("X"));
    // The record itself has a row in the table too, with a fixed caption in place of a fact's
    // name.
    EXPECT_EQ(FactCellText(&indi, FactColCaption, nullptr), GetLangText("General"));
    // Undated facts sort first; dates by their sort keys.
    TMyData *birt = indi.AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    TMyData *marr = indi.AddValueAt("EVEN", QString());
    marr->AddValueAt("DATE", QStringLiteral("1890"));
    // OCCU has no DATE, so it comes before the birth of 1900. In the next line BIRT (1900) comes
    // after EVEN (1890) although it was added earlier: the date decides and not the order in the
    // record.
    EXPECT_LT(CompareFactRows(occu, birt, FactColDate, nullptr), 0);
    EXPECT_GT(CompareFactRows(birt, marr, FactColDate, nullptr), 0);
}

// Checks the two functions that turn a field's text into an address to open. Text that does not
// pass gives an empty or invalid URL.
TEST(FactLinks, OnlyWebAndMailAddressesOpen)
{
    const struct {
        const char *text;
        const char *url; // empty: refused
    } cases[] = {
        {"www.example.org/ahnen", "https://www.example.org/ahnen"},
        {"http://example.org", "http://example.org"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"file:///etc/passwd", ""},
        {"/usr/bin/xterm", ""},
        {"javascript:alert(1)", ""},
        {"C:\\Windows\\calc.exe", ""},
        {"ftp://example.org", ""},
    };
    // An empty QUrl turns into an empty string, so one comparison serves the addresses that pass
    // and those that are refused.
    for (const auto &c : cases)
        EXPECT_EQ(SafeWebUrl(QString::fromUtf8(c.text)).toString(), QString::fromUtf8(c.url)) << c.text;
    EXPECT_EQ(SafeMailUrl(QStringLiteral("anna@example.org")).toString(),
              QStringLiteral("mailto:anna@example.org"));
    EXPECT_FALSE(SafeMailUrl(QStringLiteral("/bin/sh")).isValid());
    // The @ alone is not enough: this text carries a query and a blank behind the address.
    EXPECT_FALSE(SafeMailUrl(QStringLiteral("a@b?attach=/etc/passwd x")).isValid());
}

// Pins down the moment of writing. The typed text stays in the fields while the user moves between
// fields and sub-pages, and reaches the record when another row is chosen.
TEST_F(FactPage, DateAndPlaceAreWrittenWhenTheUserLeavesTheRow)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TMyData *birt = p->GetIndiNode()->AddValueAt("BIRT", QString());
    TMyData *name = p->FindNode("NAME", 0);
    TFactPanel *panel = Open(p);
    clickRow(panel, birt);
    ASSERT_EQ(panel->CurrentFact(), birt);
    // The birth is empty when the panel opens, so anything found under it later was written by the
    // panel.
    factPageTestType(panel->FaktDate, QStringLiteral("05.05.1900"));
    factPageTestType(panel->FaktPlace, QStringLiteral("Köln"));
    EXPECT_TRUE(birt->GetValueAt("DATE").isEmpty()) << "leaving a field writes nothing";
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    EXPECT_TRUE(birt->GetValueAt("DATE").isEmpty()) << "switching sub-pages writes nothing";
    clickRow(panel, name);
    EXPECT_EQ(panel->CurrentFact(), name);
    EXPECT_FALSE(birt->GetValueAt("DATE").isEmpty());
    EXPECT_EQ(birt->GetValueAt("PLAC"), QStringLiteral("Köln"));
    EXPECT_TRUE(p->IsChanged());
    // The row of the fact just left is refreshed along with the record, without the list being
    // opened again.
    EXPECT_EQ(panel->Model->item(panel->RowOf(birt), FactColValue)->text(), QStringLiteral("Köln"));
}

// Two ways of not leaving a fact: a required field that is empty, and a question answered No. In
// both the fact stays current, and for the call name the typed text is checked too.
TEST_F(FactPage, RefusalsKeepTheUserOnTheFactWithTheTypedText)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    // Has a value but no TYPE, as a file may bring it. That gap blocks the user only after an
    // edit.
    TMyData *fact = p->GetIndiNode()->AddValueAt("FACT", QStringLiteral("blond"));
    TMyData *name = p->FindNode("NAME", 0);
    TFactPanel *panel = Open(p);
    clickRow(panel, fact);
    // The type field belongs to the general kinds such as FACT. It has to be on show, or the user
    // could not fill in what the message asks for.
    ASSERT_FALSE(panel->FaktType->isHidden());
    {
        // The fact as it was read is left without a question; an edited one needs its type.
        TScriptedMessageBoxes boxes;
        clickRow(panel, name);
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        clickRow(panel, fact);
        factPageTestType(panel->FaktValue, QStringLiteral("blonde Locken"));
        clickRow(panel, name);
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("FieldMustBeFilled", GetLangText("TYPE")));
        EXPECT_EQ(panel->CurrentFact(), fact);
        // The click had already moved to the other row, so the panel has to put the tree's
        // selection back on the refused fact as well as keep the fact itself.
        EXPECT_EQ(panel->Tree->currentIndex().row(), panel->RowOf(fact));
    }
    // With the type filled in, the very same click goes through, so the missing type was the one
    // obstacle.
    factPageTestType(panel->FaktType, QStringLiteral("Haarfarbe"));
    clickRow(panel, name);
    EXPECT_EQ(fact->GetValueAt("TYPE"), QStringLiteral("Haarfarbe"));

    // A call name that is none of the given names, answered No.
    factPageTestType(panel->EditRufname, QStringLiteral("Hanna"));
    {
        // The question is asked while the name is being left. After No the call name stands in its
        // field but not in the record.
        TScriptedMessageBoxes boxes{IDNO};
        clickRow(panel, fact);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_EQ(panel->CurrentFact(), name);
        EXPECT_EQ(panel->EditRufname->text(), QStringLiteral("Hanna"));
        EXPECT_TRUE(name->GetCallName().isEmpty());
    }
}

// One fact goes through its whole life by way of the dialog: cancelled, added, kept, deleted. The
// birth is first refused a replacement and then turned into a christening.
TEST_F(FactPage, AddingDeletingAndReplacingThroughTheFactTypeDialog)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TMyData *birt = p->GetIndiNode()->AddValueAt("BIRT", QString());
    // Date, place, note and citation are filled in so that the replacement further down can be
    // shown to keep them all.
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    birt->AddValueAt("PLAC", QStringLiteral("Köln"));
    birt->AddValueAt("NOTE", QStringLiteral("Kirchenbuch"));
    birt->AddValueAt("SOUR", QStringLiteral("Taufregister"));
    p->ClearChangedFlag();
    TFactPanel *panel = Open(p);
    const int facts = p->GetIndiNode()->GetChildCount();

    chooseKind(QByteArray()); // Cancel adds nothing
    panel->FactAddClick();
    EXPECT_EQ(p->GetIndiNode()->GetChildCount(), facts);

    // The dialog is answered from the waiting action, so the kind has to be set before
    // FactAddClick opens it.
    chooseKind("OCCU");
    panel->FactAddClick();
    TMyData *occu = p->GetIndiNode()->FindChild("OCCU");
    ASSERT_TRUE(occu);
    EXPECT_EQ(panel->CurrentFact(), occu);
    // Typed but not stored. The refused deletion below must leave this text in the field, and it
    // reaches the record when the birth's row is clicked.
    factPageTestType(panel->FaktValue, QStringLiteral("Lehrerin"));

    // No to the question leaves the fact; Yes deletes the very node of the row.
    {
        TScriptedMessageBoxes boxes{IDNO};
        panel->FactDelClick();
        EXPECT_EQ(p->GetIndiNode()->FindChild("OCCU"), occu);
    }
    clickRow(panel, birt);
    EXPECT_EQ(occu->GetValue(), QStringLiteral("Lehrerin"));
    {
        // This question comes before the dialog and No ends the replacement there, so no kind is
        // set up to be chosen.
        TScriptedMessageBoxes boxes{IDNO}; // "ChangeEventNow" answered No
        panel->FactReplaceClick();
        EXPECT_EQ(birt->GetTag(), QByteArray("BIRT"));
    }
    {
        // Yes gets past the first question, the dialog then gives the kind, and the panel answers
        // with a message. The tag must still be BIRT.
        TScriptedMessageBoxes boxes{IDYES}; // an occupation cannot stand for a birth
        chooseKind("OCCU");
        panel->FactReplaceClick();
        EXPECT_EQ(boxes.LastText(), FormatLangTextStrStr("NotCompatibleFacts", GetFactCaption(birt, false),
                                                         GetFactTypeText("OCCU")));
        EXPECT_EQ(birt->GetTag(), QByteArray("BIRT"));
    }
    {
        // The first Yes answers the same question as above. CHR is a kind that can stand for a
        // birth, so this time the replacement goes through.
        TScriptedMessageBoxes boxes{IDYES, IDYES};
        chooseKind("CHR");
        panel->FactReplaceClick();
    }
    // The node is kept and gets another tag, so `birt` stays usable and its children stay with it.
    EXPECT_EQ(birt->GetTag(), QByteArray("CHR"));
    EXPECT_EQ(birt->GetValueAt("DATE"), QStringLiteral("1900"));
    EXPECT_EQ(birt->GetValueAt("PLAC"), QStringLiteral("Köln"));
    EXPECT_EQ(birt->GetValueAt("NOTE"), QStringLiteral("Kirchenbuch"));
    EXPECT_EQ(birt->GetValueAt("SOUR"), QStringLiteral("Taufregister"));
    // The first CHR of the record is this very node, so the replacement did not put another
    // christening ahead of it.
    EXPECT_EQ(p->GetIndiNode()->IndexOfChildTag("CHR"), p->GetIndiNode()->IndexOfChild(birt));
    {
        TScriptedMessageBoxes boxes{IDYES};
        // Leaving the christening for the occupation makes the latter current, since FactDelClick
        // works on the current fact.
        clickRow(panel, occu);
        panel->FactDelClick();
    }
    EXPECT_FALSE(p->GetIndiNode()->FindChild("OCCU"));
    // A node without a row gives -1. The next line checks that the panel has moved on to some
    // other fact and is not left without one.
    EXPECT_EQ(panel->RowOf(occu), -1);
    EXPECT_TRUE(panel->CurrentFact());
    {
        TScriptedMessageBoxes boxes;
        // The name is a fact that cannot be deleted. The panel says so in place of the usual
        // question, which is why no answer is prepared.
        panel->SelectFact(p->FindNode("NAME", 0));
        panel->FactDelClick();
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("CannotDeleteThisFact", GetLangText("NAME")));
    }
}

// Notes and citations are entered in one go and read from the record after the row is left, which
// tests their order, their number and the children of the citation.
TEST_F(FactPage, NotesAndATextCitationWithQuality)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TMyData *birt = p->GetIndiNode()->AddValueAt("BIRT", QString());
    TMyData *name = p->FindNode("NAME", 0);
    TFactPanel *panel = Open(p);
    clickRow(panel, birt);
    panel->PageControl->setCurrentWidget(panel->NotesTab);
    // The first note is "erste" and the second "zweite". One step up swaps them, so the record
    // must hold "zweite" at 0 and "erste" at 1.
    factPageTestTypeMemo(panel->FactNoteMemo, QStringLiteral("erste"));
    QTest::mouseClick(panel->FactNoteAdd, Qt::LeftButton);
    factPageTestTypeMemo(panel->FactNoteMemo, QStringLiteral("zweite"));
    ASSERT_FALSE(panel->FactNoteUp->isHidden());
    QTest::mouseClick(panel->FactNoteUp, Qt::LeftButton);
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    factPageTestTypeMemo(panel->FactSourceMemo, QStringLiteral("Kirchenbuch Köln"));
    factPageTestTypeMemo(panel->FactSourceCitationMemo, QStringLiteral("getauft am"));
    // The position in the box is not the value stored: index 4 is written as QUAY 3, one less than
    // the index.
    panel->FactSourceQualityComboBox->setCurrentIndex(4);
    // A second text citation: its list entry shows its text while it is typed, not "...".
    QTest::mouseClick(panel->FactSourceNew, Qt::LeftButton);
    ASSERT_EQ(panel->FactSourceList->count(), 2);
    factPageTestTypeMemo(panel->FactSourceMemo, QStringLiteral("Taufregister"));
    EXPECT_EQ(panel->FactSourceList->item(1)->text(), QStringLiteral("Taufregister"));
    EXPECT_EQ(panel->FactSourceList->item(0)->text(), QStringLiteral("Kirchenbuch Köln"));
    clickRow(panel, name);
    ASSERT_EQ(CountChildrenByTag(birt, "NOTE"), 2);
    EXPECT_EQ(birt->FindNthChild("NOTE", 0)->GetValue(), QStringLiteral("zweite"));
    EXPECT_EQ(birt->FindNthChild("NOTE", 1)->GetValue(), QStringLiteral("erste"));
    // FindChild gives the first citation. The quoted text and the quality must stay with it
    // although the second was the one shown last.
    TMyData *sour = birt->FindChild("SOUR");
    ASSERT_TRUE(sour);
    EXPECT_EQ(CountChildrenByTag(birt, "SOUR"), 2);
    EXPECT_EQ(sour->GetValue(), QStringLiteral("Kirchenbuch Köln"));
    EXPECT_EQ(sour->GetValueAt("TEXT"), QStringLiteral("getauft am"));
    EXPECT_EQ(sour->GetValueAt("QUAY"), QStringLiteral("3"));
    // Showing and leaving again without typing changes nothing.
    p->ClearChangedFlag();
    clickRow(panel, birt);
    clickRow(panel, name);
    EXPECT_FALSE(p->IsChanged());
}

// The list counts 1, 2, 2, 3, 2, 2 entries as the test goes on: adding to an empty last note gives
// no new one, and deleting a note with text needs a Yes.
TEST_F(FactPage, AddTakesAnEmptyNoteAgainAndTheListFollowsTheTyping)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TMyData *birt = p->GetIndiNode()->AddValueAt("BIRT", QString());
    TFactPanel *panel = Open(p);
    clickRow(panel, birt);
    panel->PageControl->setCurrentWidget(panel->NotesTab);
    factPageTestTypeMemo(panel->FactNoteMemo, QStringLiteral("erste"));
    QTest::mouseClick(panel->FactNoteAdd, Qt::LeftButton);
    QTest::mouseClick(panel->FactNoteAdd, Qt::LeftButton); // the empty second note again
    ASSERT_EQ(panel->FactNoteList->count(), 2);
    // The empty second note is already a node in the record and not just a line in the list, so a
    // repeated Add could have left a stray one behind.
    EXPECT_EQ(CountChildrenByTag(birt, "NOTE"), 2);
    EXPECT_EQ(panel->FactNoteList->currentRow(), 1);
    factPageTestTypeMemo(panel->FactNoteMemo, QStringLiteral("zweite"));
    EXPECT_EQ(panel->FactNoteList->item(1)->text(), QStringLiteral("zweite")); // before any store
    QTest::mouseClick(panel->FactNoteAdd, Qt::LeftButton);
    ASSERT_EQ(panel->FactNoteList->count(), 3);
    {
        // An empty note goes without a question; one with text only after Yes.
        TScriptedMessageBoxes boxes{IDNO};
        // The empty third note goes without using up the prepared No, which is still there for the
        // "zweite" note deleted next.
        QTest::mouseClick(panel->FactNoteDel, Qt::LeftButton);
        EXPECT_EQ(boxes.Count(), 0);
        ASSERT_EQ(panel->FactNoteList->count(), 2);
        QTest::mouseClick(panel->FactNoteDel, Qt::LeftButton);
        // Compares the whole list of texts, so the question must have been asked once and nothing
        // else with it.
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("RemoveLink")});
        EXPECT_EQ(panel->FactNoteList->count(), 2);
    }
    // The birth's row was never left in this test, so the note buttons themselves must have stored
    // the text of the memo.
    EXPECT_EQ(birt->FindNthChild("NOTE", 0)->GetValue(), QStringLiteral("erste"));
    EXPECT_EQ(birt->FindNthChild("NOTE", 1)->GetValue(), QStringLiteral("zweite"));
}

// Opens the same person in both languages and compares the hints with the loaded texts. After that
// it gives the person a father to see the hint of his button change.
TEST_F(FactPage, GodparentInfoAndParentHintsSpeakTheLanguage)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TPerson *hans = Person("Hans", "Roth", SexMale);
    TMyData *chr = p->GetIndiNode()->AddValueAt("CHR", QString());
    TMyData *link = chr->AddValueAt("_ASSO", QString::fromLatin1(hans->GetXref()));
    link->AddValueAt("RELA", QStringLiteral("Godparent"));
    // The loaded language belongs to the whole program and not to the fixture, so the test
    // remembers it and switches back itself.
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SCOPED_TRACE(language);
        SwitchLanguage(QString::fromLatin1(language));
        // Opened again in each round, after the switch, so that the hints are set from the texts
        // of that language.
        TFactPanel *panel = Open(p);
        clickRow(panel, chr);
        panel->PageControl->setCurrentWidget(panel->GodParentsTab);
        const QString info = GetLangText("GodParentsInfo");
        EXPECT_FALSE(info.isEmpty());
        // Getting the key itself back does not count as a translation. Without this check the
        // comparisons below could pass on a text that is missing.
        EXPECT_NE(info, QStringLiteral("GodParentsInfo"));
        EXPECT_EQ(panel->TaufpatenInfoImage->toolTip(), info);
        EXPECT_EQ(panel->TaufpatenInfoText->toolTip(), info);
        EXPECT_FALSE(panel->TaufpatenInfoText->isHidden()); // a person is linked
        EXPECT_EQ(Editor().VaterButton->toolTip(), GetLangText("SmallNewPerson"));
        // The two hints have to differ in both languages, or the checks on the father's and
        // mother's buttons at the end would show nothing.
        EXPECT_NE(GetLangText("SmallNewPerson"), GetLangText("SmallGoto"));
        Editor().hide();
    }
    SwitchLanguage(before);
    // Hans becomes the father and the mother stays unknown, so one button now leads to a person
    // while the other still offers a new one.
    ASSERT_TRUE(hans->AddChild(p));
    Open(p);
    EXPECT_EQ(Editor().VaterButton->toolTip(), GetLangText("SmallGoto"));
    EXPECT_EQ(Editor().MutterButton->toolTip(), GetLangText("SmallNewPerson"));
    Editor().hide();
}

// Three choices in a row: the person herself, someone long dead and someone who can be there. The
// first two are refused with a message and link nothing.
TEST_F(FactPage, GodparentsAreChosenAmongPersonsWhoCouldBeThere)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TPerson *hans = Person("Hans", "Roth", SexMale);
    TPerson *old = Person("Otto", "Alt", SexMale);
    // Otto lived from 1700 to 1760, so by the christening of 1900 he has been dead for 140 years.
    old->SetBirthDate(QStringLiteral("1700"));
    old->SetDeathDate(QStringLiteral("1760"));
    TMyData *chr = p->GetIndiNode()->AddValueAt("CHR", QString());
    TFactPanel *panel = Open(p);
    clickRow(panel, chr);
    // The row is not left after this, so the check of the godparent has to work with the date as
    // typed. The message about Otto must name this year.
    factPageTestType(panel->FaktDate, QStringLiteral("1900"));
    TScriptedMessageBoxes boxes;
    // Queued anew before each GodparentAddClick, because a waiting action serves one dialog and is
    // then used up.
    choosePerson(p);
    panel->GodparentAddClick();
    EXPECT_EQ(boxes.LastText(), FormatLangTextStr("PersonNotOwnGodparent", p->GetDisplayName()));
    choosePerson(old);
    panel->GodparentAddClick();
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("1900")));
    // Counted after both refusals, so the single godparent found below can only be Hans.
    EXPECT_EQ(chr->GetGodparentCount(), 0);
    choosePerson(hans);
    panel->GodparentAddClick();
    ASSERT_EQ(chr->GetGodparentCount(), 1);
    EXPECT_EQ(chr->GetGodparent(0), hans);
    EXPECT_EQ(chr->GetValueAt("_ASSO.RELA"), QStringLiteral("Godparent"));
    EXPECT_EQ(panel->TaufpatenList->count(), 1);
}

// The partner page has a panel of its own whose facts belong to the family record. One store has
// to write the marriage, its witness and the mark for a childless couple.
TEST_F(FactPage, FamilyFactsMarriageWitnessAndChildless)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TPerson *carl = Person("Carl", "Albers", SexMale);
    TPerson *witness = Person("Hans", "Roth", SexMale);
    TMyData *family = Marry(p, carl);
    TMyData *marr = family->AddValueAt("MARR", QStringLiteral("Y"));
    Open(p);
    TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
    Editor().PageControlMain->setCurrentIndex(PagePartners);
    ASSERT_EQ(panel->Record(), family);
    // The page opens on the marriage by itself, so the date and place typed next go there without
    // a click on its row.
    ASSERT_EQ(panel->CurrentFact(), marr);
    EXPECT_TRUE(panel->UnmarriedCheckBox->isEnabled()) << "a bare MARR Y loses nothing";
    factPageTestType(panel->FaktDate, QStringLiteral("1925"));
    factPageTestType(panel->FaktPlace, QStringLiteral("Bonn"));
    choosePerson(witness);
    // On a marriage the same method adds a witness, which is read back with GetWitness and not
    // with GetGodparent.
    panel->GodparentAddClick();
    panel->PageControl->setCurrentWidget(panel->MoreTab);
    panel->NoChildrenCheckBox->setChecked(true);
    // Stores without leaving the row. The assertion matters because a refused store would leave
    // the checks below looking at old data.
    ASSERT_TRUE(Editor().StoreFamilyFact());
    EXPECT_EQ(marr->GetValueAt("DATE"), QStringLiteral("1925"));
    EXPECT_EQ(marr->GetValueAt("PLAC"), QStringLiteral("Bonn"));
    EXPECT_EQ(marr->GetWitness(0), witness);
    // Childlessness is entered at the family and not at the marriage, as both a count of 0 and a
    // `_NONE` mark.
    EXPECT_EQ(family->GetValueAt("NCHI"), QStringLiteral("0"));
    EXPECT_TRUE(family->HasChild("_NONE"));
    // Shows the family again from the record. The same marriage now has a date and a place, which
    // turns the state of the box around from what it was at the start.
    panel->ShowFamily(p, 0);
    EXPECT_FALSE(panel->UnmarriedCheckBox->isEnabled())
        << "a marriage with a date is never undone by the box";
    EXPECT_TRUE(panel->NoChildrenCheckBox->isChecked());
}

// A type made by the user lives in a file of its own. The test creates, renames and deletes one,
// comparing the folder and the catalogue along the way.
TEST_F(FactPage, UserDefinedTypeWithACyrillicNameFollowsItsFile)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    Open(p);
    // The dialog is used without being shown: its button handlers are called directly, and
    // SetupForPerson tells it whose kinds it has to offer.
    TFactSelectForm &d = FactSelectForm();
    d.SetupForPerson(p);
    const QString folderPath = folder.filePath(QStringLiteral("EVEN_INDI"));
    // The handler opens this second dialog and waits for it, so the action that fills it in is
    // queued first.
    WhenShown<TNewFactForm>([](TNewFactForm *f) {
        f->_Name->setText(QStringLiteral("Крещение"));
        // The equals sign and the line break both have a meaning in an ini file, so this text
        // comes back whole only if it is written with care for them.
        f->_Description->setPlainText(QStringLiteral("Taufe=orthodox\nzweite Zeile"));
        f->ButtonOK->click();
    });
    d.EVENButtonClick();
    // A user type is known by its tag, a dot and its name in UTF-8. The file carries the name
    // without the tag.
    const QByteArray kind = QByteArray("EVEN.") + QStringLiteral("Крещение").toUtf8();
    EXPECT_EQ(d.SelectedTag, kind);
    QStringList files = QDir(folderPath).entryList(QDir::Files);
    ASSERT_EQ(files, QStringList{QStringLiteral("Крещение.ini")});

    WhenShown<TNewFactForm>([](TNewFactForm *f) {
        f->_Name->setText(QStringLiteral("Миропомазание"));
        // Changes the tag as well as the name, so the type moves from "EVEN." to "FACT." in one
        // edit.
        f->FactButton->setChecked(true);
        f->ButtonOK->click();
    });
    d.EditButtonClick();
    const QByteArray renamed = QByteArray("FACT.") + QStringLiteral("Миропомазание").toUtf8();
    EXPECT_EQ(d.SelectedTag, renamed);
    {
        // A new catalogue, as after a restart, reads the renamed type from its file.
        TGedcomTagInfo fresh(GetGedcomTagInfo()->Sources());
        EXPECT_TRUE(fresh.IsKnownIndiTag(renamed));
        // The old kind must be gone too: had the edit left the former file in place, a new
        // catalogue would still read it.
        EXPECT_FALSE(fresh.IsKnownIndiTag(kind));
        QString name, description;
        ASSERT_TRUE(fresh.GetEventTypeTexts(renamed, true, name, description));
        EXPECT_EQ(description, QStringLiteral("Taufe=orthodox\nzweite Zeile"));
    }
    TScriptedMessageBoxes boxes{IDYES};
    d.DeleteButtonClick();
    EXPECT_TRUE(QDir(folderPath).entryList(QDir::Files).isEmpty());
    // Read from the folder once more, while the last check asks the program's own catalogue. Both
    // have to forget the type, or it would stay on offer until a restart.
    TGedcomTagInfo fresh(GetGedcomTagInfo()->Sources());
    EXPECT_FALSE(fresh.IsKnownIndiTag(renamed));
    EXPECT_FALSE(GetGedcomTagInfo()->IsKnownIndiTag(renamed));
}

TEST_F(FactPage, LinkIconsAndTheSourceManagerHook)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    TMyData *resi = p->GetIndiNode()->AddValueAt("RESI", QString());
    TMyData *name = p->FindNode("NAME", 0);
    QList<QUrl> opened;
    // Collects the addresses in a list, so no browser starts while the test runs.
    SetFactUrlOpener([&](const QUrl &url) { opened.append(url); });
    TFactPanel *panel = Open(p);
    clickRow(panel, resi);
    panel->PageControl->setCurrentWidget(panel->ContactTab);
    // The path opens nothing and the host name opens one page, so a single entry in the list
    // answers for both clicks. The entry has https in front although none was typed.
    factPageTestType(panel->WebsiteEdit, QStringLiteral("/usr/bin/xterm"));
    panel->WebLinkClick();
    factPageTestType(panel->WebsiteEdit, QStringLiteral("ahnen.example.org"));
    panel->WebLinkClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://ahnen.example.org"));

    // Linking a text citation: a new source record takes its title, quoted text and note;
    // Cancel in the manager puts them back and the record goes again.
    QByteArray handed;
    QString handedTitle, handedText;
    bool answerOK = false;
    // Plays the source manager: returning the record means OK, returning null means Cancel. The
    // texts are copied here because after Cancel the record no longer exists.
    SetFactSourceHooks({[&](TMyData *record) {
        handed = record ? record->GetXref() : QByteArray();
        handedTitle = record ? record->GetValueAt("TITL") : QString();
        handedText = record ? record->GetValueAt("TEXT") : QString();
        return answerOK ? record : nullptr;
    }});
    // Shown again so that the panel is filled with the hook in place, before the test looks for
    // the button that links a source.
    panel->ShowFact(resi);
    ASSERT_FALSE(panel->FactSourceAdd2->isHidden());
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    factPageTestTypeMemo(panel->FactSourceMemo, QStringLiteral("Adressbuch 1900"));
    factPageTestTypeMemo(panel->FactSourceCitationMemo, QStringLiteral("Berger, Hans, Lehrer"));
    factPageTestTypeMemo(panel->FactSourceNoteMemo, QStringLiteral("Seite fehlt"));
    panel->FactSourceAddClick();
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_EQ(handedTitle, QStringLiteral("Adressbuch 1900"));
    EXPECT_EQ(handedText, QStringLiteral("Berger, Hans, Lehrer")) << "the manager sees the text";
    // The record is looked up by the xref the manager was given, which shows that this very record
    // has gone.
    EXPECT_EQ(db.FindRecord("SOUR", handed), nullptr) << "Cancel destroys the new record";
    EXPECT_EQ(resi->GetValueAt("SOUR"), QStringLiteral("Adressbuch 1900"));
    EXPECT_EQ(resi->GetValueAt("SOUR.TEXT"), QStringLiteral("Berger, Hans, Lehrer")) << "Cancel puts it back";
    EXPECT_EQ(resi->GetValueAt("SOUR.NOTE"), QStringLiteral("Seite fehlt"));
    answerOK = true;
    // Nothing is typed again: the second try starts from the citation that Cancel put back.
    panel->FactSourceAddClick();
    // The value of SOUR was the title until now. After OK it is the xref of the new record, which
    // is why it can be used for the lookup.
    TMyData *source = db.FindRecord("SOUR", resi->GetValueAt("SOUR").trimmed());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetValueAt("TEXT"), QStringLiteral("Berger, Hans, Lehrer"));
    EXPECT_EQ(source->GetValueAt("NOTE"), QStringLiteral("Seite fehlt"));
    // The quoted text has moved to the record and is not kept twice.
    EXPECT_FALSE(resi->FindChild("SOUR")->HasChild("TEXT"));
    clickRow(panel, name);
    // Leaving the row stores the fact once more. Neither that nor the cancelled try may add a
    // second citation.
    EXPECT_EQ(CountChildrenByTag(resi, "SOUR"), 1);
}

// The text columns of the fact table take the table's width beside the marks, so that a date
// range is shown whole where there is room.
TEST_F(FactPage, TheFactTableStretchesItsTextColumnsOverTheWidth)
{
    TPerson *p = Person("Hans Georg", "Berger");
    TMyData *occu = p->GetIndiNode()->AddValueAt("OCCU", QStringLiteral("Tuchmacher"));
    // A range with two years makes a long text for the date column, which the width check below
    // needs.
    occu->AddValueAt("DATE", QStringLiteral("BET 1972 AND 1975"));
    occu->AddValueAt("PLAC", QStringLiteral("Köln"));
    TFactPanel *panel = Open(p);
    TEingabeForm &e = Editor();
    for (const QSize &size : {QSize(1100, 670), QSize(1600, 1000)}) {
        e.resize(size);
        // Several rounds, because a resize can set off layout work that in turn queues more events
        // before the columns have their final width.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QTreeView *tree = panel->Tree;
        int used = 0;
        // Hidden columns take no room on the screen, so they are left out of the sum.
        for (int c = 0; c < FactColumnCount; ++c)
            if (!tree->header()->isSectionHidden(c))
                used += tree->header()->sectionSize(c);
        // Allows for 2 pixels of difference between the sum of the columns and the viewport.
        EXPECT_GE(used, tree->viewport()->width() - 2) << size.width() << " wide: no empty half";
        // sizeHintForColumn is protected in QTreeView but public in its base class, so the call
        // goes through the base. It is virtual and still reaches the tree's own version.
        EXPECT_GE(tree->columnWidth(FactColDate), static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(FactColDate))
            << size.width() << " wide: the date range is cut";
    }
    e.hide();
}

// Every sub-page shows its fields whole, at the editor's default size and larger, in both languages.
TEST_F(FactPage, EveryFactPageShowsItsFieldsWholeAtTheDefaultSizeAndLarger)
{
    TPerson *p = Person("Hans Georg", "Berger");
    TMyData *indi = p->GetIndiNode();
    TMyData *birt = indi->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("12 MAR 1850"));
    // A citation of a source record, whose page has the title, page and date fields.
    db.CreateRecord("SOUR", "@S1@")->AddValueAt("TITL", QStringLiteral("Kirchenbuch St. Kolumba"));
    TMyData *sour = birt->AddValueAt("SOUR", QStringLiteral("@S1@"));
    sour->AddValueAt("PAGE", QStringLiteral("Taufen 1850, S. 12"));
    TMyData *resi = indi->AddValueAt("RESI", QString());
    resi->SetAddressText(QStringLiteral("Markt 3"));
    const QString before = LoadedConstantsLanguage();
    for (const char *language : {"German", "English"}) {
        SwitchLanguage(QString::fromLatin1(language));
        TFactPanel *panel = Open(p);
        TEingabeForm &e = Editor();
        // Built fresh for its default values, so the size tested does not depend on what the
        // current settings hold.
        const TGeneralSettings defaults;
        const QSize sizes[] = {{defaults.InputFormWidth, defaults.InputFormHeight}, {1400, 950}};
        for (const QSize &size : sizes) {
            e.resize(size);
            // Pairs each page with a fact that has something to show there: the residence for the
            // address, and the birth with its citation for the sources.
            const std::pair<TMyData *, QWidget *> pages[] = {
                {p->FindNode("NAME", 0), panel->NameTab}, {birt, panel->FactTab},  {birt, panel->SourcesTab},
                {resi, panel->AddressTab},                {birt, panel->NotesTab}, {birt, panel->PrivacyTab}};
            for (const auto &[fact, page] : pages) {
                panel->SelectFact(fact);
                panel->PageControl->setCurrentWidget(page);
                if (page == panel->SourcesTab) {
                    panel->FactSourceList->setCurrentRow(0);
                    // Setting the row in code is not a click, so the handler that fills the
                    // citation's fields is called by hand.
                    panel->FactSourceListClick();
                    panel->FactSourcePageControl->setCurrentWidget(panel->SourcesSourceTab);
                    // The record's short title, not the "..." of a citation without one.
                    EXPECT_EQ(panel->QuelleTitelEdit->text(), QStringLiteral("Kirchenbuch St. Kolumba"));
                }
                // Gives the layout time to settle after the page change, since heights read too
                // early would be those of the page before.
                for (int i = 0; i < 5; ++i)
                    QApplication::processEvents();
                // Gathers the fields that are too low and reports them together, so one run names
                // all of them for the page.
                QStringList squashed;
                for (QWidget *field : page->findChildren<QWidget *>()) {
                    const bool kind = qobject_cast<QLineEdit *>(field) || qobject_cast<QComboBox *>(field) ||
                                      qobject_cast<QCheckBox *>(field) || qobject_cast<QLabel *>(field);
                    // Fields not on show are passed over, as their height says nothing. A field 15
                    // pixels high that needs 24 is listed as "15 of 24 px".
                    if (kind && field->isVisible() && field->height() < field->minimumSizeHint().height())
                        squashed << field->objectName() + QStringLiteral(" %1 of %2 px")
                                                              .arg(field->height())
                                                              .arg(field->minimumSizeHint().height());
                }
                EXPECT_TRUE(squashed.isEmpty()) << language << ' ' << size.width() << 'x' << size.height() << ' '
                                                << page->objectName().toStdString() << ": "
                                                << squashed.join(QStringLiteral(", ")).toStdString();
            }
        }
        e.hide();
    }
    SwitchLanguage(before);
}

// The fact-type dialog names every kind once in both languages (baptism and christening were
// both "Taufe" in German), and its Cancel reads as everywhere else.
TEST_F(FactPage, TheFactTypeListNamesEveryKindOnce)
{
    TPerson *p = Person("Anna", "Berger", SexFemale);
    const QString before = LoadedConstantsLanguage();
    // The ampersand is part of the button's text in Qt and marks the letter of its shortcut, so it
    // belongs in the comparison.
    for (const auto &[language, cancel] :
         {std::pair{"German", "&Abbrechen"}, std::pair{"English", "&Cancel"}}) {
        SCOPED_TRACE(language);
        SwitchLanguage(QString::fromLatin1(language));
        TFactPanel *panel = Open(p);
        QStringList names, twice;
        QString cancelText;
        // The lists are captured by reference, which works because the click below returns after
        // the dialog has closed.
        WhenShown<TFactSelectForm>([&](TFactSelectForm *d) {
            d->FaktPageControl->setCurrentWidget(d->AlleTabSheet);
            for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i) {
                // A caption met for the first time goes to `names` and a repeated one to `twice`,
                // so a failure names the captions concerned.
                const QString name = d->FactListTree->topLevelItem(i)->text(0);
                (names.contains(name) ? twice : names) << name;
            }
            cancelText = d->ButtonNein->text();
            QTest::mouseClick(d->ButtonNein, Qt::LeftButton);
        });
        QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
        // An empty list would hold no repeated names either, so the test first makes sure that
        // there was a real list to look at.
        EXPECT_GT(names.size(), 20);
        EXPECT_EQ(twice, QStringList());
        EXPECT_EQ(cancelText, QString::fromLatin1(cancel));
        Editor().hide();
    }
    SwitchLanguage(before);
}
