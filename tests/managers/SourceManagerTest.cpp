// The source manager through the real main window: the list and its texts, showing and
// storing a source, a new source, fixed-source mode, the persons page and the clean-ups.
#include "PlaceManagerSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FileFormats.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "managers/Quellenverwaltung.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/RecordList.h"
#include "tools/DelListForm.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <vector>

using wzhtest::OnceShown;

namespace
{

// S1 is cited by a birth fact, S2 only by a family, S3 only by a place record, S4 by nobody
// (no long title), S5 by nobody and empty; S6 has no short title and a two-line long title.
const char *const kSources =
    "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 BIRT\n2 DATE 1900\n2 SOUR @S1@\n1 SOUR @S4@\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 FAMS @F1@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 SOUR @S2@\n"
    "0 @L1@ _LOC\n1 NAME Bergheim\n1 SOUR @S3@\n"
    "0 @S1@ SOUR\n1 ABBR Kirchenbuch\n1 TITL Kirchenbuch Altdorf\n1 TEXT erste Zeile\n1 TEXT zweite Zeile\n"
    "0 @S2@ SOUR\n1 ABBR Familienbuch\n1 TITL Familienbuch\n"
    "0 @S3@ SOUR\n1 ABBR Ortschronik\n1 TITL Chronik von Bergheim\n"
    "0 @S4@ SOUR\n1 ABBR Zettel\n1 NOTE\n1 NOTE\n1 NOTE echte Notiz\n"
    "0 @S5@ SOUR\n"
    "0 @S6@ SOUR\n1 TITL Adressbuch\n2 CONT der Stadt";

// Gives the list as the user reads it, from top to bottom, so that a comparison checks the order
// as well as the texts.
QStringList listTexts(const TQuellenverwaltungForm &window)
{
    QStringList texts;
    for (int i = 0; i < window.QuellenListBox->count(); ++i)
        texts << window.QuellenListBox->item(i)->text();
    return texts;
}

// Selects the entry and then calls the click handler itself, because setting the current item in
// code sends no click. The assertion ends only this helper: when the text is not in the list, the
// calling test goes on with the old selection.
void clickSource(TQuellenverwaltungForm &window, const QString &text)
{
    // MatchFixedString compares the whole text but ignores case.
    const QList<QListWidgetItem *> found = window.QuellenListBox->findItems(text, Qt::MatchFixedString);
    ASSERT_FALSE(found.isEmpty()) << text.toStdString();
    window.QuellenListBox->setCurrentItem(found.first());
    window.QuellenListBoxClick();
}

// Replaces the text as an edit, much as typing over a selection does; setPlainText would load it
// as an unmodified document.
void typeMemo(QPlainTextEdit *memo, const QString &text)
{
    memo->selectAll();
    memo->insertPlainText(text);
}

/// Every value of every record, to see that no link names a deleted source.
QStringList allValues()
{
    QStringList values;
    // Walks the records with a stack of its own instead of recursion. The values come out in no
    // useful order, so callers can only ask whether one is contained.
    std::vector<const TMyData *> stack;
    for (int t = 0; t < CurrentFamily().Database->GetRecordTypeCount(); ++t) {
        const TRecordList *list = CurrentFamily().Database->GetRecordListAt(t);
        for (int i = 0; i < list->Count(); ++i)
            stack.push_back(list->At(i));
    }
    while (!stack.empty()) {
        const TMyData *node = stack.back();
        stack.pop_back();
        // Links are plain values such as @S4@, so this collects them together with ordinary texts,
        // at every depth.
        values << node->GetValue();
        for (int c = 0; c < node->GetChildCount(); ++c)
            stack.push_back(node->GetChild(c));
    }
    return values;
}

} // namespace

// Adds to the place manager's fixture a way to show the source manager directly, without the menu
// and without blocking the test.
class SourceManagerTest : public PlaceManagerTest
{
protected:
    TQuellenverwaltungForm &ShowSources(bool shift = false)
    {
        TQuellenverwaltungForm &window = QuellenverwaltungForm();
        // A call of show() on a visible window does nothing, so it is hidden first; each call then
        // counts as a new showing that sees the new Shift state.
        window.hide();
        // The flag is captured by value because the function stays in the window after this call
        // has returned.
        window.ShiftHeld = [shift] { return shift; };
        window.show();
        return window;
    }
};

