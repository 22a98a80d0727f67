// Adding relatives through the real main window and editor: the relatives panel's menu in the
// simple input mode, the partner page in the complete mode, saving and reopening; the
// navigator's add commands.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"
#include "RelativeScript.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/ElternForm.h"
#include "editor/KinderForm.h"
#include "editor/PersSuche1Form.h"
#include "fileformats/FamilyFileDispatch.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/LookupEdit.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/InputmodeForm.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/PersonChain.h"
#include "model/PersonFixture.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using editortest::WhenShown;

namespace
{
void relativesProgramTestTypeInto(QWidget *edit, const QString &text)
{
    // The focus comes first so that the edit is in the state it has when a user types into it.
    edit->setFocus();
    editortest::TypeText(edit, text);
}

void answerName(TPersSuche1Form *d, const QString &surname, const QString &given, int sexItem)
{
    // The dialog can open with a surname already filled in, so both fields are emptied first;
    // otherwise the typed text would join the prefill. The item numbers are those of TScript: 0
    // male, 1 female.
    d->EditNachnamen->clear();
    relativesProgramTestTypeInto(d->EditNachnamen, surname);
    d->EditVornamen->clear();
    relativesProgramTestTypeInto(d->EditVornamen, given);
    d->GeschlechtCB->setCurrentIndex(sexItem);
    QTest::mouseClick(d->OK, Qt::LeftButton);
}

// Clicks the row of the relatives panel whose text holds the name.
void clickRelative(TEingabeForm *e, const QString &name)
{
    QTreeWidget *tree = e->BasicPersonsTree;
    // The search also goes into child rows and matches part of the text, so a name need not be the
    // whole row. The first match below the top level is clicked.
    const QList<QTreeWidgetItem *> found = tree->findItems(name, Qt::MatchContains | Qt::MatchRecursive);
    for (QTreeWidgetItem *item : found) {
        // Top-level rows are passed over: a match there is not the row of a relative, even if its
        // text holds the name.
        if (!item->parent())
            continue;
        // visualItemRect is in viewport coordinates and may lie outside the visible part, hence
        // the scrolling before it and the click on the viewport instead of the tree.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        return;
    }
    ADD_FAILURE() << "no relative " << name.toStdString();
}

// Waits for the editor, answering the input-mode question (asked once a run) on the way.
void whenEditorShown(std::function<void(TEingabeForm *)> inEditor, int triesLeft = 500)
{
    // Polls every 10 ms and rearms itself: 500 tries left make 501 looks, about five seconds,
    // before the failure. It works while a modal dialog blocks the caller, because the dialog's
    // own event loop runs the timer. The generation is captured when the timer is armed, so a
    // timer left from an earlier wait stops instead of acting on a later test's windows. The
    // callback is copied along, but whatever it refers to must live until the editor has closed.
    QTimer::singleShot(10, qApp, [=, generation = editortest::WaitGeneration()] {
        if (generation != editortest::WaitGeneration())
            return;
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *mode = qobject_cast<TInputmodeForm *>(modal); mode && mode->isVisible()) {
            // After this answer the function does not return but goes on polling, as the editor is
            // still to come.
            mode->rb_simple->setChecked(true);
            QTest::mouseClick(mode->OK, Qt::LeftButton);
        } else if (auto *e = qobject_cast<TEingabeForm *>(modal); e && e->isVisible()) {
            inEditor(e);
            return;
        }
        if (triesLeft > 0)
            whenEditorShown(inEditor, triesLeft - 1);
        else
            ADD_FAILURE() << "the editor was not shown";
    });
}

// The first person of a new family: the name, then the editor.
void firstPerson(const QString &given, std::function<void(TEingabeForm *)> inEditor)
{
    // Call this before the action that opens the name dialog. The wait for the editor is armed
    // from inside the dialog's handler, so its time starts once the name has been accepted. The
    // person is a woman named Berger (item 1).
    WhenShown<TPersSuche1Form>([=](TPersSuche1Form *d) {
        answerName(d, QStringLiteral("Berger"), given, 1);
        whenEditorShown(inEditor);
    });
}

