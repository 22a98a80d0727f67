// The person editor's smaller commands: the summary text on the clipboard, the media-folder
// question of the options menu, the Delete key and a click on the media lists, the jumps to the
// events where the person is godparent or witness, the task from the timeline, the buttons of
// the input modes, and the details dialog's rules for names, marriages and events.
#include "EditorTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/MediaPage.h"
#include "editor/NewTaskForm.h"
#include "editor/PersSuche3Form.h"
#include "editor/PersonMediaPage.h"
#include "editor/TimelinePage.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/Preview.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/PersonSummaryHook.h"
#include "model/MyData.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using editortest::TypeOver;
using editortest::WhenShown;

namespace
{
using SmallCommands = editortest::CatalogueFamily;

// Looks the action up by object name among the menu's children. findChild returns null for an
// unknown name and the callers dereference the result at once, so the names here must match the
// menu's.
QAction *option(const char *name)
{
    return EingabeForm().OptionsMenu->findChild<QAction *>(QString::fromLatin1(name));
}

// Asks the tab bar whether the tab is shown, which also works for a page that is not the current
// one or a dialog that was never opened. A widget that is no page of the control has index -1 and
// counts as not shown.
bool tabShown(const QTabWidget *control, QWidget *tab)
{
    return control->isTabVisible(control->indexOf(tab));
}

// Writes a plain 30 by 20 picture and returns its full path. The image format follows from the
// suffix in the name, and the file lasts only as long as the caller's temporary folder.
QString picture(const QTemporaryDir &folder, const char *name)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    image.save(path);
    return path;
}
} // namespace

TEST_F(SmallCommands, TheClipboardButtonCopiesTheSummaryOfWhatThePageShows)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    // The hook is global and the fixture does not reset it, so the test keeps the old one and puts
    // it back at the end.
    auto keptHook = PersonSummaryTextHook();
    // The replacement reads the date from the person's record, not from the edit field, so its
    // text shows what has been stored.
    PersonSummaryTextHook() = [](TPerson *p) {
        return p->GetGivenNames() + QStringLiteral(" * ") + p->FindNode("BIRT", 0)->GetValueAt("DATE");
    };
    Settings().Allgemein.ShowClipboardText = false;
    TFactPanel *panel = Open(anna);
    panel->SelectFact(anna->FindNode("BIRT", 0)); // the favourite's row
    // The test types the date but never stores it itself. The clipboard can read "Anna * 1900"
    // only if the typed year has reached BIRT by the time the click calls the hook.
    TypeOver(panel->FaktDate, QStringLiteral("1900"));
    QTest::mouseClick(Editor().SBtnClipboard, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Anna * 1900"));
    PersonSummaryTextHook() = keptHook;
}

TEST_F(SmallCommands, SwitchingTheMediaFolderQuestionOffAsksForTheStandingAnswer)
{
    Open(Person("Anna", "Berger", SexFemale));
    // With the question on, Yes and No both switch it off and become the standing answer, while
    // Cancel leaves it on and copying off. With the question off, triggering the action switches
    // it on again without any box.
    const struct {
        bool askBefore;
        int answer; // 0: no question expected
        bool askAfter;
        bool copyAfter;
    } cases[] = {{true, IDYES, false, true},
                 {true, IDNO, false, false},
                 {true, IDCANCEL, true, false},
                 {false, 0, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        TGeneralSettings &s = Settings().Allgemein;
        // Each row sets both values afresh, because the row before has changed them. The action's
        // tick is not reset: in the last row it still stands from Cancel although asking is now
        // off, so the outcome has to follow the setting and not the tick.
        s.AskCopyToMediaDir = c.askBefore;
        s.CopyToMediaDir = false;
        // A new script for each row starts the count at zero. In the last row the scripted 0 must
        // stay unused.
        TScriptedMessageBoxes boxes{c.answer};
        option("QuestionCopyToMediaDir")->trigger();
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(boxes.LastText(), FormatLangTextStr("CopyMediaStandardQuestion",
                                                          u'[' + GetLangText("notyetdetermined") + u']'));
        }
        EXPECT_EQ(s.AskCopyToMediaDir, c.askAfter);
        EXPECT_EQ(s.CopyToMediaDir, c.copyAfter);
        // Triggering a checkable action flips its tick, so after Cancel the tick has to be put
        // back to agree with the setting.
        EXPECT_EQ(option("QuestionCopyToMediaDir")->isChecked(), c.askAfter);
    }
}

