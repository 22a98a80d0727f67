// The name page of the facts page: the name type decides the fields and the surname's label,
// the primary-name box makes a name the first at once, and the header follows the primary name
// and a user-defined id while they are typed. The sub-pages' tabs show which hold data.
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"

#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using editortest::TypeOver;

namespace
{
using NamePage = editortest::CatalogueFamily;

// A page counts as marked when its tab has an icon at all, whichever picture that is. The page
// must belong to the given control: for a foreign page indexOf() gives -1, the icon comes back
// null and the page would read as unmarked.
bool marked(const QTabWidget *control, QWidget *tab)
{
    return !control->tabIcon(control->indexOf(tab)).isNull();
}

// Adds a NAME node straight under the person's record, its text empty and the parts in child
// nodes. With an empty type no TYPE child is written at all, which is what the name page takes as
// "no type". The type must not be null, since its first character is read.
TMyData *addName(TPerson *p, const char *given, const char *surname, const char *type)
{
    TMyData *name = p->GetIndiNode()->AddValueAt("NAME", QString());
    name->AddValueAt("GIVN", QString::fromUtf8(given));
    name->AddValueAt("SURN", QString::fromUtf8(surname));
    if (*type)
        name->AddValueAt("TYPE", QString::fromLatin1(type));
    return name;
}
} // namespace

TEST_F(NamePage, TheNameTypeChoosesTheFieldsAndTheSurnameLabel)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    // Person() has already given Anna her first NAME node, so the type goes onto that one and the
    // two names added next stand behind it.
    TMyData *birthName = anna->FindNode("NAME", 0);
    birthName->AddValueAt("TYPE", QStringLiteral("birth"));
    TMyData *married = addName(anna, "Anna", "Kunz", "married");
    // Being one of three names matters here: untyped among others it gets the ordinary surname
    // label, while Otto's single untyped name further down gets the birth label.
    TMyData *plain = addName(anna, "Anni", "Kunz", "");
    TFactPanel *panel = Open(anna);
    // One flag covers both labels because exactly one of them may show. The further fields are
    // expected for the untyped name alone; either type, birth or married, hides all three.
    const struct {
        TMyData *name;
        bool further; // married name, nickname and call name shown
        bool birthLabel;
    } cases[] = {{birthName, false, true}, {married, false, false}, {plain, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name->GetValueAt("SURN").toStdString() + " " +
                     c.name->GetValueAt("TYPE").toStdString());
        panel->SelectFact(c.name);
        // isVisible() is also false for a field on a page that is not in front. Without this line
        // the cases that expect hidden fields would pass whatever the name type did.
        panel->PageControl->setCurrentWidget(panel->NameTab);
        for (QWidget *field :
             {static_cast<QWidget *>(panel->EditMARNM), static_cast<QWidget *>(panel->EditNICK),
              static_cast<QWidget *>(panel->EditRufname)})
            EXPECT_EQ(field->isVisible(), c.further) << field->objectName().toStdString();
        EXPECT_EQ(panel->LabelGN->isVisible(), c.birthLabel);
        EXPECT_EQ(panel->LabelFN->isVisible(), !c.birthLabel);
    }
    // Choosing no type for the married name brings its further fields back.
    panel->SelectFact(married);
    panel->PageControl->setCurrentWidget(panel->NameTab);
    // Index 0 is the entry for no type. Nothing is stored or selected again before the checks, so
    // the change in the combo box alone has to rearrange the fields.
    panel->NameTypeComboBox->setCurrentIndex(0);
    EXPECT_TRUE(panel->EditMARNM->isVisible());
    // The box lists display texts, not GEDCOM values, so "birth" is translated into its display
    // text before it is looked up.
    panel->NameTypeComboBox->setCurrentText(NameTypeDisplayText("birth"));
    EXPECT_TRUE(panel->LabelGN->isVisible());

    // A single name without a type is a birth name.
    TPerson *otto = Person("Otto", "Kunz", SexMale);
    // Moves the open editor from Anna to Otto. If that fails the test stops, as the checks after
    // it would look at Anna's names.
    ASSERT_TRUE(Editor().GoToPerson(otto));
    panel->PageControl->setCurrentWidget(panel->NameTab);
    EXPECT_TRUE(panel->LabelGN->isVisible());
    EXPECT_TRUE(panel->EditRufname->isVisible());
}