// Without sources the menu item stays enabled and answers with a message; with sources it opens
// the window. The second half copies what the window shows inside the callback and compares it
// after the menu action has returned.
TEST_F(SourceManagerTest, TheMenuListsEverySourceByItsDisplayText)
{
    Open("0 @I1@ INDI\n1 NAME Ohne /Quelle/");
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("Quellenverwaltung")->isEnabled());
    EXPECT_TRUE(form->Item("TBQuellenverwaltung")->isEnabled());
    {
        TScriptedMessageBoxes boxes{IDOK};
        form->Item("Quellenverwaltung")->trigger();
        EXPECT_EQ(boxes.LastText(), GetLangText("NoSourcesInFamily"));
    }

    Open(kSources);
    QStringList texts;
    QString count;
    QString shortTitle;
    bool cleanupsShown = true;
    // The callback has to be in place before the menu item is triggered, and it closes the window
    // itself so that the action can end.
    OnceShown<TQuellenverwaltungForm>([&](TQuellenverwaltungForm *window) {
        texts = listTexts(*window);
        count = window->_SourcesCount->text();
        shortTitle = window->QuelleTitelEdit->text();
        cleanupsShown = window->SourceCitationDel->isVisible() || window->SourceEmptyTitleDel->isVisible();
        window->AbbruchClick();
    });
    QuellenverwaltungForm().ShiftHeld = [] { return false; };
    form->Item("Quellenverwaltung")->trigger();
    EXPECT_EQ(texts,
              QStringList({"...", "Adressbuch", "Familienbuch", "Kirchenbuch", "Ortschronik", "Zettel"}));
    EXPECT_EQ(count, QStringLiteral("6"));
    EXPECT_EQ(shortTitle, QString()); // the first entry is the empty source
    EXPECT_FALSE(cleanupsShown);
    // Opening the window and cancelling it must not mark the family as changed.
    EXPECT_FALSE(FamilyDataChanged());
}

// Clicking another source is what stores the one shown before, so each clickSource here does two
// things: it ends the edit of the old source and shows the new one. The test relies on that to
// tell showing, storing and cancelling apart.
TEST_F(SourceManagerTest, ShowingAndStoringASourceKeepsItsFieldsInOrder)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources();

    // Two TEXT children are shown joined and stored back as one.
    clickSource(window, QStringLiteral("Kirchenbuch"));
    EXPECT_EQ(window.SourceCitationMemo->toPlainText(), QStringLiteral("erste Zeile\nzweite Zeile"));
    EXPECT_EQ(window.PersonsTree->topLevelItemCount(), 1);
    typeMemo(window.SourceCitationMemo, QStringLiteral("ein Zitat"));
    clickSource(window, QStringLiteral("Zettel"));
    TMyData *s1 = Record("SOUR", "@S1@");
    // Index 1 is the second TEXT; its absence shows that the joined text replaced both children.
    EXPECT_EQ(s1->FindNthChild("TEXT", 1), nullptr);
    EXPECT_EQ(s1->GetValueAt("TEXT"), QStringLiteral("ein Zitat"));
    EXPECT_TRUE(FamilyDataChanged());

    // Empty notes in front of a real one: the real one is shown, and showing changes nothing.
    TMyData *s4 = Record("SOUR", "@S4@");
    TMyData *s6 = Record("SOUR", "@S6@");
    EXPECT_EQ(window.SourceNoteMemo->toPlainText(), QStringLiteral("echte Notiz"));
    // Index 2 is the third NOTE, so the two empty ones are still there after mere showing.
    EXPECT_NE(s4->FindNthChild("NOTE", 2), nullptr);

    // No short title: the long title's first line is shown; leaving without an edit stores nothing.
    SetFamilyDataChanged(false);
    clickSource(window, QStringLiteral("Adressbuch"));
    EXPECT_EQ(window.QuelleTitelEdit->text(), QStringLiteral("Adressbuch"));
    clickSource(window, QStringLiteral("Zettel"));
    EXPECT_FALSE(s6->FindNthChild("ABBR", 0));
    EXPECT_NE(s4->FindNthChild("NOTE", 2), nullptr);
    EXPECT_FALSE(FamilyDataChanged());

    // A source stored for an edit loses the empty notes in front of its real one, and one
    // without short title gets the line it was shown with.
    QTest::keyClicks(window.QuelleAutorEdit, QStringLiteral("Jemand"));
    clickSource(window, QStringLiteral("Adressbuch"));
    EXPECT_EQ(s4->GetValueAt("AUTH"), QStringLiteral("Jemand"));
    // One NOTE is left, and the next line checks that it is the one with text.
    EXPECT_EQ(s4->FindNthChild("NOTE", 1), nullptr);
    EXPECT_EQ(s4->GetValueAt("NOTE"), QStringLiteral("echte Notiz"));
    QTest::keyClicks(window.QuellePublikationEdit, QStringLiteral("Verlag"));
    clickSource(window, QStringLiteral("Zettel"));
    EXPECT_EQ(s6->GetValueAt("ABBR"), QStringLiteral("Adressbuch"));
    EXPECT_TRUE(FamilyDataChanged());

    // Cancel drops what was typed since the last store.
    QTest::keyClicks(window.QuelleAutorEdit, QStringLiteral("Niemand"));
    // The box already held the stored Jemand when Niemand was typed into it; after Cancel the
    // record still has the earlier value alone.
    window.AbbruchClick();
    EXPECT_EQ(s4->GetValueAt("AUTH"), QStringLiteral("Jemand"));
}

