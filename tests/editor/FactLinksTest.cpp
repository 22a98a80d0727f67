// The person editor's links to other persons and its small page helpers: a changed sex
// answered No asks per partner whether the couple is of one sex; godparents, witnesses and
// associated persons lead to their person, also out of the details dialog; an association is
// entered at the other person too; the godparent page shows text and persons on inner pages;
// "mehr" and "weniger" show and hide the rarely used name parts and citation fields; the
// notes page's "Details" opens the person's own notes on the facts page.
#include "EditorTestSupport.h"

#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/InputForm.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using editortest::WhenShown;

namespace
{
// Builds the link by hand in the shape the panel itself stores: `_ASSO` under the event with the
// godparent's xref as its value, and RELA "Godparent" beneath. The godparent needs an xref
// already, so the person is made first. The tests call this before they open the editor, so the
// panel finds the link when it reads the event.
TMyData *godparentLink(TMyData *event, const TPerson *godparent)
{
    TMyData *link = event->AddValueAt("_ASSO", QString::fromLatin1(godparent->GetXref()));
    link->AddValueAt("RELA", QStringLiteral("Godparent"));
    return link;
}

// Holds no state of its own. The open family, the complete input mode and the private folder come
// from CatalogueFamily, and a test that needs another mode sets it itself.
class PersonLinks : public editortest::CatalogueFamily
{
protected:
    TEingabeForm &e() { return Editor(); }
};
} // namespace

// Anna has one family with a man and one with a woman, so a change of her sex in either direction
// makes exactly one of the two couples same-sex. The same data therefore serves both halves of the
// test.
TEST_F(PersonLinks, ASexChangeAnsweredNoAsksPerPartnerOfTheSameSex)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *carl = Person("Carl", "Albers", SexMale);
    TPerson *dora = Person("Dora", "Kurz", SexFemale);
    TMyData *withCarl = Marry(anna, carl);
    TMyData *withDora = Marry(anna, dora);
    // Taken before the change and compared afterwards, so the test need not assume which partner
    // Marry enters as HUSB.
    const QString husband = withCarl->GetValueAt("HUSB");
    TFactPanel *panel = Open(anna);
    // The sex is a fact with its own row. It has to be the current fact before the button is
    // clicked, or StoreFact would write another one.
    panel->SelectFact(anna->GetIndiNode()->FindChild("SEX"));
    panel->MaleButton->click();
    // The answers are used in the order of the questions: No to changing the relatives too, then
    // Yes to the same-sex question about Carl. They must be in place before StoreFact, which asks
    // both during the call.
    TScriptedMessageBoxes boxes{IDNO, IDYES};
    ASSERT_TRUE(panel->StoreFact());
    ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.Texts()[0], GetLangText("ChangeGenderAtRelatives"));
    EXPECT_TRUE(boxes.Texts()[1].contains(carl->GetNameText(false)));
    EXPECT_TRUE(boxes.Texts()[1].endsWith(GetLangText("SameSexPartnership")));
    EXPECT_EQ(anna->GetSex(), SexMale);
    EXPECT_EQ(carl->GetSex(), SexMale) << "No keeps the partners' sex";
    EXPECT_EQ(withCarl->GetValueAt("_TYPE"), QStringLiteral("same-sex"));
    EXPECT_EQ(withCarl->GetValueAt("HUSB"), husband) << "No keeps the family's HUSB and WIFE";
    EXPECT_FALSE(withDora->HasChild("_TYPE")) << "a partner of the other sex is not asked about";

    // Back to female, again No: now Dora is asked about, and No there writes nothing.
    panel->FemaleButton->click();
    // Starts the count and the texts again from zero, which is why two questions are expected
    // below and not four.
    boxes.Clear();
    boxes.Answer(IDNO);
    boxes.Answer(IDNO);
    ASSERT_TRUE(panel->StoreFact());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Texts()[1].contains(dora->GetNameText(false)));
    EXPECT_FALSE(withDora->HasChild("_TYPE"));
}

