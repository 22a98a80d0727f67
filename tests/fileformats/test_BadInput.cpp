// Files the program must survive, opened the way File → Open reads them and saved as the program
// saves: records without id among families read, records whose id names none, data below
// GEDCOM's level 99, CSV columns whose tag path names no node, quotes that never close, and texts
// holding a NUL byte through the own family file.
#include "GedcomImportSupport.h"

#include "common/BadInputFiles.h"
#include "common/GedcomRecordIds.h"

#include "fileformats/FileFormats.h"
#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QFile>
#include <QStringDecoder>

namespace
{

using wzhtest::badInputFile;

class BadInput : public gedimport::ImportTest
{
protected:
    BadInput()
    {
        // The program's tag catalogue, which tells the CSV import the tags of its columns.
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
    }
    /// Opens the file as File → Open does, with an empty report first.
    int open(const QString &file)
    {
        ImportReport().ClearReport();
        boxes.clear();
        return ReadFamilyFile(CurrentFamily(), file, false);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    /// The bad input file, or for none a list of two persons, Anna with a value in the column
    /// and an occupation, Karl with a value only; empty when the bad input file is missing.
    QString csvCase(const char *file, const char *column)
    {
        if (file)
            return badInputFile(file);
        return write(QStringLiteral("made.csv"),
                     QByteArray("NAME;") + column + ";OCCU\r\nAnna /Berg/;x;Bäckerin\r\nKarl /Berg/;y;\r\n");
    }
    QStringList ignored() const { return ImportReport().IgnoriertList; }
    std::string report() const { return ImportReport().ReportText().toStdString(); }
    /// Every person's name ("given /surname/"), sorted.
    QStringList names() const
    {
        QStringList list;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            list << p->GetGivenNames() + QStringLiteral(" /") + p->GetSurname() + u'/';
        list.sort();
        return list;
    }
    /// The person of the given names, or null.
    static TPerson *personNamed(const QString &given)
    {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            if (p->GetGivenNames() == given)
                return p;
        return nullptr;
    }
    /// A value of the person's record.
    static QString valueOf(const TPerson *person, const char *path)
    {
        return person ? person->GetIndiNode()->GetValueAt(path) : QString();
    }
};

// A level-0 "FAMS" or "FAMC" record without id is a family of its own: the id it is given is one
// no family read has, and the family read under @F1@ keeps its partner and marriage.
TEST_F(BadInput, AFamilyRecordWithoutIdNeverTakesTheIdOfAFamilyRead)
{
    const QString file = badInputFile("gedcom_uaf_fams_record.ged");
    const QString tiny = badInputFile("gedcom_uaf_fams_record_min22.ged");
    if (file.isEmpty() || tiny.isEmpty())
        GTEST_SKIP() << "no bad input files";

    ASSERT_EQ(open(file), 1) << shownBoxes();
    EXPECT_EQ(boxes, QStringList());
    const TMyData *family = record("FAM", "@F1@");
    ASSERT_TRUE(family);
    EXPECT_EQ(family->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_TRUE(family->FindChild("MARR"));
    EXPECT_EQ(valueOf(person("@I1@"), "FAMS"), QStringLiteral("@F1@"));
    ASSERT_EQ(count("FAM"), 2);
    const TRecordList *families = db.GetRecordList("FAM");
    const TMyData *other = families->At(0) == family ? families->At(1) : families->At(0);
    EXPECT_NE(other->GetXref(), QByteArray("@F1@"));
    EXPECT_EQ(other->GetValueAt("NOTE"), QStringLiteral("x"));
    EXPECT_TRUE(ImportReport().ErsetztList.contains(FormatLangTextStrStrStr(
        "RecordWithoutId", QStringLiteral("FAMS"), QStringLiteral("11"), QString::fromLatin1(other->GetXref()))))
        << report();

    // The same in 22 bytes without header or trailer, opened on the answers Yes to the missing
    // version and to the persons read before the end.
    ASSERT_EQ(open(tiny), 1) << shownBoxes();
    ASSERT_EQ(boxes.size(), 3) << shownBoxes();
    EXPECT_TRUE(boxes[0].startsWith(GetLangText("GedcomFileWithoutVersion"))) << shownBoxes();
    EXPECT_EQ(boxes[2], GetLangText("OnePersonLoadedUseItAnyway"));
    ASSERT_EQ(count("FAM"), 2);
    EXPECT_TRUE(record("FAM", "@F1@"));
    EXPECT_TRUE(record("FAM", "@F2@"));
}

// Records without id beside records of other types that share their letter: the id each is
// given names no other record of any type (a submitter's not the source's @S1@, a CONT record's
// not a CONC record's), and the header's SUBM link of the GEDCOM written names the submitter.
TEST_F(BadInput, AnIdGivenOnImportNamesNoOtherRecordOfAnyType)
{
    const QString file = badInputFile("gedcom_records_without_xref.ged");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    const QByteArray continued = "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n"
                                 "1 NAME A /B/\r\n0 CONC eins\r\n0 CONT zwei\r\n0 @C2@ NOTE drei\r\n0 SUBM\r\n"
                                 "1 NAME Ohne Id\r\n0 TRLR\r\n";
    for (const QString &path : {file, write(QStringLiteral("continued.ged"), continued)}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(open(path), 1) << shownBoxes();
        const QString saved = this->path(QStringLiteral("saved.ged"));
        ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), saved, FileKindGedcom)) << shownBoxes();
        QFile written(saved);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_EQ(wzhtest::GedcomRecordIdFaults(bytes), QStringList()) << bytes.toStdString();
    }
    // The records keep what they hold: the source read under @S1@ and the one without id.
    ASSERT_EQ(open(file), 1) << shownBoxes();
    EXPECT_EQ(record("SOUR", "@S1@")->GetValueAt("TITL"), QStringLiteral("Erste Quelle"));
    EXPECT_EQ(count("SOUR"), 2);
    ASSERT_EQ(count("SUBM"), 1);
    EXPECT_EQ(db.GetRecordList("SUBM")->At(0)->GetValueAt("NAME"), QStringLiteral("Ohne Id Einreicher"));
}

