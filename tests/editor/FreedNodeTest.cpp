// The fact pages never hold a fact or a family the data has freed: a deleted association in
// the middle of its store, and a family that removing or adding a relative deletes while the
// partner page shows it. Built with the sanitizers, any use of the freed node is reported;
// here the pages are also shown to let go of it, and the saved file holds what they showed.
#include "EditorTestSupport.h"
#include "RelativeScript.h"

#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/PersSuche3Form.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonFixture.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

using editortest::Indi;
using editortest::WhenShown;
using namespace relativetest;

namespace
{
// Anna alone with her son Kurt.
const std::string MotherAlone =
    Indi("@I1@", "Anna", "Berg", "F", {"FAMS @F1@"}) + Indi("@I2@", "Kurt", "Berg", "M", {"FAMC @F1@"}) + R"(
0 @F1@ FAM
1 WIFE @I1@
1 CHIL @I2@
)";

// Hans alone in two families, with Kurt in the first and Lisa in the second.
const std::string FatherOfTwoFamilies = Indi("@I1@", "Hans", "Alt", "M", {"FAMS @F1@", "FAMS @F2@"}) +
                                        Indi("@I2@", "Kurt", "Alt", "M", {"FAMC @F1@"}) +
                                        Indi("@I3@", "Lisa", "Alt", "F", {"FAMC @F2@"}) + R"(
0 @F1@ FAM
1 HUSB @I1@
1 CHIL @I2@
0 @F2@ FAM
1 HUSB @I1@
1 CHIL @I3@
)";

class FreedNodes : public editortest::CatalogueFamily
{
protected:
    FreedNodes() { KeepNewRelativesClosed(); }

    /// The partner page holds nothing of a family the person no longer has, and is stored.
    void expectPartnerPageOnLiveFamilies(TPerson *person)
    {
        TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
        const int index = Editor().SelectedFamilyIndex();
        EXPECT_EQ(panel->Record(), index >= 0 ? person->GetFamily(index) : nullptr);
        for (int r = 0; r < panel->RowCount(); ++r)
            EXPECT_EQ(panel->RowNode(r)->GetRoot(), panel->Record()) << "row " << r;
        EXPECT_EQ(Editor().IndiSpouseList->count(), person->GetFamilyCount());
        EXPECT_TRUE(Editor().StorePerson(false));
    }
};

TEST_F(FreedNodes, AnAssociationLeftWithoutRelationAndDeletedOnYesIsNotStoredAfterwards)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *otto = Person("Otto", "Alt");
    TFactPanel *panel = Open(anna);
    TMyData *name = anna->FindNode("NAME", 0);
    WhenShown<TFactSelectForm>([](TFactSelectForm *d) {
        d->FaktPageControl->setCurrentWidget(d->AlleTabSheet);
        for (int i = 0; i < d->FactListTree->topLevelItemCount(); ++i)
            if (d->FactListTree->topLevelItem(i)->data(0, Qt::UserRole).toByteArray() == "ASSO")
                d->FactListTree->setCurrentItem(d->FactListTree->topLevelItem(i));
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
    });
    WhenShown<TPersSuche3Form>([otto](TPersSuche3Form *d) {
        d->ChosenPerson = otto;
        d->accept();
    });
    QTest::mouseClick(panel->FactAdd, Qt::LeftButton);
    TMyData *asso = panel->CurrentFact();
    ASSERT_TRUE(asso);
    ASSERT_EQ(asso->GetTag(), "ASSO");
    ASSERT_EQ(asso->GetValue(), QString::fromLatin1(otto->GetXref()));

    // The relation stays empty; leaving the row asks, and Yes deletes the association.
    TScriptedMessageBoxes boxes{IDYES};
    const int row = panel->RowOf(name);
    ASSERT_GE(row, 0);
    QTest::mouseClick(panel->Tree->viewport(), Qt::LeftButton, {},
                      panel->Tree->visualRect(panel->Model->index(row, 0)).center());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), FormatLangTextStr("FieldMustBeFilledDelCancel", GetLangText("RELA")));
    EXPECT_FALSE(anna->GetIndiNode()->HasChild("ASSO"));
    EXPECT_EQ(panel->RowOf(asso), -1);
    ASSERT_TRUE(panel->CurrentFact());
    EXPECT_EQ(panel->CurrentFact()->GetRoot(), anna->GetIndiNode());
    EXPECT_NE(panel->FactTagToSelect, "ASSO");
    EXPECT_TRUE(Editor().StorePerson(false));
    EXPECT_FALSE(SavedAndReadBack().records.contains("ASSO"));
}

TEST_F(FreedNodes, RemovingThePartnerDeletesTheShownFamilyAndThePartnerPageLetsGoOfIt)
{
    TPerson *hans = OpenPartnerPage(DatedMarriage(), "@I1@");
    TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
    ASSERT_EQ(panel->CurrentFact()->GetTag(), "MARR");
    Editor().IndiSpouseList->setCurrentRow(0);
    TScriptedMessageBoxes boxes{IDYES};
    QTest::mouseClick(Editor().SpouseDel, Qt::LeftButton);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(hans->GetFamilyCount(), 0) << "a family of one marriage date goes with the partner";
    EXPECT_EQ(panel->CurrentFact(), nullptr);
    EXPECT_EQ(panel->RowCount(), 0);
    expectPartnerPageOnLiveFamilies(hans);
    EXPECT_EQ(SavedAndReadBack().families, QString());
}

TEST_F(FreedNodes, RemovingTheOnlyChildThroughTheMenuDeletesTheShownFamily)
{
    TPerson *anna = OpenPartnerPage(MotherAlone.c_str(), "@I1@");
    TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
    ASSERT_EQ(panel->Record(), anna->GetFamily(0));
    QAction *kurt = nullptr;
    Editor().FillRemoveRelativesMenu();
    for (QAction *a : Editor().PopupMenuDelVerwandte->actions())
        if (a->data().toList() == QVariantList{0, 0})
            kurt = a;
    ASSERT_TRUE(kurt);
    TScriptedMessageBoxes boxes{IDYES};
    kurt->trigger();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(anna->GetFamilyCount(), 0);
    EXPECT_EQ(panel->Record(), nullptr);
    expectPartnerPageOnLiveFamilies(anna);
    EXPECT_EQ(SavedAndReadBack().families, QString());
}

TEST_F(FreedNodes, ANewPartnerTakingTheChildrenOfTheShownFamiliesDeletesThem)
{
    TPerson *hans = OpenPartnerPage(FatherOfTwoFamilies.c_str(), "@I1@");
    ASSERT_EQ(Editor().PartnerFactsPanel->Record(), hans->GetFamily(0));
    TScript script;
    script.surname = QStringLiteral("Berg");
    script.given = QStringLiteral("Anna");
    script.sexItem = 1;
    script.kinder = Accept;
    TSeen seen;
    Arm(script, seen);
    TScriptedMessageBoxes boxes{IDYES}; // married
    QTest::mouseClick(Editor().SpouseAdd, Qt::LeftButton);
    editortest::CancelWaiting();
    ExpectShown(script, seen);
    EXPECT_EQ(seen.kinderRows.size(), 2);
    ASSERT_EQ(hans->GetFamilyCount(), 1) << "both families of Hans alone are left empty";
    expectPartnerPageOnLiveFamilies(hans);
    const TReadBack saved = SavedAndReadBack();
    EXPECT_EQ(saved.families, QStringLiteral("HUSB Hans WIFE Anna MARR Y CHIL Kurt+Lisa"));
}
} // namespace
