// GedML and GEDCOM XML keep every family of the file: each family record read back from the
// written XML with its partners, children and marriage, compared with the GEDCOM file's own
// family records; the files stay valid by the schema and the document types.
#include "fileformats/GedcomXmlExport.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "FamilyFixture.h"
#include "GedcomImportSupport.h"
#include "common/TestSupport.h"
#include "common/XmlFamilyReader.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace
{

// The family records of a GEDCOM file, as families of the written file: the persons by the ids
// the export gives them (I and the position in the person chain).
QStringList FamiliesOfGedcom(const QString &path, const TAllData &db, const QHash<const TPerson *, int> &numbers)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const auto id = [&](const QByteArray &xref) {
        const TPerson *person = db.FindPerson(xref);
        return person ? QStringLiteral("I%1").arg(numbers.value(person)) : QString();
    };
    QList<wzhtest::TXmlFamily> families;
    bool inFamily = false, inMarriage = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 2)
            continue;
        const QByteArray value = line.mid(parts[0].size() + parts[1].size() + 2).trimmed();
        if (parts[0] == "0") {
            inFamily = parts.value(2) == "FAM";
            if (inFamily)
                families.append(wzhtest::TXmlFamily());
            continue;
        }
        if (!inFamily)
            continue;
        wzhtest::TXmlFamily &family = families.last();
        if (parts[0] == "1") {
            inMarriage = parts[1] == "MARR";
            if (parts[1] == "HUSB")
                family.husband = id(value);
            else if (parts[1] == "WIFE")
                family.wife = id(value);
            else if (parts[1] == "CHIL")
                family.children << id(value);
        } else if (parts[0] == "2" && inMarriage) {
            if (parts[1] == "DATE")
                family.marriageDate = QString::fromUtf8(value);
            else if (parts[1] == "PLAC")
                family.marriagePlace = QString::fromUtf8(value);
        }
    }
    return wzhtest::Describe(families);
}

class GedcomXmlFamilies : public gedimport::ImportTest
{
protected:
    QHash<const TPerson *, int> chainNumbers() const
    {
        QHash<const TPerson *, int> numbers;
        for (const TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext())
            numbers.insert(person, int(numbers.size()) + 1);
        return numbers;
    }
};

TEST_F(GedcomXmlFamilies, EveryFamilyRecordIsWrittenWithItsMembersChildrenAndMarriage)
{
    const QString shared = wzhtest::testDataDir();
    if (shared.isEmpty())
        GTEST_SKIP() << "no shared test files";
    struct Case {
        QString file;
        int families;
    };
    const Case cases[] = {{shared + QStringLiteral("/export/one_parent_families.ged"), 3},
                          {wzhtest::Royal92(), 1422}};
    int exitCode = -1;
    QByteArray output;
    const bool lint = wzhtest::RunProgram(QStringLiteral("xmllint"), {QStringLiteral("--version")}, exitCode, output);
    const QString schema = wzhtest::gedcomDir() + QStringLiteral("/gedcomxml60/gedSchema.xsd");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ASSERT_TRUE(QFile::exists(c.file));
        ASSERT_EQ(importFile(c.file), 1) << shownBoxes();
        const QStringList expected = FamiliesOfGedcom(c.file, db, chainNumbers());
        ASSERT_EQ(expected.size(), c.families);

        const QString xml = path(QStringLiteral("families.xml"));
        const QString gedml = path(QStringLiteral("families.gedml"));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), xml, TGedcomOutputFormat::GedcomXml, true));
        ASSERT_TRUE(ExportGedcomXmlFile(CurrentFamily(), gedml, TGedcomOutputFormat::GedMl, true));
        QString problem;
        EXPECT_EQ(wzhtest::Describe(wzhtest::ReadGedcomXmlFamilies(xml, &problem)), expected) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        EXPECT_EQ(wzhtest::Describe(wzhtest::ReadGedMlFamilies(gedml, &problem)), expected) << problem.toStdString();
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        if (!lint)
            continue;
        EXPECT_TRUE(wzhtest::RunProgram(QStringLiteral("xmllint"),
                                        {QStringLiteral("--noout"), QStringLiteral("--valid"), xml, gedml}, exitCode,
                                        output));
        EXPECT_EQ(exitCode, 0) << output.left(2000).toStdString();
        if (!QFile::exists(schema))
            continue;
        EXPECT_TRUE(wzhtest::RunProgram(QStringLiteral("xmllint"),
                                        {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, xml}, exitCode,
                                        output));
        EXPECT_EQ(exitCode, 0) << output.left(2000).toStdString();
    }
    if (!lint)
        return wzhtest::NoteUnchecked("xmllint is missing: the files were not validated");
    if (!QFile::exists(schema))
        return wzhtest::NoteUnchecked("the GEDCOM XML 6.0 schema is missing");
}

} // namespace
