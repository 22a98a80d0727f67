// Reading CSV family files: the field syntax, exported files read back, name and identifier mode.
#include "fileformats/CsvImport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/CsvFile.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"

#include "FamilyFixture.h"

#include "foundation/DateSort.h"
#include "foundation/MessageBox.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QFile>

#include <utility>

#include <gtest/gtest.h>

namespace
{

// Checks CSV reading from single fields up to whole imports. The plain tests call the field and
// column functions on literal text; the fixture tests write a file, import it into CurrentFamily()
// and look at the persons, their links and ImportReport(). The header decides how relatives are
// linked, by identifier or by name, and both ways are covered. Message handler, settings and
// report are global: the fixture's constructor sets the first two and its destructor restores
// them, while the report is read after the import that filled it.
TEST(CsvFields, FieldsAndSeparatorCounts)
{
    struct Case {
        const char *record;
        // Fields count from 1; 0 or a number past the last field gives an empty result, as the
        // last two cases show.
        int n;
        const char *field;
    };
    // Either kind of quote opens a quoted field only at the field's start. Inside, a doubled quote
    // stands for one, and a lone CR or a CR LF comes out as CR LF. Text between the closing quote
    // and the next separator is dropped, so "quoted"rest gives quoted.
    const Case cases[] = {
        {"a;b;c", 2, "b"},
        {"\"x;y\";z", 1, "x;y"},
        {"\"x;y\";z", 2, "z"},
        {"'a;b';c", 1, "a;b"},
        {"\"Er sagte \"\"ja\"\"\";2", 1, "Er sagte \"ja\""},
        {"\"quoted\"rest;2", 1, "quoted"},
        {"O'Brien;x;y", 2, "x"}, // a quote inside an unquoted field is an ordinary character
        {"O'Brien;x;y", 1, "O'Brien"},
        {"5'2\";b", 2, "b"},
        {"\"a\rb\";c", 1, "a\r\nb"},
        {"\"a\r\nb\";c", 1, "a\r\nb"},
        {"a;;c", 2, ""},
        {"a;b", 3, ""},
        {"a;b", 0, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetCsvField(c.record, ';', c.n), QByteArray(c.field)) << c.record << " #" << c.n;
        // The whole record split at once gives the same fields.
        const std::vector<QByteArray> all = SplitCsvFields(c.record, ';');
        // The vector counts from 0, so field 2 is all[1]. Testing c.n >= 1 first keeps field 0
        // from becoming a huge index, and numbers out of range are mapped to the empty result
        // GetCsvField gives.
        EXPECT_EQ(c.n >= 1 && size_t(c.n) <= all.size() ? all[size_t(c.n) - 1] : QByteArray(), QByteArray(c.field))
            << c.record << " #" << c.n;
    }
    EXPECT_EQ(CountSeparatorsOutsideQuotes("O'Brien;x;y", ';'), 2);
    // The semicolons inside "a;b" and 'c;d' do not count, which leaves 2 separators for 3 fields.
    EXPECT_EQ(CountSeparatorsOutsideQuotes("\"a;b\";'c;d';e", ';'), 2);
    EXPECT_EQ(CountSeparatorsOutsideQuotes("", ';'), 0);
}

TEST(CsvFields, ColumnVocabulary)
{
    EXPECT_EQ(GetCsvColumnKind("NAME.SURN"), TCsvColumnKind::Name);
    // The ending alone does not settle the kind: FATH.REFN is Other, yet MARR.SPOU.#REFN is
    // Identifier.
    EXPECT_EQ(GetCsvColumnKind("FATH.REFN"), TCsvColumnKind::Other);
    EXPECT_EQ(GetCsvColumnKind("MARR.SPOU.#REFN"), TCsvColumnKind::Identifier);
    // A header made up of columns like this one is refused as a whole, see
    // RefusedFilesAndQuietMode.
    EXPECT_EQ(GetCsvColumnKind("RESI.PLAC"), TCsvColumnKind::NotRecognised);
    EXPECT_TRUE(IsKnownColumnName("BIRT.DATE"));
    EXPECT_TRUE(IsKnownColumnName("#REFN"));
    EXPECT_FALSE(IsKnownColumnName("Geburtsort"));
    EXPECT_FALSE(IsKnownColumnName("BIRT."));
    EXPECT_FALSE(IsKnownColumnName("BIRT DATE"));
    // The line break and the double blank each shrink to one blank, so the label fits on one line.
    EXPECT_EQ(CleanColumnLabel("Ort der\nGeburt  neu"), QStringLiteral("Ort der Geburt neu"));
}

class CsvImportTest : public wzhtest::FamilyFileTest
{
protected:
    CsvImportTest()
    {
        // Expected report lines and dates are built from the loaded language, so it must be set
        // before a test compares them.
        LoadLangConstants(QStringLiteral("English"));
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
        // With repair off, dates keep the wording of the file and can be compared literally. A
        // test that needs repair switches it on itself, and the destructor undoes that as well.
        m_repairDates = std::exchange(Settings().Allgemein.AutoRepairDates, false);
        m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            return IDOK;
        });
        // Starting from true lets the tests see an import clear the flag when the file has no
        // #REFN column.
        CurrentFamily().CsvUsesHashRefn = true;
    }
    ~CsvImportTest() override
    {
        SetMessageBoxHandler(m_previous);
        Settings().Allgemein.AutoRepairDates = m_repairDates;
    }

    // Writes the bytes unchanged, so a test decides about line ends and encoding, and closes the
    // file before the import opens it. A successful import replaces the persons of the one before,
    // so a test may call this repeatedly and still count from zero.
    bool importText(const QByteArray &text, bool quiet = false)
    {
        const QString file = path(QStringLiteral("in.csv"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        return ImportCsvFile(CurrentFamily(), file, quiet);
    }
    // Returns the first match in chain order, or nullptr. With two persons of the same given name
    // the later one is not reachable this way.
    TPerson *byGiven(const QString &given) const
    {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            if (p->GetValueAt("NAME.GIVN") == given)
                return p;
        }
        return nullptr;
    }
    int personCount() const { return CountPersonsInChain(CurrentFamily()); }

    QStringList boxes;
    TMessageBoxHandler m_previous;
    bool m_repairDates = true;
};

