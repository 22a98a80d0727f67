// Repair after import: garbage tails, UID, tags the catalogue does not know,
// place records referenced several times, null links.
#include "GedcomFixture.h"
#include "PersonFixture.h"
#include "common/TestSupport.h"
#include "localisation/LangTexts.h"

#include "model/AllData.h"
#include "model/FactCaptions.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/RecordList.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using wzhtest::AddRecords;
using wzhtest::DumpNode;
using wzhtest::LoadPersons;

namespace
{

class ImportRepair : public wzhtest::PersonTestBase
{
protected:
    explicit ImportRepair(bool withCatalogue = true)
    {
        UseGermanTexts();
        TGedcomTagInfoSources s;
        s.CatalogueFile = withCatalogue ? wzhtest::sourceDir() + QStringLiteral("/data/GedcomTags.ini")
                                        : dir.filePath(QStringLiteral("missing.ini"));
        s.PersonFolder = dir.filePath(QStringLiteral("EVEN_INDI"));
        s.FamilyFolder = dir.filePath(QStringLiteral("EVEN_FAM"));
        s.LangId = 1031;
        SetGedcomTagInfo(new TGedcomTagInfo(s));
    }
    ~ImportRepair() override { SetGedcomTagInfo(nullptr); }
    TMyData *record(const char *type, const char *xref) { return db.FindRecord(type, QByteArrayView(xref)); }

