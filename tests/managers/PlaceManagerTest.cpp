// The place manager through the real main window: the menu, renames and joins, adding and
// deleting places, removing places used nowhere, OK and Cancel, and picking a person.
#include "PlaceManagerSupport.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/WhisperSplitter.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NavigatorView.h"
#include "editor/MediaPage.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "tools/DelListForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using wzhtest::OnceShown;

namespace
{

// Neustadt is written twice with different letter case; Einsiedel is named only by a family
// without partners; Waldheim has a record and no users.
const char *const kFamily =
    "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 PLAC Neustadt\n"
    "1 RESI\n2 ADDR Hauptstr. 1\n3 CITY Neustadt\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 SEX M\n1 BIRT\n2 PLAC neustadt\n"
    "1 DEAT\n2 PLAC Altdorf\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Clara /Berg/\n1 SEX F\n1 BIRT\n2 PLAC Bergheim\n1 FAMC @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 PLAC Kirchdorf\n"
    "0 @F2@ FAM\n1 CHIL @I3@\n1 MARR\n2 PLAC Einsiedel\n"
    "0 @L1@ _LOC\n1 NAME Bergheim\n1 NOTE Am Berg\n1 MAP\n2 LATI N50.5\n2 LONG E8.25\n"
    "0 @L2@ _LOC\n1 NAME Waldheim\n1 NOTE niemand wohnt hier";

// A database without any list for the type counts as zero records.
int locationRecordCount()
{
    const TRecordList *list = CurrentFamily().Database->GetRecordList("_LOC");
    return list ? list->Count() : 0;
}

QStringList listNames(const TOrtsverwaltungForm &window)
{
    QStringList names;
    for (int i = 0; i < window.OrteListBox->count(); ++i)
        names << window.OrteListBox->item(i)->text();
    return names;
}

} // namespace

TEST_F(PlaceManagerTest, TheMenuOpensTheWindowOnAllPlacesWithTheirCount)
{
    // A person without any place leaves the index empty, so both actions must be off.
    Open("0 @I1@ INDI\n1 NAME Ohne /Ort/");
    // The enabled state is worked out in this call, so it is repeated after each Open before the
    // actions are looked at.
    form->UpdateMenuStates();
    EXPECT_FALSE(form->Item("Ortsverwaltung")->isEnabled());
    EXPECT_FALSE(form->Item("TBOrtsverwaltung")->isEnabled());

    Open(kFamily);
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("Ortsverwaltung")->isEnabled());
    EXPECT_TRUE(form->Item("TBOrtsverwaltung")->isEnabled());
    QStringList names;
    QString count;
    QString shown;
    bool listVisible = false;
    bool onNotes = false;
    // Registered before trigger(), which returns only when the window has closed. The callback
    // copies what it sees into the locals above, and they are compared afterwards.
    OnceShown<TOrtsverwaltungForm>([&](TOrtsverwaltungForm *window) {
        names = listNames(*window);
        count = window->_PlacesCount->text();
        shown = window->OrtsnameEdit->text();
        listVisible = window->LeftPanel->isVisible();
        // The list of places and the pages share the room by a bar with grip.
        EXPECT_TRUE(window->findChild<TWhisperSplitter *>());
        onNotes = window->PageControlMain->currentWidget() == window->TSAnmerkungen;
        // Without a key that closes the window, trigger() below would not come back.
        QTest::keyClick(window, Qt::Key_Escape);
    });
    form->Item("Ortsverwaltung")->trigger();
    // The family has seven spellings but six places: "Neustadt" and "neustadt" share one entry.
    // Bergheim is listed once although both a record and a birth name it, and Waldheim comes from
    // its record alone.
    EXPECT_EQ(names, QStringList({"Altdorf", "Bergheim", "Einsiedel", "Kirchdorf", "Neustadt", "Waldheim"}));
    EXPECT_EQ(count, QStringLiteral("6"));
    EXPECT_EQ(shown, QStringLiteral("Altdorf"));
    EXPECT_TRUE(listVisible);
    EXPECT_TRUE(onNotes);
    EXPECT_FALSE(FamilyDataChanged());
}