const char *const kCsvImportFamily = R"(
0 @I1@ INDI
1 NAME Hans /Müller/
2 GIVN Hans
2 SURN Müller
1 SEX M
1 BIRT
2 DATE 12 MAR 1850
2 PLAC Köln; Altstadt
1 OCCU Bauer
1 OCCU Schmied
2 DATE 1880
1 NOTE Er sagte "ja"
2 CONT zweite Zeile
1 FAMS @F1@
0 @I2@ INDI
1 NAME Mary /O'Brien/
2 GIVN Mary
2 SURN O'Brien
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Paul /Müller/
2 GIVN Paul
2 SURN Müller
1 SEX M
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 1875
2 PLAC Bonn
)";

TEST_F(CsvImportTest, AnExportReadsBackWithEveryValue)
{
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode ? "unicode" : "ansi");
        // The second turn must not find persons left over from the first.
        CloseFamilyData(CurrentFamily());
        wzhtest::LoadPersons(db, kCsvImportFamily);
        const QString file = path(QStringLiteral("family.csv"));
        ASSERT_TRUE(ExportCsvFile(CurrentFamily(), file, unicode, u';'));
        // The family is emptied between export and import, so the values checked below can only
        // come from the file.
        CloseFamilyData(CurrentFamily());
        // No separator is passed: the import has to find the semicolon or the tab by itself.
        ASSERT_TRUE(ImportCsvFile(CurrentFamily(), file, false));
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        ASSERT_EQ(personCount(), 3);
        TPerson *hans = db.FindPerson(QByteArrayView("@I1@"));
        TPerson *mary = db.FindPerson(QByteArrayView("@I2@"));
        TPerson *paul = db.FindPerson(QByteArrayView("@I3@"));
        ASSERT_TRUE(hans && mary && paul);
        EXPECT_EQ(hans->GetValueAt("NAME.SURN"), QStringLiteral("Müller"));
        EXPECT_EQ(mary->GetValueAt("NAME.SURN"), QStringLiteral("O'Brien"));
        EXPECT_EQ(hans->GetValueAt("BIRT.PLAC"), QStringLiteral("Köln; Altstadt"));
        EXPECT_EQ(hans->GetValueAt("BIRT.DATE"), QStringLiteral("12 MAR 1850"));
        ASSERT_EQ(hans->GetTagCount("OCCU"), 2);
        // FindNthChild counts from 0, so 1 is the second OCCU. Only that one has a date, which
        // must not slip to the first on the way back.
        const TMyData *second = hans->GetIndiNode()->FindNthChild("OCCU", 1);
        EXPECT_EQ(second->GetValue(), QStringLiteral("Schmied"));
        EXPECT_EQ(second->GetValueAt("DATE"), QStringLiteral("1880"));
        EXPECT_EQ(paul->GetFather(), hans);
        EXPECT_EQ(paul->GetMother(), mary);
        ASSERT_EQ(hans->GetPartner(0), mary);
        EXPECT_EQ(hans->GetMarriageDate(0), QStringLiteral("1875"));
        EXPECT_EQ(hans->GetMarriagePlace(0), QStringLiteral("Bonn"));
        EXPECT_TRUE(CurrentFamily().CsvUsesHashRefn);
        EXPECT_TRUE(hans->GetValueAt("NOTE").contains(QStringLiteral("Er sagte \"ja\"")));
    }
}