QAction *menuEntry(QMenu *menu, const char *name)
{
    // Looks the action up by object name, which does not depend on the language of the menu. An
    // unknown name gives null, and the callers use the result unchecked.
    return menu->findChild<QAction *>(QString::fromLatin1(name));
}

// Sets up the main window with fixed settings so that the questions asked during a test are
// predictable. The "open the new person" box is answered by a handler here, while the other
// message boxes are scripted in each test. A test arms its dialog handlers before the action,
// since the action returns only after the dialogs and the editor have closed.
class RelativesProgramTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        // Accepts the file properties at once, so that no dialog for them has to be answered.
        FileDispatchHooks().EditFileProperties = [] { return true; };
        TGeneralSettings &s = Settings().Allgemein;
        s.InputmodeQuestion = false;
        // 1 is the simple mode, 2 the complete one that the first test switches to later.
        s.InputMode = 1;
        s.NewPersonInfo = false;
        s.PlausiBeiEingabe = false;
        s.AskNewPersonChange = true;
        ShowMainWindow();
        // "Open the new person now?" is answered Yes.
        SetMsgBoxFormHandler([](TMsgBoxForm &box) {
            // Another text fails the test but still gets Yes, so the run goes on instead of
            // hanging in a box nobody answers.
            EXPECT_TRUE(box.MessageText().startsWith(GetLangText("OpenNewPerson")))
                << box.MessageText().toStdString();
            return IDYES;
        });
    }
    void TearDown() override
    {
        // Waits are cancelled and the handler is removed before the base class tears down, so that
        // neither can still act on windows that are going away.
        editortest::CancelWaiting();
        SetMsgBoxFormHandler(nullptr);
        EditorProgram::TearDown();
    }
    TPerson *find(const char *given)
    {
        // Walks the chain of the family open at the moment and returns the first exact match, or
        // null. A pointer from here does not outlive that family: after a file is opened again the
        // person has to be looked up anew.
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames() == QLatin1String(given))
                return p;
        return nullptr;
    }
};

// In the editor on Anna: adds the relative through the panel's menu entry, fills the new
// person's birth on the quick-entry page and comes back to Anna through the panel.
void addThroughPanel(TEingabeForm *e, const char *entry, const QString &surname, const QString &given,
                     int sex, const QString &year, const QString &place, bool parentsDialog)
{
    // Armed before the menu entry is triggered, because trigger() does not return until the
    // dialogs are answered.
    WhenShown<TPersSuche1Form>([=](TPersSuche1Form *d) { answerName(d, surname, given, sex); });
    // Pass true when the operation asks for the parents, as for a son; the preselected pair is
    // accepted.
    if (parentsDialog)
        WhenShown<TElternForm>([](TElternForm *d) { QTest::mouseClick(d->ButtonOK, Qt::LeftButton); });
    // The click shows that the button really opens the menu. The menu is then closed and the entry
    // triggered directly, so no position inside the popup has to be worked out.
    QTest::mouseClick(e->BasicPersonsButton, Qt::LeftButton);
    QMenu *menu = e->PopupMenuVerwandte;
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    menuEntry(menu, entry)->trigger();
    // The editor has moved on to the new person, so the birth typed below belongs to that person
    // and not to Anna. A failed ASSERT leaves just this helper; the calling lambda carries on.
    ASSERT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), given) << entry;
    relativesProgramTestTypeInto(e->GeburtDatumEdit, year);
    relativesProgramTestTypeInto(e->GeburtOrtEdit, place);
    // Going back to Anna is needed for the next call, which adds its relative to the person being
    // edited. That the typed birth survives the change of person is checked at the end of the
    // test.
    clickRelative(e, QStringLiteral("Anna"));
    ASSERT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("Anna"));
}
} // namespace