    QTemporaryDir dir;
    QStringList log;
};

class ImportRepairWithoutCatalogue : public ImportRepair
{
protected:
    ImportRepairWithoutCatalogue() : ImportRepair(false) {}
};

TEST_F(ImportRepair, GarbageTailsOfOverlongValuesAreCut)
{
    AddRecords(db, "0 @N1@ NOTE\n0 @N2@ NOTE\n0 @N3@ NOTE\n");
    QString words;
    while (words.size() < 50000)
        words += QString::fromUtf8("Wörter ");
    const QString garbage(20000, QLatin1Char('#'));
    record("NOTE", "@N1@")->SetValue(words + garbage);
    QString late = words;
    while (late.size() < 66000)
        late += QString::fromUtf8("Wörter ");
    record("NOTE", "@N2@")->SetValue(late + garbage);
    record("NOTE", "@N3@")->SetValue(QString(70000, QChar(0x6F22))); // no blank at all

    EXPECT_EQ(db.RepairAllRecords(&log), 1); // every change counts
    const QByteArray words8 = words.toUtf8();
    const QString cut = record("NOTE", "@N1@")->GetValue();
    EXPECT_EQ(cut, words + QString(9, QLatin1Char('#')) + QStringLiteral("...")); // 10 bytes after the blank
    EXPECT_EQ(record("NOTE", "@N2@")->GetValue(), late + garbage);
    EXPECT_EQ(record("NOTE", "@N3@")->GetValue().size(), 70000);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(
        log.first().contains(QString::fromUtf8("überlange Zeile mit Datenmüll gekürzt (NOTE Wörter")));
    EXPECT_TRUE(log.first().endsWith(QStringLiteral("...)")));
}

TEST_F(ImportRepair, CutNeverSplitsACharacter)
{
    AddRecords(db, "0 @N1@ NOTE\n");
    // The blank is followed by two-byte characters: byte 10 after it lies inside one.
    const QString value = QString(59000, QLatin1Char('a')) + QLatin1Char(' ') + QString(5000, QChar(0xE4));
    record("NOTE", "@N1@")->SetValue(value);
    db.RepairAllRecords(&log);
    EXPECT_EQ(record("NOTE", "@N1@")->GetValue(), QString(59000, QLatin1Char('a')) + QLatin1Char(' ') +
                                                      QString(4, QChar(0xE4)) + QStringLiteral("..."));
}

TEST_F(ImportRepair, UnknownTagsBecomeNotesWithTheirSubtrees)
{
    LoadPersons(
        db, "0 @I1@ INDI\n1 XYZ first\n1 NAME\n2 GIVN Hans\n1 UID 1234\n1 _OWN mine\n1 BIRT\n2 DATE 1900\n"
            "1 FAMS @F1@\n"
            "0 @F1@ FAM\n1 HUSB @I1@\n1 XYZ Text\n2 SUB deep\n3 DEEPER yes\n1 MARR\n2 PLAC Kiel\n");
    EXPECT_EQ(db.RepairAllRecords(&log), 3); // two notes and a rename
    EXPECT_EQ(DumpNode(record("FAM", "@F1@")),
              QStringLiteral("0 @F1@ FAM\n1 HUSB @I1@\n1 MARR\n2 PLAC Kiel\n"
                             "1 NOTE // XYZ Text\r\n//   SUB deep\r\n//     DEEPER yes"));
    const TMyData *indi = p("@I1@")->GetIndiNode();
    EXPECT_FALSE(indi->HasChild("XYZ")); // also as the record's first child
    EXPECT_EQ(indi->GetAllValuesOfTag("NOTE"), QStringLiteral("// XYZ first"));
    EXPECT_TRUE(indi->GetAllValuesOfTag("_UID").split('\n').contains(QStringLiteral("1234")));
    EXPECT_FALSE(indi->HasChild("UID"));
    EXPECT_EQ(indi->GetValueAt("_OWN"), QStringLiteral("mine"));
    EXPECT_EQ(indi->GetValueAt("BIRT.DATE"), QStringLiteral("1900"));
    EXPECT_EQ(indi->GetValueAt("NAME.GIVN"), QStringLiteral("Hans"));
    EXPECT_EQ(log.filter(QStringLiteral("unbekanntes GEDCOM-Kennzeichen in die Notizen verschoben")).size(),
              2);
    EXPECT_EQ(log.filter(QStringLiteral("GEDCOM-Kennzeichen UID in _UID umbenannt (UID 1234)")).size(), 1);
}

TEST_F(ImportRepair, FormerUidEqualToTheUidFoldsIntoIt)
{
    LoadPersons(db, "0 @I1@ INDI\n1 _UID ABC\n1 UID ABC\n");
    db.RepairAllRecords(&log);
    EXPECT_EQ(p("@I1@")->GetIndiNode()->GetAllValuesOfTag("_UID").split('\n').count(QStringLiteral("ABC")),
              1);
    EXPECT_EQ(log.filter(QStringLiteral("doppelte _UID zusammengeführt")).size(), 1);
}

TEST_F(ImportRepair, RepairLinesAreInTheLanguageLoaded)
{
    LoadLangConstants(QStringLiteral("English"));
    LoadPersons(db, "0 @I1@ INDI\n1 XYZ first\n1 _UID ABC\n1 UID ABC\n"
                    "1 BIRT\n2 PLAC Jena\n3 _LOC @L1@\n3 _LOC @L2@\n"
                    "0 @L1@ _LOC\n1 NAME Jena\n0 @L2@ _LOC\n1 NAME Jena\n");
    db.RepairAllRecords(&log);
    const std::string lines = log.join(u'\n').toStdString();
    for (const char *english : {"unknown GEDCOM tag moved into the notes", "GEDCOM tag UID renamed to _UID",
                                "double _UID joined", "Number of references [2]", "@L2@ merged and deleted"})
        EXPECT_EQ(log.filter(QString::fromLatin1(english)).size(), 1) << english << '\n' << lines;
    for (const char *german : {"Kennzeichen", "doppelte", "Verweise", "gemerged"})
        EXPECT_TRUE(log.filter(QString::fromLatin1(german)).isEmpty()) << german << '\n' << lines;
}

TEST_F(ImportRepairWithoutCatalogue, NothingIsMovedWithoutCatalogue)
{
    LoadPersons(db, "0 @I1@ INDI\n1 XYZ first\n1 NAME\n2 GIVN Hans\n1 UID 1234\n");
    const QString before = DumpNode(p("@I1@")->GetIndiNode());
    EXPECT_EQ(db.RepairAllRecords(&log), 0);
    EXPECT_EQ(DumpNode(p("@I1@")->GetIndiNode()), before);
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ImportRepair, PlaceReferencesAreReducedToOne)
{
    LoadPersons(db, "0 @I1@ INDI\n1 BIRT\n2 PLAC Jena\n3 _LOC @L1@\n3 _LOC @L1@\n3 _LOC @L2@\n"
                    "1 DEAT\n2 PLAC Gera\n3 _LOC @L3@\n3 _LOC @L4@\n"
                    "0 @I2@ INDI\n1 BURI\n2 PLAC Jena\n3 _LOC @L2@\n"
                    "0 @L1@ _LOC\n1 NAME Jena\n"
                    "0 @L2@ _LOC\n1 NAME Jena\n1 MAP\n2 LATI N50.9\n"
                    "0 @L3@ _LOC\n1 NAME Altenburg\n"
                    "0 @L4@ _LOC\n1 NAME Zeitz\n");
    const QString birth = GetFactCaption(p("@I1@")->GetIndiNode()->FindChild("BIRT"), false);
    EXPECT_FALSE(birth.isEmpty());
    EXPECT_EQ(db.RepairAllRecords(&log), 3); // with the reference of Gera that gives way
    EXPECT_EQ(
        log.filter(QStringLiteral("Ereignisses '") + birth + QStringLiteral("' auf einen reduziert")).size(),
        1);
    EXPECT_EQ(record("_LOC", "@L2@"), nullptr);
    EXPECT_EQ(record("_LOC", "@L1@")->GetValueAt("MAP.LATI"), QStringLiteral("N50.9"));
    EXPECT_EQ(p("@I1@")->GetIndiNode()->FindChild("BIRT")->FindChild("PLAC")->GetAllValuesOfTag("_LOC"),
              QStringLiteral("@L1@"));
    EXPECT_EQ(p("@I2@")->GetValueAt("BURI.PLAC._LOC"), QStringLiteral("@L1@"));
    EXPECT_EQ(p("@I1@")->GetIndiNode()->FindChild("DEAT")->FindChild("PLAC")->GetAllValuesOfTag("_LOC"),
              QStringLiteral("@L3@"));
    EXPECT_EQ(log.filter(QStringLiteral("Anzahl der Verweise [3]")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("Anzahl der Verweise [2]")).size(), 1);
    EXPECT_EQ(log.filter(QStringLiteral("@L2@ gemerged und gelöscht (PLAC Jena)")).size(), 1);
}

TEST_F(ImportRepair, NullLinksGoButLinksToSubmittersStay)
{
    LoadPersons(db, "0 @I1@ INDI\n1 ANCI @U1@\n1 DESI @U1@\n1 SOUR @S9@\n1 BIRT\n2 SOUR @S8@\n"
                    "0 @U1@ SUBM\n1 NAME Submitter\n");
    EXPECT_EQ(db.RepairAllRecords(&log), 2);
    EXPECT_EQ(log.filter(QStringLiteral("Verweis ins Leere gelöscht")).size(), 2) << log.join(u'\n').toStdString();
    const TMyData *indi = p("@I1@")->GetIndiNode();
    EXPECT_EQ(indi->GetValueAt("ANCI"), QStringLiteral("@U1@"));
    EXPECT_EQ(indi->GetValueAt("DESI"), QStringLiteral("@U1@"));
    EXPECT_FALSE(indi->HasChild("SOUR"));
    EXPECT_FALSE(indi->FindChild("BIRT")->HasChild("SOUR"));
}

} // namespace

namespace
{

TEST_F(ImportRepair, EventsByTheCatalogueOfTheRecordType)
{
    AddRecords(db, "0 @I1@ INDI\n1 BIRT\n1 FAMS @F1@\n0 @F1@ FAM\n1 MARR\n0 @S1@ SOUR\n1 BIRT\n");
    EXPECT_TRUE(record("INDI", "@I1@")->GetChild(0)->IsEvent());
    EXPECT_FALSE(record("INDI", "@I1@")->GetChild(1)->IsEvent());
    EXPECT_TRUE(record("FAM", "@F1@")->GetChild(0)->IsEvent());
    EXPECT_FALSE(record("SOUR", "@S1@")->GetChild(0)->IsEvent());
}

} // namespace
