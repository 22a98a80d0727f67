// CSV export of persons: quoted fields, the header built from the collected tag paths, and rows
// that have exactly the header's columns with the values, linked texts and relative folders.
#include "model/CsvExport.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

#include "GedcomFixture.h"
#include "PersonFixture.h"
#include "common/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace
{

// Splits CSV text (";" separated, fields in double quotes, lines ending in CR LF) into lines of fields.
QList<QStringList> parseCsv(const QString &text)
{
    // A line joins the result when its CR LF is reached outside quotes. Text after the last CR LF
    // is dropped, and empty input gives an empty list.
    QList<QStringList> lines;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one, or it would end the field.
            // For "a""b" the first quote opens the field, a is added, the pair adds one quote and
            // skips its second half, b is added and the last quote closes: the field is a"b.
            if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u';') {
            fields << field;
            field.clear();
        } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            fields << field;
            lines << fields;
            fields.clear();
            field.clear();
            ++i;
        } else {
            field += ch;
        }
    }
    return lines;
}

// Gives the raw bytes of one field. A separator is written in front of the field, so QChar()
// stands for the first field of a line, which has none.
QByteArray field(QChar separator, const QString &text, bool unicode)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteCsvField(&buffer, separator, text, unicode);
    return buffer.data();
}

class CsvExportTest : public wzhtest::PersonTestBase
{
protected:
    // Header and all rows in chain order.
    QList<QStringList> exportAll(TCsvColumns columns, bool hashRefn,
                                 const QString &csvPath = QStringLiteral("/export/liste.csv"))
    {
        // The header and the rows repeat their family, media and parent columns up to these
        // maxima, so both must get the same three numbers, or the rows would differ in width from
        // the header. They are taken over all persons first, since the header is written before
        // the rows.
        int maxFamilies = 0, maxMedia = 0, maxParents = 0;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            maxFamilies = std::max(maxFamilies, p->GetFamilyCount());
            maxMedia = std::max(maxMedia, p->GetMediaCount());
            maxParents = std::max(maxParents, p->CountParentFamilies());
        }
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TAllData::WriteCsvHeader(&buffer, columns, u';', false, hashRefn, maxFamilies, maxMedia, maxParents);
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
            p->WriteCsvRow(&buffer, columns, u';', false, maxFamilies, maxMedia, maxParents, csvPath);
        return parseCsv(QString::fromLatin1(buffer.data()));
    }
    static QString column(const QList<QStringList> &csv, int row, const QString &name)
    {
        // Needs a csv with at least the header line. A missing column gives a text that names it
        // instead of an empty string, so a check that expects an empty field cannot pass because
        // the column is absent. If a name occurs twice, the first column counts.
        const qsizetype at = csv[0].indexOf(name);
        return at < 0 ? QStringLiteral("<no column %1>").arg(name) : csv[row].value(at);
    }
};

TEST_F(CsvExportTest, FieldsAreQuotedAndEncoded)
{
    EXPECT_EQ(field(QChar(), QStringLiteral("\r\n"), false), QByteArray("\r\n"));
    EXPECT_EQ(field(u';', QStringLiteral("\r\n"), false), QByteArray(";\"\r\n\""));
    EXPECT_EQ(field(QChar(), QStringLiteral("Er sagte \"ja\""), false),
              QByteArray("\"Er sagte \"\"ja\"\"\""));
    // Every line break inside a field is the file's own line end.
    EXPECT_EQ(field(u'\t', QStringLiteral("a\r\nb\nc\rd"), false), QByteArray("\t\"a\r\nb\r\nc\r\nd\""));
    EXPECT_EQ(field(u';', QStringLiteral("Köln"), false), QByteArray(";\"K\xF6ln\""));
    // Unicode output has two bytes per character, low byte first: tab, quote, ß and quote make 8
    // bytes. The length is given because the zero after the tab would otherwise end the expected
    // array.
    EXPECT_EQ(field(u'\t', QStringLiteral("ß"), true), QByteArray("\t\0\"\0\xDF\0\"\0", 8));
}