TEST_F(NamePage, TickingThePrimaryNameMakesItTheFirstAtOnce)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *first = anna->FindNode("NAME", 0);
    TMyData *second = addName(anna, "Anna", "Kunz", "married");
    // Building the names may already have set the flag; cleared here, it can only be set below by
    // what happens in the editor.
    anna->ClearChangedFlag();
    TFactPanel *panel = Open(anna);
    // The primary name is simply the first NAME node. Its box is ticked and locked, so the way to
    // change it is to tick the box of another name.
    panel->SelectFact(first);
    EXPECT_TRUE(panel->cbPrimName->isChecked());
    EXPECT_FALSE(panel->cbPrimName->isEnabled()) << "the primary name cannot be unticked";
    panel->SelectFact(second);
    panel->PageControl->setCurrentWidget(panel->NameTab);
    // click() does nothing on a disabled box, so a locked box has to stop the test here and not
    // show up later as a wrong order.
    ASSERT_TRUE(panel->cbPrimName->isEnabled());
    panel->cbPrimName->click();
    // Comparing the node pointers shows that the existing second NAME was moved to the front, not
    // that its text was copied into the first.
    EXPECT_EQ(anna->FindNode("NAME", 0), second) << "before anything is stored";
    EXPECT_TRUE(anna->IsChanged());
    EXPECT_FALSE(panel->cbPrimName->isEnabled());
    // Storing must keep the new order: the person's surname is now read from the name that was
    // second, Kunz.
    ASSERT_TRUE(Editor().StorePerson());
    EXPECT_EQ(anna->GetSurname(), QStringLiteral("Kunz"));
}

TEST_F(NamePage, TheHeaderFollowsThePrimaryNameAndTheIdWhileTyped)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *refn = anna->GetIndiNode()->AddValueAt("REFN", QStringLiteral("7"));
    // A reference to the live settings, so each assignment below acts at once. The copy taken next
    // is written back in the last line; the checks in between are EXPECTs, which do not leave the
    // test, so a failed one does not skip that.
    TTextBlockSettings &t = Settings().Textbausteine;
    const TTextBlockSettings kept = t;
    t.FamilyNameMode = 2;
    t.NoAfterName = 2;
    t.Geburtsname = QStringLiteral("geb.");
    TFactPanel *panel = Open(anna);
    QLabel *header = Editor()._Fullname;
    panel->SelectFact(anna->FindNode("NAME", 0));
    panel->PageControl->setCurrentWidget(panel->NameTab);
    TypeOver(panel->EditVornamen, QStringLiteral("Anna Maria"));
    // Given names as typed, then the surname, then the REFN value in brackets. Without a married
    // name the word "geb." does not appear.
    EXPECT_EQ(header->text(), QStringLiteral("Anna Maria Berger [7]"));
    TypeOver(panel->EditMARNM, QStringLiteral("Kunz"));
    // The married name takes the surname's place and the surname moves behind the birth-name word:
    // "Berger" becomes "Kunz geb. Berger".
    EXPECT_EQ(header->text(), QStringLiteral("Anna Maria Kunz geb. Berger [7]"));

    // The id has its own fact row and is edited in the general value field, so typing there may
    // change the bracketed part of the header.
    panel->SelectFact(refn);
    TypeOver(panel->FaktValue, QStringLiteral("42"));
    EXPECT_TRUE(header->text().endsWith(QStringLiteral("[42]"))) << header->text().toStdString();
    // Switched while the editor is open. The text kept next still ends in [42], and typing 43 must
    // not turn it into [43].
    t.NoAfterName = 1;
    const QString before = header->text();
    TypeOver(panel->FaktValue, QStringLiteral("43"));
    EXPECT_EQ(header->text(), before) << "without the id after names the header stays";
    t = kept;
}

