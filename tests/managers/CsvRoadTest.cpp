// The CSV road through the real main window: File → Save as → CSV with the question before what
// CSV cannot hold is left out, File → Open → CSV, and what the file keeps of a family made in
// the windows (parents' statuses, notes of several paragraphs, place records).
#include "PlaceManagerSupport.h"

#include "common/BadInputFiles.h"
#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "mainwindow/GedcomFehlerForm.h"
#include "foundation/DateTriples.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/MsgBoxForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using wzhtest::OnceShown;
using wzhtest::TDialogGuard;

namespace
{

// Karl and Elisabeth with their daughter Sabine, whose parents' statuses the editor sets.
const char *const kCsvRoadFamily = "0 @I1@ INDI\n1 NAME Karl /Müller/\n1 SEX M\n1 FAMS @F1@\n"
                                   "0 @I2@ INDI\n1 NAME Elisabeth /Hoffmann/\n1 SEX F\n1 FAMS @F1@\n"
                                   "0 @I3@ INDI\n1 NAME Sabine /Müller/\n1 SEX F\n1 FAMC @F1@\n"
                                   "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@";

// The status "adoptiert" in both status lists of the editor's parents page.
const std::pair<int, int> kAdoptedByBoth{1, 1};

class CsvRoadTest : public PlaceManagerTest
{
protected:
    void SetUp() override
    {
        PlaceManagerTest::SetUp();
        Settings().Allgemein.InputMode = 2; // the complete input mode shows the parents page
        keptCsvWarning = Settings().Allgemein.ShowCsvWarning;
        StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, true);
        // No program for the written file: the window does not offer to open it.
        SetOutputFileOpening({[](const QString &) { return false; }, [](const QString &) { return false; }});
    }
    void TearDown() override
    {
        SetOutputFileOpening({});
        StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, keptCsvWarning);
        PlaceManagerTest::TearDown();
    }

    /// File → Save as → CSV into the path. `question` gets the text of the question before the
    /// save when one is expected (answered Yes, or No with `refuse`); any other dialog fails.
    void SaveAsCsv(const QString &path, QString *question = nullptr, bool refuse = false)
    {
        TScriptedMessageBoxes boxes; // no plain message box
        TScriptedFileDialogs dialogs{path};
        {
            TDialogGuard guard;
            if (question) {
                guard.Expect<TMsgBoxForm>([question, refuse](TMsgBoxForm *box) {
                    *question = box->MessageText();
                    (refuse ? box->MsgBoxNo : box->MsgBoxYes)->click();
                });
            }
            form->Item("CSVDatei1")->trigger();
        }
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    /// File → Open → CSV of the path in place of the family (which the CSV file was made of, so
    /// its changes are not saved first). The import report shows and is closed with OK; its
    /// lines as the list shows them go to `report`.
    void OpenCsv(const QString &path, QStringList *report = nullptr)
    {
        SetFamilyDataChanged(false);
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{path};
        // The quiet program keeps the report away; a user sees it after every open.
        StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, true);
        {
            TDialogGuard guard;
            guard.Expect<TGedcomFehlerForm>([report](TGedcomFehlerForm *window) {
                for (QListWidget *list : {window->AllgemeinList, window->IgnoriertList}) {
                    for (int i = 0; report && i < list->count(); ++i)
                        *report << list->item(i)->text();
                }
                window->OK->click();
            });
            form->Item("CSVDatei2")->trigger();
        }
        StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, false);
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        ASSERT_EQ(OpenFamilyFileName(), path);
    }
    /// File → Open → GEDCOM of a file (its import report answered).
    void OpenGedcom(const QString &path)
    {
        SetFamilyDataChanged(false);
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{path};
        {
            TDialogGuard guard;
            guard.Expect<TGedcomFehlerForm>([](TGedcomFehlerForm *window) { window->OK->click(); },
                                            TDialogGuard::Any);
            form->Item("GEDCOMDatei1")->trigger();
        }
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        ASSERT_EQ(OpenFamilyFileName(), path);
    }
    /// File → Save as → GEDCOM into the path; the text written.
    QString SaveAsGedcom(const QString &path)
    {
        CurrentFamily().Database->SetSubmitter(QStringLiteral("Hans Forscher"));
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{path};
        {
            TDialogGuard guard;
            form->Item("GEDCOMDatei2")->trigger();
        }
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
        return QString::fromUtf8(Bytes(path)).remove(u'\r');
    }
    /// A reproducer of the shared bad-input files saved as CSV (the question answered Yes) and
    /// opened again; false when the shared files are missing.
    bool RoundTrip(const char *name, QString *question = nullptr, QStringList *report = nullptr)
    {
        const QString ged = wzhtest::badInputFile(name);
        if (ged.isEmpty())
            return false;
        OpenGedcom(ged);
        const QString csv = folder.filePath(QStringLiteral("family.csv"));
        QString asked;
        SaveAsCsv(csv, &asked);
        if (question)
            *question = asked;
        OpenCsv(csv, report);
        return true;
    }
    /// The children of the family as given names, in its order.
    static QStringList Children(const TMyData *family)
    {
        QStringList names;
        for (int i = 0; family && i < family->GetChildCount(); ++i) {
            const TMyData *line = family->GetChild(i);
            if (const TPerson *child = line->GetTag() == "CHIL"
                                           ? CurrentFamily().Database->FindPerson(QStringView(line->GetValue()))
                                           : nullptr)
                names << child->GetValueAt("NAME.GIVN");
        }
        return names;
    }
    /// The person of the given names.
    static TPerson *Named(const QString &given)
    {
        for (TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext())
            if (person->GetValueAt("NAME.GIVN") == given)
                return person;
        return nullptr;
    }
    /// Runs `act` in the editor of the person on the page, then closes the editor with OK.
    void InEditor(TPerson *person, TEditorStartPage page, const std::function<void(TEingabeForm *)> &act)
    {
        ASSERT_NE(person, nullptr);
        bool shown = false;
        OnceShown<TEingabeForm>([&](TEingabeForm *editor) {
            shown = true;
            act(editor);
            editor->SBtnOK->click();
        });
        EditPersonCommand(form.get(), person, page);
        EXPECT_TRUE(shown);
    }
    /// Keys to the widget that has the focus after `widget` took it.
    static void Keys(QWidget *widget, const std::function<void(QWidget *)> &press)
    {
        // The offscreen platform activates no window by itself.
        widget->window()->activateWindow();
        QApplication::setActiveWindow(widget->window());
        widget->setFocus();
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        ASSERT_EQ(focus, widget);
        press(focus);
    }
    /// The entries of the parents' status lists the editor shows for the person's first
    /// parent pair (0 "leiblich", 1 "adoptiert", ...).
    std::pair<int, int> ShownStatuses(TPerson *person)
    {
        std::pair<int, int> shown{-2, -2};
        InEditor(person, StartPageParents, [&](TEingabeForm *editor) {
            shown = {editor->VaterStatus->currentIndex(), editor->MutterStatus->currentIndex()};
        });
        return shown;
    }
    /// The person's links to parents' families as "family xref: PEDI value".
    static QStringList ParentLinks(const TPerson *person)
    {
        QStringList links;
        for (int i = 0; const TMyData *line = person->GetNthTagNode("FAMC", i); ++i)
            links << line->GetValue() + QStringLiteral(": ") + line->GetValueAt("PEDI");
        return links;
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool keptCsvWarning = true;
};

