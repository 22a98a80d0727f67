// The address book through the real main window: one row per residence of persons and
// families, showing and storing a residence, adding and deleting, and the mail and web links.
#include "PlaceManagerSupport.h"

#include "common/TestSupport.h"
#include "fileformats/FileFormats.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/LookupEdit.h"
#include "foundation/ui/MediaDisplay.h"
#include "foundation/ui/WhisperSplitter.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "mainwindow/FamilyFileIo.h"
#include "managers/Adressen.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "reports/ListDruckForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

using wzhtest::OnceShown;

namespace
{

// I1 lives in Altdorf (kept as the residence's own value); I2 has a residence "Y" without
// date and place; the couple's family has one residence, the family F2 has no wife.
const char *const kAddresses =
    "0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 RESI Altdorf\n2 DATE 1950\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 SEX M\n1 RESI Y\n1 FAMS @F1@\n1 FAMS @F2@\n"
    "0 @I3@ INDI\n1 NAME Clara /Berg/\n1 SEX F\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 RESI\n2 ADDR Hauptstr. 1\n3 CITY Neustadt\n2 EMAIL "
    "alt@example.org\n"
    "0 @F2@ FAM\n1 HUSB @I2@\n1 RESI\n2 DATE 1990";

/// Level-1 RESI lines below INDI and FAM records, counted from the file's lines.
int countResidences(const QString &path)
{
    QFile file(path);
    // A file that cannot be read gives -1, which the caller's check for more than zero turns into
    // a failure.
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    // The kind of the record being read, set by each level-0 line and valid for the lines below
    // it.
    QByteArray record;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> parts = line.split(' ');
        // A record with an id has its kind in third place, one without in second: "0 @I1@ INDI"
        // gives INDI, "0 HEAD" gives HEAD. A RESI below another kind of record is not counted.
        if (parts.size() >= 2 && parts[0] == "0")
            record = parts.size() >= 3 ? parts[2] : parts[1];
        else if (parts.size() >= 2 && parts[0] == "1" && parts[1] == "RESI" &&
                 (record == "INDI" || record == "FAM"))
            ++count;
    }
    return count;
}

} // namespace

// Fixture on top of the place manager tests. AdressenForm() hands out the same window that the
// menu opens, so what a test sets on it also holds when the menu item is triggered.
class AddressBookTest : public PlaceManagerTest
{
protected:
    // Fills the rows and selects the first one without showing the window; a test that needs
    // visible widgets or focus shows it itself.
    TAdressenForm &Fill()
    {
        TAdressenForm &window = AdressenForm();
        window.FillRows();
        window.SelectAddress(window.AddressAt(0));
        return window;
    }
    // Finds a row by the text of its first column, since its position depends on the sorting.
    // Gives the first match when several rows read alike, and null when none does.
    QTreeWidgetItem *RowWithPerson(TAdressenForm &window, const QString &text)
    {
        for (int i = 0; i < window.RowCount(); ++i)
            if (window.AddressDataTree->topLevelItem(i)->text(0) == text)
                return window.AddressDataTree->topLevelItem(i);
        return nullptr;
    }
    void TearDown() override
    {
        // The handler a test installs may capture that test's local variables, so it must not
        // outlive the test.
        SetMediaOpenHandler({});
        PlaceManagerTest::TearDown();
    }
};

TEST_F(AddressBookTest, TheMenuListsEveryResidenceOfARealFile)
{
    // The expected number comes from the lines of the file itself, counted independently of the
    // program's reading.
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/famous/pres2020.ged");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "sample file missing: " << sample.toStdString();
    {
        TScriptedMessageBoxes boxes;
        ASSERT_TRUE(form->OpenFileByName(sample));
    }
    SetFamilyDataChanged(false); // what the reading repaired is not the address book's
    form->UpdateMenuStates();
    ASSERT_TRUE(form->Item("Adressverwaltung")->isEnabled());
    EXPECT_TRUE(form->Item("TBAdressverwaltung")->isEnabled());
    // No row count can be -1, so a window that never appeared fails the comparison below.
    int rows = -1;
    QString count;
    // Has to be set up before the trigger, which returns only once the window is closed;
    // AbbruchClick does that from inside.
    OnceShown<TAdressenForm>([&](TAdressenForm *window) {
        rows = window->RowCount();
        count = window->_AddressCount->text();
        // The list and the pages below it share the room by a bar with grip.
        EXPECT_TRUE(window->findChild<TWhisperSplitter *>());
        window->AbbruchClick();
    });
    form->Item("Adressverwaltung")->trigger();
    const int expected = countResidences(sample);
    EXPECT_GT(expected, 0);
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(count, QString::number(expected));
    // Opening, listing and cancelling alone must not mark the family as changed.
    EXPECT_FALSE(FamilyDataChanged());
}