TEST_F(SmallCommands, DeleteRemovesTheSelectedMediumAndAClickFeedsAnOpenPreview)
{
    QTemporaryDir files;
    const QString first = picture(files, "erstes.png"), second = picture(files, "zweites.png");
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    // The person and the birth get the same two pictures in the same order, so both lists can go
    // through the same steps with the same expected file.
    for (TMyData *owner : {anna->GetIndiNode(), birt})
        for (const QString &path : {first, second})
            owner->AddValueAt("OBJE", QString())->AddValueAt("FILE", path);
    TFactPanel *panel = Open(anna);
    panel->SelectFact(birt);
    panel->PageControl->setCurrentWidget(panel->PicTab);
    TMediaPage *lists[] = {panel->FactMedia, Editor().PersonMedia->Media};
    for (TMediaPage *media : lists) {
        SCOPED_TRACE(media->objectName().toStdString());
        // The person's list sits on another main page, which has to be in front before its rows
        // can be clicked and take the focus.
        if (media != panel->FactMedia)
            Editor().PageControlMain->setCurrentIndex(PageMedia);
        ASSERT_EQ(media->Count(), 2);
        // A click with the preview closed opens nothing; with it open the picture goes there.
        const QRect row = media->PicView->visualItemRect(media->PicView->item(1));
        // Item views take mouse events on their viewport, and the row's rectangle is in viewport
        // coordinates, so the click goes there and not to the list itself.
        QTest::mouseClick(media->PicView->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_FALSE(PreviewForm()->isVisible());
        // The preview is opened from row 0, so that finding the second file in it afterwards
        // proves that the click on row 1 changed the picture.
        media->PicView->setCurrentRow(0);
        media->PicOpenPicClick();
        ASSERT_TRUE(PreviewForm()->isVisible());
        QTest::mouseClick(media->PicView->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_EQ(PreviewForm()->PictureFile, second);
        // Closed again because the next list starts by checking that a click leaves a closed
        // preview closed.
        PreviewForm()->close();

        TScriptedMessageBoxes boxes{IDYES};
        media->PicView->setFocus();
        // The last click left row 1 selected, so Delete takes the second picture and the first
        // remains, which the check after the loop confirms for the birth.
        QTest::keyClick(media->PicView, Qt::Key_Delete);
        EXPECT_EQ(media->Count(), 1);
        EXPECT_EQ(boxes.Count(), 1) << "the removal asks as the button does";
    }
    EXPECT_EQ(birt->GetMediaFileValueAt(0), first);
}

TEST_F(SmallCommands, TheGodparentAndWitnessIconsLeadToTheEvent)
{
    TPerson *hans = Person("Hans", "Roth", SexMale);
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *carl = Person("Carl", "Albers", SexMale);
    TMyData *chr = anna->GetIndiNode()->AddValueAt("CHR", QString());
    // Carl is passed first and Anna as his partner; the jump from the witness icon is later
    // expected to end at him.
    TMyData *family = Marry(carl, anna);
    TMyData *marr = family->AddValueAt("MARR", QStringLiteral("Y"));
    // Hans is entered as godparent and as marriage witness the user's way.
    TFactPanel *panel = Open(anna);
    panel->SelectFact(chr);
    // Registered before the call that opens the search dialog, since the choice of Hans has to
    // happen while that dialog is up.
    WhenShown<TPersSuche3Form>([hans](TPersSuche3Form *d) {
        d->ChosenPerson = hans;
        d->accept();
    });
    panel->GodparentAddClick();
    Editor().PageControlMain->setCurrentIndex(PagePartners);
    WhenShown<TPersSuche3Form>([hans](TPersSuche3Form *d) {
        d->ChosenPerson = hans;
        d->accept();
    });
    // The same command on the partner page's panel enters Hans for the marriage, where he counts
    // as witness and not as godparent.
    Editor().PartnerFactsPanel->GodparentAddClick();
    // Both entries are stored while Anna is still the current person; the icons on Hans's page
    // depend on them.
    ASSERT_TRUE(Editor().StorePerson());

    CurrentFamily().MoveCurrentPerson(hans);
    Editor().ShowPerson();
    ASSERT_FALSE(panel->GodparentAt->isHidden());
    ASSERT_FALSE(panel->WitnessAt->isHidden());
    // The christening leads back to Anna's facts page. The marriage leads to the partner page of
    // Carl, although it was Anna's page on which the witness was entered.
    const struct {
        QToolButton *icon;
        TPerson *person;
        int page;
        TMyData *event;
    } cases[] = {{panel->GodparentAt, anna, PageFacts, chr}, {panel->WitnessAt, carl, PagePartners, marr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.icon->objectName().toStdString());
        // The jump of the previous row has changed both person and page, so every row starts again
        // from Hans's facts page, where the icons are.
        CurrentFamily().MoveCurrentPerson(hans);
        Editor().ShowPerson();
        Editor().PageControlMain->setCurrentIndex(PageFacts);
        QTest::mouseClick(c.icon, Qt::LeftButton);
        // Both icons use this one menu, so it must be filled anew for each click; the title is
        // compared with the tooltip of the icon just clicked.
        QMenu *menu = panel->PopupMenuPateZeuge;
        ASSERT_TRUE(menu->isVisible());
        ASSERT_EQ(menu->actions().size(), 3); // title, separator, the one event
        EXPECT_EQ(menu->actions().first()->text(), c.icon->toolTip());
        menu->actions().last()->trigger();
        // Triggering an action from code does not close the menu as a real click would, so it is
        // closed by hand before the next row.
        menu->close();
        EXPECT_EQ(CurrentFamily().CurrentPerson, c.person);
        EXPECT_EQ(Editor().PageControlMain->currentIndex(), c.page);
        // A marriage is shown in the partner page's own panel, so the current event and the open
        // tab are read from the panel that belongs to the page.
        TFactPanel *shown =
            c.page == PageFacts ? panel : static_cast<TFactPanel *>(Editor().PartnerFactsPanel);
        EXPECT_EQ(shown->CurrentFact(), c.event);
        EXPECT_EQ(shown->PageControl->currentWidget(), shown->GodParentsTab);
    }
}

TEST_F(SmallCommands, ATaskFromTheTimelineNamesTheRelativesEvent)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *carl = Person("Carl", "Albers", SexMale);
    TPerson *lisa = Person("Lisa", "Albers", SexFemale);
    Marry(anna, carl);
    anna->AddChild(lisa);
    TMyData *birt = lisa->GetIndiNode()->AddValueAt("BIRT", QString());
    birt->AddValueAt("DATE", QStringLiteral("1925"));
    birt->AddValueAt("PLAC", QStringLiteral("Bonn"));
    Open(anna);
    TEingabeForm &e = Editor();
    e.PageControlMain->setCurrentIndex(PageTimeline);
    int row = -1;
    // The row is found by its node and not by a fixed position, as the timeline may list other
    // events too. If Lisa's birth is absent, row stays -1 and the assertion stops the test.
    for (int r = 0; r < e.Timeline->RowCount(); ++r)
        if (e.Timeline->RowNode(r) == birt)
            row = r;
    ASSERT_GE(row, 0);
    e.Timeline->CVDataTree->setCurrentIndex(e.Timeline->Model->index(row, 0));
    QString note;
    // The text is copied out while the dialog is open, and rejecting it then ends the dialog
    // without confirming a task.
    WhenShown<TNewTaskForm>([&note](TNewTaskForm *d) {
        note = d->_TaskDetails->toPlainText();
        d->reject();
    });
    QTest::mouseClick(e.SBtnTask, Qt::LeftButton);
    // Only the start is fixed: the relationship, then the event's name after an opening bracket.
    // Date, place and given name may follow in any order.
    EXPECT_TRUE(note.startsWith(GetLangText("Daughter") + QStringLiteral(" (") + GetLangText("BIRT")))
        << note.toStdString();
    for (const char *part : {"1925", "Bonn", "Lisa"})
        EXPECT_TRUE(note.contains(QString::fromLatin1(part))) << part;
}

TEST_F(SmallCommands, TheTaskAndMediaCopyButtonsBelongToTheCompleteMode)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    Open(anna);
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        Settings().Allgemein.InputMode = mode;
        // A changed mode is applied to the buttons when the person is shown again, so this call
        // must follow the setting.
        Editor().ShowPerson();
        Editor().PageControlMain->setCurrentIndex(PageTimeline);
        EXPECT_EQ(Editor().SBtnTask->isVisible(), mode == 2);
        // The copy button lies on the media page, which is not in front here, so isVisible would
        // be false in every mode. The button's own "wanted" property tells whether the mode allows
        // it.
        EXPECT_EQ(Editor().PersonMedia->Media->PicCopy->property("wanted").toBool(), mode == 2);
    }
}

