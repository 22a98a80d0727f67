// What the person editor shows is what it stores: the childless box after a child came, the
// marks and change dates that follow a family fact, the parents dialog's refusal naming the
// person, the sex fact the missing-sex question leads to, moves within a closed group of
// persons, and a user-defined fact type whose file cannot be written anew.
#include "EditorTestSupport.h"
#include "RelativeScript.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/FactPanel.h"
#include "editor/FactSelectForm.h"
#include "editor/FamilyFactsPanel.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/NaviRenderCache.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

using editortest::Indi;
using editortest::WhenShown;
using namespace relativetest;

namespace
{
// Anna and Hans, declared not married.
const std::string NotMarriedCouple =
    Indi("@I1@", "Anna", "Berg", "F", {"FAMS @F1@"}) + Indi("@I2@", "Hans", "Alt", "M", {"FAMS @F1@"}) + R"(
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I1@
1 MARR
1 _STAT NOT MARRIED
1 _MARR N
)";

// Most tests here work through the editor's own widgets and then compare the model, or the file as
// saved and read back, with what the widgets showed. Questions and dialogs run inside the click
// that raises them, so their answers have to be set up before that click.
class StoredAsShown : public editortest::CatalogueFamily
{
protected:
    StoredAsShown()
    {
        KeepNewRelativesClosed();
        Settings().Allgemein.PlausiBeiEingabe = false;
    }

    /// Closes the editor with OK, which stores everything it shows.
    void closeWithOK()
    {
        QTest::mouseClick(Editor().SBtnOK, Qt::LeftButton);
        // An editor still open here means that OK did not go through, and the comparisons after it
        // would then look at data that was not fully stored.
        EXPECT_FALSE(Editor().isVisible());
    }
};

TEST_F(StoredAsShown, AChildAddedOnThePartnerPageTakesTheChildlessMarksForGood)
{
    TPerson *anna = OpenPartnerPage(ChildlessCouple(), "@I1@", true);
    TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
    ASSERT_EQ(panel->CurrentFact()->GetTag(), "MARR");
    // The box has to start out checked, or finding it unchecked at the end would prove nothing
    // about the added child.
    ASSERT_TRUE(panel->NoChildrenCheckBox->isChecked());
    TScript script;
    script.surname = QStringLiteral("Alt");
    script.given = QStringLiteral("Lisa");
    script.sexItem = 1;
    script.eltern = Accept;
    TSeen seen;
    // Armed before the click, because the answers must be waiting when the dialogs come up during
    // trigger().
    Arm(script, seen);
    QTest::mouseClick(Editor().KinderChildAdd, Qt::LeftButton);
    Editor().PopupMenuGeschlecht->findChild<QAction *>(QStringLiteral("weiblich1"))->trigger();
    // Triggering an action from code does not close the menu it belongs to, so the menu is closed
    // by hand.
    Editor().PopupMenuGeschlecht->close();
    editortest::CancelWaiting();
    ExpectShown(script, seen);
    ASSERT_EQ(anna->GetChildCount(), 1);
    EXPECT_FALSE(panel->NoChildrenCheckBox->isChecked());
    // With a child in the family the box is locked as well as cleared, so the mark cannot be set
    // again beside the child.
    EXPECT_FALSE(panel->NoChildrenCheckBox->isEnabled());
    closeWithOK();
    EXPECT_EQ(SavedAndReadBack().families, QStringLiteral("HUSB Hans WIFE Anna MARR Y CHIL Lisa"));
}