TEST_F(AddressBookTest, RowsShowPersonsAndFamiliesAndStoringMovesTheTownIntoThePlace)
{
    Open(kAddresses);
    TAdressenForm &window = Fill();
    // Anna, Bernd and the two families have one residence each; Clara has none and so gets no row.
    ASSERT_EQ(window.RowCount(), 4);
    // Family addresses sort first (empty key), with both partners' names or "...".
    EXPECT_TRUE(RowWithPerson(window, QStringLiteral("Alt, Bernd / ...")));
    QTreeWidgetItem *anna = RowWithPerson(window, Person("@I1@")->GetFullNameSurnameFirst());
    ASSERT_TRUE(anna);
    // The town column takes the residence's own value here, and the CITY below ADDR for the family
    // further down.
    EXPECT_EQ(anna->text(2), QStringLiteral("Altdorf"));
    QTreeWidgetItem *family = RowWithPerson(window, QStringLiteral("Alt, Bernd / Alt, Anna"));
    ASSERT_TRUE(family);
    EXPECT_EQ(family->text(2), QStringLiteral("Neustadt"));
    EXPECT_EQ(family->text(3), QStringLiteral("Hauptstr. 1"));

    window.AddressDataTree->setCurrentItem(anna);
    TMyData *resi = window.CurrentAddress;
    // The window works on the residence in the person's record itself, not on a copy, so the
    // checks below can read resi after storing.
    ASSERT_EQ(resi, Person("@I1@")->FindNthChild("RESI", 0));
    EXPECT_EQ(window._FaktPlace->text(), QStringLiteral("Altdorf"));
    // Stored without an edit, the address stays as it was and the family unmarked.
    window.StoreAddress(resi);
    EXPECT_EQ(resi->GetValueAt("DATE"), QStringLiteral("1950"));
    EXPECT_FALSE(FamilyDataChanged());
    // Selecting first makes the typed year replace 1950 instead of being added to it.
    window._FaktDate->selectAll();
    QTest::keyClicks(window._FaktDate, QStringLiteral("1975"));
    window.StoreAddress(resi);
    // Storing an edited residence moves its own value to where it belongs: "1 RESI Altdorf" ends
    // with PLAC Altdorf and an empty value, along with the new date.
    EXPECT_EQ(resi->GetValueAt("PLAC"), QStringLiteral("Altdorf"));
    EXPECT_EQ(resi->GetValueAt("DATE"), QStringLiteral("1975"));
    EXPECT_EQ(resi->GetValue(), QString());
    EXPECT_TRUE(FamilyDataChanged());

    // "Y" without date and place: the box is checked; typing a date unchecks it.
    window.show();
    QTreeWidgetItem *bernd = RowWithPerson(window, Person("@I2@")->GetFullNameSurnameFirst());
    window.AddressDataTree->setCurrentItem(bernd);
    EXPECT_TRUE(window.NoKnownData->isChecked());
    EXPECT_TRUE(window.NoKnownData->isEnabled());
    window.AddressPageControl->setCurrentWidget(window.FactTabSheet);
    QTest::keyClicks(window._FaktDate, QStringLiteral("1980"));
    EXPECT_FALSE(window.NoKnownData->isChecked());
    // With a date the residence has known data, so the box is not only unchecked but locked as
    // well.
    EXPECT_FALSE(window.NoKnownData->isEnabled());
    window.UebernahmeClick();
    TMyData *berndResi = Person("@I2@")->FindNthChild("RESI", 0);
    // The "Y" stood only for a residence without details; once a date is stored it must go.
    EXPECT_EQ(berndResi->GetValue(), QString());
    EXPECT_EQ(berndResi->GetValueAt("DATE"), QStringLiteral("1980"));
    window.AbbruchClick();
}

