// Public sample files written as CSV and read back: a second export equals the first, column for
// column and row for row.
#include "fileformats/CsvFile.h"
#include "fileformats/CsvImport.h"
#include "mainwindow/ProgramFamily.h"

#include "FamilyFixture.h"
#include "GedcomImportSupport.h"
#include "common/TestSupport.h"

#include "foundation/FileReaders.h"
#include "localisation/Settings.h"
#include "model/GedcomTagInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace
{

// Names are brought into the program's form when read (NormalizeImportedNames), a missing sex is
// guessed from the family roles, a family read gets its own id and change date, and a media file
// its format: those columns are compared elsewhere.
bool IsNormalizedColumn(const QString &column)
{
    return column.contains(QLatin1String("NAME")) || column == QLatin1String("GIVN") ||
           column == QLatin1String("SURN") || column == QLatin1String("SEX") ||
           (column.startsWith(QLatin1String("FAM.")) &&
            (column.contains(QLatin1String("CHAN")) || column.contains(QLatin1String("_UID")))) ||
           column.contains(QLatin1String("FILE.FORM"));
}

// The column without the numbers of families, parent pairs and repeated facts: the order in which
// the links come back may differ, the values may not.
QString WithoutNumbers(QString column)
{
    static const QRegularExpression numbers(QStringLiteral("\\.\\d+(?=\\.|$)"));
    return column.remove(numbers);
}

// Rows of a unicode export as maps of column name to value.
std::vector<std::multimap<QString, QString>> ReadTable(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    file.skip(2);
    QByteArray header = ReadCsvRecordWide(file).toUtf8();
    QList<QByteArray> names;
    for (int i = 1; i <= CountSeparatorsOutsideQuotes(header, '\t') + 1; ++i)
        names << GetCsvField(header, '\t', i);
    std::vector<std::multimap<QString, QString>> rows;
    while (!file.atEnd()) {
        const QByteArray record = ReadCsvRecordWide(file).toUtf8();
        std::multimap<QString, QString> row;
        // A family without partner cannot be named in a CSV file: its values are not read back.
        QSet<QByteArray> partnered;
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].startsWith("FAM.") && names[i].endsWith(".SPOU.#REFN") &&
                !GetCsvField(record, '\t', i + 1).isEmpty())
                partnered.insert(names[i].split('.').value(1));
        }
        for (int i = 0; i < names.size(); ++i) {
            if (names[i].startsWith("FAM.") && !partnered.contains(names[i].split('.').value(1)))
                continue;
            const QString value = QString::fromUtf8(GetCsvField(record, '\t', i + 1)).trimmed();
            const QString column = QString::fromUtf8(names[i]);
            if (!value.isEmpty() && !IsNormalizedColumn(column))
                row.emplace(WithoutNumbers(column) + QLatin1Char('=') + value, QString());
        }
        rows.push_back(row);
    }
    return rows;
}

class CsvRealFiles : public gedimport::ImportTest
{
protected:
    CsvRealFiles()
    {
        m_repair = std::exchange(Settings().Allgemein.AutoRepairDates, false);
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
    }
    ~CsvRealFiles() override { Settings().Allgemein.AutoRepairDates = m_repair; }
    bool m_repair = true;
};

TEST_F(CsvRealFiles, ASecondExportEqualsTheFirst)
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        GTEST_SKIP() << "no sample files";
    for (const char *name : {"famous/kennedy-ancestris.ged", "famous/bach-PAF.ged", "gramps/sample.ged",
                             "misc/allged.ged", "royal92/royal92.ged"}) {
        const QString sample = dir + u'/' + QString::fromLatin1(name);
        if (!QFile::exists(sample))
            continue;
        SCOPED_TRACE(name);
        ASSERT_EQ(importFile(sample), 1);
        CurrentFamily().CsvUsesHashRefn = true;
        const QString first = path(QStringLiteral("first.csv"));
        const QString second = path(QStringLiteral("second.csv"));
        ASSERT_TRUE(ExportCsvFile(CurrentFamily(), first, true));
        ASSERT_TRUE(ImportCsvFile(CurrentFamily(), first, false)) << shownBoxes();
        ASSERT_TRUE(ExportCsvFile(CurrentFamily(), second, true));
        const auto before = ReadTable(first);
        const auto after = ReadTable(second);
        ASSERT_EQ(before.size(), after.size());
        int shown = 0;
        for (size_t r = 0; r < before.size() && shown < 5; ++r) {
            if (before[r] == after[r])
                continue;
            ++shown;
            QStringList lost, gained;
            for (const auto &[entry, unused] : before[r]) {
                if (before[r].count(entry) > after[r].count(entry))
                    lost << entry;
            }
            for (const auto &[entry, unused] : after[r]) {
                if (after[r].count(entry) > before[r].count(entry))
                    gained << entry;
            }
            ADD_FAILURE() << "row " << r << " lost " << lost.join(u'|').toStdString() << " gained "
                          << gained.join(u'|').toStdString();
        }
    }
}

} // namespace