TEST_F(CsvRoadTest, AnAdoptedDaughterOfACsvFileIsAdoptedByTheParentsItNames)
{
    const QString csv = wzhtest::badInputFile("csv_adopted_child.csv");
    if (csv.isEmpty())
        GTEST_SKIP() << "no shared test files";
    OpenCsv(csv);
    TPerson *sabine = Named(QStringLiteral("Sabine"));
    ASSERT_NE(sabine, nullptr);
    const TMyData *parents = sabine->GetParentFamily(0);
    ASSERT_NE(parents, nullptr);
    TPerson *father = nullptr, *mother = nullptr;
    parents->GetPartners(father, mother);
    EXPECT_EQ(father, Named(QStringLiteral("Karl")));
    EXPECT_EQ(mother, Named(QStringLiteral("Elisabeth")));
    // One link, to the parents' family, carrying the status.
    EXPECT_EQ(ParentLinks(sabine),
              QStringList{QString::fromLatin1(parents->GetXref()) + QStringLiteral(": adopted")});
    EXPECT_EQ(ShownStatuses(sabine), kAdoptedByBoth);

    // Saved as GEDCOM (File → Save as → GEDCOM), the daughter's record has that one link.
    CurrentFamily().Database->SetSubmitter(QStringLiteral("Hans Forscher"));
    const QString ged = folder.filePath(QStringLiteral("adopted.ged"));
    {
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{ged};
        TDialogGuard guard;
        form->Item("GEDCOMDatei2")->trigger();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    const QString text = QString::fromUtf8(Bytes(ged)).remove(u'\r');
    const qsizetype at = text.indexOf(QStringLiteral("1 NAME Sabine"));
    ASSERT_GE(at, 0) << text.toStdString();
    const QString record = text.mid(at, text.indexOf(QStringLiteral("\n0 "), at) - at);
    EXPECT_EQ(record.count(QStringLiteral("1 FAMC")), 1) << record.toStdString();
    EXPECT_TRUE(record.contains(QStringLiteral("1 FAMC ") + QString::fromLatin1(parents->GetXref()) +
                                QStringLiteral("\n2 PEDI adopted")))
        << record.toStdString();
}

TEST_F(CsvRoadTest, StatusesSetInTheEditorComeBackFromTheCsvFile)
{
    // The user picks each parent's status with the arrow key: both "adoptiert", which the
    // family's link keeps for both, or "adoptiert" and "Stiefkind", which each parent's own.
    const std::pair<int, int> cases[] = {kAdoptedByBoth, {1, 2}};
    for (const auto &statuses : cases) {
        SCOPED_TRACE(statuses.second);
        Open(kCsvRoadFamily);
        InEditor(Person("@I3@"), StartPageParents, [&](TEingabeForm *editor) {
            for (const auto &[status, downs] : {std::pair(editor->VaterStatus, statuses.first),
                                                std::pair(editor->MutterStatus, statuses.second)}) {
                Keys(status, [downs = downs](QWidget *focus) {
                    for (int i = 0; i < downs; ++i)
                        QTest::keyClick(focus, Qt::Key_Down);
                });
            }
        });
        ASSERT_EQ(ShownStatuses(Person("@I3@")), statuses);

        const QString csv = folder.filePath(QStringLiteral("family%1.csv").arg(statuses.second));
        SaveAsCsv(csv);
        OpenCsv(csv);
        TPerson *sabine = Named(QStringLiteral("Sabine"));
        ASSERT_NE(sabine, nullptr);
        ASSERT_EQ(ParentLinks(sabine).size(), 1) << ParentLinks(sabine).join(u'|').toStdString();
        EXPECT_EQ(ShownStatuses(sabine), statuses);
    }
}

TEST_F(CsvRoadTest, TheQuestionBeforeACsvSaveNamesThePlaceRecordsAndTheSubmitter)
{
    Open("0 @U1@ SUBM\n1 NAME Hans Forscher\n"
         "0 @I1@ INDI\n1 NAME Karl /Müller/\n1 SEX M\n1 BIRT\n2 DATE 1900\n2 PLAC Altdorf");
    // The postal code typed into the place manager goes into a place record.
    TOrtsverwaltungForm &window = ShowWindow();
    ClickPlace(QStringLiteral("Altdorf"));
    {
        TScriptedMessageBoxes boxes;
        Type(window.PLZEdit, QStringLiteral("01234"));
        window.UebernahmeClick();
        EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
    }
    window.hide();

    const QString csv = folder.filePath(QStringLiteral("family.csv"));
    QString question;
    SaveAsCsv(csv, &question, true);
    EXPECT_FALSE(QFile::exists(csv)) << "No writes nothing";
    for (const QByteArray key : {"SUBM", "CsvPart_LOC", "POST"})
        EXPECT_TRUE(question.contains(GetLangText(key))) << key.constData() << ": " << question.toStdString();

    question.clear();
    SaveAsCsv(csv, &question);
    EXPECT_FALSE(question.isEmpty());
    const QByteArray bytes = Bytes(csv);
    EXPECT_TRUE(bytes.contains("Altdorf"));
    EXPECT_FALSE(bytes.contains("01234")) << "what the question named is left out";

    // With the question switched off in the options, the save asks nothing.
    StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, false);
    QFile::remove(csv);
    SaveAsCsv(csv);
    EXPECT_TRUE(QFile::exists(csv));
}

