// Search and replace used through the real main window: Ctrl+F into the hit list and the
// editor on the page of the match, F3, replace with and without the hit list, and a word list
// saved and loaded again.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FileFormats.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/SearchCommands.h"
#include "mainwindow/SuchNachForm.h"
#include "mainwindow/SuchlisteForm.h"
#include "mainwindow/WindowCommands.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "mainwindow/ProgramTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using editortest::WhenShown;

namespace
{

// "Meier" occurs in two places: in Anna's only note and in the second of Otto's two notes. Karl
// has no note and must never be hit. The expected counts of 2 for persons and for replaced terms
// rest on this, so changing a note means changing the tests.
const char *const kFamily = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                            "0 @I1@ INDI\n1 NAME Anna /Berger/\n1 SEX F\n1 NOTE Familie Meier aus Hof\n"
                            "0 @I2@ INDI\n1 NAME Otto /Kunz/\n1 SEX M\n1 NOTE Erste Notiz\n"
                            "1 NOTE Zweite Notiz zu Meier\n"
                            "0 @I3@ INDI\n1 NAME Karl /Schulz/\n1 SEX M\n"
                            "0 TRLR\n";

// Opens the family from a real file in the main window and offers the steps shared by the tests. A
// dialog is answered by a function prepared with WhenShown before the key or click that opens it,
// because that key or click returns only after the dialog has closed.
class SearchProgramTest : public editortest::EditorProgram
{
protected:
    // A failed ASSERT in here keeps GoogleTest from running the test body, so the tests can rely
    // on an open family.
    void SetUp() override
    {
        EditorProgram::SetUp();
        InstallSearchCommands();
        AnswerSubmitter();
        ShowMainWindow();
        Settings().Allgemein.InputmodeQuestion = true;
        Settings().Allgemein.InputMode = 2;
        Settings().Allgemein.PlausiBeiEingabe = false;
        Settings().Dateien.Info = false;
        path = folder.filePath(QStringLiteral("family.ged"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kFamily);
        // Closed before the program opens the same path, so that the whole text has reached the
        // file.
        file.close();
        // These answers serve only the opening of the file. The object ends with SetUp, and each
        // test scripts its own boxes.
        TScriptedMessageBoxes boxes{IDNO, IDNO};
        ASSERT_TRUE(form->OpenFileByName(path)) << boxes.Texts().join(u'\n').toStdString();
        form->UpdateMenuStates();
    }
    void ReleaseMore() override
    {
        ReleaseSearchCommands();
        ClearWindowCommands();
    }
    /// A key pressed in the main window (which a closed modal dialog left inactive).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QApplication::setActiveWindow(form.get());
        QTest::keyClick(form.get(), key, modifiers);
    }
    /// Fills the dialog's page and presses OK.
    static void answerSearch(TSuchNachForm *d, const QString &term, bool hitList)
    {
        d->Suchliste->setChecked(hitList);
        // The search page and the replace page each have a field for the term, so the one on the
        // page in front is filled.
        QLineEdit *edit = d->PageControl->currentWidget() == d->ErsetzSeite ? d->Suchwoerter : d->Suchbegriff;
        // The dialog may still hold the term of an earlier search. With everything selected, the
        // typed keys replace it instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, term);
        QTest::mouseClick(d->OK, Qt::LeftButton);
    }
    /// Chooses the row of the hit list and goes there; the editor's page is recorded.
    void goToRow(int row, int &page)
    {
        // Nothing happens at the time of the call: it only prepares the steps for the hit list,
        // and the caller then presses the key that starts the search. The variable behind page
        // must therefore live until that key press has returned.
        WhenShown<TSuchlisteForm>([this, row, &page](TSuchlisteForm *list) {
            hitCaption = list->windowTitle();
            hits = list->LBPersonen->count();
            list->LBPersonen->setCurrentRow(row);
            // Prepared only once the list is shown, but before OK is clicked, since the click
            // opens the editor and waits for it. The editor is rejected, so going to a hit changes
            // no data.
            WhenShown<TEingabeForm>([&page](TEingabeForm *editor) {
                page = editor->PageControlMain->currentIndex();
                editor->reject();
            });
            QTest::mouseClick(list->OK, Qt::LeftButton);
        });
    }
    QString surname(const char *xref) const
    {
        return CurrentFamily().Database->FindRecord("INDI", QByteArrayView(xref))->GetValueAt("NAME");
    }
    /// The family as GEDCOM without the header's time stamp and file name.
    QByteArray exported(const char *name)
    {
        const QString out = folder.filePath(QString::fromLatin1(name));
        // A failed save gives an empty array, which differs from any family that was written.
        if (!SaveFamilyToFile(CurrentFamily(), out, TFileFormat(FileKindGedcom)))
            return {};
        QFile file(out);
        file.open(QIODevice::ReadOnly);
        QByteArray kept;
        // The prefixes are compared in every line and not just in the header. kFamily has no such
        // lines in its persons, so nothing of their data is dropped.
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.startsWith("1 DATE") && !line.startsWith("2 TIME") && !line.startsWith("1 FILE"))
                kept += line + '\n';
        return kept;
    }