// The residence's date field reads a short month form and says of a text that it is kept as no
// date, as every date field does.
TEST_F(AddressBookTest, ATypedDateIsReadOrSaidToBeKeptAsText)
{
    Open(kAddresses);
    Settings().Allgemein.AutoRepairDates = true;
    TAdressenForm &window = Fill();
    window.show();
    QApplication::setActiveWindow(&window); // the offscreen platform activates no window by itself
    window.AddressPageControl->setCurrentWidget(window.FactTabSheet);
    // Types as a user would: Ctrl+A replaces the old text, and Tab leaves the field, after which
    // the text has been read as a date or kept. The keys go to the focused widget, which is why
    // the window was activated. The ASSERT leaves only this helper, not the test.
    const auto typeDate = [&window](const QString &text) {
        window._FaktDate->setFocus();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, window._FaktDate);
        QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(focus, text);
        QTest::keyClick(focus, Qt::Key_Tab);
    };
    // One answer for the one box expected: the first date must not use it up, the second must.
    TScriptedMessageBoxes boxes{IDOK}; // the date kept as a text
    typeDate(QStringLiteral("Okt. 1890"));
    const QChar separator = CurrentDateContext().dateSeparator;
    // Built with the separator of the current date context, as the field writes it: with a dot,
    // "Okt. 1890" turns into "10.1890".
    EXPECT_EQ(window._FaktDate->text(), QStringLiteral("10") + separator + QStringLiteral("1890"));
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
    typeDate(QStringLiteral("Ostern 1890"));
    EXPECT_EQ(window._FaktDate->text(), QStringLiteral("Ostern 1890"));
    ASSERT_EQ(boxes.Count(), 1);
    // Only the first four words are compared, because the message takes a further text that is
    // passed as empty here.
    EXPECT_TRUE(boxes.LastText().startsWith(
        FormatLangTextStrStr("DateKeptAsText", QStringLiteral("Ostern 1890"), QString()).section(u' ', 0, 3)))
        << boxes.LastText().toStdString();
    window.AbbruchClick();
    // Cancelling must not ask about the same text a second time.
    EXPECT_EQ(boxes.Count(), 1) << boxes.LastText().toStdString();
}

// Each column sorts its rows without regard to case: by the person (family rows, without a
// person key, first) and by the address.
TEST_F(AddressBookTest, EveryColumnSortsWithoutRegardToCase)
{
    // Upper and lower case are mixed in names and streets so that a sort by character code would
    // give a different order in both columns.
    Open("0 @I1@ INDI\n1 NAME anna /zander/\n1 RESI\n2 ADDR b-Weg 2\n"
         "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 RESI\n2 ADDR A-Weg 9\n"
         "0 @I3@ INDI\n1 NAME Clara /ALT/\n1 RESI\n2 ADDR c-weg 1\n"
         "0 @I4@ INDI\n1 NAME Dora /berg/\n1 RESI\n2 ADDR a-weg 3\n"
         "0 @F1@ FAM\n1 HUSB @I2@\n1 RESI\n2 ADDR B-Weg 1\n");
    TAdressenForm &window = Fill();
    ASSERT_EQ(window.RowCount(), 5);
    // Sorts by the column and joins its texts from top to bottom, so that a failure shows the
    // whole order at once.
    const auto column = [&window](int c) {
        window.AddressDataTree->sortByColumn(c, Qt::AscendingOrder);
        QStringList texts;
        for (int i = 0; i < window.RowCount(); ++i)
            texts.append(window.AddressDataTree->topLevelItem(i)->text(c));
        return texts.join(u'|');
    };
    // By its text the family row would come after "Alt, Bernd"; it stands first because its key is
    // empty. "Alt" and "ALT" count as equal, so the given names Bernd and Clara decide.
    EXPECT_EQ(column(0), QStringLiteral("Alt, Bernd / ...|Alt, Bernd|ALT, Clara|berg, Dora|zander, anna"));
    // "a-weg" and "A-Weg" are equal without case, so 3 comes before 9; by character code "A-Weg 9"
    // and "B-Weg 1" would lead.
    EXPECT_EQ(column(3), QStringLiteral("a-weg 3|A-Weg 9|B-Weg 1|b-Weg 2|c-weg 1"));
}