TEST_F(PlaceManagerTest, ARenameChangesTheExactValuesAndKeepsOtherSpellingsIndexed)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    ClickPlace(QStringLiteral("Neustadt"));
    // Anna and Bernd, because the entry covers both spellings; Anna appears once although her
    // birth and her address both name the place.
    EXPECT_EQ(window.PersonsTree->topLevelItemCount(), 2);
    const QString renamed = QStringLiteral("Neustadt a. d. Weinstr.");
    Type(window.OrtsnameEdit, renamed);
    ASSERT_TRUE(window.OKImage->isEnabled());
    window.UebernahmeClick();

    // Only values spelled exactly "Neustadt" are rewritten, here Anna's birth and the city in her
    // address. Bernd's "neustadt" is another spelling and stays.
    EXPECT_EQ(Person("@I1@")->GetValueAt("BIRT.PLAC"), renamed);
    EXPECT_EQ(Person("@I1@")->GetValueAt("RESI.ADDR.CITY"), renamed);
    EXPECT_EQ(Person("@I2@")->GetValueAt("BIRT.PLAC"), QStringLiteral("neustadt"));
    // The rename therefore splits the entry: the old key lives on with Bernd as its only user, and
    // the new name gets an entry of its own.
    ASSERT_NE(FindPlaceEntry(CurrentFamily(), QStringLiteral("neustadt")), nullptr);
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("neustadt"))->Xrefs(),
              QList<QByteArray>{"@I2@"});
    // The first store of a place without record gives it one, and the events its link.
    const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), renamed);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->LocationXref.isEmpty());
    EXPECT_EQ(Record("_LOC", entry->LocationXref.constData())->GetValueAt("NAME"), renamed);
    EXPECT_EQ(Person("@I1@")->GetValueAt("BIRT.PLAC._LOC"), QString::fromLatin1(entry->LocationXref));
    EXPECT_EQ(window.OrtsnameEdit->text(), renamed);
    EXPECT_TRUE(listNames(window).contains(renamed));
    EXPECT_TRUE(FamilyDataChanged());
    ExpectIndexAgreesWithData();
}

TEST_F(PlaceManagerTest, AChangeOfLetterCaseAloneKeepsTheEntryItsUsersAndItsListItem)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    ClickPlace(QStringLiteral("Altdorf"));
    // Kept as a pointer, because the check after the store is on identity: both spellings fold to
    // the same key, so the entry must not be removed and replaced by another.
    const TOrteBackList *before = FindPlaceEntry(CurrentFamily(), QStringLiteral("Altdorf"));
    const int items = window.OrteListBox->count();
    Type(window.OrtsnameEdit, QStringLiteral("ALTDORF"));
    window.UebernahmeClick();
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("ALTDORF")), before);
    EXPECT_EQ(before->Xrefs(), QList<QByteArray>{"@I2@"});
    EXPECT_EQ(Person("@I2@")->GetValueAt("DEAT.PLAC"), QStringLiteral("ALTDORF"));
    EXPECT_EQ(window.OrteListBox->count(), items);
    EXPECT_TRUE(listNames(window).contains(QStringLiteral("ALTDORF")));
    EXPECT_EQ(window.OrteListBox->currentItem()->text(), QStringLiteral("ALTDORF"));
    ExpectIndexAgreesWithData();
}