TEST_F(SmallCommands, DetailsOfANameShowThePersonsSexAndStoreIt)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    CurrentFamily().MoveCurrentPerson(anna);
    TDetailsForm &d = DetailsForm();
    // Fills the dialog without running it, so the panel can be set and stored directly from the
    // test.
    d.ShowPersonFact(QString(), "NAME");
    TFactPanel *panel = d.Panel();
    ASSERT_TRUE(tabShown(panel->PageControl, panel->SexTab));
    EXPECT_TRUE(panel->FemaleButton->isChecked());
    panel->MaleButton->setChecked(true);
    TScriptedMessageBoxes boxes;
    // Ticking the button alone is not what the test relies on: the new sex is read from the person
    // only after this store.
    ASSERT_TRUE(d.StoreFactDetails());
    EXPECT_EQ(anna->GetSex(), SexMale);
}

TEST_F(SmallCommands, InTheMarriageDetailsUnknownDateAndPlaceDriveUnmarried)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    Marry(anna, Person("Carl", "Albers", SexMale));
    CurrentFamily().MoveCurrentPerson(anna);
    TDetailsForm &d = DetailsForm();
    // Must be registered before exec, which does not return until the dialog is closed; the last
    // step of this function closes it.
    WhenShown<TDetailsForm>([](TDetailsForm *dialog) {
        TFactPanel *panel = dialog->Panel();
        ASSERT_TRUE(dialog->MarriageMode());
        panel->PageControl->setCurrentWidget(panel->FactTab);
        // A fresh marriage: a date typed and deleted again leaves it unmarried.
        TypeOver(panel->FaktDate, QStringLiteral("1925"));
        EXPECT_FALSE(panel->NoKnownData->isEnabled());
        // The date is deleted with a key press, because setting the text from code would not send
        // the signal Qt reserves for edits by the user.
        panel->FaktDate->selectAll();
        QTest::keyClick(panel->FaktDate, Qt::Key_Backspace);
        EXPECT_TRUE(panel->NoKnownData->isEnabled());
        EXPECT_FALSE(panel->NoKnownData->isChecked());
        EXPECT_TRUE(panel->UnmarriedCheckBox->isChecked());
        // Ticking "date and place unknown" says the couple married.
        QTest::mouseClick(panel->NoKnownData, Qt::LeftButton);
        EXPECT_FALSE(panel->UnmarriedCheckBox->isChecked());
        QTest::mouseClick(dialog->CloseButton, Qt::LeftButton);
    });
    d.ShowFamilyFact(QString(), "MARR", 0);
    d.exec();
    // With neither date nor place on record, the Y is what states in GEDCOM that the marriage took
    // place.
    EXPECT_EQ(anna->GetFamily(0)->GetValueAt("MARR"), QStringLiteral("Y"));
}