TEST_F(AddressBookTest, AStoredFamilyAddressMarksBothPartnersAndDeletingKeepsTheFamily)
{
    Open(kAddresses);
    // Clara belongs to neither family. With her as the current person, marking the current person
    // instead of the partners would show.
    CurrentFamily().MoveCurrentPerson(Person("@I3@"));
    TAdressenForm &window = Fill();
    window.show();
    window.AddressDataTree->setCurrentItem(RowWithPerson(window, QStringLiteral("Alt, Bernd / Alt, Anna")));
    window.AddressPageControl->setCurrentWidget(window.ContactTabSheet);
    QTest::keyClicks(window._TelefonEdit, QStringLiteral("0123"));
    // Cleared after the typing and right before the storing, so a flag seen below was set by
    // UebernahmeClick.
    for (const char *xref : {"@I1@", "@I2@", "@I3@"})
        Person(xref)->ClearChangedFlag();
    window.UebernahmeClick();
    EXPECT_EQ(Record("FAM", "@F1@")->GetValueAt("RESI.PHON"), QStringLiteral("0123"));
    EXPECT_TRUE(Person("@I1@")->IsChanged());
    EXPECT_TRUE(Person("@I2@")->IsChanged());
    EXPECT_FALSE(Person("@I3@")->IsChanged()); // the current person is not the owner

    // Answers the question asked before deleting.
    TScriptedMessageBoxes boxes{IDYES};
    window.AddressDelClick();
    EXPECT_EQ(Record("FAM", "@F1@")->FindChild("RESI"), nullptr);
    // Only the residence leaves the family record; the partners stay linked.
    EXPECT_NE(Record("FAM", "@F1@")->FindChild("HUSB"), nullptr);
    EXPECT_EQ(window.RowCount(), 3);
    EXPECT_EQ(window._AddressCount->text(), QStringLiteral("3"));
    window.AbbruchClick();
}

TEST_F(AddressBookTest, AddingAFamilyResidenceAsksForTheKindOfAddress)
{
    Open(kAddresses);
    TAdressenForm &window = Fill();
    // Answers in place of the dialog for choosing a person: the first question comes without
    // partnersOf, the question for the partner names the person already chosen.
    window.ChoosePerson = [this](const QString &, TPerson *partnersOf) -> TPerson * {
        return partnersOf ? Person("@I1@") : Person("@I2@"); // Bernd, then his partner Anna
    };
    {
        // The answer decides the kind of address: Cancel adds nothing, Yes adds one to the
        // couple's family, No adds one to the person alone.
        TScriptedMessageBoxes boxes{IDCANCEL};
        window.AddressAddClick();
    }
    EXPECT_EQ(window.RowCount(), 4);
    {
        TScriptedMessageBoxes boxes{IDYES};
        window.AddressAddClick();
    }
    ASSERT_EQ(window.RowCount(), 5);
    // F1 had one residence, so the new one is at index 1. Bernd is also in F2, but the choice of
    // Anna as partner leads to F1.
    EXPECT_NE(Record("FAM", "@F1@")->FindNthChild("RESI", 1), nullptr);
    // The new residence is selected at once with its address page in front, ready for typing.
    EXPECT_EQ(window.CurrentAddress, Record("FAM", "@F1@")->FindNthChild("RESI", 1));
    EXPECT_EQ(window.AddressPageControl->currentWidget(), window.AddressTabSheet);
    {
        TScriptedMessageBoxes boxes{IDNO};
        window.AddressAddClick();
    }
    // Bernd's "Y" from the file and the one just added.
    EXPECT_EQ(Person("@I2@")->GetTagCount("RESI"), 2);
}

