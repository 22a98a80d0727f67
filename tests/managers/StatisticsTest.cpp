// The statistics: what each counting gives on a small family, the window's order, pie and
// cloud, a term click that finds the persons behind it, saving as CSV and pictures, the
// Extras menu through the real main window, and counts on a large real file that agree
// with counts made here independently.
#include "PlaceManagerSupport.h"

#include "common/PersonGroupXrefs.h"
#include "common/TestSupport.h"
#include "editor/EingabeForm.h"
#include "fileformats/CsvFile.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "mainwindow/EditorHooks.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/NaviModel.h"
#include "mainwindow/NavigatorView.h"
#include "mainwindow/ProgramFamily.h"
#include "mainwindow/WindowCommands.h"
#include "managers/StatisticCounts.h"
#include "managers/Statistik.h"
#include "managers/StatistikCharts.h"
#include "managers/StatistikCommands.h"
#include "model/AllData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using wzhtest::OnceShown;

namespace
{

// Anna married at 22 (F1) and at 19 (F2), her first child Carl born when she was 25 and
// Bernd 30; Anna died at 50, Bernd at 45, Carl at 64. MÜLLER comes before Müller. Dora lives; the others are
// dead.
const char *const kStatisticsTestFamily =
    "0 @I1@ INDI\n1 NAME Anna Maria_ /MÜLLER/\n1 SEX F\n1 BIRT\n2 DATE 1 JAN 1900\n"
    "2 PLAC Neustadt, , Hessen\n1 OCCU Bäckerin\n1 OCCU bäckerin\n1 RELI rk\n"
    "1 DEAT\n2 DATE 1950\n2 CAUS Typhus\n1 FAMS @F1@\n1 FAMS @F2@\n"
    "0 @I2@ INDI\n1 NAME Bernd /Müller/\n1 SEX M\n1 BIRT\n2 DATE 3 MAR 1895\n2 PLAC neustadt\n"
    "1 DEAT\n2 DATE 1940\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Carl /Schmidt/\n1 SEX M\n1 BIRT\n2 DATE 5 MAY 1925\n1 FAMC @F1@\n"
    "1 DEAT\n2 DATE 1990\n"
    "0 @I4@ INDI\n1 NAME Dora /Schmidt/\n1 SEX X\n1 BIRT\n2 DATE 1990\n"
    "0 @I5@ INDI\n1 NAME Emil /Ohnedatum/\n1 SEX M\n1 FAMS @F3@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I1@\n1 MARR\n2 DATE 1922\n1 CHIL @I3@\n"
    "0 @F2@ FAM\n1 WIFE @I1@\n1 MARR\n2 DATE 1919\n"
    "0 @F3@ FAM\n1 HUSB @I5@\n1 MARR\n2 DATE 1920";

using TCounts = std::map<QString, int>;

// Turns the list into a map so that a comparison does not depend on the order of the entries. A
// count is assigned, not added: if a text stood twice in the list, only the later count would
// remain.
TCounts countsOf(const TStatisticList &list)
{
    TCounts counts;
    for (const TStatisticEntry &entry : list.Entries)
        counts[entry.Text] = entry.Count;
    return counts;
}

// Adds a text as often as its count says, so {"Zeno", 2} calls Add twice and the list itself has
// to merge the two into one entry. The texts are read as UTF-8.
TStatisticList listOf(std::initializer_list<std::pair<const char *, int>> entries)
{
    TStatisticList list;
    for (const auto &[text, count] : entries)
        for (int i = 0; i < count; ++i)
            list.Add(QString::fromUtf8(text));
    return list;
}

} // namespace

// Fixture for two ways of testing: Count runs the counting directly on the open family, and the
// menu tests go through the main window and the statistics window. The hook that would open the
// person editor is replaced by one that only records the persons, so a picked term opens no dialog
// unless a test puts the kept hook back.
class StatisticsTest : public PlaceManagerTest
{
protected:
    // The edit hook is read after the base class has set up, so the one put aside is the one in
    // force for the opened main window. The replacement captures this and must therefore not
    // outlive the fixture.
    void SetUp() override
    {
        InstallStatistics();
        PlaceManagerTest::SetUp();
        keptEditHook = EditorHooks().EditPerson;
        EditorHooks().EditPerson = [this](TPerson *person) { edited << person; };
    }
    // Puts the hook back first, since the recording one points into this fixture. The person group
    // and the statistics are cleared before the base class takes down its part.
    void TearDown() override
    {
        EditorHooks().EditPerson = keptEditHook;
        ClearPersonGroup(CurrentFamily());
        ReleaseStatistics();
        PlaceManagerTest::TearDown();
    }
    // Counts over the person chain without window or question and returns the entries as a map.
    // The sum goes to total when a pointer is given; withoutCause stands for the answer Yes that
    // the menu command asks for before it counts causes of death.
    TCounts Count(int tag, int *total = nullptr, bool withoutCause = false)
    {
        TStatisticList list;
        const int sum =
            CountStatisticOverChain(tag, list, CurrentFamily().PersonChainHead, withoutCause, false);
        if (total)
            *total = sum;
        return countsOf(list);
    }

