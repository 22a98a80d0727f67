// The new-person dialog, the go-to dialog and the person choice with its proposals.
#include "EditorTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/PersSuche1Form.h"
#include "editor/PersSuche2Form.h"
#include "editor/PersSuche3Form.h"
#include "editor/PersonPickList.h"
#include "foundation/CommonHelpers.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "model/PersonDelete.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using editortest::EditorFamily;
using editortest::WhenShown;

TEST_F(EditorFamily, NewPersonDialogTrimsNamesAndNeedsANameAndASex)
{
    TPersSuche1Form &d = PersSuche1Form();
    // The dialog starts with the family's picked names and writes them back on OK, so this value
    // must appear in the surname field.
    CurrentFamily().PickedSurname = QStringLiteral("Vorher");
    CurrentFamily().PickedGivenNames.clear();
    // The preset and the relation have to be set before exec(), as the dialog uses both up when it
    // runs.
    d.PresetGender(3);
    d.RelationKind = RelationFather;
    // One answer for each OK that is refused, first for the missing name, then for the missing
    // sex. The boxes also record their texts in order, which is compared below.
    TScriptedMessageBoxes boxes{IDOK, IDOK};
    WhenShown<TPersSuche1Form>([&](TPersSuche1Form *) {
        // The relation word of sentences ("Add father") begins the title with a capital.
        EXPECT_EQ(d.windowTitle(), UpperFirstChar(GetLangText("Father")));
        EXPECT_TRUE(d.windowTitle().at(0).isUpper()) << d.windowTitle().toStdString();
        EXPECT_EQ(d.EditNachnamen->text(), QStringLiteral("Vorher"));
        EXPECT_EQ(d.GeschlechtCB->currentIndex(), 2) << "the preset 3 selects unknown";
        // The sex still stands at "unknown", which counts as a choice, so this first OK can only
        // be refused for the name.
        d.EditNachnamen->clear();
        d.OKClick(); // no name at all
        d.EditVornamen->setText(QStringLiteral("  Karl\t"));
        // Index -1 means nothing is selected, unlike index 2, "unknown". The name is valid by now,
        // so the sex is all that is missing.
        d.GeschlechtCB->setCurrentIndex(-1);
        d.OKClick(); // no sex
        d.GeschlechtCB->setCurrentIndex(0);
        d.OKClick();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), (QStringList{GetLangText("NoNameEntered"), GetLangText("SelectGender")}));
    // A given name alone is enough. The empty surname still replaces "Vorher", and the blanks and
    // the tab around "Karl" are gone.
    EXPECT_EQ(CurrentFamily().PickedSurname, QString());
    EXPECT_EQ(CurrentFamily().PickedGivenNames, QStringLiteral("Karl"));
    EXPECT_EQ(d.GetGender(), SexMale);
    // The dialog resets the relation itself, so the next opening does not inherit "father".
    EXPECT_EQ(d.RelationKind, RelationNone);

    // The preset is used once; cancel leaves the caller's names alone.
    CurrentFamily().PickedSurname = QStringLiteral("Bleibt");
    WhenShown<TPersSuche1Form>([&](TPersSuche1Form *) {
        // Neither the preset nor the sex chosen for Karl carries over to the second opening.
        EXPECT_EQ(d.GeschlechtCB->currentIndex(), -1);
        d.EditNachnamen->setText(QStringLiteral("Anders"));
        d.reject();
    });
    EXPECT_EQ(d.exec(), QDialog::Rejected);
    EXPECT_EQ(CurrentFamily().PickedSurname, QStringLiteral("Bleibt"));
}