TEST_F(StoredAsShown, AMarriageDateStampsBothPartnersAndEndsTheNotMarriedMarks)
{
    TPerson *anna = OpenPartnerPage(NotMarriedCouple.c_str(), "@I1@", true);
    // Hans is looked up by his record id, since the page is opened for Anna and only she is
    // returned.
    TPerson *hans = db.FindPerson(QByteArrayView("@I2@"));
    TFamilyFactsPanel *panel = Editor().PartnerFactsPanel;
    ASSERT_EQ(panel->CurrentFact()->GetTag(), "MARR");
    // The navigator remembers what its boxes showed of both partners.
    for (TPerson *p : {anna, hans})
        NaviRenderCache().StoreNaviSave(std::make_unique<TNaviSave>(p, QStringLiteral("name"), QStringLiteral("dates"),
                                                                    QStringLiteral("partner"),
                                                                    QStringLiteral("children"), nullptr));
    // A store without a change stamps nobody.
    ASSERT_TRUE(Editor().StoreFamilyFact());
    // Hans is the partner and not the person being edited. That he has no change date after this
    // idle store shows that the one found later comes from the typed marriage date.
    EXPECT_FALSE(hans->GetIndiNode()->HasChild("CHAN"));
    editortest::TypeOver(panel->FaktDate, QStringLiteral("1950"));
    closeWithOK();
    EXPECT_TRUE(hans->GetIndiNode()->HasChild("CHAN")) << "the other partner's change date";
    // The entry is emptied, or dropped when a window of the program follows the changes.
    const TNaviSave *shown = NaviRenderCache().FindNaviSave(hans);
    // The pointer is tested first, because a dropped entry comes back as null.
    EXPECT_TRUE(!shown || shown->RelativeBoxHint.isEmpty());
    // The cache is reached through a global function and outlives this test, so the entries stored
    // above for both partners are taken out before their family goes.
    for (TPerson *p : {anna, hans})
        NaviRenderCache().RemoveNaviCacheEntries(p);
    const TReadBack saved = SavedAndReadBack();
    // MARR is expected with neither N nor Y behind it: the not-married marks are gone, and the
    // date beneath it already states the event.
    EXPECT_EQ(saved.families, QStringLiteral("HUSB Hans WIFE Anna MARR"));
    EXPECT_TRUE(saved.records.contains("2 DATE 1950"));
    EXPECT_EQ(saved.stamped, (QStringList{QStringLiteral("@I1@"), QStringLiteral("@I2@")}));
}

TEST_F(StoredAsShown, TheParentsDialogNamesThePersonItRequires)
{
    TPerson *hans = Person("Hans", "Alt", SexMale);
    Open(hans);
    TScriptedMessageBoxes boxes{IDYES, IDOK}; // a child without partner; the refusal
    TScript script;
    script.surname = QStringLiteral("Alt");
    script.given = QStringLiteral("Kurt");
    TSeen seen;
    Arm(script, seen);
    // Filled from inside the dialog's handler, because the dialog is already closed when trigger()
    // returns.
    bool stayedOpen = false;
    WhenShown<TElternForm>([&stayedOpen](TElternForm *d) {
        // Neither Hans as father nor as mother.
        d->CBVater->setCurrentIndex(d->CBVater->count() - 1);
        d->CBMutter->setCurrentIndex(d->CBMutter->count() - 1);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        stayedOpen = d->isVisible();
        // The refused OK leaves the dialog open, so the handler has to end it itself; otherwise
        // trigger() below would not return.
        d->reject();
    });
    Editor().PopupMenuVerwandte->findChild<QAction *>(QStringLiteral("PMSohnNeu"))->trigger();
    editortest::CancelWaiting();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(boxes.LastText(), FormatLangTextStr("ThisPersonMustBeSelected", hans->GetDisplayName()));
    EXPECT_EQ(hans->GetChildCount(), 0);
}

TEST_F(StoredAsShown, YesToTheMissingSexLeadsToTheSexFact)
{
    TPerson *anna = Person("Anna", "Berger", SexNone);
    Open(anna);
    // Starting on another page makes the later move to the facts page visible.
    Editor().PageControlMain->setCurrentIndex(PageNotes);
    // One answer is enough: the second OK comes after a sex was chosen and must not ask again,
    // which the count at the end confirms.
    TScriptedMessageBoxes boxes{IDYES};
    QTest::mouseClick(Editor().SBtnOK, Qt::LeftButton);
    EXPECT_EQ(boxes.LastText(), GetLangText("MissingGender"));
    EXPECT_TRUE(Editor().isVisible());
    EXPECT_EQ(Editor().PageControlMain->currentIndex(), PageFacts);
    TFactPanel *panel = Editor().FactsPanel;
    ASSERT_TRUE(panel->CurrentFact());
    EXPECT_EQ(panel->CurrentFact()->GetTag(), "SEX");
    EXPECT_EQ(panel->PageControl->currentWidget(), panel->SexTab);
    // The sex fact must also have a row in the list, not just be open in the panel.
    EXPECT_GE(panel->RowOf(panel->CurrentFact()), 0);
    panel->FemaleButton->click();
    closeWithOK();
    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'\n').toStdString();
    EXPECT_EQ(anna->GetSex(), SexFemale);
}