// A new source becomes a record only when it is stored with a title. Both ways of leaving it,
// another list entry and OK, are refused with a message while the title is missing, and what was
// typed stays in the window.
TEST_F(SourceManagerTest, ANewSourceNeedsATitleAndIsNotDroppedWithoutAWord)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources();
    const int before = CurrentFamily().Database->GetRecordList("SOUR")->Count();
    window.SourceAddClick();
    // Until it is stored, the new source stands one past the last list entry, so its index equals
    // the count.
    EXPECT_EQ(window.ShownIndex(), window.SourceCount());
    QTest::keyClicks(window.QuelleAutorEdit, QStringLiteral("Meier"));
    {
        // One answer for the refused switch and one for the refused OK.
        TScriptedMessageBoxes boxes{IDOK, IDOK};
        clickSource(window, QStringLiteral("Zettel")); // switching away
        window.OKClick();
        EXPECT_EQ(boxes.Texts(),
                  QStringList({GetLangText("MissingSourceTitle"), GetLangText("MissingSourceTitle")}));
    }
    EXPECT_TRUE(window.isVisible());
    // Neither refusal may leave a half-made record behind.
    EXPECT_EQ(CurrentFamily().Database->GetRecordList("SOUR")->Count(), before);

    QTest::keyClicks(window.QuelleTitelEdit, QStringLiteral("Meiers Chronik"));
    window.OKClick();
    EXPECT_FALSE(window.isVisible());
    ASSERT_NE(window.ResultSource, nullptr);
    EXPECT_EQ(window.ResultSource->GetValueAt("ABBR"), QStringLiteral("Meiers Chronik"));
    // The author was typed before the two refusals, so this shows that they did not clear the
    // fields.
    EXPECT_EQ(window.ResultSource->GetValueAt("AUTH"), QStringLiteral("Meier"));
    EXPECT_EQ(CurrentFamily().Database->GetRecordList("SOUR")->Count(), before + 1);
}

// A source typed with only its short title, and one read so, are written to GEDCOM through
// File > Save as with that short title as their title too, so that other programs show them by
// it; a source with a title of its own keeps that one alone.
TEST_F(SourceManagerTest, ASourceWithOnlyAShortTitleIsSavedWithItAsItsTitle)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources();
    window.SourceAddClick();
    QTest::keyClicks(window.QuelleTitelEdit, QStringLiteral("Meiers Chronik"));
    window.OKClick();
    ASSERT_NE(window.ResultSource, nullptr);
    // The test did not choose this link, so it is read from the record to serve as a key in the
    // expected table.
    const QByteArray typed = window.ResultSource->GetXref();

    const QString ged = folder.filePath(QStringLiteral("titles.ged"));
    CurrentFamily().Database->SetSubmitter(QStringLiteral("Tester")); // nothing asks for one
    {
        TScriptedFileDialogs dialogs{ged};
        // No answers are scripted, since the save should raise no message box; the count below
        // checks it.
        TScriptedMessageBoxes boxes;
        form->Item("GEDCOMDatei2")->trigger();
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    QFile file(ged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QByteArray, QByteArrayList> titles; // the title lines of each source record
    QByteArray record;
    // Goes through the file line by line and remembers which source record it is in; a line of
    // level 0 with another tag clears that, so titles of other records are not collected.
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray text = line.trimmed();
        // Cuts out the link: "0 @S1@ SOUR" has 11 characters, of which 2 go in front and 5 behind,
        // and mid(2, 4) gives @S1@.
        if (text.startsWith("0 "))
            record = text.endsWith(" SOUR") ? text.mid(2, text.size() - 7) : QByteArray();
        else if (!record.isEmpty() && (text.startsWith("1 TITL") || text.startsWith("1 ABBR")))
            titles[record] << text;
    }
    const QHash<QByteArray, QByteArrayList> expected{
        {typed, {"1 ABBR Meiers Chronik", "1 TITL Meiers Chronik"}},
        {"@S4@", {"1 ABBR Zettel", "1 TITL Zettel"}},
        {"@S1@", {"1 ABBR Kirchenbuch", "1 TITL Kirchenbuch Altdorf"}},
        {"@S6@", {"1 TITL Adressbuch"}},
    };
    // A record missing from the file yields an empty list here and so fails the comparison. The
    // lists keep the order of the file, so ABBR must come before TITL.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(titles.value(it.key()), it.value()) << it.key().constData();
}