// "0 @@ INDI" is a person whose id names none: read as a person without id, under a new id, and
// named in the report; so is a record of another type.
TEST_F(BadInput, ARecordWithAnEmptyIdIsReadAsOneWithoutId)
{
    const QString file = write(QStringLiteral("empty-id.ged"), gedimport::gedcomText(R"(
        0 HEAD
        1 GEDC
        2 VERS 5.5.1
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Anna /Voll/
        0 @@ INDI
        1 NAME Eva /Leer/
        1 BIRT
        2 DATE 1900
        0 @@ NOTE Eine Notiz
        0 TRLR
    )"));
    ASSERT_EQ(open(file), 2) << shownBoxes();
    EXPECT_EQ(boxes, QStringList());
    ASSERT_EQ(names(), QStringList({QStringLiteral("Anna /Voll/"), QStringLiteral("Eva /Leer/")}));
    const TPerson *eva = personNamed(QStringLiteral("Eva"));
    ASSERT_TRUE(eva);
    EXPECT_EQ(valueOf(eva, "BIRT.DATE"), QStringLiteral("1900"));
    EXPECT_NE(eva->GetXref(), QByteArray("@I1@"));
    EXPECT_EQ(count("@@"), 0);
    ASSERT_EQ(count("NOTE"), 1);
    const TMyData *note = db.GetRecordList("NOTE")->At(0);
    EXPECT_EQ(note->GetValue(), QStringLiteral("Eine Notiz"));
    const QStringList &replaced = ImportReport().ErsetztList;
    EXPECT_TRUE(replaced.contains(FormatLangTextStrStrStr("RecordWithoutId", QStringLiteral("INDI"),
                                                          QStringLiteral("7"), QString::fromLatin1(eva->GetXref()))))
        << report();
    EXPECT_TRUE(replaced.contains(FormatLangTextStrStrStr("RecordWithoutId", QStringLiteral("NOTE"),
                                                          QStringLiteral("11"), QString::fromLatin1(note->GetXref()))))
        << report();
}

// Data deeper than GEDCOM's level 99 (which the import and the own file keep) is saved as GEDCOM
// at level 99 with every value, and the save says so; the file reads back with all of them.
TEST_F(BadInput, GedcomSavesDataBelowLevel99AtLevel99AndSaysSo)
{
    constexpr int deepest = 130;
    QByteArray text = "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Eva /Tief/\r\n1 EVEN\r\n";
    for (int level = 2; level <= deepest; ++level)
        text += QByteArray::number(level) + " _X d" + QByteArray::number(level) + "\r\n";
    text += "0 TRLR\r\n";
    ASSERT_EQ(open(write(QStringLiteral("deep.ged"), text)), 1) << shownBoxes();

    const QString saved = path(QStringLiteral("saved.ged"));
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), saved, FileKindGedcom));
    EXPECT_EQ(boxes, QStringList{FormatLangTextCount("GedcomLinesMovedUp", deepest - 99)});
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    for (int level = 2; level <= deepest; ++level) {
        const QByteArray line = QByteArray::number(std::min(level, 99)) + " _X d" + QByteArray::number(level) + "\r\n";
        EXPECT_TRUE(written.contains(line)) << line.toStdString();
    }
    EXPECT_FALSE(written.contains("\n100 "));

    ASSERT_EQ(open(saved), 1) << shownBoxes();
    QStringList values;
    std::vector<const TMyData *> todo{person("@I1@")->GetIndiNode()};
    while (!todo.empty()) {
        const TMyData *node = todo.back();
        todo.pop_back();
        if (node->GetTag() == "_X")
            values << node->GetValue();
        for (int i = 0; i < node->GetChildCount(); ++i)
            todo.push_back(node->GetChild(i));
    }
    EXPECT_EQ(values.size(), deepest - 1);
}

