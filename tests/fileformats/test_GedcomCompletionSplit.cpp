// The completion of an opened GEDCOM file split over two cores gives the family that one thread
// gives: names, child lists, residences, events without details and the lines swept away, in
// small slices that put husband and wife on different threads; a file with godparents named by
// id, and an addition, are completed on one thread.
#include "GedcomImportSupport.h"
#include "WzhTestSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "common/TestSupport.h"

#include "fileformats/GedcomImport.h"
#include "foundation/SecondCore.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <climits>

namespace
{

// Splits from the first person on, in slices of the size, for the scope's lifetime; a size of 0
// keeps every completion on one thread.
class SplitScope
{
public:
    explicit SplitScope(int slice) : m_saved(GedcomCompletionSplit())
    {
        GedcomCompletionSplit().MinimumPersons = slice > 0 ? 1 : INT_MAX;
        GedcomCompletionSplit().SlicePersons = std::max(slice, 1);
    }
    ~SplitScope() { GedcomCompletionSplit() = m_saved; }

private:
    TGedcomCompletionSplit m_saved;
};

class GedcomCompletionSplitTest : public gedimport::ImportTest
{
protected:
    // The whole database, each person's child list and the chain's order after the import.
    QString family() const
    {
        QString text = gedimport::dumpDatabase(db);
        for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
            text += u'\n' + QString::fromLatin1(p->GetXref()) + QStringLiteral(" children:");
            for (const TPerson *child : p->GetChildList())
                text += u' ' + QString::fromLatin1(child->GetXref());
        }
        return text;
    }

    QString importedWith(const QByteArray &file, int slice, TGedcomImportMode mode = TGedcomImportMode::Open)
    {
        SplitScope split(slice);
        const int splitsBefore = GedcomCompletionSplit().Splits;
        EXPECT_EQ(importBytes(file, mode), 1) << shownBoxes();
        splits = GedcomCompletionSplit().Splits - splitsBefore;
        return family();
    }

    // The family of the sample file; empty when it was not read.
    QString sampleWith(const QString &file, int slice)
    {
        SplitScope split(slice);
        const int splitsBefore = GedcomCompletionSplit().Splits;
        CloseFamilyData(CurrentFamily());
        const bool read = importFile(file, TGedcomImportMode::Open, true) == 1;
        splits = GedcomCompletionSplit().Splits - splitsBefore;
        return read ? family() : QString();
    }

    int splits = 0;
};

// Husband and wife of each family stand apart in the file, so that slices of one, two and three
// persons complete them on different threads while their families are read by both.
const char *const Family = R"(0 HEAD
  1 CHAR UTF-8
  0 @I1@ INDI
  1 NAME Karl °Hans° /Roth/
  1 SEX M
  1 BIRT
  1 RESI Bonn
  1 NOTE
  1 FAMS @F1@
  1 FAMS @F2@
  0 @I2@ INDI
  1 NAME Otto /Berg/
  2 GIVN Otto
  2 SURN Berg
  1 EVEN
  2 TYPE Rufname
  1 EVEN Otti
  2 TYPE Rufname
  1 FAMC @F1@
  0 @I3@ INDI
  1 NAME /Weiss/ Anna
  1 SEX F
  1 DEAT
  2 DATE 3 MAR 1901
  1 RESI Köln, Rheinland
  2 DATE 1890
  1 EVEN
  2 TYPE Beruf
  1 FAMS @F1@
  0 @I4@ INDI
  1 NAME Lina /Roth/
  1 FAMC @F1@
  1 FAMC @F2@
  0 @I5@ INDI
  1 NAME Maria /Kern/
  1 SEX F
  1 MARR
  1 OCCU
  2 DATE
  1 FAMS @F2@
  1 FAMS @F3@
  0 @I6@ INDI
  1 NAME Paul /Kern/
  1 FAMC @F2@
  0 @I7@ INDI
  1 NAME Emil "Mil" /Kern/
  1 SEX M
  1 FAMS @F3@
  0 @F1@ FAM
  1 HUSB @I1@
  1 WIFE @I3@
  1 MARR
  1 NOTE
  1 EVEN
  2 TYPE Trennung
  1 CHIL @I2@
  1 CHIL @I4@
  1 CHIL @I99@
  0 @F2@ FAM
  1 HUSB @I1@
  1 WIFE @I5@
  1 DIV
  2 PLAC
  1 CHIL @I6@
  1 CHIL @I4@
  0 @F3@ FAM
  1 HUSB @I7@
  1 WIFE @I5@
  1 CHIL @I98@
  1 _X
  0 @F4@ FAM
  1 CHIL @I6@
  1 NOTE
  0 TRLR
)";