TEST_F(CsvRoadTest, ANoteOfParagraphsIsWrittenWithTheFilesLineEndsAndReadBackAsTyped)
{
    Open(kCsvRoadFamily);
    InEditor(Person("@I1@"), StartPageNotes, [&](TEingabeForm *editor) {
        Keys(editor->NoteMemo, [](QWidget *focus) {
            QTest::keyClicks(focus, QStringLiteral("Erste Zeile"));
            QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClick(focus, Qt::Key_Return);
            QTest::keyClicks(focus, QStringLiteral("Zweiter Absatz"));
        });
    });
    const QString typed = QStringLiteral("Erste Zeile\n\nZweiter Absatz");

    const QString csv = folder.filePath(QStringLiteral("family.csv"));
    SaveAsCsv(csv);
    const QByteArray bytes = Bytes(csv);
    EXPECT_TRUE(bytes.contains("\"Erste Zeile\r\n\r\nZweiter Absatz\"")) << bytes.toStdString();
    // Every CR of the file begins a CR LF.
    for (qsizetype i = bytes.indexOf('\r'); i >= 0; i = bytes.indexOf('\r', i + 1))
        ASSERT_EQ(bytes.mid(i, 2), QByteArray("\r\n")) << "at " << i << ": " << bytes.toStdString();

    OpenCsv(csv);
    QString shown;
    InEditor(Named(QStringLiteral("Karl")), StartPageNotes,
             [&](TEingabeForm *editor) { shown = editor->NoteMemo->toPlainText(); });
    EXPECT_EQ(shown, typed);
}

