// The import report's lists saved as text: sections, file form and the name proposed.
#include "GedcomReadSupport.h" // PrintTo for QString

#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Fills the report's public lists by hand, then checks the text built from them, the file saved
// from that text and the file name proposed for it. ReportText() serves as the reference for the
// saved bytes, so its exact wording is pinned only by the first test. The helper returns
// "<missing>" for a file it cannot open, which keeps an absent file from passing as an empty one.
QByteArray importReportReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(ImportReport, SectionsInTheirOrderWithIndentedLines)
{
    TImportReport report;
    // Filled before AllgemeinList, yet expected after it: the sections have a fixed order,
    // whatever the order of filling. The empty second entry below still gives a line of two
    // blanks.
    report.SonstigesList << QStringLiteral("other");
    report.AllgemeinList << QStringLiteral("Datei: Müller.ged") << QString();
    EXPECT_EQ(report.ReportText(), GetLangText("BigGeneral") +
                                       QStringLiteral(":\r\n\r\n  Datei: Müller.ged\r\n  \r\n\r\n") +
                                       GetLangText("BigOther") + QStringLiteral(":\r\n\r\n  other\r\n\r\n"));
    report.ClearReport();
    EXPECT_TRUE(report.IsEmpty());
    EXPECT_TRUE(report.ReportText().isEmpty());
}

TEST(ImportReport, SavedAsUtf8WithSignatureAndNothingForAnEmptyReport)
{
    QTemporaryDir dir;
    TImportReport report;
    report.IgnoriertList << QStringLiteral(u"Zeile 3: \u0141ódź");
    const QString path = dir.filePath(QStringLiteral("family - Import.txt"));
    ASSERT_TRUE(report.SaveToFile(path));
    EXPECT_EQ(importReportReadAll(path), "\xEF\xBB\xBF" + report.ReportText().toUtf8());

    // Saving over the earlier file must empty it, without even the three signature bytes.
    report.ClearReport();
    ASSERT_TRUE(report.SaveToFile(path));
    EXPECT_EQ(importReportReadAll(path), QByteArray());

    // A file that cannot be written: false.
    EXPECT_FALSE(report.SaveToFile(dir.filePath(QStringLiteral("no/such/folder/x.txt"))));
}

TEST(ImportReport, ProposedFileName)
{
    // Both kinds of slash end the folder part, and just the last extension goes: "stamm.baum.ged"
    // keeps "stamm.baum".
    const struct {
        const char *Family;
        const char *Proposed;
    } cases[] = {{"/home/anna/family.ged", "family - Import.txt"},
                 {"C:\\Daten\\family.ged", "family - Import.txt"},
                 {"stamm.baum.ged", "stamm.baum - Import.txt"},
                 {"noextension", "noextension - Import.txt"},
                 {"", " - Import.txt"}};
    for (const auto &c : cases)
        EXPECT_EQ(ImportReportFileName(QString::fromUtf8(c.Family)), QString::fromUtf8(c.Proposed))
            << c.Family;
}

} // namespace
