// Choices the user made on the parents and partner pages and not yet stored survive the
// commands of those pages that change the relatives and fill the page again.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EingabeForm.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using editortest::Indi;

namespace
{
// Kurt, child of Hans and Anna and of the step-parents Otto and Erna, husband of Maria and
// father of Paul.
const std::string KurtsFamily =
    "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n" +
    Indi("@I1@", "Kurt", "Alt", "M", {"FAMC @F1@", "FAMC @F2@", "FAMS @F3@"}) +
    Indi("@I2@", "Hans", "Alt", "M", {"FAMS @F1@"}) + Indi("@I3@", "Anna", "Berg", "F", {"FAMS @F1@"}) +
    Indi("@I4@", "Otto", "Stein", "M", {"FAMS @F2@"}) + Indi("@I5@", "Erna", "Stein", "F", {"FAMS @F2@"}) +
    Indi("@I6@", "Maria", "Lang", "F", {"FAMS @F3@"}) + Indi("@I7@", "Paul", "Alt", "M", {"FAMC @F3@"}) +
    R"(0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I5@
1 CHIL @I1@
0 @F3@ FAM
1 HUSB @I1@
1 WIFE @I6@
1 CHIL @I7@
0 TRLR
)";

void clickTab(QTabWidget *tabs, QWidget *page)
{
    QTabBar *bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tabs->indexOf(page)).center());
}

// Picks the status with the keyboard, from "leiblich" three down to "Pflegekind".
void chooseFoster(QComboBox *status)
{
    status->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(status, Qt::Key_Down);
}

class PendingChoices : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        Settings().Allgemein.PlausiBeiEingabe = false;
        ShowMainWindow();
        kurt = OpenGedcomText(KurtsFamily.c_str(), "@I1@");
        ASSERT_TRUE(kurt);
    }

    TMyData *family(const char *xref) const
    {
        return CurrentFamily().Database->FindRecord("FAM", QByteArrayView(xref));
    }

    TPerson *kurt = nullptr;
};

// Both statuses of the parents set to "Pflegekind", then a command of the page: the choice is
// stored with the person (the pair's PEDI and the child line's words).
TEST_F(PendingChoices, ParentStatusesChosenSurviveTheCommandsOfTheParentsPage)
{
    struct Case {
        const char *name;
        std::function<void(TEingabeForm *)> command;
    };
    const Case cases[] = {
        {"a further pair added and removed again",
         [](TEingabeForm *e) {
             QTest::mouseClick(e->ParentsAdd, Qt::LeftButton);
             QTest::mouseClick(e->ParentsDel, Qt::LeftButton);
         }},
        {"the step-parents removed",
         [](TEingabeForm *e) { QTest::mouseClick(e->ParentsDel, Qt::LeftButton); }},
        {"the step-father removed",
         [](TEingabeForm *e) { QTest::mouseClick(e->MoreVaterLoeschen, Qt::LeftButton); }},
        {"the son removed through the relatives panel",
         [](TEingabeForm *e) {
             QTest::mouseClick(e->BasicPersonsDelButton, Qt::LeftButton);
             for (QAction *a : e->PopupMenuDelVerwandte->actions())
                 if (a->data().toList() == QVariantList{0, 0})
                     a->trigger();
             e->PopupMenuDelVerwandte->close();
         }},
        {"a further pair made the primary one and back",
         [](TEingabeForm *e) {
             QTest::mouseClick(e->SetPrimParents, Qt::LeftButton);
             QTest::mouseClick(e->SetPrimParents, Qt::LeftButton);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearDataChanged(CurrentFamily());
        kurt = OpenGedcomText(KurtsFamily.c_str(), "@I1@");
        ASSERT_TRUE(kurt);
        TScriptedMessageBoxes boxes{IDYES}; // yes to the removal of a link
        int shown = -1;
        EditFromNavigator(kurt, 2, [&](TEingabeForm *e) {
            clickTab(e->PageControlMain, e->TSEltern);
            chooseFoster(e->VaterStatus);
            chooseFoster(e->MutterStatus);
            clickTab(e->ParentsSiblingsPageControl, e->ParentsTabSheet);
            c.command(e);
            shown = e->VaterStatus->currentIndex();
        });
        EXPECT_EQ(shown, 3) << "the list keeps the choice";
        const TMyData *famc = kurt->FindChildWithValue("FAMC", QStringLiteral("@F1@"));
        ASSERT_TRUE(famc);
        EXPECT_EQ(famc->GetValueAt("PEDI"), QStringLiteral("foster"));
        const TMyData *chil = family("@F1@")->FindChildWithValue("CHIL", QStringLiteral("@I1@"));
        ASSERT_TRUE(chil);
        EXPECT_EQ(chil->GetValueAt("_FREL"), QStringLiteral("foster"));
        EXPECT_EQ(chil->GetValueAt("_MREL"), QStringLiteral("foster"));
    }
}

// A marriage date typed on the partner page, then the child removed from the family: the date
// is stored with the person.
TEST_F(PendingChoices, AMarriageDateTypedSurvivesTheRemovalOfAChild)
{
    TScriptedMessageBoxes boxes{IDYES}; // yes to the removal of the link
    EditFromNavigator(kurt, 2, [](TEingabeForm *e) {
        clickTab(e->PageControlMain, e->TSPartner);
        TFamilyFactsPanel *panel = e->PartnerFactsPanel;
        ASSERT_TRUE(panel->CurrentFact() && panel->CurrentFact()->GetTag() == "MARR");
        editortest::TypeOver(panel->FaktDate, QStringLiteral("1950"));
        QTest::mouseClick(e->KinderChildDel, Qt::LeftButton);
    });
    EXPECT_EQ(family("@F3@")->GetValueAt("MARR.DATE"), QStringLiteral("1950"));
    EXPECT_EQ(family("@F3@")->FindChildWithValue("CHIL", QStringLiteral("@I7@")), nullptr);
}
} // namespace