    // The persons handed to the edit hook, in the order of the calls. The pointers are borrowed
    // from the open family and are not deleted here.
    QList<TPerson *> edited;
    // The hook found in SetUp. TearDown restores it, and a test that needs the real editor can
    // install it earlier.
    std::function<void(TPerson *)> keptEditHook;
};

// Runs the countings against the small family and checks the entries and the returned sum
// separately. The sum counts values, not persons: the given names give 6 for five persons because
// Anna Maria_ yields two names, and both spellings of Anna's occupation count, giving 2 for a
// single person.
TEST_F(StatisticsTest, EachStatisticCountsTheValuesOfTheFamily)
{
    Open(kStatisticsTestFamily);
    const QString years = u' ' + GetLangText("years");
    struct Case {
        int tag;
        TCounts expected;
        int total;
    };
    // The age cases rest on dates. Bernd, 1895 to 1940, is 45 and falls into 40 - 49. Anna's first
    // marriage is the earliest by date, 1919 at 19, although F1 of 1922 is named first in her
    // record. Bernd marries at 27. Emil has a marriage but no birth, so the male sum stays at 1.
    // The unknown tag 99 has to give an empty list and 0.
    const Case cases[] = {
        {StatSex, {{GetLangText("female"), 1}, {GetLangText("male"), 3}, {GetLangText("unknown"), 1}}, 5},
        // MÜLLER was met first; case does not split the entry.
        {StatSurname,
         {{QStringLiteral("MÜLLER"), 2}, {QStringLiteral("Schmidt"), 2}, {QStringLiteral("Ohnedatum"), 1}},
         5},
        {StatGivenNames,
         {{QStringLiteral("Anna"), 1},
          {QStringLiteral("Maria"), 1},
          {QStringLiteral("Bernd"), 1},
          {QStringLiteral("Carl"), 1},
          {QStringLiteral("Dora"), 1},
          {QStringLiteral("Emil"), 1}},
         6},
        // Places are counted as written (case aside) and tidied afterwards.
        {StatPlaces, {{QStringLiteral("Neustadt, Hessen"), 1}, {QStringLiteral("neustadt"), 1}}, 2},
        {StatOccupations, {{QStringLiteral("Bäckerin"), 2}}, 2},
        {StatReligion, {{QStringLiteral("rk"), 1}}, 1},
        {StatChildren, {{QStringLiteral("0"), 3}, {QStringLiteral("1"), 2}}, 5},
        {StatAgeOfDead,
         {{QStringLiteral("40 - 49") + years, 1},
          {QStringLiteral("50 - 59") + years, 1},
          {QStringLiteral("60 - 69") + years, 1}},
         3},
        {StatAgeAtFirstMarriageFemale, {{QStringLiteral("15 - 19") + years, 1}}, 1},
        {StatAgeAtFirstMarriageMale, {{QStringLiteral("25 - 29") + years, 1}}, 1},
        {StatAgeAtFirstChildFemale, {{QStringLiteral("25 - 29") + years, 1}}, 1},
        {StatAgeAtFirstChildMale, {{QStringLiteral("30 - 34") + years, 1}}, 1},
        {StatCauseOfDeath, {{QStringLiteral("Typhus"), 1}}, 1},
        {99, {}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        // Starts at a value no counting is expected to return, so the 0 for tag 99 must really
        // come from the call.
        int total = -1;
        EXPECT_EQ(Count(c.tag, &total), c.expected);
        EXPECT_EQ(total, c.total);
    }
    // With the without-flag the deaths without a cause count too.
    int total = 0;
    // Bernd and Carl have a death without a cause and make up the 2. Dora and Emil have no death
    // record and stay out, so the sum is 3 and not 5.
    EXPECT_EQ(Count(StatCauseOfDeath, &total, true),
              (TCounts{{QStringLiteral("Typhus"), 1}, {GetLangText("Without"), 2}}));
    EXPECT_EQ(total, 3);
    // Everyone is either living or dead.
    const TCounts living = Count(StatLivingState, &total);
    EXPECT_EQ(total, 5);
    EXPECT_EQ(living.at(GetLangText("living")), 1); // Dora; Emil without any date is not taken for living
}

// Both ends of a band belong to it: 9 is still in 0 - 9, 10 opens the next one, and 24 is the last
// age of 20 - 24. No family is needed, so this test does without the fixture.
TEST(StatisticBands, AgesFallIntoTheirBands)
{
    const QString years = u' ' + GetLangText("years");
    EXPECT_EQ(TenYearBand(0), QStringLiteral("0 - 9") + years);
    EXPECT_EQ(TenYearBand(9), QStringLiteral("0 - 9") + years);
    EXPECT_EQ(TenYearBand(10), QStringLiteral("10 - 19") + years);
    EXPECT_EQ(FiveYearBand(24), QStringLiteral("20 - 24") + years);
}

// Fills the window directly with made-up lists, so order, pie shares and the empty state can be
// checked apart from any counting. Later calls of Fill replace what the earlier ones showed, and
// the window is reused throughout.
TEST_F(StatisticsTest, TheWindowSortsTheTableAndCutsThePieAfterEightValues)
{
    Open(kStatisticsTestFamily);
    TStatistikForm &window = StatistikForm();
    // Equal counts in text order without regard to case.
    TStatisticList names = listOf({{"carl", 1}, {"Berta", 1}, {"anna", 1}, {"Zeno", 2}});
    // Zeno comes first because 2 is the highest count, though it is last by text. A comparison
    // that minds case would put Berta before anna. The counts 2 + 1 + 1 + 1 give the 5 passed as
    // the number of persons.
    window.Fill(QStringLiteral("T"), QStringLiteral("H"), 5, names);
    QStringList column;
    for (int row = 0; row < window.StringGrid1->rowCount(); ++row)
        column << window.StringGrid1->item(row, 1)->text();
    EXPECT_EQ(column, (QStringList{"Zeno", "anna", "Berta", "carl"}));
    EXPECT_EQ(window.windowTitle(), GetLangText("Statistics") + QStringLiteral(" - T"));
    EXPECT_EQ(window._xofy->text(), FormatLangTextCountCount("XofYPersons", 5, 5));

    struct Case {
        int entries;
        QString ninthCaption;
        int ninthValue;
    };
    // Index 8 is the ninth slice. With 8 entries it is empty; with 9 it still shows the ninth
    // entry itself, 100 / 9 rounded to 11; with 12 it gathers the last four as the rest, 4 / 12 or
    // 33 %. That 33 comes from the counts: 100 less eight slices rounded to 8 would be 36.
    for (const Case &c :
         {Case{8, QString(), 0}, Case{9, QStringLiteral("v8"), 11}, Case{12, GetLangText("Rest"), 33}}) {
        SCOPED_TRACE(c.entries);
        TStatisticList list;
        // The texts occur once each, so the order is by text alone, and v0 to v8 sort by their
        // digit. That is why the ninth caption for 9 entries is v8.
        for (int i = 0; i < c.entries; ++i)
            list.Add(QStringLiteral("v%1").arg(i));
        window.Fill(QStringLiteral("T"), QStringLiteral("H"), c.entries, list, true);
        EXPECT_EQ(window.PieChart->Caption(8), c.ninthCaption);
        EXPECT_EQ(window.PieChart->Value(8), c.ninthValue);
        EXPECT_EQ(window.PieChart->Value(0), int(100.0 / c.entries + 0.5));
    }
    // Shares are rounded half up: 1 of 8 is 12.5 % and shows as 13.
    TStatisticList eighth = listOf({{"a", 1}, {"b", 7}});
    // The larger count leads, so b has index 0 and a has index 1. 7 of 8 is 87.5 % and becomes 88;
    // the rounded shares add up to 101 and are not evened out.
    window.Fill(QStringLiteral("T"), QStringLiteral("H"), 8, eighth);
    EXPECT_EQ(window.PieChart->Value(1), 13);
    EXPECT_EQ(window.PieChart->Value(0), 88);

    // Nothing counted: no chart, no saving, only the header row.
    TStatisticList empty;
    window.Fill(QStringLiteral("T"), QStringLiteral("H"), 0, empty);
    // isHidden asks for the widget's own state. isVisible would be false as well merely because
    // the window is not on the screen.
    EXPECT_TRUE(window.PieChart->isHidden());
    EXPECT_TRUE(window.Speichern->isHidden());
    // The column titles are not a row of the grid, so an empty table has 0 rows, and row 0
    // elsewhere in these tests is the first entry.
    EXPECT_EQ(window.StringGrid1->rowCount(), 0);
}

// Checks that the search behind a term agrees with the counting: case is ignored, the tidied text
// Neustadt, Hessen leads back to the person whose place is written with an empty part between the
// commas, and the word for a missing cause finds the two deaths without one. A term nobody has
// gives an empty group.
TEST_F(StatisticsTest, ATermClickFindsEveryPersonTheCountCounted)
{
    Open(kStatisticsTestFamily);
    TStatistikForm &window = StatistikForm();
    struct Case {
        int tag;
        QString term;
        QStringList persons;
    };
    const Case cases[] = {
        {StatSurname, QStringLiteral("MÜLLER"), {"@I1@", "@I2@"}},
        {StatSurname, QStringLiteral("müller"), {"@I1@", "@I2@"}},
        {StatPlaces, QStringLiteral("Neustadt, Hessen"), {"@I1@"}},
        {StatCauseOfDeath, GetLangText("Without"), {"@I2@", "@I3@"}},
        {StatSurname, QStringLiteral("Niemand"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.term.toStdString());
        // The window searches under the tag set last, so the tag has to be set before the click;
        // the same text could mean a surname or a place.
        window.SetTag(c.tag);
        window.show();
        window.TagCloudTagClick(c.term);
        // A click on a term closes the window by itself; the persons found are left in the
        // family's person group.
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(wzhtest::PersonGroupXrefs(), c.persons);
        // Empties the group between the cases, so that the empty list expected for Niemand cannot
        // be mixed up with persons of an earlier case.
        ClearPersonGroup(CurrentFamily());
    }
}

// Goes the whole way from the menu item through the window to the editor hook, three times:
// surnames with a click in the cloud, causes of death with the question before them, and places
// with their longer summary line.
TEST_F(StatisticsTest, TheMenuShowsTheWindowAndOpensThePersonsOfAClickedTerm)
{
    Open(kStatisticsTestFamily);
    form->UpdateMenuStates();
    QAction *names = form->Item("Geburtsnamen1");
    ASSERT_TRUE(names->isEnabled());
    // The menu action carries the tag of its statistic as data, so a wrong number there would open
    // another statistic under the right name.
    EXPECT_EQ(names->data().toInt(), StatSurname);
    EXPECT_EQ(form->Item("Todesursachen1")->data().toInt(), StatCauseOfDeath);

    QStringList shownRows;
    // The callback has to be registered before the menu item is triggered, because the window is
    // worked and closed while trigger runs. The results are read directly after it.
    OnceShown<TStatistikForm>([&](TStatistikForm *window) {
        for (int row = 0; row < window->StringGrid1->rowCount(); ++row)
            shownRows << window->StringGrid1->item(row, 1)->text() + u'=' +
                             window->StringGrid1->item(row, 2)->text();
        // Click the term in the cloud as the user does.
        window->PageControl1->setCurrentWidget(window->TabSheet3);
        const auto &items = window->TagCloud->Items();
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].Caption == QStringLiteral("MÜLLER")) {
                int page = 0;
                // The cloud is spread over pages, and a rectangle holds only on its own page.
                // ItemRect therefore also reports the page, which must be made current before the
                // centre of the rectangle is clicked.
                const QRect rect = window->TagCloud->ItemRect(i, &page);
                window->TagCloud->SetCurrentPage(page);
                QTest::mouseClick(window->TagCloud, Qt::LeftButton, {}, rect.center());
            }
        }
    });
    names->trigger();
    EXPECT_EQ(shownRows, (QStringList{"MÜLLER=2", "Schmidt=2", "Ohnedatum=1"}));
    // MÜLLER stands for two persons, but the hook is called once, with the first of them, @I1@.
    // Afterwards the person group has been dissolved again.
    ASSERT_EQ(edited.size(), 1);
    EXPECT_EQ(edited[0]->GetXref(), QByteArray("@I1@"));
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);

    // Causes of death ask first; Yes counts the deaths without a cause as well.
    edited.clear();
    // Supplies the answer Yes for the one question expected; Count below confirms that exactly one
    // box came up.
    TScriptedMessageBoxes boxes{IDYES};
    QString summary;
    OnceShown<TStatistikForm>([&](TStatistikForm *window) {
        summary = window->_xofy->text();
        window->OK->click();
    });
    form->Item("Todesursachen1")->trigger();
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(summary.contains(GetLangText("Death"))) << summary.toStdString();
    EXPECT_TRUE(edited.isEmpty());

    // The places say how many places the entries name: three entries of two places.
    Person("@I2@")->GetIndiNode()->AddValueAt("BURI.PLAC", QStringLiteral("Neustadt"));
    // With Bernd's burial there are three place entries: Anna's birth place, neustadt and
    // Neustadt. The last two differ only in case and share a row, so the table has 2 rows.
    QStringList places;
    OnceShown<TStatistikForm>([&](TStatistikForm *window) {
        summary = window->_xofy->text();
        for (int row = 0; row < window->StringGrid1->rowCount(); ++row)
            places << window->StringGrid1->item(row, 1)->text();
        window->OK->click();
    });
    form->Item("Orte1")->trigger();
    EXPECT_EQ(places.size(), 2) << places.join(u'|').toStdString();
    // The expected line is put together from language texts: 2 places, then in brackets 3 entries
    // from 5 persons. section cuts the entries text after its second number placeholder, so only
    // the wording that follows it is used.
    EXPECT_EQ(summary, QStringLiteral("2 ") + GetLangText("Places") + QStringLiteral(" (3 ") +
                           GetLangText("XValuesFromYEntries").section(QStringLiteral("%d "), 2) + u' ' +
                           FormatLangTextCount("FromXPersons", 5))
        << summary.toStdString();
}