// A family with every kind of data the windows keep: what a CSV file holds comes back, and what
// it cannot hold was named by the question before the save.
const char *const kEveryKindOfData =
    "0 @U1@ SUBM\n1 NAME Hans Forscher\n"
    "0 @S1@ SOUR\n1 TITL Kirchenbuch Altdorf\n1 AUTH Pfarramt\n"
    "0 @L1@ _LOC\n1 NAME Altdorf\n1 _POST 01234\n1 MAP\n2 LATI N50.75\n2 LONG E8.5\n"
    "0 @I1@ INDI\n1 NAME Karl /Müller/\n2 GIVN Karl\n2 SURN Müller\n1 SEX M\n"
    "1 BIRT\n2 DATE 1 JAN 1900\n2 PLAC Altdorf\n3 _LOC @L1@\n2 SOUR @S1@\n3 PAGE Seite 12\n"
    "1 CHR\n2 DATE 7 JAN 1900\n2 _GODP Otto Pate\n"
    "1 OCCU Bäcker\n1 RESI\n2 ADDR Hauptstraße 1\n3 CITY Altdorf\n3 POST 01234\n"
    "1 _TODO\n2 DESC Taufbuch lesen\n2 STAT open\n"
    "1 OBJE\n2 FILE bild.jpg\n2 TITL Karl als Kind\n"
    "1 ASSO @I2@\n2 RELA Freund\n1 FAMS @F1@\n"
    "0 @I2@ INDI\n1 NAME Elisabeth /Hoffmann/\n2 GIVN Elisabeth\n2 SURN Hoffmann\n1 SEX F\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Sabine /Müller/\n2 GIVN Sabine\n2 SURN Müller\n1 SEX F\n1 FAMC @F1@\n2 PEDI "
    "adopted\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 MARR\n2 DATE 1925\n2 PLAC Altdorf\n2 _WITN Fritz Zeuge\n"
    "1 CHIL @I3@\n2 _FREL adopted\n2 _MREL adopted";