TEST_F(RelativesProgramTest, RelativesPanelAndPartnerPageToASavedFamily)
{
    TScriptedMessageBoxes boxes{IDYES, IDYES}; // Karl and Maria married; Anna and Otto married
    // Runs inside the editor's modal loop, so the steps in the lambda happen during the trigger()
    // call further down.
    firstPerson(QStringLiteral("Anna"), [&](TEingabeForm *e) {
        {
            relativesProgramTestTypeInto(e->GeburtDatumEdit, QStringLiteral("1900"));
            relativesProgramTestTypeInto(e->GeburtOrtEdit, QStringLiteral("Köln"));
            // The father comes before the mother, so the question whether Karl and Maria are
            // married arises with Maria and takes the first Yes. Otto takes the second.
            addThroughPanel(e, "PMVaterNeu", QStringLiteral("Berger"), QStringLiteral("Karl"), 0,
                            QStringLiteral("1870"), QStringLiteral("Bonn"), false);
            addThroughPanel(e, "PMMutterNeu", QStringLiteral("Schulz"), QStringLiteral("Maria"), 1,
                            QStringLiteral("1872"), QStringLiteral("Trier"), false);
            // The main window's status bar counts the persons the editor added, while it is open.
            QApplication::processEvents();
            // Three persons at this point: Anna, Karl and Maria. Pending events are handled first
            // so that the status bar has caught up.
            EXPECT_EQ(form->StatusPanel(0)->text(), FormatLangTextCount("xPersonen", 3));
            addThroughPanel(e, "PMPartnerNeu", QStringLiteral("Meier"), QStringLiteral("Otto"), 0,
                            QStringLiteral("1898"), QStringLiteral("Mainz"), false);
            addThroughPanel(e, "PMSohnNeu", QStringLiteral("Meier"), QStringLiteral("Emil"), 0,
                            QStringLiteral("1925"), QStringLiteral("Köln"), true);
            // Closes the editor, which lets trigger() return.
            QTest::keyClick(e, Qt::Key_Escape);
        }
    });
    form->Item("DateiNeu")->trigger();
    // Emil is added last, so finding him shows that the lambda ran to its end. An ASSERT that
    // fails inside the lambda does not stop the test itself.
    ASSERT_TRUE(find("Emil"));
    EXPECT_EQ(boxes.Count(), 2) << boxes.Texts().join(u'|').toStdString();

    // The complete input mode: a second partner on the partner page and a daughter with him.
    Settings().Allgemein.InputMode = 2;
    boxes.Answer(IDNO); // Anna and Paul are not married
    WhenShown<TEingabeForm>([&](TEingabeForm *e) {
        e->PageControlMain->setCurrentIndex(PagePartners);
        // Just Otto so far.
        ASSERT_EQ(e->IndiSpouseList->count(), 1);
        WhenShown<TPersSuche1Form>(
            [](TPersSuche1Form *d) { answerName(d, QStringLiteral("Vogt"), QStringLiteral("Paul"), 0); });
        QTest::mouseClick(e->SpouseAdd, Qt::LeftButton);
        EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("Paul"));
        // Adding Paul made him the current person, so Anna has to be opened again and the partner
        // page chosen anew before her list can be read.
        clickRelative(e, QStringLiteral("Anna"));
        e->PageControlMain->setCurrentIndex(PagePartners);
        ASSERT_EQ(e->IndiSpouseList->count(), 2);
        // Row 1 is Paul. The child goes to the family selected here, which is why the surname
        // below is prefilled with "Vogt" and the parents dialog preselects him instead of Otto.
        e->IndiSpouseList->setCurrentRow(1);
        EXPECT_EQ(e->SelectedFamilyIndex(), 1);
        WhenShown<TPersSuche1Form>([](TPersSuche1Form *d) {
            EXPECT_EQ(d->EditNachnamen->text(), QStringLiteral("Vogt"));
            answerName(d, QStringLiteral("Vogt"), QStringLiteral("Ida"), 1);
        });
        WhenShown<TElternForm>([](TElternForm *d) {
            EXPECT_EQ(d->CBVater->currentText(), QStringLiteral("Paul Vogt"));
            QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
        });
        QTest::mouseClick(e->KinderChildAdd, Qt::LeftButton);
        e->PopupMenuGeschlecht->close();
        // The daughter is chosen by triggering the entry directly, after closing the menu that the
        // click opened.
        menuEntry(e->PopupMenuGeschlecht, "weiblich1")->trigger();
        EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("Ida"));
        QTest::keyClick(e, Qt::Key_Escape);
    });
    EditPersonCommand(form.get(), find("Anna"), StartPageNone);
    ASSERT_TRUE(find("Ida"));

    const QString own = folder.filePath(QStringLiteral("familie.wzh"));
    {
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    // Taken as text, because the reset discards the database and the comparison comes after the
    // file has been read again.
    const QString families = relativetest::Families(*CurrentFamily().Database);
    form->ResetToNewFamily();
    boxes.Answer(IDNO);
    ASSERT_TRUE(form->OpenFileByName(own));
    // Anna, Karl, Maria, Otto, Emil, Paul and Ida.
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 7);
    // A Yes to the marriage question is stored as MARR Y, a No as _STAT NOT MARRIED with _MARR N.
    // WIFE precedes HUSB in Anna's own families because she was there before her partner was
    // added.
    EXPECT_EQ(relativetest::Families(*CurrentFamily().Database).toStdString(),
              "HUSB Karl WIFE Maria MARR Y CHIL Anna | WIFE Anna HUSB Otto MARR Y CHIL Emil | "
              "WIFE Anna HUSB Paul _STAT NOT MARRIED _MARR N CHIL Ida");
    EXPECT_EQ(families, relativetest::Families(*CurrentFamily().Database));
    // Paul and Ida are left out, since no birth was typed for them.
    const std::pair<const char *, const char *> births[] = {
        {"Anna", "Köln"}, {"Karl", "Bonn"}, {"Maria", "Trier"}, {"Otto", "Mainz"}, {"Emil", "Köln"}};
    for (const auto &[given, place] : births) {
        ASSERT_TRUE(find(given)) << given;
        EXPECT_EQ(find(given)->GetBirthPlace(), QString::fromUtf8(place)) << given;
        EXPECT_FALSE(find(given)->GetBirthDate().isEmpty()) << given;
    }
    EXPECT_EQ(wzhtest::LinkProblems(*CurrentFamily().Database), "");
}

