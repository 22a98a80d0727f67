// The family's date format is the one every reader of stored dates uses: a GEDCOM import with
// date settings other than the machine's, and an own file that stores such a format, give the
// same ages, living state, order of children and exported dates as the machine's format would.
#include "GedcomImportSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/WzhLoad.h"
#include "fileformats/WzhWriter.h"
#include "foundation/IniValues.h"
#include "localisation/LangDateContext.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QBuffer>
#include <QDate>
#include <QLocale>

namespace
{

using gedimport::gedcomText;

/// A GEDCOM date ("3 FEB 1900").
QByteArray gedcomDate(const QDate &date)
{
    return QLocale::c().toString(date, QStringLiteral("d MMM yyyy")).toUpper().toLatin1();
}

class FamilyDatesInForce : public gedimport::ImportTest
{
protected:
    FamilyDatesInForce()
    {
        WriteIniString("GedcomDate", "GedcomDateSeparator", "-");
        WriteIniString("GedcomDate", "GedcomShortDateFormat", "yyyy-MM-dd");
    }
    ~FamilyDatesInForce() override { ResetFamilyDateFormat(); }

    /// Otto (3 Feb 1900 - 2 Feb 1970) with a son born 30 years ago today and listed first, and a
    /// daughter of 1930 who died aged 69.
    QByteArray family() const
    {
        const QByteArray text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
                                "0 @I1@ INDI\n1 NAME Otto /Alt/\n1 SEX M\n1 BIRT\n2 DATE 3 FEB 1900\n"
                                "1 DEAT\n2 DATE 2 FEB 1970\n1 FAMS @F1@\n"
                                "0 @I2@ INDI\n1 NAME Paul /Alt/\n1 SEX M\n1 BIRT\n2 DATE " +
                                gedcomDate(QDate::currentDate().addYears(-30)) +
                                "\n1 FAMC @F1@\n"
                                "0 @I3@ INDI\n1 NAME Ida /Alt/\n1 SEX F\n1 BIRT\n2 DATE 12 DEC 1930\n"
                                "1 DEAT\n2 DATE 1 JAN 2000\n1 FAMC @F1@\n"
                                "0 @F1@ FAM\n1 HUSB @I1@\n1 CHIL @I2@\n1 CHIL @I3@\n0 TRLR\n";
        return gedcomText(text.constData());
    }

    void expectAgesAndLivingState()
    {
        EXPECT_EQ(person("@I1@")->GetAge(), 69);
        EXPECT_FALSE(person("@I1@")->IsLiving());
        EXPECT_EQ(person("@I3@")->GetAge(), 69);
        EXPECT_EQ(person("@I3@")->GetAgeAtDate(QStringLiteral("1930-12-12")), 0);
        EXPECT_TRUE(person("@I2@")->IsLiving());
        EXPECT_EQ(person("@I2@")->GetAge(), 30);
        EXPECT_TRUE(person("@I1@")->CouldBeAliveAt(QStringLiteral("1970-02-02")));
        EXPECT_FALSE(person("@I1@")->CouldBeAliveAt(QStringLiteral("1970-02-03")));
    }
};

TEST_F(FamilyDatesInForce, ImportedDatesReadInTheImportsFormat)
{
    ASSERT_NE(SystemShortDateFormat(), QStringLiteral("yyyy-MM-dd")) << "the test needs another format";
    ASSERT_EQ(importBytes(family(), TGedcomImportMode::Open, true), 1) << shownBoxes();
    EXPECT_EQ(person("@I1@")->GetIndiNode()->GetValueAt("BIRT.DATE"), QStringLiteral("1900-02-03"));
    EXPECT_EQ(CurrentDateContext().shortDateFormat, QStringLiteral("yyyy-MM-dd"));
    expectAgesAndLivingState();

    // The older child comes first.
    db.SortFamilyChildren(CurrentFamily(), 0, 0);
    EXPECT_EQ(record("FAM", "@F1@")->GetFamilyChild(0), person("@I3@"));
    EXPECT_EQ(record("FAM", "@F1@")->GetFamilyChild(1), person("@I2@"));

    // A change stamp is written in the same format.
    person("@I1@")->StampChangeDate();
    EXPECT_EQ(person("@I1@")->GetIndiNode()->GetValueAt("CHAN.DATE"),
              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));

    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteGedcomFile(CurrentFamily(), out, CurrentGedcomExportOptions(CurrentFamily(), path(QStringLiteral("out.ged")), true)));
    const QByteArray written = out.data();
    EXPECT_TRUE(written.contains("1 BIRT\r\n2 DATE 3 FEB 1900\r\n")) << written.constData();
    EXPECT_TRUE(written.contains("1 DEAT\r\n2 DATE 1 JAN 2000\r\n"));
    EXPECT_TRUE(written.contains("2 DATE " + gedcomDate(QDate::currentDate().addYears(-30)) + "\r\n"));
}

TEST_F(FamilyDatesInForce, AnOwnFileBringsItsFormatBack)
{
    ASSERT_EQ(importBytes(family(), TGedcomImportMode::Open, true), 1) << shownBoxes();
    const QString file = path(QStringLiteral("family.wzh"));
    ASSERT_EQ(WriteWzhFile(CurrentFamily(), file, false), 0);

    // A new family: the machine's format is back.
    CloseFamilyData(CurrentFamily());
    ResetFamilyDateFormat();
    EXPECT_EQ(CurrentDateContext().shortDateFormat, SystemShortDateFormat());
    EXPECT_EQ(QString::fromUtf8(FamilyDateFormat().shortDateFormat), SystemShortDateFormat());

    ASSERT_TRUE(LoadFamilyFromWzhFile(CurrentFamily(), file, TWzhLoadMode::Open, true)) << shownBoxes();
    EXPECT_EQ(FamilyDateFormat().shortDateFormat, QByteArray("yyyy-MM-dd"));
    EXPECT_EQ(FamilyDateFormat().separator, u'-');
    expectAgesAndLivingState();
}

} // namespace