TEST_F(CsvRoadTest, WhatACsvFileCannotHoldIsNamedBeforeTheSaveAndTheRestComesBack)
{
    Open(kEveryKindOfData);
    struct Kept {
        const char *person; // given name
        const char *path;
    };
    const Kept kept[] = {
        {"Karl", "BIRT.DATE"},      {"Karl", "BIRT.PLAC"},      {"Karl", "BIRT.SOUR.PAGE"},
        {"Karl", "CHR._GODP"},      {"Karl", "OCCU"},           {"Karl", "RESI.ADDR"},
        {"Karl", "RESI.ADDR.CITY"}, {"Karl", "RESI.ADDR.POST"}, {"Karl", "_TODO.DESC"},
        {"Karl", "_TODO.STAT"},     {"Karl", "OBJE.FILE"},      {"Karl", "OBJE.TITL"},
        {"Karl", "ASSO.RELA"},      {"Sabine", "FAMC.PEDI"},
    };
    QStringList before;
    for (const Kept &k : kept)
        before << Named(QString::fromLatin1(k.person))->GetValueAt(k.path);
    const TDateContext dates = CurrentFamily().Dates.Context();
    const auto day = [&dates](const QString &date) {
        int d = 0, m = 0, y = 0;
        DecodeDateText(dates, date, d, m, y);
        return QStringLiteral("%1.%2.%3").arg(d).arg(m).arg(y);
    };

    const QString csv = folder.filePath(QStringLiteral("family.csv"));
    QString question;
    SaveAsCsv(csv, &question);
    // Lost, and named: the submitter, the source record (its title stays the citation's text)
    // and the place record with what it holds (the place's name stays in the events).
    for (const QByteArray key : {"SUBM", "SOUR", "CsvPart_LOC", "POST", "MAP"})
        EXPECT_TRUE(question.contains(GetLangText(key))) << key.constData() << ": " << question.toStdString();

    OpenCsv(csv);
    for (qsizetype i = 0; i < std::size(kept); ++i) {
        const Kept &k = kept[i];
        SCOPED_TRACE(std::string(k.person) + " " + k.path);
        TPerson *person = Named(QString::fromLatin1(k.person));
        ASSERT_NE(person, nullptr);
        ASSERT_FALSE(before[i].isEmpty());
        const QString now = person->GetValueAt(k.path);
        // A date comes back in the program's form of it ("AutoRepairDates").
        if (QByteArray(k.path).endsWith(".DATE"))
            EXPECT_EQ(day(now), day(before[i])) << now.toStdString();
        else
            EXPECT_EQ(now, before[i]);
    }
    // The citation keeps the source's title as its text; the association names its person by
    // the id the file keeps.
    TPerson *karl = Named(QStringLiteral("Karl"));
    EXPECT_EQ(karl->GetValueAt("BIRT.SOUR"), QStringLiteral("Kirchenbuch Altdorf"));
    EXPECT_EQ(karl->GetValueAt("ASSO"), QString::fromLatin1(Named(QStringLiteral("Elisabeth"))->GetXref()));
    const TMyData *marriage = karl->GetFamily(0);
    ASSERT_NE(marriage, nullptr);
    EXPECT_EQ(day(marriage->GetValueAt("MARR.DATE")), day(QStringLiteral("1925")));
    EXPECT_EQ(marriage->GetValueAt("MARR.PLAC"), QStringLiteral("Altdorf"));
    EXPECT_EQ(marriage->GetValueAt("MARR._WITN"), QStringLiteral("Fritz Zeuge"));
    EXPECT_EQ(ShownStatuses(Named(QStringLiteral("Sabine"))), kAdoptedByBoth);
}