TEST_F(PlaceManagerTest, JoiningTwoPlacesKeepsOneRecordAndMovesAllUsers)
{
    struct Case {
        const char *from;
        const char *into;
        const char *survivor; // the record that lives on
        const char *linkedPerson;
        const char *linkedPath;
    };
    const Case cases[] = {
        // The other place has the record: this one's (made by the store) is merged into it.
        {"Kirchdorf", "Bergheim", "@L1@", "@I3@", "BIRT.PLAC"},
        // The other place has none: this place's record lives on under the joined name.
        {"Bergheim", "Altdorf", "@L1@", "@I2@", "DEAT.PLAC"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        // Each round starts from a fresh family, so the second join does not build on the result
        // of the first.
        Open(kFamily);
        TOrtsverwaltungForm &window = ShowWindow();
        ClickPlace(QString::fromLatin1(c.from));
        Type(window.OrtsnameEdit, QString::fromLatin1(c.into));
        // Answers the join question; Count() below then shows that it was asked exactly once.
        TScriptedMessageBoxes boxes{IDYES};
        window.UebernahmeClick();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.LastText(), GetLangText("JoinDuplicatePlaces"));
        EXPECT_FALSE(listNames(window).contains(QString::fromLatin1(c.from)));
        EXPECT_EQ(window.OrteListBox->currentItem()->text(), QString::fromLatin1(c.into));
        // The family starts with two records. In the first case the one made for Kirchdorf
        // disappears in the merge, in the second Altdorf never had one, so the survivor and
        // Waldheim's record remain both times.
        EXPECT_EQ(locationRecordCount(), 2);
        const TMyData *record = Record("_LOC", c.survivor);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetValueAt("NAME"), QString::fromLatin1(c.into));
        EXPECT_EQ(record->GetValueAt("NOTE"), QStringLiteral("Am Berg"));
        // This person's event was at the target place before the join: Clara was born in Bergheim,
        // Bernd died in Altdorf. Neither event had a link or coordinates, so the join has to
        // update the users already there and not only those that move.
        const TPerson *linked = Person(c.linkedPerson);
        EXPECT_EQ(linked->GetValueAt(c.linkedPath), QString::fromLatin1(c.into));
        EXPECT_EQ(linked->GetValueAt(QByteArray(c.linkedPath) + "._LOC"), QString::fromLatin1(c.survivor));
        EXPECT_EQ(linked->GetValueAt(QByteArray(c.linkedPath) + ".MAP.LATI"), QStringLiteral("N50.5"));
        ExpectIndexAgreesWithData();
        window.hide();
    }
}

TEST_F(PlaceManagerTest, DecliningTheJoinOrTheRenameKeepsBothPlaces)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    ClickPlace(QStringLiteral("Kirchdorf"));
    Type(window.OrtsnameEdit, QStringLiteral("Bergheim"));
    {
        // The script ends with this block, so it covers the join question only. The rename
        // question further down is a form of its own and is answered through its own handler.
        TScriptedMessageBoxes boxes{IDNO};
        window.UebernahmeClick();
    }
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Kirchdorf"));
    EXPECT_TRUE(listNames(window).contains(QStringLiteral("Kirchdorf")));
    // Kirchdorf is the place of a marriage, so the value is read from Anna's family and not from
    // her own record.
    EXPECT_EQ(Person("@I1@")->GetFamily(0)->GetValueAt("MARR.PLAC"), QStringLiteral("Kirchdorf"));
    // Nothing else was typed: no record is made for the place, no event gets a link to one.
    EXPECT_EQ(locationRecordCount(), 2);
    EXPECT_TRUE(FindPlaceEntry(CurrentFamily(), QStringLiteral("Kirchdorf"))->LocationXref.isEmpty());
    EXPECT_FALSE(Person("@I1@")->GetFamily(0)->HasPath("MARR.PLAC._LOC"));
    EXPECT_FALSE(FamilyDataChanged());

    // The rename question: No keeps the name, an unticked box is remembered.
    Settings().Allgemein.ChangePlaceQuestion = true;
    // The call hands back the handler set before, which is put back right after the store so that
    // later tests do not get this answer.
    const TMsgBoxFormHandler before = SetMsgBoxFormHandler([](TMsgBoxForm &box) {
        box.MsgOption->setChecked(false);
        return IDNO;
    });
    // No place is called Kirchberg yet, so this is a plain rename and no join question comes up.
    Type(window.OrtsnameEdit, QStringLiteral("Kirchberg"));
    window.UebernahmeClick();
    SetMsgBoxFormHandler(before);
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Kirchdorf"));
    // The tick box counts even though the answer was No: the setting switched on above is off
    // again.
    EXPECT_FALSE(Settings().Allgemein.ChangePlaceQuestion);
    ExpectIndexAgreesWithData();
}

