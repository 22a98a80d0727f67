// Families written as CSV and read back: the GEDCOM saved before and after the round trip are
// compared line by line (persons by id, families by partners, each family's children in order).
#include "GedcomImportSupport.h"
#include "GedcomLineCompare.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "fileformats/CsvFile.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "localisation/LangTexts.h"
#include "model/AllData.h"
#include "model/CsvLosses.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/RecordList.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

using gedimport::ImportTest;

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CsvRoundTrip : public ImportTest
{
protected:
    CsvRoundTrip()
    {
        // The program knows the person tags a column may be named by.
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
    }
    /// The family of the file saved as GEDCOM, as CSV, read back from the CSV file and saved as
    /// GEDCOM again: what the second GEDCOM lacks and what it has more.
    gedtest::FamilyDifferences roundTrip(const QString &source)
    {
        CloseFamilyData(CurrentFamily());
        EXPECT_GE(ReadFamilyFile(CurrentFamily(), source, false), 0) << shownBoxes();
        if (db.GetSubmitterText().isEmpty())
            db.SetSubmitter(QStringLiteral("Tester"));
        const QByteArray before = saveGedcom(path(QStringLiteral("before.ged")));
        const QString csv = path(QStringLiteral("family.csv"));
        CurrentFamily().CsvUsesHashRefn = true;
        EXPECT_TRUE(ExportCsvFile(CurrentFamily(), csv, true));
        if (const QString keep = qEnvironmentVariable("WZH_CSV_KEEP"); !keep.isEmpty()) {
            QFile::remove(keep + u'/' + QFileInfo(source).fileName() + QStringLiteral(".csv"));
            QFile::copy(csv, keep + u'/' + QFileInfo(source).fileName() + QStringLiteral(".csv"));
            QFile::copy(path(QStringLiteral("before.ged")), keep + u'/' + QFileInfo(source).fileName() + QStringLiteral(".before"));
        }
        EXPECT_GE(ReadFamilyFile(CurrentFamily(), csv, false), 0) << shownBoxes();
        db.SetSubmitter(QStringLiteral("Tester"));
        return gedtest::CompareFamilyGedcoms(before, saveGedcom(path(QStringLiteral("after.ged"))));
    }
    QByteArray saveGedcom(const QString &target)
    {
        EXPECT_TRUE(ExportGedcomFile(CurrentFamily(), target, true)) << shownBoxes();
        return readAll(target);
    }
};

// Two marriages of one couple, a widow's family, orphans, an adopted son with his adoption's
// family link, an association, a double-dated year, a phrase, two citations on one birth and a
// fact of another program's tag ("NUMB").
const char *const kEverything = R"(0 HEAD
1 CHAR UTF-8
1 GEDC
2 VERS 5.5.1
0 @S1@ SOUR
1 TITL Kirchenbuch
0 @I1@ INDI
1 NAME Hans /Alt/
1 SEX M
1 BIRT
2 DATE 28 Jan 1456-1457
2 SOUR @S1@
3 PAGE S. 1
2 SOUR @S1@
3 PAGE S. 2
1 DEAT
2 DATE (im Krieg)
1 ASSO @I2@
2 RELA Freundin
1 _PPEXCLUDE
1 NUMB 107
1 FAMS @F1@
0 @I2@ INDI
1 NAME Berta /Alt/
1 SEX F
1 FAMS @F1@
0 @I3@ INDI
1 NAME Margaret /Witwe/
1 SEX F
1 FAMS @F2@
0 @I4@ INDI
1 NAME Karl /Alt/
1 SEX M
1 FAMC @F1@
0 @I5@ INDI
1 NAME Anton /Alt/
1 SEX M
1 FAMC @F1@
2 PEDI adopted
1 ADOP
2 FAMC @F1@
0 @I6@ INDI
1 NAME Paul /Waise/
1 FAMC @F3@
0 @I7@ INDI
1 NAME Pia /Waise/
1 FAMC @F3@
0 @F1@ FAM
1 HUSB @I1@
1 WIFE @I2@
1 CHIL @I5@
1 CHIL @I4@
1 MARR
2 DATE 1 MAY 1900
2 TYPE CIVIL
1 MARR
2 DATE 2 MAY 1900
2 TYPE RELI
0 @F2@ FAM
1 WIFE @I3@
1 MARR
2 DATE BEF SEP 1560
2 SOUR @S1@
3 PAGE S. 9
0 @F3@ FAM
1 CHIL @I7@
1 CHIL @I6@
0 TRLR
)";

