// Save As GEDCOM XML and GedML from the main window's menu: the written files keep every family of
// the opened GEDCOM file, also those of one parent and the one that is only a marriage.
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/OutputFileOpening.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/ProgramFamily.h"
#include "model/AllData.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include "ProgramTestSupport.h"
#include "common/TestSupport.h"
#include "common/XmlFamilyReader.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace
{

class XmlSaveAsTest : public TQuietProgramTest
{
protected:
    void SetUp() override
    {
        TQuietProgramTest::SetUp();
        // A program is there for the written file, so the window offers to open it.
        SetOutputFileOpening({[](const QString &) { return true; }, [this](const QString &path) {
                                  opened << path;
                                  return true;
                              }});
    }
    void TearDown() override
    {
        SetOutputFileOpening({});
        TQuietProgramTest::TearDown();
    }
    // The id the exports give the person: I and the person's place in the person chain.
    static QString fileId(const char *xref)
    {
        const TPerson *wanted = CurrentFamily().Database->FindPerson(QByteArrayView(xref));
        int number = 1;
        for (const TPerson *person = GetFirstPersonInChain(CurrentFamily()); person; person = person->GetNext()) {
            if (person == wanted)
                return QStringLiteral("I%1").arg(number);
            ++number;
        }
        return QString();
    }
    QStringList opened;
};

TEST_F(XmlSaveAsTest, FamiliesOfOneParentAndAMarriageAloneSurviveSaveAsXml)
{
    const QString shared = wzhtest::testDataDir();
    const QString ged = shared + QStringLiteral("/export/one_parent_families.ged");
    if (shared.isEmpty() || !QFile::exists(ged))
        GTEST_SKIP() << "no shared test files";
    TScriptedMessageBoxes boxes;
    {
        TScriptedFileDialogs dialogs{ged};
        form->Item("GEDCOMDatei1")->trigger(); // File, Open, GEDCOM file
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
    }
    ASSERT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("one_parent_families.ged"));

    struct Case {
        const char *item; // under File, Save as, XML
        const char *file;
        QList<wzhtest::TXmlFamily> (*read)(const QString &, QString *);
    };
    const Case cases[] = {{"Gedcom601", "gedcom60.xml", wzhtest::ReadGedcomXmlFamilies},
                          {"GedMLDatei1", "gedml.xml", wzhtest::ReadGedMlFamilies}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        const QString target = folder.filePath(QString::fromLatin1(c.file));
        {
            TScriptedFileDialogs dialogs{target};
            boxes.Clear();
            boxes.Answer(IDNO); // do not open the written file now
            form->Item(c.item)->trigger();
            EXPECT_EQ(dialogs.Count(), 1);
            EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OpenOutputFileNow")});
        }
        ASSERT_TRUE(QFile::exists(target));
        QString problem;
        const QStringList families = wzhtest::Describe(c.read(target, &problem));
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        // Pedro's two families with one daughter each, and his marriage without wife or child.
        const QString pedro = fileId("@I1@");
        QStringList expected{pedro + QStringLiteral(" |  |  | 1350 | Sevilla"),
                             pedro + QStringLiteral(" |  | ") + fileId("@I2@") + QStringLiteral(" |  | "),
                             pedro + QStringLiteral(" |  | ") + fileId("@I3@") + QStringLiteral(" |  | ")};
        expected.sort();
        EXPECT_EQ(families, expected);
    }
    // Neither export is the family's file: it stays the GEDCOM file.
    EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("one_parent_families.ged"));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