TEST_F(SmallCommands, DetailsOfAnEventWriteItsTypeAndRefuseAnEmptyValue)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *even = anna->GetIndiNode()->AddValueAt("EVEN", QString());
    even->AddValueAt("DATE", QStringLiteral("1910"));
    CurrentFamily().MoveCurrentPerson(anna);
    TDetailsForm &d = DetailsForm();
    d.ShowPersonFact(QString(), "EVEN");
    TFactPanel *panel = d.Panel();
    ASSERT_FALSE(panel->FaktValue->isHidden());
    {
        TScriptedMessageBoxes boxes;
        panel->FaktDate->setText(QStringLiteral("1911")); // the user edits the event
        // setText clears the modified flag, so it has to be set after the text for the field to
        // look edited.
        panel->FaktDate->setModified(true);
        EXPECT_FALSE(d.StoreFactDetails()) << "an event without type is refused";
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("FieldMustBeFilled", GetLangText("EVEN")));
    }
    panel->FaktValue->setText(QStringLiteral("Auswanderung"));
    panel->FaktValue->setModified(true);
    ASSERT_TRUE(d.StoreFactDetails());
    // The entry goes into the TYPE line below EVEN, and the value of EVEN itself stays empty.
    EXPECT_EQ(even->GetValueAt("TYPE"), QStringLiteral("Auswanderung"));
    EXPECT_TRUE(even->GetValue().isEmpty());
}