TEST_F(CsvExportTest, HeaderColumns)
{
    wzhtest::AddRecords(db, R"(
0 @I1@ INDI
1 NAME
2 GIVN Anna
2 SURN Maier
1 BIRT
2 DATE 1900
1 REFN 17
)");
    TCsvColumns columns = db.CollectCsvTagPaths();
    QBuffer plain;
    plain.open(QIODevice::WriteOnly);
    TAllData::WriteCsvHeader(&plain, columns, u';', false, false, 0, 0, 0);
    // The first column, REFN, holds the record's xref in the rows. With hashRefn off the person's
    // own REFN 17 would get the same name, so it has no column here.
    EXPECT_EQ(plain.data(), QByteArray("\"REFN\";\"NAME\";\"GIVN\";\"SURN\";\"BIRT.DATE\"\r\n"));

    columns = db.CollectCsvTagPaths();
    columns.Families.Add("MARR.DATE");
    columns.Families.Add("MARR.PLAC");
    QBuffer full;
    full.open(QIODevice::WriteOnly);
    TAllData::WriteCsvHeader(&full, columns, u';', false, true, 1, 2, 2);
    const QStringList fields = parseCsv(QString::fromLatin1(full.data())).value(0);
    // Two fixed columns and four for each of two parent families make 2 + 2 * 4 = 10; the first
    // family's names have no number, the second's end in .2.
    EXPECT_EQ(fields.mid(0, 10),
              (QStringList{"#REFN", "NAME", "FATH.NAME", "FATH.#REFN", "MOTH.NAME", "MOTH.#REFN",
                           "FATH.NAME.2", "FATH.#REFN.2", "MOTH.NAME.2", "MOTH.#REFN.2"}));
    EXPECT_TRUE(fields.contains(QStringLiteral("REFN"))); // the person's REFN keeps its column
    const qsizetype fam = fields.indexOf(QStringLiteral("FAM.1.SPOU.NAME"));
    ASSERT_GE(fam, 0);
    EXPECT_EQ(fields.mid(fam, 4),
              (QStringList{"FAM.1.SPOU.NAME", "FAM.1.SPOU.#REFN", "FAM.1.MARR.DATE", "FAM.1.MARR.PLAC"}));
    // Without a length mid runs to the end, so this also proves that nothing follows the seven
    // columns of each of the two media objects.
    EXPECT_EQ(
        fields.mid(fam + 4),
        (QStringList{"OBJE.TITL.1", "OBJE._DATE.1", "OBJE.FILE.1", "OBJE.FILE._ALTPATH.1", "OBJE.FILE.FORM.1",
                     "OBJE.FILE._CTYP.1", "OBJE._PRIM.1", "OBJE.TITL.2", "OBJE._DATE.2", "OBJE.FILE.2",
                     "OBJE.FILE._ALTPATH.2", "OBJE.FILE.FORM.2", "OBJE.FILE._CTYP.2", "OBJE._PRIM.2"}));

    QBuffer family;
    family.open(QIODevice::WriteOnly);
    TAllData::WriteCsvHeader(&family, columns, u';', false, false, 1, 0, 0);
    // With hashRefn off the partner's reference goes by another name, with the number at the end:
    // MARR.SPOU.REFN.1 in place of FAM.1.SPOU.#REFN.
    EXPECT_TRUE(
        parseCsv(QString::fromLatin1(family.data())).value(0).contains(QStringLiteral("MARR.SPOU.REFN.1")));
}