// A join renames the place in the events of the navigator's person: the person text says so at
// once, without the user moving away and back.
TEST_F(PlaceManagerTest, AJoinShowsTheNewPlaceInTheNavigatorsPersonText)
{
    Open(kFamily);
    // The guard gives the setting back even when a failed ASSERT leaves the test early. Its value
    // is captured here, before the next statement changes it.
    const auto kept = qScopeGuard([brief = Settings().Allgemein.NavigatorTextKurz] {
        Settings().Allgemein.NavigatorTextKurz = brief;
    });
    Settings().Allgemein.NavigatorTextKurz = false; // the long text names the places
    form->ShowPerson(Person("@I3@"));
    // Makes sure the old name is in the text at the start; otherwise its absence after the join
    // would prove nothing.
    ASSERT_TRUE(form->NavigatorPanel->PersonInfoText().contains(QStringLiteral("Bergheim")))
        << form->NavigatorPanel->PersonInfoText().toStdString();
    TOrtsverwaltungForm &window = ShowWindow();
    ClickPlace(QStringLiteral("Bergheim"));
    Type(window.OrtsnameEdit, QStringLiteral("Altdorf"));
    TScriptedMessageBoxes boxes{IDYES};
    window.UebernahmeClick();
    ASSERT_EQ(boxes.Count(), 1);
    // Lets pending events run before the text is read, in case the refresh is delivered through
    // the event loop and not within the store itself.
    QApplication::processEvents();
    const QString text = form->NavigatorPanel->PersonInfoText();
    EXPECT_TRUE(text.contains(QStringLiteral("Altdorf")) && !text.contains(QStringLiteral("Bergheim")))
        << text.toStdString();
}

TEST_F(PlaceManagerTest, AddingAPlaceMakesItsRecordAndNeverOverwritesAKnownPlace)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    const int items = window.OrteListBox->count();
    window.PlaceAddClick();
    // Position -1 stands for a new place that has no item in the list yet.
    EXPECT_EQ(window.ShownPosition(), -1);
    {
        TScriptedMessageBoxes boxes{IDOK};
        window.PlaceAddClick(); // the first new place has no name yet
        EXPECT_EQ(boxes.LastText(), GetLangText("PlaceShouldntBeEmpty"));
    }
    Type(window.OrtsnameEdit, QStringLiteral("Neuort"));
    window.UebernahmeClick();
    // Exactly one more, so the second add that was refused above left nothing behind.
    EXPECT_EQ(window.OrteListBox->count(), items + 1);
    EXPECT_EQ(window._PlacesCount->text(), QString::number(items + 1));
    const TOrteBackList *entry = FindPlaceEntry(CurrentFamily(), QStringLiteral("Neuort"));
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(Record("_LOC", entry->LocationXref.constData()), nullptr);
    EXPECT_EQ(Record("_LOC", entry->LocationXref.constData())->GetValueAt("NAME"), QStringLiteral("Neuort"));

    // A name the index holds already (letter case aside) makes no second place.
    window.PlaceAddClick();
    Type(window.OrtsnameEdit, QStringLiteral("altdorf"));
    window.UebernahmeClick();
    // The window goes to the known place and shows it in its existing spelling, not in the one
    // just typed.
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Altdorf"));
    EXPECT_EQ(window.OrteListBox->count(), items + 1);
    ExpectIndexAgreesWithData();
}

namespace
{
// Writes a number as the coordinate edits expect it, with the decimal sign of the system: "50.75"
// becomes "50,75" where that is a comma and stays as it is where it is a point. A whole number
// such as "51" passes unchanged.
QString placeManagerTestLocal(const char *number)
{
    return QString::fromLatin1(number).replace(u'.', QLocale::system().decimalPoint());
}
} // namespace