// Runs the window as a dialog on one given source. Apply stores the typed author, and the Cancel
// after it closes with Accepted, because something has been stored. Closing also resets the two
// settings made before exec(), so they have to be set for each use.
TEST_F(SourceManagerTest, FixedSourceModeShowsOneSourceAndApplyThenCancelMeansOk)
{
    Open(kSources);
    TQuellenverwaltungForm &window = QuellenverwaltungForm();
    window.ShiftHeld = [] { return false; };
    // Measured before the fixed showing, to compare both the narrower window and the width
    // restored later.
    const int normalWidth = window.width();
    TMyData *s2 = Record("SOUR", "@S2@");
    // Neither Accepted (1) nor Rejected (0), so the value cannot pass for a result of the dialog.
    int result = -1;
    bool listVisible = true;
    int width = 0;
    bool fixedWidth = false;
    QString shown;
    // Runs while exec() is waiting, which is why the window's state is copied out here and checked
    // after it has closed.
    OnceShown<TQuellenverwaltungForm>([&](TQuellenverwaltungForm *w) {
        listVisible = w->QuellenGroupBox->isVisible();
        width = w->width();
        fixedWidth = w->minimumWidth() == w->maximumWidth();
        shown = w->QuelleTitelEdit->text();
        QTest::keyClicks(w->QuelleAutorEdit, QStringLiteral("Schmidt"));
        w->UebernahmeClick();
        w->AbbruchClick();
    });
    window.FixedSource = s2;
    window.OpenPersonAllowed = false;
    result = window.exec();
    EXPECT_EQ(result, int(QDialog::Accepted));
    // A fixed source that was edited is no new choice, so no result source is handed back even
    // though the dialog was accepted.
    EXPECT_EQ(window.ResultSource, nullptr);
    EXPECT_FALSE(listVisible);
    EXPECT_TRUE(fixedWidth);
    EXPECT_LT(width, normalWidth);
    EXPECT_EQ(shown, QStringLiteral("Familienbuch"));
    EXPECT_EQ(s2->GetValueAt("AUTH"), QStringLiteral("Schmidt"));
    EXPECT_EQ(window.FixedSource, nullptr);
    EXPECT_TRUE(window.OpenPersonAllowed);

    // The next normal showing has the list and the former width again.
    TQuellenverwaltungForm &normal = ShowSources();
    EXPECT_TRUE(normal.QuellenGroupBox->isVisible());
    EXPECT_EQ(normal.width(), normalWidth);
}

// The same click is made twice, first with opening forbidden and then allowed. Only the second
// closes the window, accepts it and leaves the person for the caller to open.
TEST_F(SourceManagerTest, AClickOnACitingPersonClosesTheWindowOnlyFromTheMainWindow)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources();
    window.OpenPersonAllowed = false;
    clickSource(window, QStringLiteral("Familienbuch"));
    // Neither partner cites this source; they are listed because the marriage in their family
    // record does.
    ASSERT_EQ(window.PersonsTree->topLevelItemCount(), 2); // both partners of the family
    window.PersonsTreeFocusChanged(window.PersonsTree->topLevelItem(0));
    EXPECT_TRUE(window.isVisible());
    window.OpenPersonAllowed = true;
    window.PersonsTreeFocusChanged(window.PersonsTree->topLevelItem(0));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.PersonToOpen, Person("@I1@")); // Alt, Anna sorts first
    EXPECT_EQ(window.result(), int(QDialog::Accepted));
}