// A date the program keeps as a text counts for no age: Anna, born about 1860 and died on the
// 31st of February 1900, and Bernd, died "(vor 1900)", are in no age band of the window; Carl,
// with real dates, is.
TEST_F(StatisticsTest, ADateKeptAsTextCountsInNoAgeBand)
{
    Open("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 SEX F\n1 BIRT\n2 DATE ABT 1860\n"
         "1 DEAT\n2 DATE 31 FEB 1900\n"
         "0 @I2@ INDI\n1 NAME Bernd /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1858\n1 DEAT\n2 DATE (vor 1900)\n"
         "0 @I3@ INDI\n1 NAME Carl /Alt/\n1 SEX M\n1 BIRT\n2 DATE 1880\n1 DEAT\n2 DATE 1925");
    const QString years = u' ' + GetLangText("years");
    // Triggers the given menu item, notes the rows as text=count while the window is up, and
    // closes it with OK. The list is filled by reference before trigger returns.
    const auto rowsOf = [this](const char *item) {
        QStringList rows;
        OnceShown<TStatistikForm>([&](TStatistikForm *window) {
            for (int row = 0; row < window->StringGrid1->rowCount(); ++row)
                rows << window->StringGrid1->item(row, 1)->text() + u'=' +
                            window->StringGrid1->item(row, 2)->text();
            window->OK->click();
        });
        form->Item(item)->trigger();
        return rows;
    };
    // Carl is 45. By their bare years Anna (1860 to 1900) and Bernd (1858 to 1900) would be 40 and
    // 42 and land in the same band, so counting them by mistake would show as =2 or =3.
    EXPECT_EQ(rowsOf("AlterVerstorbene1"),
              QStringList{QStringLiteral("40 - 49") + years + QStringLiteral("=1")});
}