TEST_F(PlaceManagerTest, APlaceAddedUnderAKnownNameKeepsWhatWasTypedInThatPlace)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    const int items = window.OrteListBox->count();
    // Fills in a new place up to the point of storing, which is left to the caller because each
    // round answers the question differently. The longitude is the same each time and differs from
    // the E8.25 Bergheim already holds.
    auto addTyped = [&](const char *name, const char *note, const char *lati, const char *postCode) {
        window.PlaceAddClick();
        Type(window.OrtsnameEdit, QString::fromUtf8(name));
        window.MemoAnmerk->setPlainText(QString::fromUtf8(note));
        // setPlainText() leaves the document unmodified, so the flag is set by hand as real typing
        // would do.
        window.MemoAnmerk->document()->setModified(true);
        Type(window.BreiteDezimalEdit, placeManagerTestLocal(lati));
        Type(window.LaengeDezimalEdit, placeManagerTestLocal("8.5"));
        Type(window.PLZEdit, QString::fromLatin1(postCode));
    };
    // Altdorf has no record yet: everything typed goes into a new one, nothing is asked.
    {
        // A script without answers, so that the count of zero below shows the store raised no
        // question.
        TScriptedMessageBoxes none;
        addTyped("altdorf", "Burg am Fluss", "50.75", "01234");
        window.UebernahmeClick();
        EXPECT_EQ(none.Count(), 0) << none.Texts().join(u'|').toStdString();
    }
    const TOrteBackList *altdorf = FindPlaceEntry(CurrentFamily(), QStringLiteral("Altdorf"));
    ASSERT_NE(altdorf, nullptr);
    TMyData *record = Record("_LOC", altdorf->LocationXref.constData());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetValueAt("NOTE"), QStringLiteral("Burg am Fluss"));
    // The record holds a letter for the direction and a decimal point whatever the system's sign
    // is: 50.75 is stored as N50.75 and 8.5 as E8.5.
    EXPECT_EQ(record->GetValueAt("MAP.LATI"), QStringLiteral("N50.75"));
    EXPECT_EQ(record->GetValueAt("MAP.LONG"), QStringLiteral("E8.5"));
    // The postal code is kept as text, so the leading zero survives.
    EXPECT_EQ(record->GetValueAt("_POST"), QStringLiteral("01234"));
    // Nobody touched Bernd in this test, yet his death in Altdorf must now point to the new
    // record.
    EXPECT_EQ(Person("@I2@")->GetValueAt("DEAT.PLAC._LOC"), QString::fromLatin1(altdorf->LocationXref))
        << "the events of the place follow its record";
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Altdorf"));
    EXPECT_EQ(window.MemoAnmerk->toPlainText(), QStringLiteral("Burg am Fluss"));

    // Bergheim holds a note and coordinates: No keeps those, the free postal code is written.
    {
        TScriptedMessageBoxes boxes{IDNO};
        addTyped("Bergheim", "Kirche am Hang", "51", "55555");
        window.UebernahmeClick();
        // The note and the coordinates both clash, but one question covers them together. Its text
        // names the coordinates by the title of their page.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.LastText().contains(window.PageControlMain->tabText(
            window.PageControlMain->indexOf(window.TSKoordinaten)))) << boxes.LastText().toStdString();
    }
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("NOTE"), QStringLiteral("Am Berg"));
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("MAP.LATI"), QStringLiteral("N50.5"));
    // No protects only what was already filled in. Bergheim had no postal code, so the typed one
    // is stored all the same.
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("_POST"), QStringLiteral("55555"));
    // Yes replaces them; Cancel stores nothing and leaves the new place on screen.
    {
        TScriptedMessageBoxes boxes{IDYES};
        addTyped("bergheim", "Kirche am Hang", "51", "55555");
        window.UebernahmeClick();
    }
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("NOTE"), QStringLiteral("Kirche am Hang"));
    // A whole number gets no decimals: "51" is stored as N51.
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("MAP.LATI"), QStringLiteral("N51"));
    {
        TScriptedMessageBoxes boxes{IDCANCEL};
        addTyped("Bergheim", "noch eine Kirche", "52", "55555");
        window.UebernahmeClick();
        EXPECT_EQ(boxes.Count(), 1);
    }
    // After Cancel the new place is still being edited, with its typed text intact, while the
    // record keeps the note from the round answered with Yes.
    EXPECT_EQ(window.ShownPosition(), -1);
    EXPECT_EQ(window.MemoAnmerk->toPlainText(), QStringLiteral("noch eine Kirche"));
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("NOTE"), QStringLiteral("Kirche am Hang"));
    // None of the four adds above made a list item, since each used a name the index already held.
    EXPECT_EQ(window.OrteListBox->count(), items);
    ExpectIndexAgreesWithData();
}