TEST_F(RelativesProgramTest, NavigatorAddsMotherChildAndPartner)
{
    // The first person is all that is needed, so the editor is closed as soon as it opens.
    firstPerson(QStringLiteral("Anna"), [](TEingabeForm *e) { QTest::keyClick(e, Qt::Key_Escape); });
    form->Item("DateiNeu")->trigger();
    TPerson *anna = find("Anna");
    ASSERT_TRUE(anna);
    form->ShowPerson(anna);
    TNavigatorView *navi = form->NavigatorPanel;
    TScriptedMessageBoxes boxes{IDYES, IDYES}; // a child without partner; Anna and Otto married
    // Arms a check that the editor opens on the named person, and closes it. Call it before the
    // click: the click returns once the editor is closed, so the checks after it see the finished
    // family.
    auto expectEditorOn = [](const char *given) {
        WhenShown<TEingabeForm>([given](TEingabeForm *e) {
            EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QString::fromLatin1(given));
            QTest::keyClick(e, Qt::Key_Escape);
        });
    };

    // The empty mother box (slot 3).
    WhenShown<TPersSuche1Form>(
        [](TPersSuche1Form *d) { answerName(d, QStringLiteral("Roth"), QStringLiteral("Eva"), 1); });
    expectEditorOn("Eva");
    navi->PersonClick(3);
    ASSERT_TRUE(find("Eva"));
    EXPECT_EQ(anna->GetMother(), find("Eva"));
    // The navigator stays on Anna and does not move to the person just added.
    EXPECT_EQ(navi->Model().Centre(), anna);

    // The add-child button.
    QToolButton *add = navi->findChild<QToolButton *>(QStringLiteral("Add"));
    ASSERT_TRUE(add && add->isEnabled());
    WhenShown<TPersSuche1Form>(
        [](TPersSuche1Form *d) { answerName(d, QStringLiteral("Berger"), QStringLiteral("Lena"), 1); });
    // The parents dialog appears although Anna has no partner yet; accepting it leaves Lena with a
    // mother and no father.
    WhenShown<TElternForm>([](TElternForm *d) { QTest::mouseClick(d->ButtonOK, Qt::LeftButton); });
    expectEditorOn("Lena");
    QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(find("Lena"));
    EXPECT_EQ(find("Lena")->GetMother(), anna);

    // The add-partner button.
    QToolButton *addPartner = navi->findChild<QToolButton *>(QStringLiteral("AddEhe"));
    ASSERT_TRUE(addPartner && addPartner->isEnabled());
    WhenShown<TPersSuche1Form>(
        [](TPersSuche1Form *d) { answerName(d, QStringLiteral("Meier"), QStringLiteral("Otto"), 0); });
    WhenShown<TKinderForm>([](TKinderForm *d) {
        // Lena, whose father is not known, is offered as a common child.
        EXPECT_EQ(d->Count(), 1);
        QTest::mouseClick(d->ButtonOK, Qt::LeftButton);
    });
    expectEditorOn("Otto");
    QTest::mouseClick(addPartner, Qt::LeftButton);
    ASSERT_TRUE(find("Otto"));
    EXPECT_TRUE(anna->IsPartnerOf(find("Otto")));
    // Accepting the children dialog made the new partner the father of the child that had none.
    EXPECT_EQ(find("Lena")->GetFather(), find("Otto"));
    // One question for the child and one for the marriage; adding Eva asked nothing.
    EXPECT_EQ(boxes.Count(), 2) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(wzhtest::LinkProblems(*CurrentFamily().Database), "");
}