// A picked term makes its persons current one after another in the editor. This test cancels there
// and checks that the family and the navigator both end on the person they had before, and that
// the group is gone.
TEST_F(StatisticsTest, CancellingTheEditorOnPickedPersonsLeavesTheNavigatorOnItsPerson)
{
    Open(kStatisticsTestFamily);
    EditorHooks().EditPerson = keptEditHook; // the real editor
    TPerson *emil = Person("@I5@");
    // Emil is no Schmidt, so a navigator left on a picked person would be noticed. The family's
    // current person and the navigator's centre are set separately, and both are checked at the
    // end.
    CurrentFamily().MoveCurrentPerson(emil);
    form->ShowPerson(emil);
    TPerson *inEditor = nullptr;
    OnceShown<TStatistikForm>([&](TStatistikForm *window) {
        // The inner callback must be in place before the term is clicked, since the editor comes
        // up as a result of that click. It notes the current person before it cancels: Carl, the
        // first Schmidt of the family.
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            inEditor = CurrentFamily().CurrentPerson;
            editor->reject();
        });
        window->TagCloudTagClick(QStringLiteral("Schmidt"));
    });
    form->Item("Geburtsnamen1")->trigger();
    EXPECT_EQ(inEditor, Person("@I3@"));
    EXPECT_EQ(CurrentFamily().CurrentPerson, emil);
    EXPECT_EQ(form->NavigatorPanel->Model().Centre(), emil);
    EXPECT_EQ(CurrentFamily().PersonGroupHead, nullptr);
}