// One line moved up to level 99 is told of in the singular.
TEST_F(BadInput, OneLineBelowLevel99IsToldOfAsOne)
{
    QByteArray text =
        "0 HEAD\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME Eva /Tief/\r\n1 EVEN\r\n";
    for (int level = 2; level <= 100; ++level)
        text += QByteArray::number(level) + " _X d" + QByteArray::number(level) + "\r\n";
    text += "0 TRLR\r\n";
    ASSERT_EQ(open(write(QStringLiteral("deep.ged"), text)), 1) << shownBoxes();
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), path(QStringLiteral("saved.ged")), FileKindGedcom));
    EXPECT_EQ(boxes, QStringList{GetLangText("GedcomLineMovedUp")});
}

// A column whose tag path has an empty step or a continuation step names no node: it is left out
// with a line in the report, and the rest of the file is read.
TEST_F(BadInput, CsvColumnsWithoutANodeToFillAreLeftOutAndReported)
{
    struct Case {
        const char *file; // a bad input file, or null for the header below
        const char *column;
    };
    const Case cases[] = {
        {"csv_hang_famcol_empty_tag.csv", "FAM.1..X"}, {"csv_hang_person_empty_tag.csv", ".X.2"},
        {"csv_hang_person_cont_column.csv", "CONT.2"}, {nullptr, "FAM.1.CONC"},
        {nullptr, "BIRT..DATE"},                       {nullptr, "NOTE.CONT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString file = csvCase(c.file, c.column);
        if (file.isEmpty())
            continue; // the bad input files are missing: the made cases still run
        ASSERT_EQ(open(file), c.file ? 1 : 2) << shownBoxes();
        EXPECT_TRUE(names().contains(QStringLiteral("Anna /Berg/"))) << names().join(u'|').toStdString();
        if (!c.file)
            EXPECT_EQ(valueOf(personNamed(QStringLiteral("Anna")), "OCCU"), QStringLiteral("Bäckerin"));
        EXPECT_TRUE(
            ignored().contains(FormatLangTextIntStr("CsvColumnNotReadable", 2, QString::fromLatin1(c.column))))
            << report();
    }
}

// A column whose path turns out to name no node once its first value comes ("FAM.1": a family
// number and nothing behind it; a numbered event beyond the limit) is left out from there on with
// one line in the report; the rest of the file is read. The fuzzer-found files of such columns,
// which never returned, open as well.
TEST_F(BadInput, CsvColumnsThatNameNoNodeForTheirValueAreLeftOutAndReported)
{
    struct Case {
        const char *file; // a bad input file, or null for the rows below
        const char *column;
        int number;
    };
    const Case cases[] = {
        {"csv_hang_fam_number_only.csv", "FAM.1", 2}, {"csv_hang_fuzz_fam52.csv", "FAM.52", 4},
        {"csv_hang_fuzz_2.csv", "FAM.1", 6},          {nullptr, "FAM.1", 2},
        {nullptr, "FAM.7", 2},                        {nullptr, "OCCU.1001", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        const QString file = csvCase(c.file, c.column);
        if (file.isEmpty())
            continue; // the bad input files are missing: the made cases still run
        ASSERT_GE(open(file), 1) << shownBoxes();
        const QString refused = FormatLangTextIntStr("CsvColumnNoNodeToFill", c.number, QString::fromLatin1(c.column));
        EXPECT_EQ(ignored().count(refused), 1) << report();
        if (c.file)
            continue;
        EXPECT_EQ(names(), QStringList({QStringLiteral("Anna /Berg/"), QStringLiteral("Karl /Berg/")}));
        const TPerson *anna = personNamed(QStringLiteral("Anna"));
        EXPECT_EQ(valueOf(anna, "OCCU"), QStringLiteral("Bäckerin"));
        EXPECT_EQ(anna->GetIndiNode()->GetChildCount(), personNamed(QStringLiteral("Karl"))->GetIndiNode()->GetChildCount() + 1)
            << "no empty node is left behind";
    }
    // A numbered column up to the limit still fills its event, with the ones before it made.
    ASSERT_EQ(open(write(QStringLiteral("numbered.csv"), "NAME;OCCU.3;RESI.PLAC.2\r\nAnna /Berg/;Bäckerin;Ulm\r\n")), 1)
        << shownBoxes();
    const TPerson *anna = personNamed(QStringLiteral("Anna"));
    ASSERT_TRUE(anna);
    ASSERT_TRUE(anna->GetIndiNode()->FindNthChild("OCCU", 2));
    EXPECT_EQ(anna->GetIndiNode()->FindNthChild("OCCU", 2)->GetValue(), QStringLiteral("Bäckerin"));
    EXPECT_EQ(anna->GetIndiNode()->FindNthChild("RESI", 1)->GetValueAt("PLAC"), QStringLiteral("Ulm"));
    EXPECT_EQ(ignored(), QStringList()) << report();
}

// A quote that the field reader keeps as an ordinary character, or a quoted field that is never
// closed, ends its record at the end of its line with a line in the report; every later record is
// read. A quoted field with a line break stays one record. In 8-bit and UTF-16 files alike.
TEST_F(BadInput, CsvQuotesThatNeverCloseSwallowNoRecords)
{
    QByteArray text = "NAME;NOTE\r\n"
                      "Anna /Berg/;\"zwei\r\nZeilen\"\r\n"
                      "Karl /Berg/;\"nie geschlossen\r\n";
    for (int i = 1; i <= 20; ++i)
        text += "P" + QByteArray::number(i) + " /Berg/;n\r\n";
    text += "Otto /Berg/;5\" groß\r\nEva /Berg/;x\r\nUrs /Berg/;6\" groß\r\n";
    const QString asText = QString::fromUtf8(text);
    QByteArray wide("\xFF\xFE");
    for (const QChar c : asText)
        wide += char(c.unicode() & 0xFF), wide += char(c.unicode() >> 8);

    for (const auto &[name, bytes] : {std::pair{"utf8.csv", QByteArray("\xEF\xBB\xBF") + text},
                                      std::pair{"utf16.csv", wide}}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(open(write(QString::fromLatin1(name), bytes)), 25) << shownBoxes();
        const QStringList read = names();
        for (const char *given : {"Anna", "Karl", "P1", "P20", "Otto", "Eva", "Urs"})
            EXPECT_TRUE(read.contains(QLatin1String(given) + QStringLiteral(" /Berg/"))) << given;
        EXPECT_EQ(valueOf(personNamed(QStringLiteral("Anna")), "NOTE"), QStringLiteral("zwei\r\nZeilen"));
        EXPECT_EQ(valueOf(personNamed(QStringLiteral("Karl")), "NOTE"), QStringLiteral("nie geschlossen"));
        EXPECT_EQ(valueOf(personNamed(QStringLiteral("Otto")), "NOTE"), QStringLiteral("5\" groß"));
        for (const int line : {3, 24, 26})
            EXPECT_TRUE(ignored().contains(FormatLangTextInt("CsvQuoteNotClosed", line))) << line << report();
        EXPECT_EQ(ignored().size(), 3) << report();
    }
}

// A NUL byte inside a value is kept by the own family file: saved, reopened, saved and reopened.
TEST_F(BadInput, ANulByteInAValueSurvivesTheOwnFamilyFile)
{
    const QString file = badInputFile("gedcom_nul_in_value.ged");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    const QString given = QStringLiteral("An") + QChar(0) + QStringLiteral("na");
    const QString note = QStringLiteral("before") + QChar(0) + QStringLiteral("after");
    ASSERT_EQ(open(file), 2) << shownBoxes();
    ASSERT_EQ(valueOf(person("@I1@"), "NAME.GIVN"), given);

    const QString own = path(QStringLiteral("nul.wzh"));
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), own, FileKindOwn)) << shownBoxes();
    CloseFamilyData(CurrentFamily());
    ASSERT_EQ(open(own), 2) << shownBoxes();
    EXPECT_EQ(valueOf(person("@I1@"), "NAME.GIVN"), given);
    EXPECT_EQ(valueOf(person("@I1@"), "NOTE"), note);
    EXPECT_EQ(valueOf(person("@I2@"), "NAME.GIVN"), QStringLiteral("After"));

    // And once more with a text beyond Latin-1 around the NUL byte.
    person("@I2@")->GetIndiNode()->SetValueAt("NOTE", QStringLiteral("Ωmega") + QChar(0) + QStringLiteral("Zeta"));
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), own, FileKindOwn)) << shownBoxes();
    CloseFamilyData(CurrentFamily());
    ASSERT_EQ(open(own), 2) << shownBoxes();
    EXPECT_EQ(valueOf(person("@I2@"), "NOTE"), QStringLiteral("Ωmega") + QChar(0) + QStringLiteral("Zeta"));
    EXPECT_EQ(valueOf(person("@I1@"), "NOTE"), note);
}

} // namespace