// Covers three kinds of link on one person: a godparent who is a person (CHR), a godparent who is
// just a name (BIRT), and an association with its relation (ASSO).
TEST_F(PersonLinks, GodparentsAndAssociatedPersonsLeadToTheirPerson)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *hans = Person("Hans", "Roth");
    TPerson *otto = Person("Otto", "Alt");
    TMyData *chr = anna->GetIndiNode()->AddValueAt("CHR", QString());
    godparentLink(chr, hans);
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("_GODP", QStringLiteral("Tante Grete"));
    TMyData *asso = anna->GetIndiNode()->AddValueAt("ASSO", QString::fromLatin1(otto->GetXref()));
    asso->AddValueAt("RELA", QStringLiteral("Freund"));

    TFactPanel *panel = Open(anna);
    // The text-only birth comes first, so that the christening afterwards has to switch the inner
    // page over to the persons.
    panel->SelectFact(birt);
    EXPECT_EQ(panel->GodParentsPageControl->currentWidget(), panel->TextPatenTab) << "only a text";
    panel->SelectFact(chr);
    panel->PageControl->setCurrentWidget(panel->GodParentsTab);
    EXPECT_EQ(panel->GodParentsPageControl->currentWidget(), panel->PersonenPatenTab);
    ASSERT_TRUE(panel->TaufpateGoTo->isEnabled());
    QTest::mouseClick(panel->TaufpateGoTo, Qt::LeftButton);
    // The family's current person and the panel's person are kept apart, so both are checked after
    // the jump.
    EXPECT_EQ(CurrentFamily().CurrentPerson, hans);
    EXPECT_EQ(e().FactsPanel->Person(), hans);

    // The jump left the editor on Hans. Moving the current person changes the family, and
    // ShowPerson then brings the editor back to Anna, whose association is selected next.
    CurrentFamily().MoveCurrentPerson(anna);
    e().ShowPerson();
    panel->SelectFact(asso);
    panel->PageControl->setCurrentWidget(panel->AssoTab);
    ASSERT_TRUE(panel->FactPersonAddAsso->isEnabled()) << "Otto has no association back";
    // Cancel in the relation dialog enters nothing and keeps the button.
    WhenShown<TInputForm>([](TInputForm *d) { QTest::mouseClick(d->Abbruch, Qt::LeftButton); });
    // The click returns once the modal dialog is closed, so the action on the dialog has to be
    // waiting before it.
    QTest::mouseClick(panel->FactPersonAddAsso, Qt::LeftButton);
    EXPECT_FALSE(otto->GetIndiNode()->HasChild("ASSO"));
    EXPECT_TRUE(panel->FactPersonAddAsso->isEnabled());
    // Keeps what the dialog suggested before the action overwrites it.
    QString offered;
    WhenShown<TInputForm>([&offered](TInputForm *d) {
        offered = d->_Text->text();
        d->_Text->setText(QStringLiteral("Nachbar"));
        QTest::mouseClick(d->OK, Qt::LeftButton);
    });
    QTest::mouseClick(panel->FactPersonAddAsso, Qt::LeftButton);
    // The suggestion is the relation from Anna's side. The answer "Nachbar" goes to Otto's side
    // alone, so the two associations may name different relations.
    EXPECT_EQ(offered, QStringLiteral("Freund"));
    const TMyData *back = otto->GetIndiNode()->FindChild("ASSO");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetValue(), QString::fromLatin1(anna->GetXref()));
    EXPECT_EQ(back->GetValueAt("RELA"), QStringLiteral("Nachbar"));
    EXPECT_FALSE(panel->FactPersonAddAsso->isEnabled());

    QTest::mouseClick(panel->GoToAssoButton, Qt::LeftButton);
    EXPECT_EQ(CurrentFamily().CurrentPerson, otto);
}