// Deleting asks first and then looks for citations. A source cited by a fact or by a place record
// is kept with a message, while an uncited one goes at once.
TEST_F(SourceManagerTest, TheHiddenCleanupsAppearWithShiftAndACitedSourceStays)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources(true);
    EXPECT_TRUE(window.SourceCitationDel->isVisible());
    EXPECT_TRUE(window.SourceEmptyTitleDel->isVisible());

    for (const char *cited : {"Kirchenbuch", "Ortschronik"}) {
        clickSource(window, QString::fromLatin1(cited));
        // IDYES answers the question about deleting, IDOK the message that the source is still in
        // use.
        TScriptedMessageBoxes boxes{IDYES, IDOK};
        window.SourceDelClick();
        EXPECT_EQ(boxes.LastText(), GetLangText("SourceStillInUse")) << cited;
    }
    EXPECT_EQ(window.SourceCount(), 6);
    clickSource(window, QStringLiteral("Adressbuch"));
    TScriptedMessageBoxes boxes{IDYES};
    window.SourceDelClick();
    EXPECT_EQ(Record("SOUR", "@S6@"), nullptr);
    EXPECT_EQ(window.SourceCount(), 5);
    EXPECT_EQ(window._SourcesCount->text(), QStringLiteral("5"));
    // Adressbuch stood in row 1; after its removal the next entry moves up into that row and is
    // selected.
    EXPECT_EQ(window.QuellenListBox->currentItem()->text(), QStringLiteral("Familienbuch"));
}

// A refused deletion should lead the user to whatever still holds the source. The window turns to
// the persons page, where citing records without a person of their own are listed as well.
TEST_F(SourceManagerTest, ASourceCitedByOtherRecordsShowsEachOfThemWhenItCannotGo)
{
    // Stammbuch is cited only by a family without partners, Chronik only by a place record,
    // Kirchenbuch by Anna and by her own family (shown through her).
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 FAMC @F2@\n1 FAMS @F1@\n1 BIRT\n2 SOUR @S3@\n"
         "0 @F1@ FAM\n1 WIFE @I1@\n1 SOUR @S3@\n"
         "0 @F2@ FAM\n1 CHIL @I1@\n1 MARR\n2 SOUR @S1@\n"
         "0 @L1@ _LOC\n1 NAME Bergheim\n1 SOUR @S2@\n"
         "0 @S1@ SOUR\n1 ABBR Stammbuch\n1 TITL Stammbuch\n"
         "0 @S2@ SOUR\n1 ABBR Chronik\n1 TITL Chronik\n"
         "0 @S3@ SOUR\n1 ABBR Kirchenbuch\n1 TITL Kirchenbuch");
    TQuellenverwaltungForm &window = ShowSources();
    struct Row {
        const char *source;
        QStringList rows;
    };
    // The family without partners is shown by its link and its child, the place by its link and
    // name. Kirchenbuch has two citing records but one row, as both lead to Anna.
    const Row rows[] = {
        {"Stammbuch", {QStringLiteral("@F2@"), QStringLiteral("Alt, Anna")}},
        {"Chronik", {QStringLiteral("@L1@"), QStringLiteral("Bergheim")}},
        {"Kirchenbuch", {QStringLiteral("Alt, Anna")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.source);
        clickSource(window, QString::fromLatin1(row.source));
        // Starts from the first page, so that the check below shows the refusal itself turned to
        // the persons page.
        window.SourcePageControl->setCurrentIndex(0);
        TScriptedMessageBoxes boxes{IDYES, IDOK};
        window.SourceDelClick();
        EXPECT_EQ(boxes.Texts(), QStringList({GetLangText("RemoveLink"), GetLangText("SourceStillInUse")}));
        EXPECT_EQ(window.SourcePageControl->currentWidget(), window.SourcePersonsTabSheet);
        ASSERT_EQ(window.PersonsTree->topLevelItemCount(), 1);
        const QString text = window.PersonsTree->topLevelItem(0)->text(0);
        // The row may hold more than these parts, so each is only searched for.
        for (const QString &part : row.rows)
            EXPECT_TRUE(text.contains(part)) << text.toStdString();
    }
    EXPECT_EQ(window.SourceCount(), 3);
}