TEST_F(PlaceManagerTest, OnlyAPlaceUsedNowhereCanBeDeleted)
{
    Open(kFamily);
    TOrtsverwaltungForm &window = ShowWindow();
    // Altdorf is used by a person, Einsiedel only by a family without partners. The second shows
    // that a place named by a family alone also counts as in use.
    for (const char *used : {"Altdorf", "Einsiedel"}) {
        SCOPED_TRACE(used);
        ClickPlace(QString::fromLatin1(used));
        // Answers are ready both for a question before deleting and for the refusal; only the last
        // box, the refusal, is checked.
        TScriptedMessageBoxes boxes{IDYES, IDOK};
        window.PlaceDelClick();
        EXPECT_EQ(boxes.LastText(), GetLangText("PlaceStillInUse"));
        EXPECT_NE(FindPlaceEntry(CurrentFamily(), QString::fromLatin1(used)), nullptr);
    }
    ClickPlace(QStringLiteral("Waldheim"));
    // An unsaved note is left in the window on purpose. If the deletion did not drop it, storing
    // it on the move to another place could bring Waldheim back, which is why Altdorf is clicked
    // later and the index looked at again.
    window.MemoAnmerk->setPlainText(QStringLiteral("ungespeichert"));
    window.MemoAnmerk->document()->setModified(true);
    {
        TScriptedMessageBoxes boxes{IDYES};
        window.PlaceDelClick();
    }
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Waldheim")), nullptr);
    EXPECT_EQ(Record("_LOC", "@L2@"), nullptr);
    // The last item went: the new last item is shown, and the removed place stays away.
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Neustadt"));
    ClickPlace(QStringLiteral("Altdorf"));
    EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("Waldheim")), nullptr);
    EXPECT_TRUE(FamilyDataChanged());
    ExpectIndexAgreesWithData();
}

TEST_F(PlaceManagerTest, RemovingUnusedPlacesOffersOnlyPlacesNoRecordNames)
{
    Open(kFamily);
    // Put straight into the database, so the index learns of this second unused place only through
    // the rebuild in the next statement.
    CurrentFamily().Database->CreateRecord("_LOC", "@L3@")->SetValueAt("NAME", QStringLiteral("Odland"));
    FillPlaceIndex(CurrentFamily(), true);
    TOrtsverwaltungForm &window = ShowWindow();
    // The place on show is one of those to be removed, so the window also has to move on to
    // another place.
    ClickPlace(QStringLiteral("Waldheim"));
    QStringList offered;
    QString count;
    // Registered first, because the dialog opens inside PlaceUnusedDelClick() and has to be
    // answered there. What it offers is copied out before the click closes it.
    OnceShown<TDelListForm>([&](TDelListForm *dialog) {
        for (int i = 0; i < dialog->_List->count(); ++i)
            offered << dialog->_List->item(i)->text();
        count = dialog->_Entries->text();
        dialog->ButtonYes->click();
    });
    TScriptedMessageBoxes boxes{IDOK};
    window.PlaceUnusedDelClick();
    // Bergheim has a record too, but Clara's birth names it. That use counts although her event
    // has no link to the record.
    EXPECT_EQ(offered, QStringList({"Odland", "Waldheim"}));
    EXPECT_EQ(count, FormatLangTextInt("XEntries", 2));
    EXPECT_EQ(boxes.LastText(), FormatLangTextCount("XDeletedEntries", 2));
    EXPECT_EQ(Record("_LOC", "@L2@"), nullptr);
    EXPECT_EQ(Record("_LOC", "@L3@"), nullptr);
    EXPECT_NE(Record("_LOC", "@L1@"), nullptr);
    EXPECT_EQ(window.OrtsnameEdit->text(), QStringLiteral("Altdorf")); // the shown place went
    ExpectIndexAgreesWithData();

    // On the second run nothing is unused any more, so a message appears in place of the dialog,
    // and no callback is prepared for one.
    TScriptedMessageBoxes none{IDOK};
    window.PlaceUnusedDelClick();
    EXPECT_EQ(none.LastText(), GetLangText("NoDelEntries"));
}