// The table is written as the family's CSV export writes: in the ANSI code page with the list
// separator while every text fits it, else in UTF-16 after its byte-order mark with TAB.
TEST_F(StatisticsTest, TheTableIsSavedAsCsvThatReadsBackCellForCell)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";
    Open(kStatisticsTestFamily);
    TStatistikForm &window = StatistikForm();
    struct Case {
        const char *name;
        TStatisticList list;
        QByteArray start;
    };
    // The Latin texts contain quotes, a semicolon and a comma, which would break the columns if
    // they were not quoted. The Cyrillic start is given with its length of 6 because it contains
    // zero bytes, at which a plain C string would end.
    Case cases[] = {
        {"latin", listOf({{"Müller \"der Alte\"", 2}, {"Schmidt; Sohn, Köln", 1}}), QByteArray("\"Name\"")},
        {"cyrillic", listOf({{"Иванов", 2}, {"Say \"hi\"", 1}}), QByteArray("\xFF\xFE\"\0N\0", 6)},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        window.Fill(QStringLiteral("Namen"), QStringLiteral("Name"), 3, c.list);
        // The file should hold the header and then text and count for each grid row. Grid column 0
        // is not part of it, and the script insists on exactly two cells a row.
        QStringList expected{QStringLiteral("Name"), GetLangText("Count")};
        for (int row = 0; row < window.StringGrid1->rowCount(); ++row)
            expected << window.StringGrid1->item(row, 1)->text() << window.StringGrid1->item(row, 2)->text();
        const QString path = folder.filePath(QString::fromLatin1(c.name) + QStringLiteral(".csv"));
        ASSERT_TRUE(window.SaveToFile(path, TStatistikForm::SaveCsv));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.left(16).toHex().toStdString();
        // Read by its encoding as a spreadsheet program does: two columns a row.
        const char *script = "import csv, io, json, sys\n"
                             "raw = open(sys.argv[1], 'rb').read()\n"
                             "if raw.startswith(b'\\xff\\xfe'):\n"
                             "    text, sep = raw[2:].decode('utf-16-le'), '\\t'\n"
                             "else:\n"
                             "    text, sep = raw.decode('cp1252'), sys.argv[2]\n"
                             "rows = list(csv.reader(io.StringIO(text, newline=''), delimiter=sep))\n"
                             "assert all(len(row) == 2 for row in rows), rows\n"
                             "print(json.dumps([cell for row in rows for cell in row]))\n";
        QProcess process;
        // The script gets the path and the list separator as its two arguments. It prints the
        // cells as JSON, in which Python escapes characters outside ASCII, so the result does not
        // depend on the encoding of its output.
        process.start(python,
                      {QStringLiteral("-c"), QString::fromLatin1(script), path, QString(CsvListSeparator())});
        ASSERT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        const QJsonArray cells = QJsonDocument::fromJson(process.readAllStandardOutput()).array();
        QStringList read;
        for (const auto &cell : cells)
            read << cell.toString();
        EXPECT_EQ(read, expected);
    }
}