TEST_F(CsvExportTest, EveryRowHasTheHeadersColumns)
{
    wzhtest::LoadPersons(db, R"(
0 @I1@ INDI
1 NAME
2 GIVN Anna
2 SURN Maier
1 SEX F
1 BIRT
2 DATE 1900
2 SOUR @S1@
1 OCCU Magd
1 OCCU Schneiderin
2 DATE 1925
1 NOTE @N1@
1 REFN 17
1 FAMC @F1@
1 FAMS @F2@
1 FAMS @F3@
1 OBJE
2 FILE /fotos/anna.jpg
3 FORM jpg
3 _ALTPATH gespeichert/
2 TITL Anna "klein"
2 _PRIM Y
1 OBJE @O9@
1 FILE /fotos/direkt.png
0 @I2@ INDI
1 NAME
2 GIVN Hans
2 SURN Maier
1 FAMS @F1@
0 @I3@ INDI
1 NAME
2 GIVN Karl
2 SURN Berg
1 FAMS @F2@
0 @I4@ INDI
1 FAMC @F1@
1 FAMC @F4@
0 @F1@ FAM
1 HUSB @I2@
1 CHIL @I1@
1 CHIL @I4@
0 @F2@ FAM
1 HUSB @I3@
1 WIFE @I1@
1 MARR
2 DATE 1925
2 PLAC Köln
0 @F3@ FAM
1 WIFE @I1@
0 @F4@ FAM
1 CHIL @I4@
0 @S1@ SOUR
1 TITL Kirchenbuch
0 @N1@ NOTE Erste Zeile
)");
    // A GEDCOM line cannot hold a line break, so a value with both a CR LF and a lone LF is set on
    // the loaded record.
    db.FindRecord("NOTE", QByteArrayView("@N1@"))->SetValue(QStringLiteral("Erste Zeile\r\nZweite\nDritte"));
    TCsvColumns columns = db.CollectCsvTagPaths();
    columns.Persons.Add("BIRT.SOUR"); // a citation's link is no collected column; the rule still reads it
    columns.Persons.Add("OBJE.FILE._ALTPATH");
    columns.Persons.Add("FAMS");

    const QList<QStringList> csv = exportAll(columns, false);
    ASSERT_EQ(csv.size(), 5);
    for (const QStringList &row : csv)
        EXPECT_EQ(row.size(), csv[0].size()) << row.join(u'|').toStdString();
    EXPECT_FALSE(csv[0].mid(2).contains(QStringLiteral("REFN")));

    // Row 0 is the header, so 0 can stand for not found; the row is searched by xref and not
    // assumed from the chain order.
    int anna = 0;
    for (int r = 1; r < csv.size(); ++r)
        if (csv[r][0] == u"@I1@")
            anna = r;
    ASSERT_GT(anna, 0);
    EXPECT_EQ(column(csv, anna, "OCCU"), QStringLiteral("Magd"));
    EXPECT_EQ(column(csv, anna, "OCCU.2"), QStringLiteral("Schneiderin"));
    EXPECT_EQ(column(csv, anna, "OCCU.DATE.2"), QStringLiteral("1925"));
    EXPECT_EQ(column(csv, anna, "BIRT.SOUR"), QStringLiteral("Kirchenbuch"));
    EXPECT_EQ(column(csv, anna, "NOTE"), QStringLiteral("Erste Zeile\r\nZweite\r\nDritte"));
    EXPECT_EQ(column(csv, anna, "FAMS"), QString());
    // The column without a number gives the folder as seen from the CSV file: from /export/ to
    // /fotos/ is ../fotos/. The numbered OBJE.FILE._ALTPATH.1 below gives the stored text
    // gespeichert/ unchanged.
    EXPECT_EQ(column(csv, anna, "OBJE.FILE._ALTPATH"), QStringLiteral("../fotos/"));
    EXPECT_EQ(column(csv, anna, "FATH.REFN"), QStringLiteral("@I2@"));
    // F1 has no WIFE line; the column is there and stays empty. The same holds for the partner in
    // F3, which has no HUSB.
    EXPECT_EQ(column(csv, anna, "MOTH.REFN"), QString());
    EXPECT_EQ(column(csv, anna, "MARR.SPOU.REFN.1"), QStringLiteral("@I3@"));
    EXPECT_EQ(column(csv, anna, "FAM.1.MARR.PLAC"), QStringLiteral("Köln"));
    EXPECT_EQ(column(csv, anna, "MARR.SPOU.REFN.2"), QString());
    EXPECT_EQ(column(csv, anna, "OBJE.TITL.1"), QStringLiteral("Anna \"klein\""));
    EXPECT_EQ(column(csv, anna, "OBJE._PRIM.1"), QStringLiteral("Y"));
    EXPECT_EQ(column(csv, anna, "OBJE.FILE._ALTPATH.1"), QStringLiteral("gespeichert/"));
    EXPECT_EQ(column(csv, anna, "OBJE.FILE.2"), QString()); // link to a missing record
    EXPECT_EQ(column(csv, anna, "OBJE.FILE.3"), QStringLiteral("/fotos/direkt.png"));

    // The person with two parent families: four filled fields, then the second family's.
    for (int r = 1; r < csv.size(); ++r)
        if (csv[r][0] == u"@I4@") {
            EXPECT_EQ(column(csv, r, "FATH.REFN"), QStringLiteral("@I2@"));
            EXPECT_EQ(column(csv, r, "FATH.REFN.2"), QString());
        }
}