// Goes through the clean-up twice: with No, to see what is offered and that nothing is deleted,
// and with Yes, to see that just the offered sources go.
TEST_F(SourceManagerTest, RemovingUnusedSourcesOffersOnlySourcesNoRecordCites)
{
    Open(kSources);
    // Removes only the citation directly under the person; the one below the birth stays, so
    // Kirchenbuch is still in use.
    Person("@I1@")->GetIndiNode()->DeleteNthChildWithTag("SOUR", 0); // Zettel is cited by nobody now
    TQuellenverwaltungForm &window = ShowSources();
    clickSource(window, QStringLiteral("Zettel"));
    QStringList offered;
    OnceShown<TDelListForm>([&](TDelListForm *dialog) {
        for (int i = 0; i < dialog->_List->count(); ++i)
            offered << dialog->_List->item(i)->text();
        dialog->ButtonNo->click();
    });
    window.SourceUnusedDelClick();
    // Zettel, Adressbuch and the empty source, which is the one not checked by name.
    EXPECT_EQ(offered.size(), 3);
    EXPECT_TRUE(offered.contains(QStringLiteral("Zettel")));
    EXPECT_TRUE(offered.contains(QStringLiteral("Adressbuch")));
    EXPECT_FALSE(offered.contains(QStringLiteral("Ortschronik"))); // a place record cites it
    EXPECT_EQ(window.SourceCount(), 6);

    OnceShown<TDelListForm>([](TDelListForm *dialog) { dialog->ButtonYes->click(); });
    TScriptedMessageBoxes boxes{IDOK};
    window.SourceUnusedDelClick();
    EXPECT_EQ(boxes.LastText(), FormatLangTextCount("XDeletedEntries", 3));
    // Six sources less the three offered.
    EXPECT_EQ(window.SourceCount(), 3);
    EXPECT_EQ(Record("SOUR", "@S5@"), nullptr);
    EXPECT_NE(Record("SOUR", "@S3@"), nullptr);
    // The selected Zettel was among the deleted, so the selection goes to the first of the three
    // that are left.
    EXPECT_EQ(window.QuellenListBox->currentItem()->text(), QStringLiteral("Familienbuch"));
}

// This clean-up deletes sources without a long title even when they are cited, so it has to remove
// each link to them too. The test spreads such links over a person, a fact, a family and a place,
// and then searches the values of all records.
TEST_F(SourceManagerTest, DeletingSourcesWithoutLongTitleLeavesNoLinkToThem)
{
    Open(kSources);
    // Zettel (no long title) is cited by the person, by a fact, a family and a place as well.
    Person("@I2@")->GetIndiNode()->AddChild("BIRT")->AddChild("SOUR", QStringLiteral("@S4@"));
    Record("FAM", "@F1@")->AddChild("SOUR", QStringLiteral("@S4@"));
    Record("_LOC", "@L1@")->AddChild("SOUR", QStringLiteral("@S4@"));
    TQuellenverwaltungForm &window = ShowSources(true);
    clickSource(window, QStringLiteral("Ortschronik"));
    TScriptedMessageBoxes boxes{IDYES, IDOK};
    window.SourceEmptyTitleDelClick();
    // Adressbuch lacks only the short title and is not counted.
    EXPECT_EQ(boxes.LastText(), FormatLangTextCount("XDeletedEntries", 2)); // Zettel and the empty one
    EXPECT_EQ(Record("SOUR", "@S4@"), nullptr);
    EXPECT_EQ(Record("SOUR", "@S5@"), nullptr);
    EXPECT_FALSE(allValues().contains(QStringLiteral("@S4@")));
    // S3 is cited only by the place record, so finding it shows that the search reaches such links
    // and that the clean-up left other citations alone.
    EXPECT_TRUE(allValues().contains(QStringLiteral("@S3@")));
    EXPECT_EQ(window.QuelleTitelEdit->text(), QStringLiteral("Ortschronik")); // the shown one stays
}

// The clean-up empties the first TEXT of a source but keeps the child itself and any further TEXT.
// Afterwards no source is selected.
TEST_F(SourceManagerTest, DeletingAllCitationsEmptiesOnlyTheFirstText)
{
    Open(kSources);
    TQuellenverwaltungForm &window = ShowSources(true);
    TScriptedMessageBoxes boxes{IDYES};
    window.SourceCitationDelClick();
    TMyData *s1 = Record("SOUR", "@S1@");
    EXPECT_EQ(s1->FindNthChild("TEXT", 0)->GetValue(), QString());
    EXPECT_EQ(s1->FindNthChild("TEXT", 1)->GetValue(), QStringLiteral("zweite Zeile"));
    // A source without a text must not get an empty one.
    EXPECT_EQ(Record("SOUR", "@S2@")->FindChild("TEXT"), nullptr);
    EXPECT_EQ(window.QuellenListBox->currentRow(), -1);
    // With nothing selected there is nothing to delete, so the button is hidden.
    EXPECT_FALSE(window.SourceDel->isVisible());
}