// A couple married twice (civil and religious): both marriages come back as marriages of their
// own, and no line is written whose tag is a number.
TEST_F(CsvRoadTest, TheSecondMarriageOfACoupleComesBackAsAMarriage)
{
    if (!RoundTrip("csv_second_marriage.ged"))
        GTEST_SKIP() << "no shared test files";
    const TMyData *family = Named(QStringLiteral("Hans"))->GetFamily(0);
    ASSERT_NE(family, nullptr);
    QStringList marriages;
    for (int i = 0; const TMyData *marriage = family->FindNthChild("MARR", i); ++i)
        marriages << marriage->GetValueAt("TYPE") + u' ' + marriage->GetValueAt("PLAC");
    EXPECT_EQ(marriages, QStringList({"CIVIL Hamburg", "RELI Hamburg"}));
    const QString ged = SaveAsGedcom(folder.filePath(QStringLiteral("again.ged")));
    EXPECT_TRUE(ged.contains(QStringLiteral("1 MARR\n2 DATE 2 MAY 1900\n2 PLAC Hamburg\n2 TYPE RELI")))
        << ged.toStdString();
    static const QRegularExpression numberTag(QStringLiteral("(^|\n)\\d+ \\d+( |\n)"));
    EXPECT_FALSE(ged.contains(numberTag)) << ged.toStdString();
}

// A widow's family without husband (a marriage with a citation) and a family of children alone
// come back; so does a date of two years, as its text.
TEST_F(CsvRoadTest, FamiliesWithoutPartnersAndDatesKeptAsTextComeBack)
{
    if (!RoundTrip("csv_losses.ged"))
        GTEST_SKIP() << "no shared test files";
    const QString ged = SaveAsGedcom(folder.filePath(QStringLiteral("again.ged")));
    EXPECT_TRUE(ged.contains(QStringLiteral("2 DATE (28 Jan 1456-1457)"))) << ged.toStdString();
    TPerson *margaret = Named(QStringLiteral("Margaret"));
    ASSERT_NE(margaret, nullptr);
    ASSERT_EQ(margaret->GetFamilyCount(), 1);
    EXPECT_TRUE(ged.contains(QStringLiteral("1 WIFE ") + QString::fromLatin1(margaret->GetXref()) +
                             QStringLiteral("\n1 MARR\n2 DATE BEF SEP 1560")))
        << ged.toStdString();
    EXPECT_EQ(margaret->GetFamily(0)->GetValueAt("MARR.SOUR.PAGE"), QStringLiteral("p 9"));

    // Siblings without parents stay siblings of one family.
    Open("0 @I1@ INDI\n1 NAME Karl /Waise/\n1 FAMC @F1@\n0 @I2@ INDI\n1 NAME Marie /Waise/\n1 FAMC @F1@\n"
         "0 @F1@ FAM\n1 CHIL @I1@\n1 CHIL @I2@");
    const QString csv = folder.filePath(QStringLiteral("orphans.csv"));
    SaveAsCsv(csv);
    OpenCsv(csv);
    ASSERT_NE(Named(QStringLiteral("Karl")), nullptr);
    const TMyData *family = Named(QStringLiteral("Karl"))->GetParentFamily(0);
    EXPECT_EQ(Children(family), QStringList({"Karl", "Marie"}));
}