// LibreOffice reads a table with Cyrillic values into its two columns by its own default import.
TEST_F(StatisticsTest, LibreOfficeReadsTheTableInColumns)
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed";
    Open(kStatisticsTestFamily);
    TStatistikForm &window = StatistikForm();
    TStatisticList list = listOf({{"Иванов", 2}, {"Müller", 1}});
    window.Fill(QStringLiteral("Namen"), QStringLiteral("Name"), 3, list);
    const QString path = folder.filePath(QStringLiteral("namen.csv"));
    ASSERT_TRUE(window.SaveToFile(path, TStatistikForm::SaveCsv));
    // Read as LibreOffice's text import reads a file that starts with the UTF-16 byte-order mark
    // and separates by TAB (Unicode, TAB; its command line does not look at the mark itself), and
    // written back as a plain UTF-8 CSV file with commas.
    const QString out = folder.filePath(QStringLiteral("out"));
    QProcess process;
    // A profile of its own in the test folder keeps the run apart from the user's LibreOffice
    // settings. In the output filter 44 and 34 are the comma and the double quote.
    process.start(soffice,
                  {QStringLiteral("-env:UserInstallation=file://") + folder.filePath(QStringLiteral("lo")),
                   QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:9,34,65535"),
                   QStringLiteral("--convert-to"),
                   QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                   out, path});
    ASSERT_TRUE(process.waitForFinished(120000));
    QFile converted(out + QStringLiteral("/namen.csv"));
    // A missing output file is taken as a LibreOffice without Calc and skips the test, so a failed
    // conversion is not reported as an error here.
    if (!converted.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "LibreOffice cannot read CSV files here (its Calc is not installed): "
                     << process.readAllStandardError().toStdString();
    // Empty parts are skipped so that the line end after the last row does not count. That leaves
    // the header and two entries, the higher count first.
    const QStringList lines =
        QString::fromUtf8(converted.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].trimmed(), QStringLiteral("Иванов,2"));
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("Müller,1"));
}