    QString path;
    QString hitCaption;
    // Stays at -1 when no hit list appeared, which differs from a list without hits.
    int hits = -1;
};

} // namespace

// Covers three ways to a hit: a typed term, the same term confirmed again, and F3. The page
// depends on the place of the match: a first note opens the notes page, a later one the facts
// page.
TEST_F(SearchProgramTest, HitsOpenTheEditorOnThePageOfTheMatch)
{
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->Item("SuchenSuchennach")->isEnabled());
    int page = -1;
    WhenShown<TSuchNachForm>([](TSuchNachForm *d) {
        EXPECT_EQ(d->PageControl->currentWidget(), d->SuchSeite);
        EXPECT_TRUE(d->PageControl->isTabVisible(d->PageControl->indexOf(d->ErsetzSeite)));
        EXPECT_EQ(d->windowTitle(), GetLangText("SearchAndReplace"));
        answerSearch(d, QStringLiteral("Meier"), true);
    });
    goToRow(0, page); // "Berger, Anna": the match lies in her first note
    // Starts the whole chain prepared above: search dialog, hit list, editor. When it returns, all
    // three are closed and the recorded values can be checked.
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(hitCaption, FormatLangTextInt("HitListXPersons", 2));
    EXPECT_EQ(page, int(PageNotes));
    // The person of the hit stays current although the editor was left without accepting.
    EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("Anna"));

    // Only OK is clicked this time: the dialog still holds the term and the tick for the hit list
    // from the first search.
    WhenShown<TSuchNachForm>([](TSuchNachForm *d) { QTest::mouseClick(d->OK, Qt::LeftButton); });
    goToRow(1, page); // "Kunz, Otto": the match lies in his second note
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(page, int(PageFacts));
    // Once the search is finished, no group of persons may remain set in the family.
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);

    // F3 searches again with the same terms and opens the editor on the first hit.
    WhenShown<TEingabeForm>([](TEingabeForm *editor) { editor->reject(); });
    // No answer is prepared for a search dialog or a hit list, as F3 shows neither. Otto was
    // current before, so Anna proves that the search begins again at the first hit.
    press(Qt::Key_F3);
    EXPECT_EQ(CurrentFamily().CurrentPerson->GetGivenNames(), QStringLiteral("Anna"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
}

// The hit must select the exact note within the facts page, not merely the page.
TEST_F(SearchProgramTest, AHitInALaterNoteOpensTheGeneralRowOnThatNote)
{
    TScriptedMessageBoxes boxes;
    WhenShown<TSuchNachForm>([](TSuchNachForm *d) { answerSearch(d, QStringLiteral("Meier"), true); });
    // Filled while the editor is open and compared after it has closed. The values they start with
    // cannot pass the checks, so a dialog that never appeared is noticed.
    TMyData *fact = nullptr;
    QWidget *tab = nullptr;
    int note = -1, rows = 0;
    QString memo;
    TPerson *otto = nullptr;
    WhenShown<TSuchlisteForm>([&](TSuchlisteForm *list) {
        list->LBPersonen->setCurrentRow(1); // "Kunz, Otto": the match lies in his second note
        WhenShown<TEingabeForm>([&](TEingabeForm *editor) {
            TFactPanel *panel = editor->FactsPanel;
            EXPECT_EQ(editor->PageControlMain->currentIndex(), int(PageFacts));
            otto = CurrentFamily().CurrentPerson;
            fact = panel->CurrentFact();
            tab = panel->PageControl->currentWidget();
            note = panel->FactNoteList->currentRow();
            memo = panel->FactNoteMemo->toPlainText();
            // Notes belong to the General row and must not turn up as rows of their own, so rows
            // with the tag NOTE are counted.
            for (int r = 0; r < panel->RowCount(); ++r)
                rows += panel->RowNode(r)->GetTag() == "NOTE" ? 1 : 0;
            editor->reject();
        });
        QTest::mouseClick(list->OK, Qt::LeftButton);
    });
    press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
    // Stays null when the editor was never opened; the checks below need the person.
    ASSERT_TRUE(otto);
    ASSERT_EQ(otto->GetGivenNames(), QStringLiteral("Otto"));
    EXPECT_EQ(fact, otto->GetIndiNode()) << "the person's General row";
    EXPECT_EQ(tab, EingabeForm().FactsPanel->NotesTab);
    // Positions count from 0, so 1 is Otto's second note, the one with "Meier".
    EXPECT_EQ(note, 1);
    EXPECT_EQ(memo, QStringLiteral("Zweite Notiz zu Meier"));
    EXPECT_EQ(rows, 0) << "no note is shown as a fact of its own";
}

// Cancelling the list ends the search. A plain search also offers no button for replacing
// everything.
TEST_F(SearchProgramTest, ClosingTheHitListOpensNoEditor)
{
    TScriptedMessageBoxes boxes;
    WhenShown<TSuchNachForm>([](TSuchNachForm *d) { answerSearch(d, QStringLiteral("Meier"), true); });
    WhenShown<TSuchlisteForm>([](TSuchlisteForm *list) {
        EXPECT_FALSE(list->AllesErsetzen->isVisible());
        // A guard for the case that an editor does open: it reports the failure and closes the
        // window, which would otherwise wait for input and hang the test.
        WhenShown<TEingabeForm>([](TEingabeForm *editor) {
            ADD_FAILURE() << "no editor expected";
            editor->reject();
        });
        QTest::mouseClick(list->Abbruch, Qt::LeftButton);
    });
    form->Item("TBSuchenNach")->trigger();
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
}

// Without the hit list the program asks once, naming the number of places. The same replacement is
// run twice, first refused and then confirmed.
TEST_F(SearchProgramTest, ReplaceWithoutTheHitListAsksFirst)
{
    const QByteArray before = exported("before.ged");
    // Prepares the dialog and starts it with Ctrl+R, which brings the replace page to the front.
    // The replacement is entered before answerSearch, since that ends with a click on OK.
    auto replace = [&] {
        WhenShown<TSuchNachForm>([](TSuchNachForm *d) {
            EXPECT_EQ(d->PageControl->currentWidget(), d->ErsetzSeite);
            d->Ersetzwoerter->setText(QStringLiteral("Maier"));
            answerSearch(d, QStringLiteral("Meier"), false);
        });
        press(Qt::Key_R, Qt::ControlModifier);
    };
    {
        TScriptedMessageBoxes boxes{IDNO};
        replace();
        ASSERT_EQ(boxes.Count(), 1);
        // The question names the 2 places. Only the digit is looked for, so the wording may
        // change.
        EXPECT_TRUE(boxes.LastText().contains(u'2')) << boxes.LastText().toStdString();
        EXPECT_FALSE(CurrentFamily().DataChanged);
        const QByteArray afterNo = exported("after-no.ged");
        // The changed mark alone would miss an edit that forgot to set it, so the exported text is
        // compared too.
        EXPECT_EQ(afterNo, before);
    }
    // IDYES answers the question, IDOK the message that then reports the number of replaced terms.
    TScriptedMessageBoxes boxes{IDYES, IDOK};
    replace();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.LastText(), FormatLangTextInt("NumberOfReplacedTerms", 2));
    EXPECT_TRUE(CurrentFamily().DataChanged);
    // The asterisk before the closing bracket marks unsaved changes in the window title.
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("*]")));
    const QByteArray after = exported("after-yes.ged");
    EXPECT_TRUE(after.contains("Familie Maier aus Hof"));
    EXPECT_TRUE(after.contains("Zweite Notiz zu Maier"));
    EXPECT_FALSE(after.contains("Meier"));
}