// The same jump as from the facts page, but out of a modal dialog, which has to close before the
// editor can show the godparent.
TEST_F(PersonLinks, TheDetailsDialogGoesToAGodparent)
{
    // The fixture sets the complete mode, while this test needs the basics page. The fixture puts
    // the general settings back when the test ends.
    Settings().Allgemein.InputMode = 1;
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *hans = Person("Hans", "Roth");
    TMyData *chr = anna->GetIndiNode()->AddValueAt("CHR", QString());
    chr->AddValueAt("DATE", QStringLiteral("1900"));
    godparentLink(chr, hans);
    CurrentFamily().MoveCurrentPerson(anna);
    e().show();
    ASSERT_TRUE(e().PageControlMain->isTabVisible(PageBasics));
    e().PageControlMain->setCurrentIndex(PageBasics);
    auto *more = e().findChild<QToolButton *>(QStringLiteral("BasicsChristeningMore"));
    ASSERT_TRUE(more);
    // Proves that the action ran. If the button opened no dialog, the click would return at once
    // and the checks inside would be skipped without a word.
    bool shown = false;
    WhenShown<TDetailsForm>([&shown](TDetailsForm *d) {
        shown = true;
        TFactPanel *panel = d->PersonPanel;
        panel->PageControl->setCurrentWidget(panel->GodParentsTab);
        EXPECT_EQ(panel->GodParentsPageControl->currentWidget(), panel->PersonenPatenTab);
        EXPECT_EQ(panel->TaufpatenList->count(), 1);
        QTest::mouseClick(panel->TaufpateGoTo, Qt::LeftButton);
    });
    QTest::mouseClick(more, Qt::LeftButton);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(DetailsForm().isVisible());
    EXPECT_EQ(CurrentFamily().CurrentPerson, hans);
    EXPECT_EQ(e().VornamenEdit->text(), QStringLiteral("Hans"));
}

TEST_F(PersonLinks, MoreAndLessShowTheRarelyUsedFields)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *name = anna->GetIndiNode()->FindChild("NAME");
    TFactPanel *panel = Open(anna);
    panel->SelectFact(name);
    panel->PageControl->setCurrentWidget(panel->NameTab);
    // Asks for isHidden, not isVisible: a field on a sub-page that is not current is never
    // visible, whatever the button did to it.
    EXPECT_TRUE(panel->EditNPFX->isHidden());
    EXPECT_FALSE(panel->MoreName->isHidden());
    EXPECT_TRUE(panel->MoreNamePlus->isHidden());
    QTest::mouseClick(panel->MoreName, Qt::LeftButton);
    for (QWidget *w : std::initializer_list<QWidget *>{panel->EditNPFX, panel->EditSPFX, panel->EditNSFX,
                                                       panel->QuelleInternetEdit, panel->LessName})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_TRUE(panel->MoreName->isHidden());
    // Text in a rare field decides which button stands there after "weniger": MoreNamePlus in
    // place of MoreName.
    panel->EditSPFX->setText(QStringLiteral("von"));
    QTest::mouseClick(panel->LessName, Qt::LeftButton);
    EXPECT_TRUE(panel->EditSPFX->isHidden());
    EXPECT_TRUE(panel->QuelleInternetEdit->isHidden()) << "both pages at once";
    EXPECT_FALSE(panel->MoreNamePlus->isHidden()) << "a hidden part holds text";
    EXPECT_TRUE(panel->MoreName->isHidden());
}

TEST_F(PersonLinks, TheNotesPagesDetailsOpenThePersonsGeneralRow)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    anna->GetIndiNode()->AddValueAt("NOTE", QStringLiteral("Erste"));
    anna->GetIndiNode()->AddValueAt("NOTE", QStringLiteral("Zweite"));
    TFactPanel *panel = Open(anna);
    // Open left the editor on the facts page. Going to the notes page first makes the return to
    // the facts page the work of the button.
    e().PageControlMain->setCurrentIndex(PageNotes);
    ASSERT_TRUE(e().NoteDetails->isVisible());
    QApplication::processEvents(); // the button shown just now gets its place
    QTest::mouseClick(e().NoteDetails, Qt::LeftButton);
    EXPECT_EQ(e().PageControlMain->currentIndex(), PageFacts);
    EXPECT_EQ(panel->CurrentFact(), anna->GetIndiNode());
    EXPECT_EQ(panel->PageControl->currentWidget(), panel->NotesTab);
}