TEST_F(SmallCommands, LinkingATextCitationToASourceOfTheSameTitleHandsOverItsLines)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TMyData *source = db.NewRecord("SOUR");
    source->SetValueAt("TITL", QStringLiteral("Adressbuch 1900"));
    TMyData *birt = anna->GetIndiNode()->AddValueAt("BIRT", QString());
    // The citation holds the title as plain text and no reference to the record, so the two are
    // connected only by having the same title.
    TMyData *citation = birt->AddValueAt("SOUR", QStringLiteral("Adressbuch 1900"));
    citation->AddValueAt("TEXT", QStringLiteral("Berger, Anna, Näherin"));
    citation->AddValueAt("NOTE", QStringLiteral("Seite fehlt"));
    citation->AddValueAt("QUAY", QStringLiteral("2"));
    bool answerOK = false;
    TMyData *handed = nullptr;
    // Stands in for the source manager: it notes the record offered and returns it for OK or null
    // for Cancel. It refers to locals of this test, and the fixture's destructor clears the hooks.
    SetFactSourceHooks({[&](TMyData *record) {
        handed = record;
        return answerOK ? record : nullptr;
    }});
    TFactPanel *panel = Open(anna);
    panel->SelectFact(birt);
    panel->PageControl->setCurrentWidget(panel->SourcesTab);
    panel->FactSourceAddClick(); // Cancel in the source manager
    EXPECT_EQ(handed, source) << "the source of that title is offered";
    EXPECT_FALSE(source->HasChild("TEXT"));
    EXPECT_EQ(citation->GetValueAt("TEXT"), QStringLiteral("Berger, Anna, Näherin"));
    answerOK = true;
    // On OK the citation's value changes from the title to the record's reference, and TEXT and
    // NOTE move to the source. QUAY rates this one use of the source, so it is not moved.
    panel->FactSourceAddClick();
    EXPECT_EQ(citation->GetValue(), QString::fromLatin1(source->GetXref()));
    EXPECT_EQ(source->GetValueAt("TEXT"), QStringLiteral("Berger, Anna, Näherin"));
    EXPECT_EQ(source->GetValueAt("NOTE"), QStringLiteral("Seite fehlt"));
    EXPECT_FALSE(citation->HasChild("TEXT"));
    EXPECT_EQ(citation->GetValueAt("QUAY"), QStringLiteral("2")) << "the quality stays on the citation";
}

TEST_F(SmallCommands, OkWithNobodyChosenEmptiesAnAssociation)
{
    TPerson *anna = Person("Anna", "Berger", SexFemale);
    TPerson *hans = Person("Hans", "Roth", SexMale);
    TMyData *asso = anna->GetIndiNode()->AddValueAt("ASSO", QString::fromLatin1(hans->GetXref()));
    asso->AddValueAt("RELA", QStringLiteral("Freund"));
    TFactPanel *panel = Open(anna);
    panel->SelectFact(asso);
    panel->PageControl->setCurrentWidget(panel->AssoTab);
    // Cancel has to come first: after OK the association is empty and there would be no person
    // left to keep.
    for (bool ok : {false, true}) {
        WhenShown<TPersSuche3Form>([ok](TPersSuche3Form *d) {
            // Nobody is chosen in either round, so accept or reject is the only difference between
            // them.
            d->ChosenPerson = nullptr;
            ok ? d->accept() : d->reject();
        });
        QTest::mouseClick(panel->FactAssoChoose, Qt::LeftButton);
        EXPECT_EQ(asso->GetValue().isEmpty(), ok) << "Cancel keeps the person";
    }
    // Once the person is gone, the name field must be empty and the two buttons that need a person
    // disabled.
    EXPECT_TRUE(panel->FactAssoPersonEdit->text().isEmpty());
    EXPECT_FALSE(panel->GoToAssoButton->isEnabled());
    EXPECT_FALSE(panel->FactPersonAddAsso->isEnabled());
    EXPECT_TRUE(anna->IsChanged());
}
