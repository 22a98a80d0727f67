// The person editor in complete input mode offers an empty row for every favourite fact, and
// opens at a node of any record: on the fact that holds it, with its sub-page and its note or
// citation chosen; the relatives panel keeps the width the user gave it.
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/MessageBox.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using editortest::WhenShown;

namespace
{
using OpeningAndFavourites = editortest::CatalogueFamily;

// Tags the catalogue must already hold as favourites, since the test adds only the emigration
// event itself. NAME is missing because the person has one already and it is checked by its count.
const QByteArrayList kPersonFavourites = {"BIRT", "CHR", "RELI", "OCCU", "DEAT", "BURI"};
} // namespace

TEST_F(OpeningAndFavourites, ANewPersonOffersTheFavouritesAndAStoreLeavesNoTraceOfThem)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *otto = Person("Otto", "Kunz", SexMale);
    TMyData *family = Marry(anna, otto);
    // The part after the dot names the event's type: the placeholder is an EVEN node with a TYPE
    // child, and is looked up below by that word. It must be added before the editor opens, as
    // showing the person creates the placeholders.
    GetGedcomTagInfo()->IndiFavTags.Add("EVEN.Auswanderung");
    // Counted before the editor opens, while no placeholder exists. The family is counted
    // separately because its MARR placeholder hangs on the family's record, not on Anna's.
    const int nodes = anna->GetSubNodeCount();
    const int familyNodes = family->GetChildCount();
    TFactPanel *panel = Open(anna);
    for (const QByteArray &tag : kPersonFavourites) {
        // Each favourite has to exist twice over: as a node in the person's record and as a row of
        // the panel. RowOf() is negative for a node that has no row.
        TMyData *fact = anna->FindNode(tag, 0);
        ASSERT_TRUE(fact) << tag.constData();
        EXPECT_GE(panel->RowOf(fact), 0) << tag.constData();
    }
    EXPECT_EQ(anna->GetTagCount("NAME"), 1) << "the name there is the favourite's row";
    ASSERT_TRUE(anna->GetIndiNode()->FindChildContaining("EVEN", "TYPE", QStringLiteral("auswanderung")));
    EXPECT_TRUE(family->FindChild("MARR")) << "the family's favourite on the partner page";

    // Showing again adds nothing twice; the input-mode switch keeps the rows.
    Editor().ShowPerson();
    // The first showing's placeholders are still in the record, as nothing was stored, so the
    // second showing has to find them and add no others.
    EXPECT_EQ(anna->GetTagCount("BIRT"), 1);
    EXPECT_EQ(anna->GetTagCount("EVEN"), 1);
    // Stores the person but keeps the placeholders, as the check after it shows; the plain
    // StorePerson() below is the one that clears them.
    ASSERT_TRUE(Editor().StorePersonEx(true, false));
    EXPECT_TRUE(anna->FindNode("BIRT", 0));

    // Stored untouched, the placeholders leave no trace and the person counts as unchanged.
    ASSERT_TRUE(Editor().StorePerson());
    // Equal counts mean that the placeholders went and that nothing Anna had before went with
    // them.
    EXPECT_EQ(anna->GetSubNodeCount(), nodes);
    EXPECT_EQ(family->GetChildCount(), familyNodes);

    EXPECT_FALSE(anna->IsChanged());

    // A favourite typed into stays.
    Editor().ShowPerson();
    // The store removed the earlier placeholders, so this is a new node made by the last
    // ShowPerson() and has to be looked up afresh.
    TMyData *birt = anna->FindNode("BIRT", 0);
    panel->SelectFact(birt);
    panel->FaktDate->setText(QStringLiteral("1900"));
    // setText() on a line edit clears the modified flag, so the flag is set by hand, and only
    // after the text. In the other order the date would not count as typed.
    panel->FaktDate->setModified(true);
    ASSERT_TRUE(Editor().StorePerson());
    // The placeholder itself becomes the stored birth, with no new node in its place, while the
    // untouched DEAT beside it is dropped.
    EXPECT_EQ(anna->FindNode("BIRT", 0), birt);
    EXPECT_FALSE(anna->FindNode("DEAT", 0));
}

