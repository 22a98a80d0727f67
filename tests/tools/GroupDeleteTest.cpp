// Group delete through the main window: the selection of the persons by each criterion, the
// confirmation list whose lines carry their persons, and the deletion of the ticked ones.
#include "BulkToolsFixture.h"

#include "common/PersonGroupXrefs.h"

#include "editor/PersSuche3Form.h"
#include "editor/PersonPickList.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"
#include "tools/GLoeschenForm.h"
#include "tools/GruppenLoeschFrage.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using wzhtest::OnceShown;

namespace
{

// Grandfather Georg, his sons Veit and Otto; Veit and Maria's child Kurt; Fritz alone and dead.
const char *const kFamily = "0 @I1@ INDI\n1 NAME Kurt /Kern/\n1 FAMC @F1@\n"
                            "0 @I2@ INDI\n1 NAME Veit /Kern/\n1 SEX M\n1 FAMC @F2@\n1 FAMS @F1@\n"
                            "0 @I3@ INDI\n1 NAME Maria /Kern/\n1 SEX F\n1 FAMS @F1@\n"
                            "0 @I4@ INDI\n1 NAME Georg /Kern/\n1 SEX M\n1 FAMS @F2@\n"
                            "0 @I5@ INDI\n1 NAME Otto /Kern/\n1 SEX M\n1 FAMC @F2@\n"
                            "0 @I6@ INDI\n1 NAME Fritz /Fremd/\n1 DEAT Y\n"
                            "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
                            "0 @F2@ FAM\n1 HUSB @I4@\n1 CHIL @I2@\n1 CHIL @I5@";

/// The xrefs in the order of the person chain (sorted by name after opening).
QStringList inChainOrder(const QStringList &xrefs)
{
    // Lets a case list its persons in an order of its own. An xref that no person in the chain
    // carries is dropped without a failure, and one listed twice comes out once.
    QStringList ordered;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        if (xrefs.contains(QString::fromLatin1(p->GetXref())))
            ordered << QString::fromLatin1(p->GetXref());
    return ordered;
}

/// Picks the person in the person choice's list of all persons and presses OK.
void pickPerson(TPerson *person)
{
    // Queues the answer before the dialog exists, so this must be called ahead of the call that
    // opens the person choice. The pointer is captured by value because this function has returned
    // by the time the handler runs.
    OnceShown<TPersSuche3Form>([person](TPersSuche3Form *dialog) {
        dialog->PageControl->setCurrentIndex(1);
        TPersonListModel &model = dialog->PickList().Model();
        // The loop runs on after a match. A person who is missing from the list selects no row,
        // and OK is pressed all the same.
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.PersonAt(row) == person)
                dialog->PickList().SelectRow(row, true);
        dialog->OK->click();
    });
}

} // namespace

class GroupDeleteTest : public BulkToolsTest
{
protected:
    void SetUp() override
    {
        BulkToolsTest::SetUp();
        // Copied after the base set-up, so that TearDown puts back the state the test body started
        // from.
        kept = Settings().Allgemein;
    }
    void TearDown() override
    {
        // The dialog keeps the last choice in the global settings and one test sets GLFlag
        // directly, so without this the choice would carry over into later tests.
        Settings().Allgemein.GLFlag = kept.GLFlag;
        Settings().Allgemein.GLSuchtiefe = kept.GLSuchtiefe;
        BulkToolsTest::TearDown();
    }
    TGeneralSettings kept;
};