TEST_F(NamePage, TabsShowWhichSubPagesHoldData)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1900"));
    birt->AddValueAt("NOTE", QStringLiteral("laut Kirchenbuch"));
    // The citation hangs below the birth, with its own QUAY and NOTE one level deeper. The fact's
    // tabs and the citation's inner tabs are thus filled from different levels, and each level has
    // a note of its own.
    TMyData *citation = birt->AddValueAt("SOUR", QStringLiteral("Taufregister"));
    citation->AddValueAt("QUAY", QStringLiteral("2"));
    citation->AddValueAt("NOTE", QStringLiteral("Seite unleserlich"));
    TFactPanel *panel = Open(anna);
    panel->SelectFact(birt);
    // Two tab controls are checked: the fact's sub-pages and, inside the sources page, the parts
    // of the citation. No citation is clicked, so selecting the fact must also load its citation
    // for the inner marks to be right.
    const struct {
        QTabWidget *control;
        QWidget *tab;
        bool filled;
    } cases[] = {
        {panel->PageControl, panel->FactTab, true},
        {panel->PageControl, panel->NotesTab, true},
        {panel->PageControl, panel->SourcesTab, true},
        {panel->PageControl, panel->AddressTab, false},
        {panel->PageControl, panel->PicTab, false},
        {panel->PageControl, panel->PrivacyTab, false},
        {panel->FactSourcePageControl, panel->SourcesTextTab, true},
        {panel->FactSourcePageControl, panel->SourcesNoteTab, true},
        {panel->FactSourcePageControl, panel->SourcesQualityTab, true},
        {panel->FactSourcePageControl, panel->SourcesCitationTab, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(marked(c.control, c.tab), c.filled) << c.tab->objectName().toStdString();

    // Typed data marks its tab at once, an emptied field takes the mark away.
    panel->PageControl->setCurrentWidget(panel->AddressTab);
    // The address page was brought to the front first, because a field on a hidden page does not
    // receive the focus at once.
    panel->StrassenMemo->setFocus();
    editortest::TypeText(panel->StrassenMemo, QStringLiteral("Markt 3"));
    EXPECT_TRUE(marked(panel->PageControl, panel->AddressTab));
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    // Index 0 empties the quality, the one thing the citation had on that inner tab, so its mark
    // must go while the others' data stays.
    panel->FactSourceQualityComboBox->setCurrentIndex(0);
    EXPECT_FALSE(marked(panel->FactSourcePageControl, panel->SourcesQualityTab));

    // The name and the sex of the person.
    panel->SelectFact(anna->FindNode("NAME", 0));
    EXPECT_TRUE(marked(panel->PageControl, panel->NameTab));
    panel->SelectFact(anna->FindNode("SEX", 0));
    EXPECT_TRUE(marked(panel->PageControl, panel->SexTab));
}

TEST_F(NamePage, FactRowsComeInBandsUnlessInHighContrastAndMarkColumnsShareTheirWidth)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TFactPanel *panel = Open(anna);
    // The two bands are read from rows 0 and 1; with fewer rows the model would give a null item
    // for the second.
    ASSERT_GE(panel->RowCount(), 2);
    // Reads the brush from the model item, not from the painted tree. A row without a colour of
    // its own gives an invalid QVariant, which the high contrast check relies on.
    auto band = [panel](int row) { return panel->Model->item(row, FactColValue)->data(Qt::BackgroundRole); };
    EXPECT_EQ(band(0).value<QBrush>().color(), QColor(228, 244, 255));
    EXPECT_EQ(band(1).value<QBrush>().color(), QColor(Qt::white));
    QHeaderView *header = panel->Tree->header();
    // Clicks the middle of a section, away from the edges where a drag would resize it. The event
    // goes to the header's viewport, and sectionViewportPosition() allows for scrolling.
    auto clickHeader = [header](int column) {
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    // Sorting by the notes column puts the sort indicator there, so this column should be 20
    // pixels wider than the sources column, which is taken as the plain mark width.
    clickHeader(FactColNotes);
    ASSERT_EQ(panel->SortColumn(), int(FactColNotes));
    const int mark = panel->Tree->columnWidth(FactColSources);
    EXPECT_GE(panel->Tree->columnWidth(FactColAge), mark) << "the age column holds three digits";
    EXPECT_EQ(panel->Tree->columnWidth(FactColNotes), mark + 20) << "room for the sort indicator";

    // The palette belongs to the whole application, so it is kept here and put back in the last
    // line; left in place it would colour the tests that follow.
    const QPalette kept = QApplication::palette();
    QPalette contrast = kept;
    contrast.setColor(QPalette::Window, Qt::black);
    contrast.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(contrast);
    // Sorting again after the palette change must leave the first row with no brush at all, not
    // merely with a darker one.
    clickHeader(FactColDate);
    EXPECT_FALSE(band(0).isValid()) << "high contrast keeps the tree's own colours";
    QApplication::setPalette(kept);
}
