// Every public sample file, imported and written as GedML and GEDCOM XML in both encodings, gives
// documents xmllint accepts as valid.
#include "fileformats/GedcomXmlExport.h"
#include "mainwindow/ProgramFamily.h"

#include "FamilyFixture.h"
#include "GedcomImportSupport.h"
#include "common/TestSupport.h"


#include <QFile>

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
    // GEDCOM XML by the published schema, GedML by the document type written beside it.
    const QString schema = wzhtest::gedcomDir() + QStringLiteral("/gedcomxml60/gedSchema.xsd");
    const bool withSchema = QFile::exists(schema);
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(importFile(file), 1) << shownBoxes();
        QStringList written[2];
        for (const TGedcomOutputFormat format :
             {TGedcomOutputFormat::GedMl, TGedcomOutputFormat::GedcomXml}) {
            for (const bool utf8 : {true, false}) {
                const QString target =
                    path(QStringLiteral("out-%1-%2.xml").arg(int(format)).arg(utf8 ? "utf8" : "ansi"));
                ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), target, format, utf8)) << shownBoxes();
                written[format == TGedcomOutputFormat::GedcomXml] << target;
            }
        }
        ASSERT_TRUE(wzhtest::RunProgram(QStringLiteral("xmllint"),
                                        QStringList{QStringLiteral("--noout"), QStringLiteral("--valid")} +
                                            written[0] + written[1],
                                        exitCode, output));
        EXPECT_EQ(exitCode, 0) << output.left(2000).toStdString();
        if (!withSchema || count("INDI") == 0)
            continue; // the schema asks for at least one person
        ASSERT_TRUE(wzhtest::RunProgram(QStringLiteral("xmllint"),
                                        QStringList{QStringLiteral("--noout"), QStringLiteral("--schema"), schema} +
                                            written[1],
                                        exitCode, output));
        EXPECT_EQ(exitCode, 0) << output.left(2000).toStdString();
    }
    if (!withSchema)
        wzhtest::NoteUnchecked("the GEDCOM XML 6.0 schema is missing");
}

} // namespace