// A file added to a source that has not been stored yet forces the record to be made, because the
// link needs one to belong to. The missing title is filled in at the same time.
TEST_F(SourceManagerTest, AddingAPdfMakesADocumentAndTitlesAnUntitledSource)
{
    Open(kSources);
    // The suffix is in capitals, so the test also covers that the file type is recognised
    // regardless of case.
    const QString pdf = folder.path() + QStringLiteral("/Urkunde.PDF");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n");
    file.close();
    TGeneralSettings &general = Settings().Allgemein;
    const bool keptAsk = general.AskCopyToMediaDir;
    const bool keptCopy = general.CopyToMediaDir;
    general.AskCopyToMediaDir = false;
    general.CopyToMediaDir = true;
    TQuellenverwaltungForm &window = ShowSources();
    window.SourceAddClick();
    // Counted after the new source was begun, which does not add to the count; only the added file
    // does.
    const int before = window.SourceCount();
    TScriptedMessageBoxes boxes{IDOK, IDOK};
    const int added = window.MediaPage->AddFiles({pdf});
    // Put back before the assertion below, which would leave the test at once and skip these
    // lines.
    general.AskCopyToMediaDir = keptAsk;
    general.CopyToMediaDir = keptCopy;
    ASSERT_EQ(added, 1) << boxes.Texts().join(u'|').toStdString();
    TMyData *record = window.CurrentSource;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(window.SourceCount(), before + 1);
    EXPECT_EQ(record->GetValueAt("OBJE.FILE._CTYP"), QStringLiteral("document"));
    EXPECT_FALSE(window.QuelleTitelEdit->text().isEmpty());
    // The exact title is not fixed here; what matters is that the box, the record and the list
    // agree on it.
    EXPECT_EQ(record->GetValueAt("ABBR"), window.QuelleTitelEdit->text());
    EXPECT_EQ(window.QuellenListBox->currentItem()->text(), window.QuelleTitelEdit->text());
}

// The fact pages reach the source manager through a hook. A given source opens it in fixed mode,
// and a null pointer starts a new source; Cancel returns null in both cases, so the caller links
// nothing.
TEST_F(SourceManagerTest, TheFactPagesOpenTheSourceManagerOnACitedOrANewSource)
{
    Open(kSources);
    const TFactSourceHooks &hooks = FactSourceHooks();
    ASSERT_TRUE(hooks.ShowSource);
    TMyData *cited = CurrentFamily().Database->FindRecord("SOUR", QByteArrayView("@S1@"));
    ASSERT_TRUE(cited);
    TMyData *shown = nullptr;
    OnceShown<TQuellenverwaltungForm>([&](TQuellenverwaltungForm *window) {
        shown = window->FixedSource;
        window->AbbruchClick();
    });
    EXPECT_EQ(hooks.ShowSource(cited), nullptr) << "Cancel";
    EXPECT_EQ(shown, cited);
    // Cancel in the source manager links nothing.
    bool newSource = false;
    OnceShown<TQuellenverwaltungForm>([&](TQuellenverwaltungForm *window) {
        // Read while the window is open, as it tells how this one showing was started.
        newSource = window->StartWithNewSource;
        window->AbbruchClick();
    });
    EXPECT_EQ(hooks.ShowSource(nullptr), nullptr);
    EXPECT_TRUE(newSource);
    EXPECT_FALSE(FamilyDataChanged());
}