TEST_F(OpeningAndFavourites, AFavouriteOfTheOtherLanguageOutlivesTheFactDialog)
{
    // A type the user made in German is a favourite; in English its definition is not loaded.
    const QByteArray kind =
        GetGedcomTagInfo()->CreateEventDefinition(true, QStringLiteral("Thronjubiläum"), QString(), false);
    // An empty tag would mean that no definition was made, and the comparison of row counts below
    // would prove nothing.
    ASSERT_FALSE(kind.isEmpty());
    GetGedcomTagInfo()->IndiFavTags.Add(kind);
    // Copied, because each rebuild puts a new catalogue object in place of the one read here.
    const QByteArrayList before = GetGedcomTagInfo()->IndiFavTags.Texts();
    // The catalogue is rebuilt for the language, as a language switch does, after English and back.
    const auto rebuild = [](int langId) {
        // Takes what the present catalogue was built from and changes the language alone, so any
        // difference afterwards comes from the language. Call GetGedcomTagInfo() anew after this
        // instead of keeping its pointer.
        TGedcomTagInfoSources sources = GetGedcomTagInfo()->Sources();
        sources.LangId = langId;
        SetGedcomTagInfo(new TGedcomTagInfo(sources));
    };
    rebuild(1033);
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TFactPanel *panel = Open(anna);
    // A value the check cannot accept: the list holds at least the new type, so size() - 1 is
    // never below 0. If the dialog does not open, the test fails.
    int favouriteRows = -1;
    // Has to be set up before FactAddClick(), which returns only after the dialog closes. The
    // callback therefore reads the count and then dismisses the dialog itself.
    WhenShown<TFactSelectForm>([&favouriteRows](TFactSelectForm *d) {
        d->FaktPageControl->setCurrentWidget(d->FavoritenTabSheet);
        favouriteRows = d->FavoritListTree->topLevelItemCount();
        d->ButtonNein->click();
    });
    panel->FactAddClick();
    EXPECT_EQ(favouriteRows, before.size() - 1) << "the German type is not offered in English";
    Editor().hide();
    rebuild(1031);
    // Leaving the type out of the dialog must not drop it from the list: the same tags must stand
    // there in the same order.
    EXPECT_EQ(GetGedcomTagInfo()->IndiFavTags.Texts(), before);
}

TEST_F(OpeningAndFavourites, SimpleModeAddsNoPlaceholders)
{
    Settings().Allgemein.InputMode = 1;
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    const int nodes = anna->GetSubNodeCount();
    // ShowPerson() takes no argument, so the person has to be made the current one first.
    CurrentFamily().MoveCurrentPerson(anna);
    Editor().ShowPerson();
    EXPECT_EQ(anna->GetSubNodeCount(), nodes);
}

