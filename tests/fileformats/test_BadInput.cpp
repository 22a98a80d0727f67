// Files the program must survive, opened the way File → Open reads them and saved as the program
// saves: records without id among families read, records whose id names none, data below
// GEDCOM's level 99, CSV columns whose tag path names no node, quotes that never close, and texts
// holding a NUL byte through the own family file.
#include "GedcomImportSupport.h"

#include "common/TestSupport.h"

#include "fileformats/FileFormats.h"
#include "fileformats/ImportReport.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <QFile>
#include <QStringDecoder>

namespace
{

using wzhtest::badInputFile;

class BadInput : public gedimport::ImportTest
{
protected:
    BadInput()
    {
        // The program's tag catalogue, which tells the CSV import the tags of its columns.
        if (!GetGedcomTagInfo())
            CreateGedcomTagInfo();
    }
    /// Opens the file as File → Open does, with an empty report first.
    int open(const QString &file)
    {
        ImportReport().ClearReport();
        boxes.clear();
        return ReadFamilyFile(file, false);
    }
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path(name);
    }
    QStringList ignored() const { return ImportReport().IgnoriertList; }
    std::string report() const { return ImportReport().ReportText().toStdString(); }
    /// Every person's name ("given /surname/"), sorted.
    QStringList names() const
    {
        QStringList list;
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            list << p->GetGivenNames() + QStringLiteral(" /") + p->GetSurname() + u'/';
        list.sort();
        return list;
    }
    /// The person of the given names, or null.
    static TPerson *personNamed(const QString &given)
    {
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext())
            if (p->GetGivenNames() == given)
                return p;
        return nullptr;
    }
    /// A value of the person's record.
    static QString valueOf(const TPerson *person, const char *path)
    {
        return person ? person->GetIndiNode()->GetValueAt(path) : QString();
    }
};

// no family read has, and the family read under @F1@ keeps its partner and marriage.
TEST_F(BadInput, AFamilyRecordWithoutIdNeverTakesTheIdOfAFamilyRead)
{
    const QString file = badInputFile("gedcom_uaf_fams_record.ged");
    const QString tiny = badInputFile("gedcom_uaf_fams_record_min22.ged");
    if (file.isEmpty() || tiny.isEmpty())
        GTEST_SKIP() << "no bad input files";

    ASSERT_EQ(open(file), 1) << shownBoxes();
    EXPECT_EQ(boxes, QStringList());
    const TMyData *family = record("FAM", "@F1@");
    ASSERT_TRUE(family);
    EXPECT_EQ(family->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_TRUE(family->FindChild("MARR"));
    EXPECT_EQ(valueOf(person("@I1@"), "FAMS"), QStringLiteral("@F1@"));
    ASSERT_EQ(count("FAM"), 2);
    const TRecordList *families = db.GetRecordList("FAM");
    const TMyData *other = families->At(0) == family ? families->At(1) : families->At(0);
    EXPECT_NE(other->GetXref(), QByteArray("@F1@"));
    EXPECT_EQ(other->GetValueAt("NOTE"), QStringLiteral("x"));
    EXPECT_TRUE(ImportReport().ErsetztList.contains(FormatLangTextStrStrStr(
        "RecordWithoutId", QStringLiteral("FAMS"), QStringLiteral("11"), QString::fromLatin1(other->GetXref()))))
        << report();

    // The same in 22 bytes without header or trailer, opened on the answers Yes to the missing
    // version and to the persons read before the end.
    ASSERT_EQ(open(tiny), 1) << shownBoxes();
    ASSERT_EQ(boxes.size(), 3) << shownBoxes();
    EXPECT_TRUE(boxes[0].startsWith(GetLangText("GedcomFileWithoutVersion"))) << shownBoxes();
    EXPECT_EQ(boxes[2], FormatLangTextInt("SomePersonsLoadedUseThemAnyway", 1));
    ASSERT_EQ(count("FAM"), 2);
    EXPECT_TRUE(record("FAM", "@F1@"));
    EXPECT_TRUE(record("FAM", "@F2@"));
}

} // namespace