TEST_F(AddressBookTest, TheLinksOpenOnlyMailAndWebAddresses)
{
    QStringList opened;
    // Collects the addresses instead of opening them and reports success.
    SetMediaOpenHandler([&](const QString &url) {
        opened << url;
        return true;
    });
    Open(kAddresses);
    TAdressenForm &window = Fill();
    struct Case {
        const char *mail;
        const char *web;
        const char *mailOpened;
        const char *webOpened;
    };
    const Case cases[] = {
        {"a@b.c?attach=/etc/passwd", "example.org", "mailto:a@b.c%3Fattach=/etc/passwd",
         "https://example.org"},
        {"x@y.z&cc=evil@bad", "http://example.org/a?b=1", "mailto:x@y.z&cc=evil@bad",
         "http://example.org/a?b=1"},
        {"", "javascript:alert(1)", nullptr, nullptr},
        {"  ", "file:///etc/passwd", nullptr, nullptr},
        {"", "example.org:8080/a", nullptr, "https://example.org:8080/a"},
    };
    for (const Case &c : cases) {
        opened.clear();
        window._EmailEdit->setText(QString::fromLatin1(c.mail));
        window._WebsiteEdit->setText(QString::fromLatin1(c.web));
        window.MailLinkClick();
        window.WebLinkClick();
        // The mail address comes first, as in the order of the two clicks above.
        QStringList expected;
        if (c.mailOpened)
            expected << QString::fromLatin1(c.mailOpened);
        if (c.webOpened)
            expected << QString::fromLatin1(c.webOpened);
        EXPECT_EQ(opened, expected) << c.mail << " " << c.web;
        // Checks the rule itself apart from the expected strings: read as a URL, no mail link may
        // carry a query.
        for (const QString &url : opened)
            EXPECT_FALSE(QUrl(url).hasQuery() && QUrl(url).scheme() == QLatin1String("mailto"))
                << url.toStdString();
    }
}

TEST_F(AddressBookTest, ThePrintButtonClosesTheWindowAndOpensTheAddressList)
{
    Open(kAddresses);
    form->UpdateMenuStates();
    // The two windows follow each other within one trigger, so the wait for the list dialog is set
    // up inside the first callback, before control returns to the address book.
    OnceShown<TAdressenForm>([](TAdressenForm *window) {
        ASSERT_TRUE(window->PrintThisList->isVisibleTo(window));
        window->PrintThisList->click();
        // Then the list dialog opens on the address list.
        OnceShown<TListDruckForm>([](TListDruckForm *dialog) {
            EXPECT_EQ(dialog->ActiveKind(), 16);
            dialog->Abbrechen->click();
        });
    });
    // Set to another list first, so that the 16 found afterwards must come from the print button.
    Settings().Druck.Liste = 0;
    form->Item("Adressverwaltung")->trigger();
    EXPECT_FALSE(AdressenForm().isVisible());
    EXPECT_EQ(Settings().Druck.Liste, 16);
    EXPECT_FALSE(ListDruckForm().isVisible());
}

TEST_F(AddressBookTest, CancelAfterTheOfferOfANewAddressLeavesNothingBehind)
{
    // No residence at all, so the menu item offers to add one instead of showing an empty list.
    Open("0 @I1@ INDI\n1 NAME Clara /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1900\n");
    TAdressenForm &window = AdressenForm();
    // The window outlives this test, so its way of choosing a person is kept and put back below.
    const auto keptChoice = window.ChoosePerson;
    window.ChoosePerson = [this](const QString &, TPerson *) { return Person("@I1@"); };
    int rowsShown = -1;
    OnceShown<TAdressenForm>([&](TAdressenForm *shown) {
        // The new residence already has its row when the window appears; cancelling therefore has
        // to take it out again, not merely drop the typed text.
        rowsShown = shown->RowCount();
        shown->StrassenMemo->setPlainText(QStringLiteral("Markt 3")); // typed, then dropped
        QTest::mouseClick(shown->Abbruch, Qt::LeftButton);
    });
    {
        TScriptedMessageBoxes boxes{IDYES}; // "keine Adressen - neue hinzufügen?"
        form->Item("Adressverwaltung")->trigger();
        EXPECT_EQ(boxes.Count(), 1);
    }
    window.ChoosePerson = keptChoice;
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(Person("@I1@")->GetTagCount("RESI"), 0);

    // Saved and read back: the person still has no residence.
    const QString path = folder.filePath(QStringLiteral("ohne-adresse.wzh"));
    {
        TScriptedFileDialogs dialogs{path};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    // Reading replaces the data in memory, so the person is looked up again, and checked for null
    // before use.
    ASSERT_TRUE(form->OpenFileByName(path));
    ASSERT_NE(Person("@I1@"), nullptr);
    // The check before saving covers the data in memory; this one covers what reached the file.
    // The birth date shows that the rest of the record survived.
    EXPECT_EQ(Person("@I1@")->GetTagCount("RESI"), 0);
    EXPECT_EQ(Person("@I1@")->GetValueAt("BIRT.DATE"), QStringLiteral("1900"));
}