// The person editor's sources page: a text typed for a person without source stays the person's
// text (there is no source to edit, so "Edit source" is not offered); a citation linked to a
// source shows the source's title, and Cancel in the source manager leaves it as it was. Both
// come back from the own file and from a GEDCOM export.
TEST_F(SourceManagerTest, TheSourcesPageKeepsATypedTextAndShowsALinkedSourcesTitle)
{
    Open("0 @I1@ INDI\n1 NAME Thomas /Brown/\n"
         "0 @I2@ INDI\n1 NAME Mary /Todd/\n1 SOUR @S1@\n"
         "0 @S1@ SOUR\n1 ABBR Sangamon County Birth Records"); // as the manager's title field makes it
    // Replaces the question about the file's properties by one that sets a submitter and agrees.
    FileDispatchHooks().EditFileProperties = [] {
        CurrentFamily().Database->SetSubmitter(QStringLiteral("Tester"));
        return true;
    };
    // A failed assertion returns early from the test, so the hook is cleared by a guard and not by
    // a last line.
    const auto noHook = qScopeGuard([] { FileDispatchHooks().EditFileProperties = nullptr; });
    const QString typed = QStringLiteral("Family Bible of Thomas Brown, page 12");
    const QString title = QStringLiteral("Sangamon County Birth Records");
    // Opens the editor on the person's sources page, acts there and closes it with its button.
    const auto onSourcesPage = [this](const char *xref, std::function<void(TEingabeForm *)> act) {
        // Without this flag a person editor that failed to open would go unnoticed, since the
        // checks inside the callback would simply not run.
        bool seen = false;
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            seen = true;
            EXPECT_EQ(editor->PageControlMain->currentIndex(), int(PageSources));
            act(editor);
            // The editor holds up the command below until it is closed, so the click on its button
            // has to come from inside the callback.
            QTest::mouseClick(editor->SBtnOK, Qt::LeftButton);
        });
        EditPersonCommand(form.get(), Person(xref), StartPageSources);
        EXPECT_TRUE(seen) << xref;
    };
    onSourcesPage("@I1@", [&](TEingabeForm *editor) {
        EXPECT_TRUE(editor->SourceMemo->isEnabled());
        typeMemo(editor->SourceMemo, typed);
        EXPECT_TRUE(editor->SourceEdit->isHidden()) << "there is no source to edit";
        // Reached only when the check above has failed; it then shows whether opening and
        // cancelling would also lose the typed text.
        if (!editor->SourceEdit->isHidden()) {
            OnceShown<TQuellenverwaltungForm>([](TQuellenverwaltungForm *window) { window->AbbruchClick(); });
            QTest::mouseClick(editor->SourceEdit, Qt::LeftButton);
        }
        EXPECT_EQ(editor->SourceMemo->toPlainText(), typed);
    });
    // SOUR holds either the text itself, as here, or the link to a source record, as for the
    // second person below.
    EXPECT_EQ(Person("@I1@")->GetValueAt("SOUR"), typed);
    onSourcesPage("@I2@", [&](TEingabeForm *editor) {
        EXPECT_FALSE(editor->SourceMemo->isEnabled());
        EXPECT_EQ(editor->SourceMemo->toPlainText(), title);
        // Leaves only this function; the editor is still closed by the click that follows the
        // call.
        ASSERT_FALSE(editor->SourceEdit->isHidden());
        TMyData *shown = nullptr;
        OnceShown<TQuellenverwaltungForm>([&](TQuellenverwaltungForm *window) {
            shown = window->FixedSource;
            window->AbbruchClick();
        });
        QTest::mouseClick(editor->SourceEdit, Qt::LeftButton);
        EXPECT_EQ(shown, Record("SOUR", "@S1@"));
        EXPECT_EQ(editor->SourceMemo->toPlainText(), title);
    });
    // The box showed the title, but the record must keep the link and not the shown text.
    EXPECT_EQ(Person("@I2@")->GetValueAt("SOUR"), QStringLiteral("@S1@"));

    const QString own = folder.filePath(QStringLiteral("quellen.wzh"));
    const QString ged = folder.filePath(QStringLiteral("quellen.ged"));
    {
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    {
        TScriptedMessageBoxes originator{IDOK}; // the export asks for the file's originator first
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), ged, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        EXPECT_EQ(originator.Count(), 1) << originator.Texts().join(u'|').toStdString();
    }
    // Each file is opened in turn, replacing the family in memory, so the second round reads the
    // GEDCOM file and not leftovers of the first.
    for (const QString &path : {own, ged}) {
        SCOPED_TRACE(path.toStdString());
        // Opening the editor and closing it with OK may mark the family as changed; clearing the
        // mark lets the next file open without unsaved changes.
        SetFamilyDataChanged(false);
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(path));
        EXPECT_EQ(Person("@I1@")->GetValueAt("SOUR"), typed);
        onSourcesPage("@I1@",
                      [&](TEingabeForm *editor) { EXPECT_EQ(editor->SourceMemo->toPlainText(), typed); });
        onSourcesPage("@I2@",
                      [&](TEingabeForm *editor) { EXPECT_EQ(editor->SourceMemo->toPlainText(), title); });
    }
}
