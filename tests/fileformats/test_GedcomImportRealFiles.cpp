// The public sample files imported whole: each opens, keeps every person,
// family and source a plain count of its record lines finds (both records of a
// duplicated id included), and gives the right names in each character set.
#include "GedcomImportSupport.h"
#include "GedcomReadSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <map>

namespace
{

using gedimport::ImportTest;

using wzhtest::gedcomFiles;

class GedcomImportRealFiles : public ImportTest
{
protected:
    std::map<QByteArray, int> imported() const
    {
        std::map<QByteArray, int> counts;
        for (const char *type : {"INDI", "FAM", "SOUR"}) {
            if (const int n = count(type))
                counts[type] = n;
        }
        return counts;
    }

    // Persons whose NAME value is the text.
    int named(const QString &name) const { return int(gedimport::personNames(db).count(name)); }
};

TEST_F(GedcomImportRealFiles, EveryFileOpensWithAllItsRecords)
{
    const QStringList files = gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no sample files";
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        boxes.clear();
        EXPECT_EQ(importFile(file), 1) << shownBoxes();
        EXPECT_EQ(imported(), gedtest::CountRecordLines(file, true));
        EXPECT_EQ(CountPersonsInChain(CurrentFamily()), db.GetPersonCount());
        EXPECT_EQ(DataFileName(CurrentFamily()), file);
        EXPECT_FALSE(ImportReport().AllgemeinList.isEmpty());
    }
}

TEST_F(GedcomImportRealFiles, ProblemsOfDamagedFilesAreReported)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    const QString dir = wzhtest::gedcomDir() + u'/';

    // The duplicated @I59@: both persons stay, the second under a new id.
    ASSERT_EQ(importFile(dir + "charsets/Japanese+Imperial+Family-ANSEL-PAF22.ged"), 1);
    EXPECT_EQ(db.GetPersonCount(), 187);
    EXPECT_TRUE(ImportReport().ErsetztList.join('\n').contains(QStringLiteral("@I59@")));

    // GEDCOM 7 is read after the question; the person record without id gets one.
    boxes.clear();
    ASSERT_EQ(importFile(dir + "gedcom7/xref.ged"), 1);
    EXPECT_TRUE(boxes.join('\n').contains(QStringLiteral("7.0"))) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 7);

    // No GEDCOM version at all: asked, and read when the answer is yes.
    boxes.clear();
    ASSERT_EQ(importFile(dir + "royal92/royal92.ged"), 1);
    EXPECT_EQ(boxes.size(), 1) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 3010);

    // Nesting to level 100 is kept node for node.
    ASSERT_EQ(importFile(dir + "edge/issue102_100levels.ged"), 1);
    const TMyData *node = record("SUBM", "@SUBM001@");
    int depth = 0;
    while (node && node->GetChildCount() > 0) {
        node = node->GetChild(node->GetChildCount() - 1);
        ++depth;
    }
    EXPECT_EQ(depth, 100);
}

TEST_F(GedcomImportRealFiles, NamesWithDiacriticsInEachCharacterSet)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    struct Case {
        const char *File;
        QString Name;
    };
    const Case cases[] = {
        // ANSEL
        {"charsets/issue81.ged", QStringLiteral(u"Dolor\u00E8s /./")},
        {"charsets/issue81.ged", QStringLiteral(u"Therese /VACQU\u00C9/")},
        // ANSI (Windows-1252)
        {"charsets/Norse+Gods-ANSI-FTM.ged", QStringLiteral(u"/Au\u00F0r/")},
        // UTF-8 with and without BOM, CR only
        {"charsets/utf8_crlf_bom.ged", QStringLiteral(u"Ellen /\u0141owenst\u0117in/")},
        {"charsets/utf8_cr_nobom.ged", QStringLiteral(u"Daniel /\u0106uar\u00F3n/")},
        {"famous/bach-PAF.ged", QStringLiteral(u"Maria Elisabetha /L\u00E4mmerhirt/")},
        // UTF-16 with BOM
        {"gedcom555/555SAMPLE16BE.GED", QStringLiteral(u"Robert Eugene /Williams/")},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(importFile(wzhtest::gedcomDir() + u'/' + QString::fromLatin1(c.File)), 1) << c.File;
        EXPECT_EQ(named(c.Name), 1) << c.File << ": " << c.Name.toStdString();
    }

    // OEM: the one code page 437 letter of the file, in a note.
    ASSERT_EQ(importFile(wzhtest::gedcomDir() + "/charsets/US+Presidents+Trees+I-IBMPC-BrothersKeeper.ged"),
              1);
    EXPECT_TRUE(gedimport::dumpDatabase(db).contains(QStringLiteral(u"John C. Fr\u00E9mont"))) << "OEM";

    // A file without CHAR line whose text is UTF-8.
    ASSERT_EQ(importFile(wzhtest::gedcomDir() + "/famous/Wikipedia+Gods+not+Yet+Connected.ged"), 1);
    EXPECT_TRUE(gedimport::dumpDatabase(db).contains(QStringLiteral(u"BARON-CIMETI\u00C8RE")));
    EXPECT_TRUE(ImportReport().SonstigesList.join('\n').contains(GetLangText("NoCharacterCodingFound")));
}

TEST_F(GedcomImportRealFiles, SameTreeInSeveralEncodingsGivesTheSameDatabase)
{
    if (wzhtest::gedcomDir().isEmpty())
        GTEST_SKIP() << "no sample files";
    auto namesOf = [this](const char *file) {
        EXPECT_EQ(importFile(wzhtest::gedcomDir() + u'/' + QString::fromLatin1(file)), 1) << file;
        return gedimport::personNames(db);
    };
    const QStringList willis = namesOf("charsets/willis-ascii.ged");
    EXPECT_EQ(willis.size(), 761);
    for (const char *file : {"charsets/willis-ansel.ged", "charsets/willis-unicode-littleendian.ged",
                             "charsets/willis-unicode-bigendian.ged", "charsets/willis.ged"})
        EXPECT_EQ(namesOf(file), willis) << file;

    const QStringList sample = namesOf("gedcom555/555SAMPLE.GED");
    EXPECT_EQ(namesOf("gedcom555/555SAMPLE16LE.GED"), sample);
    EXPECT_EQ(namesOf("gedcom555/555SAMPLE16BE.GED"), sample);

    // The character-set test: ANSEL (CR LF and LF) and UTF-16 (CR LF and CR only) whole.
    importFile(wzhtest::gedcomDir() + "/charsets/ANSEL.GED");
    const QString ansel = gedimport::dumpDatabase(db);
    importFile(wzhtest::gedcomDir() + "/charsets/ansel-lf.ged");
    EXPECT_EQ(gedimport::dumpDatabase(db), ansel);
    importFile(wzhtest::gedcomDir() + "/charsets/unicode-littleendian-crlf.ged");
    const QString utf16 = gedimport::dumpDatabase(db);
    importFile(wzhtest::gedcomDir() + "/charsets/unicode-littleendian-cronly.ged");
    EXPECT_EQ(gedimport::dumpDatabase(db), utf16);
}

} // namespace