TEST_F(CsvRoundTrip, WhatComesBackAndWhatTheQuestionNames)
{
    const QString source = path(QStringLiteral("everything.ged"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kEverything);
    file.close();
    ASSERT_GE(ReadFamilyFile(CurrentFamily(), source, false), 0) << shownBoxes();
    const QString question = DescribeCsvLosses(CurrentFamily());
    for (const auto &[key, count] : {std::pair("CsvLossFurtherCitations", 1), std::pair("CsvLossLinks", 1),
                                     std::pair("CsvLossEmptyEntries", 1)})
        EXPECT_TRUE(question.contains(FormatLangTextInt(key, count))) << key << ": " << question.toStdString();
    EXPECT_TRUE(question.contains(GetLangText("SOUR"))) << question.toStdString();

    const gedtest::FamilyDifferences d = roundTrip(source);
    // The citations name the source's title, the second citation, the adoption's family link
    // (and with it the adoption, which held nothing else) and the empty line are gone: what the
    // question named, and nothing else. The orphans without sex get the one the import guesses.
    EXPECT_EQ(d.Lost.join(u'\n'), QStringLiteral("FAM {@I3@}: MARR.SOUR @SOUR@\n"
                                                  "INDI @I1@: BIRT.SOUR @SOUR@\n"
                                                  "INDI @I1@: BIRT.SOUR @SOUR@\n"
                                                  "INDI @I1@: BIRT.SOUR.PAGE S. 2\n"
                                                  "INDI @I1@: _PPEXCLUDE \n"
                                                  "INDI @I5@: ADOP \n"
                                                  "INDI @I5@: ADOP.FAMC {@I1@ @I2@}\n"
                                                  "SOUR:  \n"
                                                  "SOUR: TITL Kirchenbuch"));
    EXPECT_EQ(d.Gained.join(u'\n'), QStringLiteral("FAM {@I3@}: MARR.SOUR Kirchenbuch\n"
                                                    "INDI @I1@: BIRT.SOUR Kirchenbuch\n"
                                                    "INDI @I6@: SEX U\n"
                                                    "INDI @I7@: SEX U"));
}

TEST_F(CsvRoundTrip, PublicSamplesMeasured)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    qsizetype compared = 0, lost = 0, gained = 0;
    QStringList all;
    for (const QString &source : files) {
        SCOPED_TRACE(source.toStdString());
        const gedtest::FamilyDifferences d = roundTrip(source);
        compared += d.Compared;
        lost += d.Lost.size();
        gained += d.Gained.size();
        const QString name = QFileInfo(source).fileName();
        for (const QString &line : d.Lost)
            all << name + QStringLiteral(" LOST ") + line;
        for (const QString &line : d.Gained)
            all << name + QStringLiteral(" GAINED ") + line;
    }
    QFile out(qEnvironmentVariable("WZH_CSV_ROUNDTRIP_LOG", path(QStringLiteral("log.txt"))));
    if (out.open(QIODevice::WriteOnly))
        out.write(all.join(u'\n').toUtf8());
    std::cout << files.size() << " files, " << compared << " lines compared, " << lost << " lost, " << gained
              << " gained\n";
    // What the round trip loses is of the kinds the question names (measured: 44,104 lines lost and
    // 18,770 others among 589,338); a change that loses more of the samples shows here.
    EXPECT_LE(lost, 44200) << "see the log " << out.fileName().toStdString();
    EXPECT_LE(gained, 18900) << "see the log " << out.fileName().toStdString();
}

} // namespace
// The coordinates an event's place has itself come back with the event: the question does not
// name them (nor the place record they also went into); a postal code of the place record alone
// it names.
TEST_F(CsvRoundTrip, CoordinatesOfEventPlacesComeBackUnnamed)
{
    const QString source = path(QStringLiteral("places.ged"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 BIRT\n2 PLAC Altdorf\n"
               "3 MAP\n4 LATI N50.1\n4 LONG E8.2\n0 TRLR\n");
    file.close();
    ASSERT_GE(ReadFamilyFile(CurrentFamily(), source, false), 0) << shownBoxes();
    EXPECT_EQ(DescribeCsvLosses(CurrentFamily()), QString());
    TMyData *place = db.GetRecordList("_LOC") ? db.GetRecordList("_LOC")->At(0) : nullptr;
    ASSERT_NE(place, nullptr);
    place->SetValueAt("_POST", QStringLiteral("01234"));
    EXPECT_EQ(DescribeCsvLosses(CurrentFamily()),
              GetLangText("CsvPart_LOC") + QStringLiteral(" (") + GetLangText("1DataSet") + QStringLiteral(": ") +
                  GetLangText("POST") + u')');
    const gedtest::FamilyDifferences d = roundTrip(source);
    EXPECT_EQ(d.Lost, QStringList());
    EXPECT_EQ(d.Gained, QStringList());
}

// A child line naming a person the file lacks, and a person's family line naming a family the
// file lacks, cannot come back from rows, which name only persons they hold: the question names
// both, and they are what the round trip loses.
TEST_F(CsvRoundTrip, LinksToRecordsTheFileLacksAreNamed)
{
    const QString source = path(QStringLiteral("missing.ged"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 FAMS @F1@\n1 FAMS @F9@\n"
               "0 @I2@ INDI\n1 NAME Karl /Alt/\n1 SEX M\n1 FAMC @F1@\n"
               "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I8@\n0 TRLR\n");
    file.close();
    ASSERT_GE(ReadFamilyFile(CurrentFamily(), source, false), 0) << shownBoxes();
    EXPECT_EQ(DescribeCsvLosses(CurrentFamily()), FormatLangTextInt("CsvLossMissingLinks", 2));
    const gedtest::FamilyDifferences d = roundTrip(source);
    EXPECT_EQ(d.Lost.join(u'\n'), QStringLiteral("FAM {@I1@}: CHIL @?@\n"
                                                  "FAM {@I1@}: CHIL order @I2@ @?@\n"
                                                  "INDI @I1@: FAMS @?@"));
    EXPECT_EQ(d.Gained, QStringList());
}
