// The CSV family file: the export read by an independent CSV parser, failures reported.
#include "fileformats/CsvFile.h"
#include "common/TestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "FamilyFixture.h"

#include "foundation/MessageBox.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace
{

// Exports a small family and has Python's csv module read the result, so a mistake shared by the
// program's own writer and reader cannot hide. The tests load kFamily into the fixture's database,
// export through CurrentFamily() and look cells up by header name. Message boxes are caught by a
// handler set in the fixture's constructor and gathered in boxes, which tells whether a failure
// was reported. The data holds a semicolon, double quotes, an apostrophe, umlauts and a continued
// note, which an export must quote or encode correctly.
const char *const kFamily = R"(
0 @I1@ INDI
1 NAME Hans /Müller/
2 GIVN Hans
2 SURN Müller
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
1 FAMS @F1@
0 @I3@ INDI
1 NAME Paul /Müller/
2 GIVN Paul
2 SURN Müller
1 FAMC @F1@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I3@
1 MARR
2 DATE 1875
)";

// The rows as Python's csv module reads the file.
QList<QStringList> pythonRows(const QString &path, const char *encoding, const char *delimiter, bool &ran)
{
    QByteArray out;
    // newline='' leaves line breaks inside quoted fields to the csv module. JSON carries the rows
    // back because it escapes such breaks and non-ASCII letters, whatever encoding the console
    // has.
    ran = wzhtest::RunPython(QStringLiteral("import csv,json,sys\n"
                                            "f=open(sys.argv[1],encoding=sys.argv[2],newline='')\n"
                                            "print(json.dumps(list(csv.reader(f,delimiter=sys.argv[3]))))"),
                             {path, QString::fromLatin1(encoding), QString::fromLatin1(delimiter)}, out);
    QList<QStringList> rows;
    for (const QJsonValue &row : QJsonDocument::fromJson(out).array())
        rows.append(row.toVariant().toStringList());
    return rows;
}

class CsvFileTest : public wzhtest::FamilyFileTest
{
protected:
    CsvFileTest()
    {
        m_previous = SetMessageBoxHandler([this](const TMessageBoxRequest &request) {
            boxes << request.text;
            return IDOK;
        });
        CurrentFamily().CsvUsesHashRefn = true;
    }
    // The handler captures this, so it must be taken out before boxes is destroyed.
    ~CsvFileTest() override { SetMessageBoxHandler(m_previous); }
    static QString column(const QList<QStringList> &rows, int row, const QString &name)
    {
        // A missing column yields a text that names it, so a comparison with an empty string fails
        // too instead of passing by chance. A missing row or cell does yield an empty string.
        const qsizetype at = rows.value(0).indexOf(name);
        return at < 0 ? QStringLiteral("<no column %1>").arg(name) : rows.value(row).value(at);
    }

    QStringList boxes;
    TMessageBoxHandler m_previous;
};

TEST_F(CsvFileTest, ExportParsesToTheColumnsInBothEncodings)
{
    wzhtest::LoadPersons(db, kFamily);
    struct Case {
        bool unicode;
        const char *encoding;
        const char *delimiter;
    };
    // Both runs pass u';' to the export, but the unicode file is separated by tabs all the same.
    for (const Case c : {Case{false, "cp1252", ";"}, Case{true, "utf-16", "\t"}}) {
        SCOPED_TRACE(c.encoding);
        const QString file = path(QStringLiteral("family.csv"));
        ASSERT_TRUE(ExportCsvFile(CurrentFamily(), file, c.unicode, u';'));
        EXPECT_EQ(readBytes(file).startsWith("\xFF\xFE"), c.unicode);
        bool ran = false;
        const QList<QStringList> rows = pythonRows(file, c.encoding, c.delimiter, ran);
        if (!ran)
            return wzhtest::NoteUnchecked("python3 is missing");
        ASSERT_EQ(rows.size(), 4);
        EXPECT_EQ(rows[0].mid(0, 6),
                  (QStringList{"#REFN", "NAME", "FATH.NAME", "FATH.#REFN", "MOTH.NAME", "MOTH.#REFN"}));
        for (const QStringList &row : rows)
            EXPECT_EQ(row.size(), rows[0].size()) << row.join(u'|').toStdString();
        EXPECT_EQ(column(rows, 1, "#REFN"), "@I1@");
        EXPECT_EQ(column(rows, 1, "SURN"), "Müller");
        // In the cp1252 run the semicolon is also the separator, so this value survives only if
        // quoted.
        EXPECT_EQ(column(rows, 1, "BIRT.PLAC"), "Köln; Altstadt");
        EXPECT_EQ(column(rows, 1, "OCCU.2"), "Schmied");
        EXPECT_EQ(column(rows, 1, "OCCU.DATE.2"), "1880");
        EXPECT_EQ(column(rows, 1, "FAM.1.MARR.DATE"), "1875");
        EXPECT_EQ(column(rows, 2, "SURN"), "O'Brien");
        EXPECT_EQ(column(rows, 3, "FATH.#REFN"), "@I1@");
        EXPECT_EQ(column(rows, 3, "MOTH.#REFN"), "@I2@");
        EXPECT_EQ(column(rows, 3, "FATH.NAME"), rows[1][1]);
        // Paul is a child but no spouse: the column exists because of his parents and his cell is
        // empty.
        EXPECT_EQ(column(rows, 3, "FAM.1.SPOU.NAME"), "");
    }
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(CsvFileTest, AFileThatCannotBeWrittenIsReportedAndLeavesNoTrace)
{
    wzhtest::LoadPersons(db, kFamily);
    const QString missingFolder = path(QStringLiteral("no/such/folder/family.csv"));
    EXPECT_FALSE(ExportCsvFile(CurrentFamily(), missingFolder, false, u';'));
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_FALSE(QFile::exists(missingFolder));
}

} // namespace