// The statuses on the child lines of a family of more lines than are searched: each child's
// row gives those of its own line (the first, when it has two), also for its second parents.
TEST_F(CsvExportTest, ChildLineStatusesOfAWideFamilyStayWithTheirChild)
{
    constexpr int children = 40;
    QByteArray text = "0 @I1@ INDI\n1 FAMS @F1@\n0 @I2@ INDI\n1 FAMS @F2@\n";
    QByteArray family = "0 @F1@ FAM\n1 HUSB @I1@\n";
    QByteArray second = "0 @F2@ FAM\n1 HUSB @I2@\n";
    // The first match wins: k = 31 fits both tests (31 % 7 = 3, 31 % 5 = 1) and is adopted. An
    // empty string means no status line.
    const auto father = [](int k) { return k % 7 == 3 ? "adopted" : k % 5 == 1 ? "foster" : ""; };
    for (int k = 0; k < children; ++k) {
        const QByteArray xref = "@I" + QByteArray::number(10 + k) + '@';
        text += "0 " + xref + " INDI\n1 FAMC @F1@\n" + (k % 9 == 4 ? "1 FAMC @F2@\n" : "");
        family += "1 CHIL " + xref + '\n';
        if (*father(k))
            family += QByteArray("2 _FREL ") + father(k) + '\n';
        if (k == 0)
            family += "2 _MREL adopted\n";
        // Children 4, 13, 22 and 31 also belong to F2. Child 31 is adopted in F1 and step in F2,
        // so mixed-up families would show.
        if (k % 9 == 4)
            second += "1 CHIL " + xref + "\n2 _FREL step\n";
    }
    // I45 is k = 35, whose own line has no status (35 % 7 and 35 % 5 are 0), so birth and step
    // from this line must not appear in its row.
    family += "1 CHIL @I45@\n2 _FREL birth\n2 _MREL step\n"; // a second line of one child
    wzhtest::LoadPersons(db, text + family + second);

    const QList<QStringList> csv = exportAll(db.CollectCsvTagPaths(), false);
    ASSERT_EQ(csv.size(), children + 3);
    for (int r = 1; r < csv.size(); ++r) {
        // The xref @I13@ becomes 13@, then 13, and k = 3; the fathers come out negative and are
        // skipped.
        const int k = csv[r][0].mid(2).chopped(1).toInt() - 10;
        if (k < 0)
            continue;
        SCOPED_TRACE(k);
        EXPECT_EQ(column(csv, r, "FAMC._FREL"), QString::fromLatin1(father(k)));
        EXPECT_EQ(column(csv, r, "FAMC._MREL"), k == 0 ? QStringLiteral("adopted") : QString());
        EXPECT_EQ(column(csv, r, "FAMC._FREL.2"), k % 9 == 4 ? QStringLiteral("step") : QString());
    }
}

} // namespace