// Saves the pie page and the cloud page in five picture formats and reads them back. SaveToFile
// takes the page that is current, so the page is switched before saving.
TEST_F(StatisticsTest, ChartAndCloudAreSavedAsPicturesOfEveryKind)
{
    Open(kStatisticsTestFamily);
    TStatistikForm &window = StatistikForm();
    TStatisticList list;
    // So many terms with equal counts are needed to fill more than one cloud page at this window
    // size; the check on pages below makes sure that they do.
    for (int i = 0; i < 400; ++i)
        list.Add(QStringLiteral("Begriff%1").arg(i));
    window.Fill(QStringLiteral("T"), QStringLiteral("H"), 400, list, true);
    window.resize(640, 480);
    window.show();
    QApplication::processEvents();
    struct Case {
        int kind;
        const char *suffix;
    };
    for (QWidget *page : {window.TabSheet1, window.TabSheet3}) {
        window.PageControl1->setCurrentWidget(page);
        QApplication::processEvents();
        const int pages = window.TagCloud->PageCount();
        for (const Case &c : {Case{TStatistikForm::SaveBmp, "bmp"}, Case{TStatistikForm::SaveGif, "gif"},
                              Case{TStatistikForm::SaveJpeg, "jpg"}, Case{TStatistikForm::SavePng, "png"},
                              Case{TStatistikForm::SaveTiff, "tif"}}) {
            SCOPED_TRACE(c.suffix);
            const QString path = folder.filePath(page->objectName() + u'.' + QString::fromLatin1(c.suffix));
            ASSERT_TRUE(window.SaveToFile(path, c.kind));
            QImageReader reader(path);
            const QImage picture = reader.read();
            ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
            if (page == window.TabSheet3) {
                EXPECT_GT(pages, 1);
                // A saved cloud holds its pages one below the other: a panel 300 high with 3 pages
                // gives a picture 900 high and no wider than the panel.
                EXPECT_EQ(picture.height(), window.TagCloudPanel->height() * pages);
                EXPECT_EQ(picture.width(), window.TagCloudPanel->width());
            }
        }
    }
    window.hide();
}