TEST_F(GedcomCompletionSplitTest, SlicesOnTwoCoresGiveTheFamilyOfOneThread)
{
    if (!SecondCoreAtHand())
        GTEST_SKIP() << "the completion splits only where a second core is at hand";
    const QByteArray file = gedimport::gedcomText(Family);
    const QString alone = importedWith(file, 0);
    EXPECT_EQ(splits, 0);
    // What the completion does shows in the family read on one thread.
    EXPECT_TRUE(alone.contains(QStringLiteral("1 RESI \n2 PLAC Bonn"))) << alone.toStdString();
    EXPECT_TRUE(alone.contains(QStringLiteral("1 MARR Y"))) << alone.toStdString();
    EXPECT_TRUE(alone.contains(QStringLiteral("@I1@ children: @I2@ @I4@ @I6@"))) << alone.toStdString();
    // Empty lines go from the persons and their families, not from a family without partners.
    EXPECT_EQ(alone.count(QStringLiteral("1 NOTE")), 1) << alone.toStdString();
    EXPECT_FALSE(alone.contains(QStringLiteral("OCCU"))) << alone.toStdString();
    for (int slice : {1, 2, 3}) {
        SCOPED_TRACE(slice);
        CloseFamilyData(CurrentFamily());
        EXPECT_EQ(importedWith(file, slice), alone);
        EXPECT_EQ(splits, 1);
    }
}

TEST_F(GedcomCompletionSplitTest, EveryPublicSampleCompletesAlikeOnTwoCores)
{
    if (!SecondCoreAtHand())
        GTEST_SKIP() << "the completion splits only where a second core is at hand";
    const QStringList files = wzhtest::gedcomFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "no GEDCOM samples";
    int split = 0;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString alone = sampleWith(file, 0);
        if (alone.isEmpty())
            continue;
        EXPECT_EQ(sampleWith(file, 7), alone);
        split += splits;
    }
    // Files with godparents named by id stay on one thread.
    EXPECT_GT(split, 10);
}

TEST_F(GedcomCompletionSplitTest, GodparentsByIdAndAdditionsStayOnOneThread)
{
    // The godparent stands after the person in the file: one thread names her by the name she
    // has before her own completion.
    const QByteArray godparents = gedimport::gedcomText(R"(0 HEAD
      1 CHAR UTF-8
      0 @I1@ INDI
      1 NAME Karl /Roth/
      1 CHR
      2 _GODP @I3@ und Otto
      0 @I2@ INDI
      1 NAME Otto /Berg/
      0 @I3@ INDI
      1 NAME Anna °Maria° /Weiss/
      0 TRLR
    )");
    const QString alone = importedWith(godparents, 0);
    CloseFamilyData(CurrentFamily());
    EXPECT_EQ(importedWith(godparents, 1), alone);
    EXPECT_EQ(splits, 0);

    CloseFamilyData(CurrentFamily());
    ASSERT_EQ(importBytes(gedimport::gedcomText(Family)), 1);
    importedWith(gedimport::gedcomText(Family), 1, TGedcomImportMode::Add);
    EXPECT_EQ(splits, 0);
}

} // namespace
