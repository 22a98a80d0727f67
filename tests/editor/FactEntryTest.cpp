// What the user types on the person editor's fact pages lands where it was meant, through the
// real main window: a fact chosen in the list opens on its own data, the first keys after
// choosing a row reach the fact's first field, the rows stay in place under the mouse while the
// user works through them, the parents' name fields show that a person is chosen there, not
// typed, and a religious marriage shows its mark only in its box.
#include "EditorProgramFixture.h"
#include "EditorTestSupport.h"

#include "editor/DetailsForm.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/FactTexts.h"
#include "editor/FamilyFactsPanel.h"
#include "editor/PersSuche1Form.h"
#include "fileformats/FileFormats.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"

#include "mainwindow/ProgramTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QTreeView>

#include <functional>

using editortest::WhenShown;

class FactEntryTest : public editortest::EditorProgram
{
protected:
    void SetUp() override
    {
        EditorProgram::SetUp();
        Settings().Allgemein.PlausiBeiEingabe = false;
        ShowMainWindow();
        anna =
            OpenGedcomText("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                           "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n1 CHR\n1 RELI\n"
                           "1 DEAT\n2 DATE 1950\n1 NOTE Eine Notiz\n1 ASSO @I2@\n2 RELA Pate\n1 FAMS @F1@\n"
                           "0 @I2@ INDI\n1 NAME Paul /Berg/\n1 SEX M\n1 FAMS @F1@\n"
                           "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 ENGA\n1 MARR\n2 DATE 1912\n0 TRLR\n",
                           "@I1@");
        ASSERT_NE(anna, nullptr);
    }
    /// Opens the editor from the navigator's Edit button in the input mode on the page, runs
    /// `act` and leaves the editor with Escape.
    void InEditor(int inputMode, int page, const std::function<void(TEingabeForm *)> &act)
    {
        EditFromNavigator(anna, inputMode, [&](TEingabeForm *e) {
            e->PageControlMain->setCurrentIndex(page);
            act(e);
        });
    }
    TMyData *Fact(const char *tag) const { return anna->GetIndiNode()->FindChild(tag); }
    TPerson *anna = nullptr;
};