TEST_F(CsvImportTest, DatesAreRepairedWhenTheSettingSaysSo)
{
    Settings().Allgemein.AutoRepairDates = true;
    ASSERT_TRUE(importText("NAME;BIRT.DATE\r\nAnna Maier;12 MAR 1850\r\n"));
    TPerson *anna = byGiven(QStringLiteral("Anna"));
    ASSERT_TRUE(anna);
    // The expected date goes through the same normalisation, so the test does not depend on how
    // the loaded language writes dates.
    EXPECT_EQ(anna->GetValueAt("BIRT.DATE"),
              NormalizeDateEntry(CurrentDateContext(), QStringLiteral("12 MAR 1850")));
    EXPECT_EQ(anna->GetValueAt("NAME.SURN"), QStringLiteral("Maier"));
}

TEST_F(CsvImportTest, AFileOfTwoDigitYearsOnlyIsReported)
{
    struct Case {
        const char *rows;
        int reported; // the count in the report line, 0 for no line
    };
    // In the first case 27 and 99 are the only years, giving a count of 2. In the second, 1899
    // alone is enough to suppress the line, although 27 still has two digits.
    const Case cases[] = {
        {"Anna Maier;3 APR 27;\r\nOtto Maier;;1 JAN 99\r\n", 2},
        {"Anna Maier;3 APR 27;\r\nOtto Maier;;1 JAN 1899\r\n", 0}, // one four-digit year
        {"Anna Maier;;\r\n", 0},                                 // no date at all
    };
    Settings().Allgemein.AutoRepairDates = true; // dates in the GEDCOM form become display dates
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        ASSERT_TRUE(importText(QByteArray("NAME;BIRT.DATE;DEAT.DATE\r\n") + c.rows));
        // The report outlives an import, so the later cases also show that a new import drops the
        // line left by the first case.
        const QStringList &general = ImportReport().AllgemeinList;
        const QString line = FormatLangTextInt("Only_two_digit_years_found", c.reported);
        EXPECT_EQ(general.contains(line), c.reported > 0) << general.join(u'|').toStdString();
        if (c.reported == 0) {
            // For 0 the check above would miss a line with some other count. The text before the
            // placeholder is the same for any count, so no general line may start with it.
            const QString any = GetLangText("Only_two_digit_years_found").section(u'%', 0, 0);
            for (const QString &text : general)
                EXPECT_FALSE(text.startsWith(any)) << text.toStdString();
        }
    }
}

TEST_F(CsvImportTest, NameModeMakesParentsOnceAndKeepsUnknownColumnsAsNotes)
{
    // The record of separators only and the blank line must not become persons. Both children name
    // the same parents, who have no rows of their own and are made from the name cells.
    ASSERT_TRUE(importText("GIVN;SURN;FATH.NAME;MOTH.NAME;Lieblingsessen\r\n"
                           "Anna;Maier;Karl Maier;Eva Huber;Suppe\r\n"
                           ";;;;\r\n"
                           "\r\n"
                           "Otto;Maier;Karl Maier;Eva Huber;\r\n"));
    ASSERT_EQ(personCount(), 4); // two children, one father, one mother
    TPerson *anna = byGiven(QStringLiteral("Anna"));
    TPerson *otto = byGiven(QStringLiteral("Otto"));
    ASSERT_TRUE(anna && otto);
    EXPECT_EQ(anna->GetFather(), otto->GetFather());
    // Two missing fathers would also compare equal, so the shared father must be shown to exist.
    ASSERT_TRUE(anna->GetFather());
    EXPECT_EQ(anna->GetFather()->GetValueAt("NAME.SURN"), QStringLiteral("Maier"));
    EXPECT_EQ(anna->GetMother()->GetValueAt("NAME.GIVN"), QStringLiteral("Eva"));
    // An unknown column becomes a note of the form "// label: value", so its content is kept.
    EXPECT_EQ(anna->GetValueAt("NOTE"), QStringLiteral("// Lieblingsessen: Suppe"));
    EXPECT_FALSE(CurrentFamily().CsvUsesHashRefn);
    EXPECT_EQ(DataFileName(CurrentFamily()), path(QStringLiteral("in.csv")));
    EXPECT_TRUE(ImportReport().AllgemeinList.contains(GetLangText("AssignmentNames")));
}