// Children entered in an order other than their names' come back in that order.
TEST_F(CsvRoadTest, ChildrenComeBackInTheirFamilysOrder)
{
    Open("0 @I1@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 FAMS @F1@\n0 @I2@ INDI\n1 NAME Berta /Alt/\n1 SEX F\n"
         "1 FAMS @F1@\n0 @I3@ INDI\n1 NAME Karl /Alt/\n1 FAMC @F1@\n0 @I4@ INDI\n1 NAME Marie /Alt/\n1 FAMC @F1@\n"
         "0 @I5@ INDI\n1 NAME Heinrich /Alt/\n1 FAMC @F1@\n0 @I6@ INDI\n1 NAME Emma /Alt/\n1 FAMC @F1@\n"
         "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 CHIL @I3@\n1 CHIL @I4@\n1 CHIL @I5@\n1 CHIL @I6@");
    const QStringList entered{"Karl", "Marie", "Heinrich", "Emma"};
    ASSERT_EQ(Children(Named(QStringLiteral("Otto"))->GetFamily(0)), entered);
    const QString csv = folder.filePath(QStringLiteral("family.csv"));
    SaveAsCsv(csv);
    OpenCsv(csv);
    EXPECT_EQ(Children(Named(QStringLiteral("Otto"))->GetFamily(0)), entered);
}

// The question names, with their counts, what the columns cannot carry: the second citation of
// the birth and the line without value beside the records of other kinds; the one-partner
// family, which comes back, is not among them. The report after the open shows whole lines.
TEST_F(CsvRoadTest, TheQuestionNamesWhatTheColumnsCannotCarry)
{
    QString question;
    QStringList report;
    if (!RoundTrip("csv_losses.ged", &question, &report))
        GTEST_SKIP() << "no shared test files";
    for (const QString &named : {FormatLangTextInt("CsvLossFurtherCitations", 1),
                                 FormatLangTextInt("CsvLossEmptyEntries", 1), GetLangText("SOUR")})
        EXPECT_TRUE(question.contains(named)) << named.toStdString() << ": " << question.toStdString();
    EXPECT_FALSE(question.contains(FormatLangTextInt("CsvLossEmptyFamilies", 1))) << question.toStdString();
    ASSERT_FALSE(report.isEmpty());
    for (const QByteArray key : {"Ignore_NAME_Row", "AssignmentREFN"})
        EXPECT_TRUE(report.contains(GetLangText(key))) << key.constData() << ": " << report.join(u'|').toStdString();
    for (const QString &line : report)
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'…')) << line.toStdString();
}

// Queen.ged links to persons and families the file does not hold. Saved as CSV through the menu,
// the question names those links with their count, and the CSV opened again has none of them.
TEST_F(CsvRoadTest, TheQuestionNamesLinksToPersonsTheFileLacks)
{
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged");
    if (!QFileInfo::exists(sample))
        GTEST_SKIP() << "no Queen.ged among the shared samples";
    OpenGedcom(sample);
    // Partner and child lines naming no person, family lines naming no family.
    const auto danglingLinks = [] {
        int count = 0;
        const TAllData &data = *CurrentFamily().Database;
        for (const char *kind : {"FAM", "INDI"}) {
            const TRecordList *records = data.GetRecordList(kind);
            const bool family = kind[0] == 'F';
            for (int i = 0; records && i < records->Count(); ++i)
                for (int c = 0; c < records->At(i)->GetChildCount(); ++c) {
                    const TMyData *line = records->At(i)->GetChild(c);
                    const QByteArray tag = line->GetTag();
                    const QString value = line->GetValue();
                    if (family ? tag == "HUSB" || tag == "WIFE" || tag == "CHIL" : tag == "FAMS" || tag == "FAMC")
                        count += (family ? !data.FindPerson(QStringView(value))
                                         : !data.FindRecord("FAM", QStringView(value)))
                                     ? 1
                                     : 0;
                }
        }
        return count;
    };
    const int dangling = danglingLinks();
    ASSERT_GT(dangling, 0);
    const QString csv = folder.filePath(QStringLiteral("queen.csv"));
    QString question;
    SaveAsCsv(csv, &question);
    EXPECT_TRUE(question.contains(FormatLangTextInt("CsvLossMissingLinks", dangling))) << question.toStdString();
    OpenCsv(csv);
    EXPECT_EQ(danglingLinks(), 0);
}

} // namespace