TEST_F(PlaceManagerTest, OkStoresTheShownPlaceAndARefusedStoreKeepsTheWindowOpen)
{
    Open(kFamily);
    bool stillOpen = false;
    QString message;
    OnceShown<TOrtsverwaltungForm>([&](TOrtsverwaltungForm *window) {
        ClickPlace(QStringLiteral("Bergheim"));
        window->MemoAnmerk->setPlainText(QStringLiteral("Am Berg, neu"));
        window->MemoAnmerk->document()->setModified(true);
        // This text is no number, so the store behind OK has to refuse it, show a message and
        // leave the window open.
        Type(window->LaengeDezimalEdit, QStringLiteral("keine Zahl"));
        {
            TScriptedMessageBoxes boxes{IDOK};
            window->OK->click();
            message = boxes.LastText();
        }
        stillOpen = window->isVisible();
        window->LaengeDezimalEdit->clear();
        // With the flag cleared the empty edit counts as untouched, so the second store leaves the
        // longitude alone. The record must therefore still hold E8.25 at the end.
        window->LaengeDezimalEdit->setModified(false);
        window->OrtsnameEdit->setFocus();
        QTest::keyClick(window->OrtsnameEdit, Qt::Key_Return); // Enter stores as OK does
    });
    form->Item("Ortsverwaltung")->trigger();
    EXPECT_TRUE(stillOpen);
    // Only the first 20 characters are compared, so the message may continue in any way after
    // them.
    EXPECT_TRUE(
        message.startsWith(FormatLangTextStr("IncorrectCoord", QStringLiteral("keine Zahl")).left(20)))
        << message.toStdString();
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("NOTE"), QStringLiteral("Am Berg, neu"));
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("MAP.LONG"), QStringLiteral("E8.25"));

    // Escape drops the edits of the shown place.
    OnceShown<TOrtsverwaltungForm>([&](TOrtsverwaltungForm *window) {
        ClickPlace(QStringLiteral("Bergheim"));
        window->MemoAnmerk->setPlainText(QStringLiteral("verworfen"));
        window->MemoAnmerk->document()->setModified(true);
        QTest::keyClick(window, Qt::Key_Escape);
    });
    form->Item("Ortsverwaltung")->trigger();
    EXPECT_EQ(Record("_LOC", "@L1@")->GetValueAt("NOTE"), QStringLiteral("Am Berg, neu"));
}

TEST_F(PlaceManagerTest, APickedPersonOpensInTheEditorAtThatEvent)
{
    Open(kFamily);
    Settings().Allgemein.InputMode = 2; // the family event has a page of its own
    TPerson *shown = nullptr;
    // The two page numbers start with different values, so the comparison at the end fails if the
    // callbacks never run.
    int page = -1;
    int expected = -2;
    OnceShown<TOrtsverwaltungForm>([&](TOrtsverwaltungForm *window) {
        ClickPlace(QStringLiteral("Kirchdorf"));
        ASSERT_EQ(window->PersonsTree->topLevelItemCount(), 2);
        // Both partners of the marriage are listed, and the first item is Anna's.
        QTreeWidgetItem *item = window->PersonsTree->topLevelItem(0); // Alt, Anna
        // Nested, because the editor opens from within the place window. It is registered before
        // PersonPicked(), which brings the editor up.
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            shown = CurrentFamily().CurrentPerson;
            page = editor->PageControlMain->currentIndex();
            TMyData *marriage =
                shown->GetFamily(0)->FindDescendantWithValue("PLAC", QStringLiteral("Kirchdorf"));
            // The editor itself is asked which page belongs to the marriage, so the test does not
            // depend on a fixed page number.
            expected = editor->StartPageForNode(shown, marriage);
            editor->reject();
        });
        window->PersonPicked(item);
    });
    form->Item("Ortsverwaltung")->trigger();
    EXPECT_EQ(shown, Person("@I1@"));
    EXPECT_EQ(page, expected);
    // Without this check the test would also pass if no page had been found and both numbers stood
    // for none.
    EXPECT_NE(page, int(StartPageNone));
}

TEST_F(PlaceManagerTest, TheEditorsPlaceButtonOpensTheWindowOnOnePlace)
{
    Open(kFamily);
    Settings().Allgemein.InputMode = 1;
    // The locals start with the opposite of what is expected, so the test fails if the place
    // window never appears.
    bool listVisible = true;
    int width = 0;
    bool resizable = true;
    QString shown;
    OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
        // The button in the editor opens the place window on top of it, so this callback has to be
        // in place before the click. The place window closes first, then the editor is rejected.
        OnceShown<TOrtsverwaltungForm>([&](TOrtsverwaltungForm *window) {
            listVisible = window->LeftPanel->isVisible();
            width = window->width();
            // Equal minimum and maximum widths mean that the user cannot change the width.
            resizable = window->minimumWidth() != window->maximumWidth();
            shown = window->OrtsnameEdit->text();
            window->AbbruchClick();
        });
        editor->OrtsOvBirth->click();
        editor->reject();
    });
    EditPersonCommand(form.get(), Person("@I3@"), StartPageBasics);
    EXPECT_FALSE(listVisible);
    EXPECT_GE(width, 540);
    EXPECT_FALSE(resizable);
    // Clara's place of birth, taken over from the editor's birth page entry.
    EXPECT_EQ(shown, QStringLiteral("Bergheim"));
}