// A family may keep a link to a person the file lacks (its child @I2@ has no record): a father
// added from the navigator takes an id that no link names, so he is nobody's child, also after
// saving and opening the file again.
TEST_F(RelativesProgramTest, ANewPersonTakesNoIdThatAFamilyStillNames)
{
    const QString ged = folder.filePath(QStringLiteral("lost-child.ged"));
    {
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // @I1@ is the one person record, while @F1@ also names @I2@. An id chosen by looking at
        // the person records alone would be @I2@.
        file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                   "0 @I1@ INDI\n1 NAME Anna /Berger/\n1 SEX F\n1 FAMS @F1@\n"
                   "0 @F1@ FAM\n1 WIFE @I1@\n1 CHIL @I2@\n0 TRLR\n");
    }
    {
        // The scope ends this script after the opening, so that the boxes of the later steps are
        // counted separately from zero.
        TScriptedMessageBoxes opening{IDNO, IDNO}; // keep the file's dates as they are
        ASSERT_TRUE(form->OpenFileByName(ged));
    }
    TPerson *anna = find("Anna");
    ASSERT_TRUE(anna);
    form->ShowPerson(anna);
    // No answers are scripted, as adding the father should ask nothing; the count is checked
    // below.
    TScriptedMessageBoxes boxes;
    WhenShown<TPersSuche1Form>(
        [](TPersSuche1Form *d) { answerName(d, QStringLiteral("Müller"), QStringLiteral("Wilhelm"), 0); });
    whenEditorShown([](TEingabeForm *e) { QTest::keyClick(e, Qt::Key_Escape); });
    form->NavigatorPanel->PersonClick(2); // the empty father box
    TPerson *wilhelm = find("Wilhelm");
    ASSERT_TRUE(wilhelm);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    const QByteArray xref = wilhelm->GetXref();
    // With @I2@ the CHIL line of @F1@ would point at Wilhelm, making Anna the mother of her own
    // father. The check of GetMother below looks for that same effect.
    EXPECT_NE(xref, QByteArray("@I2@"));
    EXPECT_EQ(anna->GetFather(), wilhelm);
    EXPECT_EQ(wilhelm->GetMother(), nullptr) << "the new father is Anna's child";

    const QString own = folder.filePath(QStringLiteral("lost-child.wzh"));
    {
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    form->ResetToNewFamily();
    ASSERT_TRUE(form->OpenFileByName(own));
    // Looked up again because the earlier pointer belonged to the family that the reset discarded.
    // The xref was copied beforehand and can still be compared.
    wilhelm = find("Wilhelm");
    ASSERT_TRUE(wilhelm);
    EXPECT_EQ(wilhelm->GetXref(), xref);
    EXPECT_EQ(find("Anna")->GetFather(), wilhelm);
    EXPECT_EQ(wilhelm->GetMother(), nullptr);
    const TMyData *family = CurrentFamily().Database->FindRecord("FAM", QByteArrayView("@F1@"));
    ASSERT_TRUE(family);
    // The link must outlast saving and reopening as it is, neither dropped nor turned towards the
    // new person.
    EXPECT_EQ(family->GetValueAt("CHIL"), QStringLiteral("@I2@")) << "the link to the missing child stays";
}