TEST_F(CsvImportTest, IdentifierModeLinksByIdentifierWithOrWithoutAtSigns)
{
    // Karl names his partner I2 one row before Eva's record, so links can be resolved only once
    // the records are read. I2 and @I2@ mean the same person. The sexes m and w are accepted too,
    // and w is stored as F.
    ASSERT_TRUE(importText("REFN,NAME,SEX,FATH.REFN,MOTH.REFN,FATH.REFN.2,MARR.SPOU.REFN.1\n"
                           "I1,Karl Maier,m,,,,I2\n"
                           "@I2@,Eva Huber,w,,,,\n"
                           "I3,Anna Maier,x,@I1@,I2,I9,\n"
                           "I4,Otto Lang,,,,I1,\n"));
    EXPECT_FALSE(CurrentFamily().CsvUsesHashRefn);
    TPerson *karl = db.FindPerson(QByteArrayView("@I1@"));
    TPerson *eva = db.FindPerson(QByteArrayView("@I2@"));
    TPerson *anna = db.FindPerson(QByteArrayView("@I3@"));
    TPerson *otto = db.FindPerson(QByteArrayView("@I4@"));
    ASSERT_TRUE(karl && eva && anna && otto);
    EXPECT_EQ(karl->GetValueAt("NAME.SURN"), QStringLiteral("Maier"));
    EXPECT_EQ(eva->GetValueAt("SEX"), QStringLiteral("F"));
    EXPECT_EQ(karl->GetPartner(0), eva);
    EXPECT_EQ(anna->GetFather(), karl);
    EXPECT_EQ(anna->GetMother(), eva);
    EXPECT_EQ(anna->GetValueAt("SEX"), QStringLiteral("U")); // x is no sex, and Anna has no family role
    // Otto's first parent columns are empty and only FATH.REFN.2 holds I1. The gap makes no empty
    // family: the second pair becomes his only one.
    EXPECT_EQ(otto->CountParentFamilies(), 1);
    EXPECT_EQ(otto->GetFather(), karl);
    EXPECT_TRUE(ImportReport().AllgemeinList.contains(GetLangText("AssignmentREFN")));
    ASSERT_FALSE(ImportReport().IgnoriertList.isEmpty());
    // The heading comes first in the list of ignored items, and the entry for I9, which no record
    // carries, follows it.
    EXPECT_EQ(ImportReport().IgnoriertList.first(), GetLangText("SomeConnectionsFailed"));
    EXPECT_TRUE(ImportReport().IgnoriertList.join(u'|').contains(QStringLiteral("'I9'")));
}