TEST_F(PlaceManagerTest, APartnerRemovedFromADatedMarriageLeavesItsPlace)
{
    // Three couples married in Kirchdorf: Anna and Bernd have a child, so their family stays
    // when Bernd is taken out of it; Clara, born in Kirchdorf, and Dieter, and Frieda and
    // Gustav have none, so their families go when Dieter and Gustav are taken out.
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 FAMS @F1@\n"
         "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 SEX M\n1 FAMS @F1@\n"
         "0 @I3@ INDI\n1 NAME Clara /Berg/\n1 SEX F\n1 BIRT\n2 PLAC Kirchdorf\n1 FAMS @F2@\n"
         "0 @I4@ INDI\n1 NAME Dieter /Berg/\n1 SEX M\n1 FAMS @F2@\n"
         "0 @I5@ INDI\n1 NAME Emil /Alt/\n1 SEX M\n1 FAMC @F1@\n"
         "0 @I6@ INDI\n1 NAME Frieda /Cron/\n1 SEX F\n1 FAMS @F3@\n"
         "0 @I7@ INDI\n1 NAME Gustav /Cron/\n1 SEX M\n1 FAMS @F3@\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1922\n2 PLAC Kirchdorf\n1 CHIL @I5@\n"
         "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I3@\n1 MARR\n2 DATE 1950\n2 PLAC Kirchdorf\n"
         "0 @F3@ FAM\n1 HUSB @I7@\n1 WIFE @I6@\n1 MARR\n2 DATE 1960\n2 PLAC Kirchdorf\n");
    Settings().Allgemein.InputMode = 1;
    // Each wife's editor takes her husband out of the marriage through its remove command.
    for (const char *xref : {"@I1@", "@I3@", "@I6@"}) {
        SCOPED_TRACE(xref);
        TScriptedMessageBoxes boxes{IDYES};
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            // Index 0 is the wife's first and only marriage. Nothing reaches the family until OK
            // stores the editor.
            editor->SpouseDelDoit(0);
            editor->SBtnOK->click();
        });
        EditPersonCommand(form.get(), Person(xref), StartPageBasics);
        // One question for each removal, whether the family stays or goes.
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'\n').toStdString();
    }
    // Emil keeps the first family alive, so Anna still has it while Bernd is out. The other two
    // families had no children and are gone for Clara and Frieda as well.
    ASSERT_EQ(Person("@I1@")->GetFamilyCount(), 1);
    ASSERT_EQ(Person("@I2@")->GetFamilyCount(), 0);
    ASSERT_EQ(Person("@I3@")->GetFamilyCount(), 0);
    ASSERT_EQ(Person("@I6@")->GetFamilyCount(), 0);

    TOrtsverwaltungForm &window = ShowWindow();
    // Reads the names from the tree and cuts each text at the first " [", so whatever follows the
    // name in brackets plays no part. A text without a bracket is kept whole.
    auto listed = [&window] {
        QStringList names;
        for (int i = 0; i < window.PersonsTree->topLevelItemCount(); ++i)
            names << window.PersonsTree->topLevelItem(i)->text(0).section(QStringLiteral(" ["), 0, 0);
        return names;
    };
    ClickPlace(QStringLiteral("Kirchdorf"));
    // Anna stays through the marriage still held by her family, Clara through her own birth.
    // Bernd, Dieter, Frieda and Gustav have no event left in Kirchdorf and must not be listed.
    EXPECT_EQ(listed(), QStringList({"Alt, Anna", "Berg, Clara"})) << listed().join(u'|').toStdString();
    ExpectIndexAgreesWithData();
    // And so after a rename.
    const QString renamed = QStringLiteral("Kirchdorf am See");
    // A rename goes through the users of the place, so a leftover one could turn up again under
    // the new name. The same two people have to remain.
    Type(window.OrtsnameEdit, renamed);
    window.UebernahmeClick();
    ClickPlace(renamed);
    EXPECT_EQ(listed(), QStringList({"Alt, Anna", "Berg, Clara"}));
    ExpectIndexAgreesWithData();
    window.AbbruchClick();
}