// The list stays open during both attempts. After No the button can be used again; after Yes it is
// disabled, as the listed places have been replaced.
TEST_F(SearchProgramTest, ReplaceAllInTheHitListAsksOnceAndStaysInTheList)
{
    const QByteArray before = exported("before.ged");
    const QString question =
        FormatLangTextIntStrStr("ReplaceInXPlaces", 2, QStringLiteral("Meier"), QStringLiteral("Maier"));
    // No: nothing changes and the button stays for a second thought; Yes: the replace is done.
    TScriptedMessageBoxes boxes{IDNO, IDYES, IDOK};
    bool stillShown = false;
    WhenShown<TSuchNachForm>([](TSuchNachForm *d) {
        d->Ersetzwoerter->setText(QStringLiteral("Maier"));
        answerSearch(d, QStringLiteral("Meier"), true);
    });
    WhenShown<TSuchlisteForm>([&](TSuchlisteForm *list) {
        ASSERT_TRUE(list->AllesErsetzen->isVisible());
        QTest::mouseClick(list->AllesErsetzen, Qt::LeftButton);
        // Compares all boxes so far, so exactly one question has been asked and no report has
        // followed the No.
        EXPECT_EQ(boxes.Texts(), QStringList{question});
        EXPECT_TRUE(list->AllesErsetzen->isEnabled());
        EXPECT_FALSE(CurrentFamily().DataChanged);
        QTest::mouseClick(list->AllesErsetzen, Qt::LeftButton);
        // Read before the list is closed below and checked at the end. It also stays false when
        // the list never appeared.
        stillShown = list->isVisible();
        EXPECT_FALSE(list->AllesErsetzen->isEnabled());
        QTest::mouseClick(list->Abbruch, Qt::LeftButton);
    });
    form->Item("SuchenErsetzen")->trigger();
    EXPECT_TRUE(stillShown);
    EXPECT_EQ(boxes.Texts(),
              (QStringList{question, question, FormatLangTextInt("NumberOfReplacedTerms", 2)}));
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_NE(exported("after.ged"), before);
}

