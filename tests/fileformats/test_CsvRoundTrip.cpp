// Families written as CSV and read back: the GEDCOM saved before and after the round trip are
// compared line by line (persons by id, families by partners, each family's children in order).
#include "GedcomImportSupport.h"
#include "GedcomLineCompare.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "fileformats/CsvFile.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"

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
}

} // namespace