// The children of a couple stand in the family in the order of their records, each once, with a
// status read onto its link kept on its child line.
TEST_F(CsvImportTest, ChildrenOfACoupleKeepTheirRecordOrderOnceEach)
{
    // Gives one text per CHIL line, the identifier, a blank and the status. Without a status the
    // blank remains, hence "@I5@ " in the expected lists. A null family gives an empty list.
    const auto childLines = [](const TMyData *family) {
        QStringList lines;
        for (int i = 0; family && i < family->GetChildCount(); ++i) {
            const TMyData *line = family->GetChild(i);
            if (line->GetTag() == "CHIL")
                lines << line->GetValue() + u' ' + line->GetValueAt("_FREL");
        }
        return lines;
    };
    // Otto's record stands before those of his parents, and his identifier is the highest of the
    // three children, so the expected order I5, I3, I4 can come only from the records. Lisa has a
    // father but no mother, so she belongs to a separate family and not to that of the couple.
    ASSERT_TRUE(importText("REFN,NAME,SEX,FATH.REFN,MOTH.REFN,FATH.REFN.2,MOTH.REFN.2,FAMC._FREL\n"
                           "I5,Otto Maier,m,I1,I2,,,\n"
                           "I1,Karl Maier,m,,,,,\n"
                           "I3,Anna Maier,w,I1,I2,I1,I2,\n" // the same parents twice
                           "I2,Eva Huber,w,,,,,\n"
                           "I4,Paul Maier,m,I1,I2,,,adopted\n"
                           "I6,Lisa Maier,w,I1,,,,\n"));
    const TPerson *anna = db.FindPerson(QByteArrayView("@I3@"));
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->CountParentFamilies(), 1);
    EXPECT_EQ(childLines(anna->GetFirstParentFamily()), QStringList({"@I5@ ", "@I3@ ", "@I4@ adopted"}));
    EXPECT_EQ(childLines(db.FindPerson(QByteArrayView("@I6@"))->GetFirstParentFamily()),
              QStringList({"@I6@ "}));

    // The same rules when parents are matched by name. Lisa stands between the two others and must
    // stay out of the couple's family. The file holds no identifiers, so the expected lines use
    // those the import gave.
    ASSERT_TRUE(importText("GIVN;SURN;FATH.NAME;MOTH.NAME\n"
                           "Otto;Maier;Karl Maier;Eva Huber\n"
                           "Lisa;Maier;Karl Maier;\n"
                           "Anna;Maier;Karl Maier;Eva Huber\n"));
    const TPerson *otto = byGiven(QStringLiteral("Otto"));
    const TPerson *annaByName = byGiven(QStringLiteral("Anna"));
    ASSERT_TRUE(otto && annaByName);
    EXPECT_EQ(childLines(otto->GetFirstParentFamily()),
              QStringList({QString::fromLatin1(otto->GetXref()) + u' ',
                           QString::fromLatin1(annaByName->GetXref()) + u' '}));
}

TEST_F(CsvImportTest, RefusedFilesAndQuietMode)
{
    // Neither column is of a recognised kind, so the file is refused with one message.
    EXPECT_FALSE(importText("RESI.PLAC;EVEN.TYPE\r\nBerlin;x\r\n"));
    EXPECT_EQ(boxes.size(), 1);
    // Quiet mode refuses just the same but shows nothing: the count stays at 1 through both quiet
    // calls, and the loud one at the end raises it to 2.
    EXPECT_FALSE(importText("RESI.PLAC;EVEN.TYPE\r\nBerlin;x\r\n", true));
    EXPECT_FALSE(ImportCsvFile(CurrentFamily(), path(QStringLiteral("missing.csv")), true));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(ImportCsvFile(CurrentFamily(), path(QStringLiteral("missing.csv")), false));
    EXPECT_EQ(boxes.size(), 2);
}

} // namespace