// Counts sexes and occupations from the raw lines of the file, then lets the program open the same
// file and compares. It is skipped when the file is not there.
TEST_F(StatisticsTest, CountsOnALargeFileAgreeWithCountsMadeFromItsLines)
{
    const QString dir = wzhtest::gedcomDir();
    const QString path = dir + QStringLiteral("/large/Queen.ged");
    if (dir.isEmpty() || !QFile::exists(path))
        GTEST_SKIP() << "large/Queen.ged is missing";
    // The sexes and occupations straight from the file's lines.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int males = 0, females = 0, others = 0;
    std::map<QString, int> occupations;
    bool inPerson = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // A line of level 0 starts a new record, so SEX and OCCU lines count only until the next
        // one, and those outside a person record are left out.
        if (line.startsWith(QLatin1String("0 ")))
            inPerson = line.endsWith(QLatin1String(" INDI"));
        else if (inPerson && line.startsWith(QLatin1String("1 SEX"))) {
            // The conditional picks the counter itself, which is then raised. An empty value after
            // the tag goes to others.
            const QString sex = line.mid(5).trimmed();
            (sex.startsWith(u'M', Qt::CaseInsensitive)   ? males
             : sex.startsWith(u'F', Qt::CaseInsensitive) ? females
                                                         : others)++;
        } else if (inPerson && line.startsWith(QLatin1String("1 OCCU "))) {
            const QString value = line.mid(7).trimmed();
            // Empty occupations are left out. Folding the case matches the program, which keeps
            // spellings that differ only in case as one entry.
            if (!value.isEmpty())
                ++occupations[value.toCaseFolded()];
        }
    }
    // Marks the family as unchanged before another file is opened, since the scripted boxes below
    // hold no answer for a question.
    SetFamilyDataChanged(false);
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(path));
    int total = 0;
    const TCounts sexes = Count(StatSex, &total);
    EXPECT_EQ(total, males + females + others);
    // at throws for a missing key, so a sex that does not occur is taken as 0.
    EXPECT_EQ(sexes.count(GetLangText("male")) ? sexes.at(GetLangText("male")) : 0, males);
    EXPECT_EQ(sexes.count(GetLangText("female")) ? sexes.at(GetLangText("female")) : 0, females);
    std::map<QString, int> counted;
    for (const auto &[text, count] : Count(StatOccupations))
        counted[text.toCaseFolded()] += count;
    EXPECT_EQ(counted, occupations);
    // Keeps the comparison from passing on two empty counts.
    EXPECT_GT(males, 1000);
}

// Saved through the window's own save dialog: the table as UTF-8, then the offer to open it;
// a picture named ".png" while the Bitmap filter stands preselected is a PNG picture.
TEST_F(StatisticsTest, TheSaveDialogWritesWhatTheTypedNameAsks)
{
    Open(kStatisticsTestFamily);
    QStringList offered;
    // The first function notes the path offered for opening; it is asked even though the question
    // is then answered with No.
    SetOutputFileOpening({[&](const QString &path) {
                              offered << path;
                              return true;
                          },
                          [](const QString &) { return true; }});
    struct Case {
        const char *name;
        bool table;
        QByteArray format; // of the picture, empty for the CSV file
    };
    const Case cases[] = {{"namen.csv", true, {}}, {"torte.png", false, "png"}, {"torte2.JPEG", false, "jpeg"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        QString preselected;
        OnceShown<TStatistikForm>([&](TStatistikForm *window) {
            window->PageControl1->setCurrentWidget(c.table ? window->TabSheet2 : window->TabSheet1);
            // The file dialog opens inside the click on Speichern, so its callback is set up
            // before that click. OK afterwards closes the statistics window and lets trigger
            // return.
            OnceShown<QFileDialog>([&](QFileDialog *dialog) {
                preselected = dialog->selectedNameFilter();
                // The name typed into the dialog's name field, as the user does.
                auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                ASSERT_TRUE(name);
                dialog->setDirectory(folder.path());
                name->setText(QString::fromLatin1(c.name));
                // accept is protected in QFileDialog and is therefore called by its name.
                QMetaObject::invokeMethod(dialog, "accept");
            });
            window->Speichern->click();
            window->OK->click();
        });
        offered.clear();
        TScriptedMessageBoxes boxes{IDNO}; // not opened now
        form->Item("Geburtsnamen1")->trigger();
        EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OpenOutputFileNow")});
        EXPECT_EQ(offered, QStringList{path}) << offered.join(u' ').toStdString();
        EXPECT_TRUE(preselected.contains(c.table ? QStringLiteral("csv") : QStringLiteral("bmp")))
            << preselected.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (c.format.isEmpty()) {
            // \xDC is Ü in the ANSI code page, where it takes one byte. The row ends with CR LF.
            const QByteArray cells =
                QByteArray("\"M\xDCLLER\"") + CsvListSeparator().toLatin1() + "\"2\"\r\n";
            EXPECT_TRUE(bytes.contains(cells)) << bytes.toStdString();
        } else {
            // The file was read to its end above, so the reader has to start again from the
            // beginning.
            file.seek(0);
            EXPECT_EQ(QImageReader(&file).format(), c.format);
        }
    }
    // The functions refer to the local list offered and must be replaced before it goes out of
    // scope.
    SetOutputFileOpening({});
}