TEST_F(StoredAsShown, InAClosedGroupTheEditorMovesOnlyToPersonsOfTheGroup)
{
    struct Case {
        const char *name;
        bool fatherInGroup;
    };
    // With Kurt and Otto in the group, the father button leaves Kurt shown as 1 of 2. With Kurt
    // and Hans in it, the same click moves to Hans as 2 of 2.
    for (const Case c : {Case{"father outside the group", false}, Case{"father in the group", true}}) {
        SCOPED_TRACE(c.name);
        // Each round starts from an empty family, so persons and group of the first case cannot
        // affect the second.
        CloseFamilyData(CurrentFamily());
        TPerson *hans = Person("Hans", "Alt", SexMale);
        TPerson *kurt = Person("Kurt", "Alt", SexMale);
        TPerson *otto = Person("Otto", "Brun", SexMale);
        TMyData *family = Marry(hans, nullptr);
        kurt->SetParentFamily(family->GetXref());
        // Passing null starts a new group; the node returned is then used both to add the second
        // person and as the head of the group.
        TPersonGroupNode *node = AddPersonToPersonGroup(nullptr, kurt, false);
        AddPersonToPersonGroup(node, c.fatherInGroup ? hans : otto, false);
        CurrentFamily().PersonGroupHead = node;
        Open(kurt);
        Editor().PageControlMain->setCurrentIndex(PageParents);
        EXPECT_FALSE(Editor().Vater->isEnabled());
        QTest::mouseClick(Editor().VaterButton, Qt::LeftButton);
        TPerson *shown = c.fatherInGroup ? hans : kurt;
        EXPECT_EQ(CurrentFamily().CurrentPerson, shown);
        ASSERT_TRUE(CurrentFamily().PersonGroupHead);
        EXPECT_EQ(CurrentFamily().PersonGroupHead->Person, shown) << "the group's node holds the edited person";
        EXPECT_TRUE(Editor().windowTitle().contains(FormatLangTextIntInt("XOfY", c.fatherInGroup ? 2 : 1, 2)))
            << Editor().windowTitle().toStdString();
        // The editor still shows a person of this family, so it is hidden before the group is
        // cleared and the next round closes the data.
        Editor().hide();
        ClearPersonGroup(CurrentFamily());
    }
}

// An edited user-defined type whose file cannot be written keeps its old definition file.
TEST_F(StoredAsShown, AUserDefinedTypeThatCannotBeWrittenAnewKeepsItsFile)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    Open(anna);
    TFactSelectForm &d = FactSelectForm();
    d.SetupForPerson(anna);
    WhenShown<TNewFactForm>([](TNewFactForm *f) {
        f->_Name->setText(QStringLiteral("Konfirmation"));
        f->_Description->setPlainText(QStringLiteral("in der Kirche"));
        f->ButtonOK->click();
    });
    // The type is first created through the dialog, so that a complete definition file exists to
    // be compared later.
    d.EVENButtonClick();
    const QString file = QDir(folder.filePath(QStringLiteral("EVEN_INDI"))).filePath(QStringLiteral("Konfirmation.ini"));
    QFile before(file);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // No file may grow beyond a few bytes while the edited type is written.
    rlimit kept{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the program can handle.
    const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = kept;
    // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    WhenShown<TNewFactForm>([](TNewFactForm *f) {
        f->_Description->setPlainText(QStringLiteral("in der Kirche, mit vierzehn Jahren"));
        f->ButtonOK->click();
    });
    d.EditButtonClick();
    // The limit holds for the whole process, including any file the test run itself writes, so it
    // is lifted before the checks.
    setrlimit(RLIMIT_FSIZE, &kept);
    std::signal(SIGXFSZ, keptSignal);
    QFile after(file);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly)) << "the definition file is gone";
    // Rewriting the file in place would have left at most 8 bytes of it, so equal content shows
    // that the old definition was not touched.
    EXPECT_EQ(after.readAll(), old);
    // A newly built tag table reads the same sources again, so the type is found through its file
    // and not through what the running program remembers.
    TGedcomTagInfo fresh(GetGedcomTagInfo()->Sources());
    EXPECT_TRUE(fresh.IsKnownIndiTag("EVEN.Konfirmation"));
}
} // namespace