TEST_F(SearchProgramTest, AWordListSavedAndLoadedComesBackTheSame)
{
    TScriptedMessageBoxes boxes;
    const QString list = folder.filePath(QStringLiteral("words.sb"));
    // The same path answers both file dialogs, first for saving and then for loading.
    TScriptedFileDialogs dialogs{list, list};
    QString loaded;
    WhenShown<TSuchNachForm>([&](TSuchNachForm *d) {
        d->PageControl->setCurrentWidget(d->SuchlistSeite);
        d->SWListe->setPlainText(QStringLiteral("Meier\nAnna Maria"));
        QTest::mouseClick(d->Speichern, Qt::LeftButton);
        // Emptied in between, so the text found after loading can only have come from the file.
        d->SWListe->clear();
        QTest::mouseClick(d->Laden, Qt::LeftButton);
        loaded = d->SWListe->toPlainText();
        d->reject();
    });
    form->Item("SuchenSuchennach")->trigger();
    EXPECT_EQ(loaded, QStringLiteral("Meier\nAnna Maria"));
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // FF FE is the byte order mark of UTF-16 in little-endian order; the word list is stored in
    // that encoding.
    EXPECT_TRUE(file.readAll().startsWith("\xFF\xFE"));
}

// With the surname left out of child lists, relatives are matched by the names these lists show. A
// surname then finds only the persons who bear it, while a given name also finds the relatives.
TEST_F(SearchProgramTest, WithoutBirthNamesInChildListsChildrenAndSiblingsAreSearchedByTheirListNames)
{
    // Anna's son Paul from a first family is half brother of Xaver and Maria Ott.
    const char *family = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
                         "0 @I1@ INDI\n1 NAME Karl /Ott/\n1 SEX M\n1 FAMS @F1@\n"
                         "0 @I2@ INDI\n1 NAME Anna /Berger/\n1 SEX F\n1 FAMS @F1@\n1 FAMS @F2@\n"
                         "0 @I3@ INDI\n1 NAME Xaver /Ott/\n1 SEX M\n1 FAMC @F1@\n"
                         "0 @I4@ INDI\n1 NAME Maria /Ott/\n1 SEX F\n1 FAMC @F1@\n"
                         "0 @I5@ INDI\n1 NAME Paul /Berger/\n1 SEX M\n1 FAMC @F2@\n"
                         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n"
                         "0 @F2@ FAM\n1 WIFE @I2@\n1 CHIL @I5@\n"
                         "0 TRLR\n";
    // Takes the place of the family opened in SetUp, as that one has no relatives.
    ASSERT_TRUE(OpenGedcomText(family, "@I1@"));
    Settings().Allgemein.NoSurname3 = true;
    Settings().Allgemein.RufnameOnly = false;
    Settings().Search.Spouses = false;
    Settings().Search.Children = true;
    Settings().Search.Siblings = true;
    // "Ott" finds Karl, Maria and Xaver by their own names. Anna is no hit, since her children are
    // listed without the surname, and Paul is none for the same reason. "Xaver" finds all five:
    // himself, both parents, his sister and his half brother.
    const struct {
        const char *term;
        const char *hits; // the given names of the hit list in its order
    } cases[] = {
        {"Ott", "Karl Maria Xaver"}, // the children's list names lack the surname
        {"Xaver", "Anna Karl Maria Paul Xaver"}, // parents through their child, sister and half brother
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.term);
        TScriptedMessageBoxes boxes;
        QStringList shown;
        WhenShown<TSuchNachForm>([&c](TSuchNachForm *d) { answerSearch(d, QString::fromLatin1(c.term), true); });
        WhenShown<TSuchlisteForm>([&shown](TSuchlisteForm *list) {
            // An entry begins with the surname and a comma. The part after the comma is taken, and
            // of it the first word, so "Ott, Karl" gives "Karl".
            for (int r = 0; r < list->LBPersonen->count(); ++r)
                shown << list->LBPersonen->item(r)->text().section(u',', 1).trimmed().section(u' ', 0, 0);
            QTest::mouseClick(list->Abbruch, Qt::LeftButton);
        });
        press(Qt::Key_F, Qt::ControlModifier);
        // Sorted before the comparison, so the expected names are written in alphabetical order
        // whatever the order in the list.
        shown.sort();
        EXPECT_EQ(shown.join(u' ').toStdString(), c.hits);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'\n').toStdString();
    }
}