TEST_F(EditorFamily, GoToSelectsTheTypedNameAndKeepsItOverARebuild)
{
    // Sorted by surname these four fill rows 0 to 3: Albers, the two Brandts, Claus.
    Person("Anna", "Albers");
    TPerson *first = Person("Berta", "Brandt", SexFemale);
    TPerson *twin = Person("Berta", "Brandt", SexFemale);
    TPerson *last = Person("Carl", "Claus");
    TPersSuche2Form &d = PersSuche2Form();
    d.FillList();
    TPersonPickList &pick = d.PickList();
    ASSERT_EQ(pick.Model().rowCount(), 4);
    d.LEPerson->setText(first->GetFullNameSurnameFirst());
    EXPECT_EQ(pick.SelectedPerson(), first) << "an equal name selects the first row";
    pick.LBPersonenClick(2);
    EXPECT_EQ(pick.SelectedPerson(), twin) << "a click keeps the clicked row";
    // Down must start from the clicked row 2 and reach Claus in row 3. Had the selection gone back
    // to the first equal name in row 1, it would land on the twin.
    QTest::keyClick(d.LEPerson, Qt::Key_Down);
    EXPECT_EQ(pick.SelectedPerson(), last);
    EXPECT_EQ(d.LEPerson->text(), last->GetFullNameSurnameFirst());

    // A new person makes the list stale; the typed name stays selected after the rebuild.
    auto *added = new TPerson(CurrentFamily().Database);
    // Aaron sorts before Albers and pushes every row down by one, Claus from 3 to 4. Keeping the
    // row number would select the wrong person, so the selection has to follow the name.
    added->SetSurname(QStringLiteral("Aaron"));
    InsertPersonIntoChainSorted(CurrentFamily(), added);
    // Inserting into the chain does not by itself refresh the list here; it is marked stale so
    // that the next FillList() builds it anew.
    d.SetListStale();
    d.FillList();
    EXPECT_EQ(pick.Model().rowCount(), 5);
    EXPECT_EQ(pick.SelectedPerson(), last);

    // Two refusals are expected, for a name nobody has and for an empty field. The dialog stays
    // open after each, and the third OK closes it.
    TScriptedMessageBoxes boxes{IDOK, IDOK};
    WhenShown<TPersSuche2Form>([&](TPersSuche2Form *) {
        d.LEPerson->setText(QStringLiteral("Niemand"));
        d.OKClick();
        d.LEPerson->clear();
        d.OKClick();
        d.EingabedialogOeffnen->setChecked(true);
        d.LEPerson->setText(first->GetFullNameSurnameFirst());
        d.OKClick();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(boxes.Texts(), (QStringList{GetLangText("PersonIsUnknown"), GetLangText("NoPersonChoosen")}));
    EXPECT_EQ(CurrentFamily().CurrentPerson, first);
    // The default is 0, so reading 1 shows that the ticked box was written to the settings on OK.
    // The next line sets it back for later tests.
    EXPECT_EQ(ReadIniInteger("Allgemein", "GoToWithDirectInput", 0), 1);
    WriteIniInteger("Allgemein", "GoToWithDirectInput", 0);

    // A person leaving the file empties the list at once.
    DeletePerson(CurrentFamily(), twin);
    EXPECT_TRUE(pick.IsEmpty());
}

TEST_F(EditorFamily, PersonChoiceProposalsByMode)
{
    // Four generations: Otto, Karl, Hans with his mother Erna, and his three children. These seven
    // are the whole family, which the row count at the end relies on.
    TPerson *grand = Person("Otto", "Berger");
    TPerson *father = Person("Karl", "Berger");
    TPerson *mother = Person("Erna", "Roth", SexFemale);
    TPerson *hans = Person("Hans", "Berger");
    TPerson *kids[3] = {Person("Lena", "Berger", SexFemale), Person("Paul", "Berger"),
                        Person("Ida", "Berger")};
    father->SetFather(grand);
    hans->SetFather(father);
    hans->SetMother(mother);
    for (TPerson *kid : kids)
        kid->SetFather(hans);
    TPersSuche3Form &d = PersSuche3Form();
    // Built afresh on every call, because each SetMode() fills the list anew and the row of a
    // person can change.
    auto proposals = [&d] {
        QList<TPerson *> persons;
        for (int i = 0; i < d.PersonenListe->count(); ++i)
            persons << d.ProposalPerson(i);
        return persons;
    };
    CurrentFamily().CurrentPerson = hans;
    // Persons chosen earlier are remembered and would affect the proposals. Cleared, they leave
    // Hans and his three children, and the current person is the one checked.
    ClearChosenPersons();
    d.SetMode(1);
    EXPECT_EQ(proposals().size(), 4) << "the person and its three children";
    EXPECT_EQ(d.ProposalPerson(d.CheckedProposal()), hans);
    WhenShown<TPersSuche3Form>([&](TPersSuche3Form *) {
        // The row is looked up by person, so the test does not depend on the order of the
        // proposals.
        d.PersonenListeClickCheck(d.PersonenListe->item(proposals().indexOf(kids[1])));
        d.OKClick();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    EXPECT_EQ(CurrentFamily().RememberedPersonChoices[0], kids[1]) << "remembered with the family";
    EXPECT_EQ(CurrentFamily().PickedGivenNames, QStringLiteral("Paul"));

    CurrentFamily().CurrentPerson = kids[0];
    d.SetMode(1);
    // Lena is now the current person, yet Paul is checked: a remembered choice goes before the
    // current person.
    EXPECT_EQ(d.ProposalPerson(d.CheckedProposal()), kids[1]) << "the person chosen before is checked";
    d.reject();

    CurrentFamily().CurrentPerson = hans;
    d.SetMode(2);
    EXPECT_TRUE(proposals().contains(grand)) << "the topmost father-line ancestor";
    EXPECT_TRUE(proposals().contains(mother));
    d.reject();

    // Without a current person and without remembered persons the dialog opens on all persons.
    CurrentFamily().CurrentPerson = nullptr;
    ClearChosenPersons();
    d.SetMode(3);
    WhenShown<TPersSuche3Form>([&](TPersSuche3Form *) {
        EXPECT_EQ(d.PageControl->currentIndex(), 1);
        EXPECT_EQ(d.PickList().Model().rowCount(), 7);
        d.reject();
    });
    d.exec();
}

TEST_F(EditorFamily, PersonChoiceCreatesANewPersonInModeFour)
{
    Person("Anna", "Albers");
    TPersSuche3Form &d = PersSuche3Form();
    d.SetMode(4);
    // The dialog is not open yet, so isVisible() would be false in any case. isHidden() tells only
    // whether the button itself was hidden.
    EXPECT_FALSE(d.NeuePerson->isHidden());
    WhenShown<TPersSuche3Form>([&](TPersSuche3Form *) {
        // The inner callback must be in place before NeuePersonClick(), which opens the new-person
        // dialog and waits for it. No OK follows on the outer dialog: creating the person accepts
        // the choice by itself.
        WhenShown<TPersSuche1Form>([](TPersSuche1Form *p) {
            p->EditNachnamen->setText(QStringLiteral("Neumann"));
            p->GeschlechtCB->setCurrentIndex(1);
            p->OKClick();
        });
        d.NeuePersonClick();
    });
    ASSERT_EQ(d.exec(), QDialog::Accepted);
    ASSERT_TRUE(d.ChosenPerson);
    EXPECT_EQ(d.ChosenPerson->GetSurname(), QStringLiteral("Neumann"));
    EXPECT_EQ(d.ChosenPerson->GetSex(), SexFemale);
    // Anna and the new person: the dialog has put Neumann into the family's chain, not merely
    // returned an object.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 2);
}