TEST_F(OpeningAndFavourites, OpeningAtANodeChoosesItsFactSubPageAndEntry)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *otto = Person("Otto", "Kunz", SexMale);
    TMyData *indi = anna->GetIndiNode();
    indi->AddValueAt("NOTE", QStringLiteral("Erste Notiz"));
    // The wanted note is the second, at index 1, so an editor that just chose the first entry
    // would fail. The citations and the family's notes are laid out the same way.
    TMyData *secondNote = indi->AddValueAt("NOTE", QStringLiteral("Zweite Notiz"));
    TMyData *birt = indi->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    birt->AddValueAt("SOUR", QStringLiteral("Taufbuch"));
    TMyData *source = db.NewRecord("SOUR");
    source->AddValueAt("TITL", QStringLiteral("Kirchenbuch Lauterbach"));
    // The value is the source record's xref, which makes this citation a link; "Taufbuch" before
    // it is plain text. Opening at the citation or at the record itself must lead to this same
    // entry.
    TMyData *linked = birt->AddValueAt("SOUR", QString::fromLatin1(source->GetXref()));
    TMyData *resi = indi->AddValueAt("RESI", QString());
    TMyData *phone = resi->AddValueAt("PHON", QStringLiteral("0221 1234"));
    TMyData *family = Marry(anna, otto);
    TMyData *marr = family->AddValueAt("MARR", QString());
    marr->AddValueAt("DATE", QStringLiteral("1925"));
    family->AddValueAt("NOTE", QStringLiteral("Familiennotiz"));
    TMyData *familyNote = family->AddValueAt("NOTE", QStringLiteral("Zweite Familiennotiz"));

    struct Case {
        const char *what;
        TMyData *node;   // where the editor is opened
        int page;        // the editor's page
        TMyData *fact;   // the fact shown (null: the record's own row)
        const char *tab; // the fact's sub-page
        int entry;       // the note or citation chosen (-1: none checked)
    } cases[] = {
        {"a note of the person itself", secondNote, PageFacts, nullptr, "NotesTabSheet", 1},
        {"a citation of a fact", linked, PageFacts, birt, "SourcesTabSheet", 1},
        {"the source record the citation names", source, PageFacts, birt, "SourcesTabSheet", 1},
        {"the telephone of a residence", phone, PageFacts, resi, "ContactTabSheet", -1},
        {"a note of the family itself", familyNote, PagePartners, nullptr, "SpouseNotesTabSheet", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Start values that no case expects; -2 differs even from the -1 that currentRow() gives
        // when nothing is chosen. If the editor never opens, the page check fails.
        int page = -1;
        TMyData *fact = nullptr, *expected = c.fact;
        QString tab;
        int entry = -2;
        // ShowPersonAt() returns only when the editor is closed, so the state is copied out while
        // it is on screen and compared afterwards. The reject() at the end is what lets the call
        // return.
        WhenShown<TEingabeForm>([&](TEingabeForm *e) {
            page = e->PageControlMain->currentIndex();
            TFactPanel *panel =
                page == PagePartners ? static_cast<TFactPanel *>(e->PartnerFactsPanel) : e->FactsPanel;
            // A null fact becomes the record of the page reached: the family on the partner page,
            // the person otherwise. A wrong page cannot slip through, since the page is compared
            // on its own.
            if (!expected)
                expected = page == PagePartners ? family : indi;
            fact = panel->CurrentFact();
            tab = panel->PageControl->currentWidget()->objectName();
            // "SpouseNotesTabSheet" contains "Notes" too, so one test serves both pages. The
            // contact page falls to the source list, whose row is then ignored because that case
            // expects no entry.
            QListWidget *list = tab.contains(u"Notes") ? panel->FactNoteList : panel->FactSourceList;
            entry = list->currentRow();
            EXPECT_LT(panel->RowOf(c.node), 0) << "the node itself is no fact row";
            e->reject();
        });
        Editor().ShowPersonAt(anna, c.node);
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(fact, expected);
        EXPECT_EQ(tab, QString::fromLatin1(c.tab));
        if (c.entry >= 0) {
            EXPECT_EQ(entry, c.entry);
        }
    }
}

TEST_F(OpeningAndFavourites, TheRelativesPanelKeepsTheWidthTheUserDraggedItTo)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    Settings().Allgemein.InputFormSplitterPos = 260;
    // The flag is global. It is cleared so that only this test can set it, and its former value is
    // put back at the end.
    const bool flagged = InputFormSplitterChanged;
    InputFormSplitterChanged = false;
    TEingabeForm &e = Editor();
    WhenShown<TEingabeForm>([&](TEingabeForm *form) {
        EXPECT_EQ(form->BasicPersonsPanel->width(), 260);
        EXPECT_FALSE(InputFormSplitterChanged) << "opening alone writes no width";
        // The user drags the splitter's handle 40 pixels to the left.
        QSplitterHandle *handle = form->BasicSplitter->handle(1);
        // QSplitter keeps handle 0 hidden, so handle 1, between the first two widgets, is the
        // first that can be dragged. Press, move and release must follow in this order, the
        // release where the move ended.
        const QPoint middle = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, {}, middle);
        QTest::mouseMove(handle, middle - QPoint(40, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(40, 0));
        form->reject();
    });
    e.ShowPersonAt(anna, nullptr);
    EXPECT_TRUE(InputFormSplitterChanged);
    // The drag to the left widens the panel from 260 towards 300. The checks do not demand 300,
    // only that the setting equals the panel's real width and has grown.
    EXPECT_EQ(Settings().Allgemein.InputFormSplitterPos, e.BasicPersonsPanel->width());
    EXPECT_GT(Settings().Allgemein.InputFormSplitterPos, 260);
    InputFormSplitterChanged = flagged;
}
