// Every public sample file, imported and written as GedML and GEDCOM XML in both encodings, gives
// documents xmllint accepts.
#include "fileformats/GedcomXmlExport.h"

#include "FamilyFixture.h"
#include "GedcomImportSupport.h"
#include "common/TestSupport.h"


#include <gtest/gtest.h>

namespace
{

class GedcomXmlRealFiles : public gedimport::ImportTest
{
};

TEST_F(GedcomXmlRealFiles, EverySampleFileGivesWellFormedXml)
{
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    int exitCode = -1;
    QByteArray output;
    if (!wzhtest::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--version")}, exitCode, output))
        GTEST_SKIP() << "xmllint is missing";
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file), 1) << shownBoxes();
        QStringList written;
        for (const TGedcomOutputFormat format :
             {TGedcomOutputFormat::GedMl, TGedcomOutputFormat::GedcomXml}) {
            for (const bool utf8 : {true, false}) {
                const QString target =
                    path(QStringLiteral("out-%1-%2.xml").arg(int(format)).arg(utf8 ? "utf8" : "ansi"));
                ASSERT_TRUE(ExportGedcomXmlFile(target, format, utf8)) << shownBoxes();
                written << target;
            }
        }
        ASSERT_TRUE(wzhtest::RunProgram(QStringLiteral("xmllint"),
                                        QStringList{QStringLiteral("--noout")} + written, exitCode, output));
        EXPECT_EQ(exitCode, 0) << output.left(2000).toStdString();
    }
}

} // namespace