// Runs the selection dialog once per table row: the answers are queued, SelectPersons opens the
// dialogs, and the person group it leaves is compared with the row's xrefs. The last part checks
// that a cancelled person choice returns false and leaves no group.
TEST_F(GroupDeleteTest, EachCriterionSelectsItsPersonsInChainOrder)
{
    Open(kFamily);
    struct Case {
        const char *name;
        // A pointer to member names the radio button before any dialog exists; the handler applies
        // it to the dialog that is shown.
        QRadioButton *TGLoeschenForm::*criterion;
        bool invert;
        int depth;
        const char *reference; ///< for the criteria that need one
        QStringList expected;
    };
    // The reference person belongs to the result: Kurt's ancestors are Kurt, Veit, Maria and
    // Georg. Depth 0 around Veit gives Veit alone, so the inverted row gives the other five. Depth
    // 1 adds his child Kurt, his wife Maria, his father Georg and also his brother Otto, while
    // Fritz has no family links. The living criterion inverted leaves Fritz, the one person with a
    // DEAT record.
    const Case cases[] = {
        {"direct ancestors", &TGLoeschenForm::CheckGLAL, false, 4, "@I1@", {"@I1@", "@I2@", "@I3@", "@I4@"}},
        {"direct descendants",
         &TGLoeschenForm::CheckGLSL,
         false,
         4,
         "@I4@",
         {"@I1@", "@I2@", "@I4@", "@I5@"}},
        {"relatives within 0", &TGLoeschenForm::CheckGLVw, false, 0, "@I2@", {"@I2@"}},
        {"relatives within 0 inverted",
         &TGLoeschenForm::CheckGLVw,
         true,
         0,
         "@I2@",
         {"@I1@", "@I3@", "@I4@", "@I5@", "@I6@"}},
        {"relatives within 1",
         &TGLoeschenForm::CheckGLVw,
         false,
         1,
         "@I2@",
         {"@I1@", "@I2@", "@I3@", "@I4@", "@I5@"}},
        {"not living", &TGLoeschenForm::CheckGLLebende, true, 4, nullptr, {"@I6@"}},
        // The invert box does not apply to the choice by hand.
        {"by hand",
         &TGLoeschenForm::CheckGLAlle,
         true,
         4,
         nullptr,
         {"@I1@", "@I2@", "@I3@", "@I4@", "@I5@", "@I6@"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OnceShown<TGLoeschenForm>([&c](TGLoeschenForm *dialog) {
            (dialog->*c.criterion)->setChecked(true);
            dialog->CheckInvert->setChecked(c.invert);
            // Set in each row, though the field is enabled just for the relatives criterion; a
            // disabled spin box still takes a value from code.
            dialog->GLVwSuchtiefe->setValue(c.depth);
            EXPECT_EQ(dialog->GLVwSuchtiefe->isEnabled(), c.criterion == &TGLoeschenForm::CheckGLVw);
            EXPECT_EQ(dialog->CheckInvert->isEnabled(), c.criterion != &TGLoeschenForm::CheckGLAlle);
            dialog->OK->click();
        });
        // Living and by hand need no starting person, so no answer to the person choice is queued
        // for them.
        if (c.reference)
            pickPerson(Person(c.reference));
        ASSERT_TRUE(GLoeschenForm().SelectPersons(GetLangText("DeleteGroup")));
        EXPECT_EQ(wzhtest::PersonGroupXrefs(), inChainOrder(c.expected));
        // Empties the group so that persons of this row cannot show up in the comparison of the
        // next.
        ClearPersonGroup(CurrentFamily());
    }
    // The choice is kept: the last run was the choice by hand.
    EXPECT_EQ(Settings().Allgemein.GLFlag, int(SelByHand));

    // Cancelling the person choice cancels the selection.
    OnceShown<TGLoeschenForm>([](TGLoeschenForm *dialog) {
        dialog->CheckGLAL->setChecked(true);
        dialog->OK->click();
    });
    OnceShown<TPersSuche3Form>([](TPersSuche3Form *dialog) { dialog->Abbruch->click(); });
    EXPECT_FALSE(GLoeschenForm().SelectPersons(QString()));
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
}

// Takes the whole way through the menu entry: criterion, person choice, confirmation list,
// deletion and closing message. Kurt's four ancestors, himself included, are proposed, Maria is
// unticked, and three go. Of the six persons Maria, Otto and Fritz remain.
TEST_F(GroupDeleteTest, AnUntickedLineKeepsExactlyItsPersonAndTheOthersGoInOneStep)
{
    Open(kFamily);
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("BearbeitenGruppelschen")->isEnabled());
    Settings().Allgemein.GLFlag = 9;
    OnceShown<TGLoeschenForm>([](TGLoeschenForm *dialog) {
        // A settings file without a choice opens with the search terms, not inverted.
        EXPECT_TRUE(dialog->CheckGLSB->isChecked());
        EXPECT_FALSE(dialog->CheckInvert->isChecked());
        dialog->CheckGLAL->setChecked(true);
        dialog->OK->click();
    });
    pickPerson(Person("@I1@"));
    QStringList lines;
    QString zeile1, counted;
    // Texts are copied out here because they are compared after the trigger, when the question is
    // closed. Capturing by reference is sound since the handler runs inside that trigger, while
    // these locals still exist.
    OnceShown<TGruppenLoeschFrage>([&](TGruppenLoeschFrage *question) {
        zeile1 = question->Zeile1->text();
        for (int i = 0; i < question->LBPersonen->count(); ++i)
            lines << question->LBPersonen->item(i)->text();
        // Untick Maria's line.
        for (int i = 0; i < question->LBPersonen->count(); ++i)
            if (question->LBPersonen->item(i)->text().contains(QStringLiteral("Maria")))
                question->LBPersonen->item(i)->setCheckState(Qt::Unchecked);
        // Read after the untick, so it shows that the count follows the ticks: four lines less
        // Maria's make 3.
        counted = question->_CheckedPersons->text();
        question->ButtonJa->click();
    });
    TScriptedMessageBoxes boxes;
    form->Item("BearbeitenGruppelschen")->trigger();
    // The end says how many went.
    EXPECT_EQ(boxes.Texts(), QStringList{FormatLangTextInt("XPersonsDeleted", 3)});
    // Checks the number itself, since the comparison above would also pass if the language text
    // left it out on both sides.
    EXPECT_TRUE(boxes.LastText().startsWith(u'3')) << boxes.LastText().toStdString();
    EXPECT_EQ(zeile1, GetLangText("DeletePersonsWhoAre"));
    ASSERT_EQ(lines.size(), 4);
    // Chain order (by name): Georg, Kurt, Maria, Veit.
    // Each line reads as in every person list: the name, then the children in brackets.
    const QString one = QStringLiteral(" [1 ") + GetLangText("Child") + u']';
    // Georg has Veit and Otto, so his line counts two children; Maria and Veit each have Kurt;
    // Kurt has none and gets no bracket.
    EXPECT_EQ(lines, QStringList({QStringLiteral("Kern, Georg [2 ") + GetLangText("Children") + u']',
                                  QStringLiteral("Kern, Kurt"), QStringLiteral("Kern, Maria") + one,
                                  QStringLiteral("Kern, Veit") + one}));
    EXPECT_EQ(counted, QStringLiteral("3"));
    EXPECT_EQ(Person("@I1@"), nullptr);
    EXPECT_EQ(Person("@I2@"), nullptr);
    EXPECT_EQ(Person("@I4@"), nullptr);
    ASSERT_NE(Person("@I3@"), nullptr);
    ASSERT_NE(Person("@I5@"), nullptr);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 3);
    // Deleting must also cut the links of those who stay: Otto loses his father Georg, and Maria
    // her husband and her child.
    EXPECT_EQ(wzhtest::LinkProblems(*CurrentFamily().Database), "");
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

// Two ways to delete nobody, each after a choice by hand that proposes all six persons: No with
// every line ticked, and Yes with none ticked.
TEST_F(GroupDeleteTest, NoAndTickingNoneDeleteNobody)
{
    Open(kFamily);
    for (const bool tickNone : {false, true}) {
        SCOPED_TRACE(tickNone);
        OnceShown<TGLoeschenForm>([](TGLoeschenForm *dialog) {
            dialog->CheckGLAlle->setChecked(true);
            dialog->OK->click();
        });
        QString counted;
        OnceShown<TGruppenLoeschFrage>([&](TGruppenLoeschFrage *question) {
            // After a choice by hand every line starts unticked.
            counted = question->_CheckedPersons->text();
            // Ticking all first gives both branches a meaning: No must then spare six ticked
            // persons, and unticking all has something to undo.
            question->MarkAlleClick();
            if (tickNone) {
                question->MarkKeineClick();
                question->ButtonJa->click();
            } else {
                question->ButtonNein->click();
            }
        });
        TScriptedMessageBoxes boxes;
        form->Item("BearbeitenGruppelschen")->trigger();
        // Yes with nothing ticked still ends in the message, with a count of 0, whereas No ends
        // without one.
        EXPECT_EQ(boxes.Texts(),
                  tickNone ? QStringList{FormatLangTextInt("XPersonsDeleted", 0)} : QStringList());
        EXPECT_EQ(counted, QStringLiteral("0"));
        EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 6);
        EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
    }
}