namespace
{
QPoint rowPoint(TFactPanel *panel, const TMyData *node, int column = 0)
{
    return panel->Tree->visualRect(panel->Model->index(panel->RowOf(node), column)).center();
}

// A click as a hand makes it: the button goes up a moment after it went down, and the program
// runs in between.
void clickAt(TFactPanel *panel, QPoint point)
{
    QTest::mousePress(panel->Tree->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
    QTest::mouseRelease(panel->Tree->viewport(), Qt::LeftButton, {}, point);
    QApplication::processEvents();
}

void clickRow(TFactPanel *panel, const TMyData *node, int column = 0)
{
    clickAt(panel, rowPoint(panel, node, column));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Each key goes to the widget that has the focus when it is pressed, as a keyboard sends it.
void typeKeys(const QString &text)
{
    for (const QChar c : text)
        editortest::TypeText(focused(), QString(c));
}

void pressKey(Qt::Key key)
{
    QTest::keyClick(focused(), key);
}

QString cell(TFactPanel *panel, const TMyData *node, int column)
{
    return panel->Model->item(panel->RowOf(node), column)->text();
}
} // namespace

// The person's General row opens on its notes; a birth chosen next opens on its date and
// place with the cursor in the date, whatever sub-page the row before showed. A note typed and
// emptied again leaves no note mark in the list.
TEST_F(FactEntryTest, AFactOpensOnItsDataWithTheCursorInTheDate)
{
    TScriptedMessageBoxes anyBox; // nothing may ask
    InEditor(2, PageFacts, [&](TEingabeForm *e) {
        TFactPanel *panel = e->FactsPanel;
        clickRow(panel, anna->GetIndiNode());
        ASSERT_EQ(panel->PageControl->currentWidget(), panel->NotesTab);
        panel->Tree->setFocus(Qt::BacktabFocusReason); // keys typed in the list: into its note
        typeKeys(QStringLiteral("!"));
        EXPECT_EQ(panel->FactNoteMemo->toPlainText(), QStringLiteral("Eine Notiz!"));
        clickRow(panel, Fact("BIRT"));
        EXPECT_EQ(panel->PageControl->currentWidget(), panel->FactTab);
        EXPECT_EQ(focused(), panel->FaktDate);
        typeKeys(QStringLiteral("1892"));
        EXPECT_EQ(panel->FaktDate->text(), QStringLiteral("1892"));

        // The notes mark of a note typed and emptied again.
        clickRow(panel, Fact("CHR"), FactColNotes);
        ASSERT_EQ(panel->PageControl->currentWidget(), panel->NotesTab);
        ASSERT_EQ(focused(), panel->FactNoteMemo);
        typeKeys(QStringLiteral("Haustaufe"));
        clickRow(panel, Fact("RELI"));
        EXPECT_EQ(cell(panel, Fact("CHR"), FactColNotes), QStringLiteral("X"));
        clickRow(panel, Fact("CHR"), FactColNotes);
        ASSERT_EQ(focused(), panel->FactNoteMemo);
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        pressKey(Qt::Key_Backspace);
        clickRow(panel, Fact("RELI"));
        EXPECT_EQ(cell(panel, Fact("CHR"), FactColNotes), QString());
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(anna->GetValueAt("BIRT.DATE"), QStringLiteral("1892"));
    EXPECT_FALSE(Fact("BIRT")->HasChild("NOTE"));
    EXPECT_EQ(anna->GetValueAt("CHR.NOTE"), QString());
    EXPECT_EQ(anna->GetValueAt("NOTE"), QStringLiteral("Eine Notiz!"));
}

// The first keys after a row was chosen, by the mouse or by the arrow keys, go to the fact's
// first field and the next Tab to its place; Return in the list goes to the first field too.
TEST_F(FactEntryTest, TheFirstKeysAfterChoosingARowGoToTheFactsFirstField)
{
    enum class Way { Click, ArrowAndType, ArrowAndReturn };
    for (Way way : {Way::Click, Way::ArrowAndType, Way::ArrowAndReturn}) {
        SCOPED_TRACE(int(way));
        TScriptedMessageBoxes anyBox; // nothing may ask
        InEditor(2, PageFacts, [&](TEingabeForm *e) {
            TFactPanel *panel = e->FactsPanel;
            if (way == Way::Click) {
                clickRow(panel, Fact("CHR"));
            } else {
                clickRow(panel, Fact("BIRT"));
                panel->Tree->setFocus(Qt::BacktabFocusReason); // back in the list
                ASSERT_EQ(panel->RowOf(Fact("CHR")), panel->RowOf(Fact("BIRT")) + 1);
                pressKey(Qt::Key_Down);
                ASSERT_EQ(panel->CurrentFact(), Fact("CHR"));
                if (way == Way::ArrowAndReturn) {
                    pressKey(Qt::Key_Return);
                    EXPECT_EQ(focused(), panel->FaktDate);
                }
            }
            typeKeys(QStringLiteral("um 1892"));
            pressKey(Qt::Key_Tab);
            typeKeys(QStringLiteral("Köln"));
            EXPECT_EQ(panel->CurrentFact(), Fact("CHR"));
            EXPECT_EQ(panel->FaktDate->text(), QStringLiteral("um 1892"));
            EXPECT_EQ(panel->FaktPlace->text(), QStringLiteral("Köln"));
        });
        EXPECT_EQ(anna->GetValueAt("CHR.PLAC"), QStringLiteral("Köln"));
        EXPECT_FALSE(anna->GetValueAt("CHR.DATE").isEmpty());
        Fact("CHR")->DeleteAt("DATE");
        Fact("CHR")->DeleteAt("PLAC");
    }
}

// The partner page's list of family facts does the same: from the family's own row (its notes)
// the arrow key goes to the engagement, whose date takes the keys typed next.
TEST_F(FactEntryTest, TheFamilyFactListHandsTheKeysToTheFactChosen)
{
    TScriptedMessageBoxes anyBox; // nothing may ask
    TMyData *family = anna->GetFamily(0);
    ASSERT_TRUE(family);
    TMyData *engagement = family->FindChild("ENGA");
    InEditor(2, PagePartners, [&](TEingabeForm *e) {
        TFactPanel *panel = e->PartnerFactsPanel;
        clickRow(panel, family);
        ASSERT_EQ(panel->PageControl->currentWidget(), panel->NotesTab);
        panel->Tree->setFocus(Qt::BacktabFocusReason); // back in the list
        ASSERT_EQ(panel->RowOf(engagement), panel->RowOf(family) + 1);
        pressKey(Qt::Key_Down);
        ASSERT_EQ(panel->CurrentFact(), engagement);
        EXPECT_EQ(panel->PageControl->currentWidget(), panel->FactTab);
        typeKeys(QStringLiteral("1911"));
        pressKey(Qt::Key_Tab);
        typeKeys(QStringLiteral("Bonn"));
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(engagement->GetValueAt("DATE"), QStringLiteral("1911"));
    EXPECT_EQ(engagement->GetValueAt("PLAC"), QStringLiteral("Bonn"));
    EXPECT_FALSE(family->HasChild("NOTE"));
}

// A fact filled and left stays in its row, which shows what was stored at once: the row under
// the mouse is still the one chosen, and a second click there types into the same fact.
TEST_F(FactEntryTest, TheRowsStayUnderTheMouseWhileTheUserEnters)
{
    TScriptedMessageBoxes anyBox; // nothing may ask
    InEditor(2, PageFacts, [&](TEingabeForm *e) {
        TFactPanel *panel = e->FactsPanel;
        clickRow(panel, Fact("BIRT"));
        typeKeys(QStringLiteral("1892"));
        const QPoint christening = rowPoint(panel, Fact("CHR"));
        const int birthRow = panel->RowOf(Fact("BIRT"));
        clickAt(panel, christening);
        EXPECT_EQ(panel->CurrentFact(), Fact("CHR"));
        EXPECT_EQ(panel->RowOf(Fact("BIRT")), birthRow);
        EXPECT_EQ(cell(panel, Fact("BIRT"), FactColDate), QStringLiteral("1892"));
        EXPECT_EQ(cell(panel, Fact("BIRT"), FactColValue), QString()) << "not \"nein\" any more";
        clickAt(panel, christening); // once more, to be sure
        ASSERT_EQ(panel->CurrentFact(), Fact("CHR"));
        typeKeys(QStringLiteral("1893"));
    });
    EXPECT_EQ(anyBox.Count(), 0) << anyBox.LastText().toStdString();
    EXPECT_EQ(anna->GetValueAt("BIRT.DATE"), QStringLiteral("1892"));
    EXPECT_EQ(anna->GetValueAt("CHR.DATE"), QStringLiteral("1893"));
    EXPECT_EQ(anna->GetValueAt("RELI"), QString());
}

// The father's field of a person without father is chosen, not typed: it says so while empty,
// a typed name is answered with that hint and changes nothing, and Return starts the choice as
// a click does.
TEST_F(FactEntryTest, TheParentsFieldsShowThatAPersonIsChosenThere)
{
    for (const char *field : {"_Vater", "_Mutter"}) {
        SCOPED_TRACE(field);
        bool asked = false;
        InEditor(2, PageParents, [&](TEingabeForm *e) {
            auto *edit = e->findChild<QLineEdit *>(QString::fromLatin1(field));
            ASSERT_TRUE(edit);
            EXPECT_EQ(edit->placeholderText(), GetLangText("ChoosePersonByClick"));
            edit->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(focused(), edit);
            typeKeys(QStringLiteral("Karl"));
            EXPECT_EQ(edit->text(), QString());
            EXPECT_EQ(focused(), edit);
            EXPECT_TRUE(QToolTip::isVisible());
            EXPECT_EQ(QToolTip::text(), GetLangText("ChoosePersonByClick"));
            WhenShown<TPersSuche1Form>([&](TPersSuche1Form *d) {
                asked = true;
                d->reject();
            });
            pressKey(Qt::Key_Return);
        });
        EXPECT_TRUE(asked) << "Return did not start the choice";
        EXPECT_EQ(anna->GetFather(), nullptr);
    }
}

// The associated person is chosen as well: a name typed into its field is answered with the
// field's hint and lands in no other field.
TEST_F(FactEntryTest, TheAssociatedPersonIsChosenNotTyped)
{
    TMyData *association = Fact("ASSO");
    ASSERT_TRUE(association);
    InEditor(2, PageFacts, [&](TEingabeForm *e) {
        TFactPanel *panel = e->FactsPanel;
        clickRow(panel, association);
        ASSERT_EQ(panel->PageControl->currentWidget(), panel->AssoTab);
        pressKey(Qt::Key_Backtab); // from the relation back to the person
        ASSERT_EQ(focused(), panel->FactAssoPersonEdit);
        const QString person = panel->FactAssoPersonEdit->text();
        typeKeys(QStringLiteral("Karl"));
        EXPECT_EQ(panel->FactAssoPersonEdit->text(), person);
        EXPECT_EQ(panel->FactAssoRelaEdit->text(), QStringLiteral("Pate"));
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), panel->FactAssoPersonEdit->toolTip());
    });
    EXPECT_EQ(association->GetValueAt("RELA"), QStringLiteral("Pate"));
    EXPECT_EQ(association->GetValue(), QStringLiteral("@I2@"));
}

// A marriage stored as religious, saved and opened again shows it by its box, on the partner
// page and in the marriage's details dialog, and none of its text fields reads "RELI".
TEST_F(FactEntryTest, AReligiousMarriageShowsNoTypeWordInItsFields)
{
    InEditor(2, PagePartners,
             [&](TEingabeForm *e) { QTest::mouseClick(e->PartnerFactsPanel->ReliCheckBox, Qt::LeftButton); });
    AnswerSubmitter();
    const QString saved = folder.filePath(QStringLiteral("saved.ged"));
    ASSERT_TRUE(
        SaveFamilyToFile(CurrentFamily(), saved, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    ClearDataChanged(CurrentFamily());
    {
        TScriptedMessageBoxes boxes{IDNO, IDNO}; // keep the file's dates as they are
        ASSERT_TRUE(form->OpenFileByName(saved));
    }
    anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
    ASSERT_TRUE(anna && anna->GetFamily(0));
    TMyData *family = anna->GetFamily(0);
    ASSERT_EQ(family->GetValueAt("MARR.TYPE"), QStringLiteral("RELI"));
    auto expectNoTypeWord = [](TFactPanel *panel) {
        EXPECT_TRUE(panel->ReliCheckBox->isChecked());
        for (QLineEdit *edit : panel->FactTab->findChildren<QLineEdit *>())
            if (edit->isVisibleTo(panel->FactTab))
                EXPECT_NE(edit->text(), QStringLiteral("RELI")) << edit->objectName().toStdString();
    };
    InEditor(2, PagePartners, [&](TEingabeForm *e) { expectNoTypeWord(e->PartnerFactsPanel); });
    bool seen = false;
    InEditor(1, PageBasics, [&](TEingabeForm *e) {
        WhenShown<TDetailsForm>([&](TDetailsForm *d) {
            seen = true;
            expectNoTypeWord(d->Panel());
            QTest::mouseClick(d->CloseButton, Qt::LeftButton);
        });
        QTest::mouseClick(e->findChild<QToolButton *>(QStringLiteral("BasicsMarriageMore")), Qt::LeftButton);
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(family->GetValueAt("MARR.TYPE"), QStringLiteral("RELI"));
}