namespace
{

TEST_F(CsvImportTest, WholeNamesAreSplitIntoSurnameAndGivenNames)
{
    struct Case {
        const char *surname;
        const char *given;
        const char *value;
        const char *expectedSurname;
        const char *expectedGiven;
        const char *expectedName; // the whole name is made only when the parts are merged
    };
    // Without slashes the last word is the surname, and a single word becomes a surname in
    // brackets. A value that repeats a part already there changes nothing. If both parts are
    // filled and differ, the new ones are added in brackets: Maier and Anna with "Eva Huber" give
    // "Maier (Huber)" and "Anna (Eva)". If only the surname is filled, the word is added without
    // brackets.
    const Case cases[] = {
        {"", "", "Anna Maria /Maier/", "Maier", "Anna Maria", "Anna Maria /Maier/"},
        {"", "", "Anna Maria Maier", "Maier", "Anna Maria", "Anna Maria /Maier/"},
        {"", "", "Maier", "(Maier)", "", "/(Maier)/"},
        {"Maier", "", "Huber", "Maier Huber", "", "/Maier Huber/"},
        {"Maier", "Anna", "Anna", "Maier", "Anna", ""},
        {"Maier", "Anna", "Eva Huber", "Maier (Huber)", "Anna (Eva)", "Anna (Eva) /Maier (Huber)/"},
        {"Maier", "Anna", "  ", "Maier", "Anna", ""},
    };
    for (const Case &c : cases) {
        auto *person = new TPerson(CurrentFamily().Database);
        AppendPersonToChain(CurrentFamily(), person);
        if (*c.surname)
            person->SetValueAt("NAME.SURN", QString::fromUtf8(c.surname));
        if (*c.given)
            person->SetValueAt("NAME.GIVN", QString::fromUtf8(c.given));
        // The wide road and the one of Latin-1 bytes merge alike.
        TPerson *latin1 = new TPerson(CurrentFamily().Database);
        AppendPersonToChain(CurrentFamily(), latin1);
        // The parts are copied before ApplyCsvName changes the first person, so both start out
        // equal.
        for (const char *path : {"NAME.SURN", "NAME.GIVN"})
            latin1->SetValueAt(path, person->GetValueAt(path));
        ApplyCsvName(person, QString::fromUtf8(c.value));
        const QByteArray bytes = c.value;
        // The view points into bytes, which must therefore outlive the call. The values are pure
        // ASCII, so their Latin-1 and UTF-8 bytes are the same.
        ApplyCsvName(latin1, bytes, QLatin1StringView(bytes));
        const QString given = QString::fromUtf8(c.expectedGiven);
        const QString surname = QString::fromUtf8(c.expectedSurname);
        for (TPerson *p : {person, latin1}) {
            EXPECT_EQ(p->GetValueAt("NAME.SURN"), surname) << c.value;
            EXPECT_EQ(p->GetValueAt("NAME.GIVN"), given) << c.value;
            EXPECT_EQ(p->GetValueAt("NAME"), QString::fromUtf8(c.expectedName)) << c.value;
        }
    }
}

// A name of many given names, more than a record the reader takes in one step, comes out as a
// short one does, in every shape of file that reads it on another road.
TEST_F(CsvImportTest, ALongNameReadsAsAShortOneDoes)
{
    struct Shape {
        const char *what;
        QByteArray header, before, after;
    };
    const Shape shapes[] = {
        {"plain cell", "NAME;SEX", "", ";M"},
        {"quoted cell", "NAME;SEX", "\"", "\";M"},
        {"identifier mode", "REFN;NAME", "I1;", ""},
        {"beside a name part", "NAME;NAME.NICK", "", ";Nick"},
        {"with a partner column", "NAME;SEX;MARR.SPOU.NAME", "", ";M;Eva Huber"},
        {"not ASCII", "NAME;SEX", "J\xC3\xBCrgen ", ";M"},
    };
    // The piece has 18 bytes, so the loop stops at 100008. The last blank is trimmed below because
    // " Viel" brings its own.
    QByteArray many;
    while (many.size() < 100000)
        many += "Hans Karl Wilhelm ";
    for (const QByteArray &given : {QByteArray("Anna Maria"), many.trimmed()}) {
        for (const Shape &shape : shapes) {
            // The name cell is before, given and " Viel" in a row. The quoted shape with the short
            // name gives the record "Anna Maria Viel";M with the quotes in the file.
            const QByteArray text =
                shape.header + "\r\n" + shape.before + given + " Viel" + shape.after + "\r\n";
            ASSERT_TRUE(importText(text)) << shape.what;
            TPerson *person = GetFirstPersonInChain(CurrentFamily());
            if (person && person->GetValueAt("NAME.GIVN") == u"Eva")
                person = person->GetNext(); // the persons go by name, the partner Eva Huber first
            ASSERT_TRUE(person) << shape.what;
            // Only the shape with J\xC3\xBCrgen ends its before part in a blank. There it is one
            // more given name; elsewhere it is a quote, an identifier or nothing and must not show
            // up in the name.
            const QString expected =
                QString::fromUtf8(shape.before.endsWith(' ') ? shape.before + given : given);
            EXPECT_EQ(person->GetValueAt("NAME.GIVN"), expected) << shape.what << " " << given.size();
            EXPECT_EQ(person->GetValueAt("NAME.SURN"), QStringLiteral("Viel")) << shape.what;
            EXPECT_EQ(person->GetValueAt("NAME"), expected + QStringLiteral(" /Viel/")) << shape.what;
            if (shape.after == ";Nick")
                EXPECT_EQ(person->GetValueAt("NAME.NICK"), QStringLiteral("Nick"));
            // The partner column adds Eva Huber as a second person. The other shapes leave exactly
            // one, which also shows that nobody from the previous round remains.
            EXPECT_EQ(personCount(), shape.header.contains("SPOU") ? 2 : 1) << shape.what;
        }
    }
}

} // namespace
