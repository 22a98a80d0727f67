// The writers on a family of its own: every kind of the table writes a const family without
// changing it (nor the program's), two families are written on two threads at once, and the
// program's save tells the family afterwards what the written file means for it.
#include "GedcomImportSupport.h"

#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "model/MyData.h"
#include "model/RecordList.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <thread>
#include <tuple>

namespace
{

const char *const kFamilyWritersFamily = R"(
    0 HEAD
    1 CHAR UTF-8
    1 SUBM @U1@
    0 @U1@ SUBM
    1 NAME Jörg Sucher
    1 ADDR Hauptstr. 1
    0 @I1@ INDI
    1 NAME Karl /Müller/
    1 SEX M
    1 BIRT
    2 DATE 12 MAR 1850
    2 PLAC Köln
    1 FAMS @F1@
    0 @I2@ INDI
    1 NAME Anna /Schmidt/
    1 SEX F
    1 FAMS @F1@
    0 @I3@ INDI
    1 NAME Paul /Müller/
    1 BIRT
    2 DATE 1880
    1 FAMC @F1@
    0 @F1@ FAM
    1 HUSB @I1@
    1 WIFE @I2@
    1 CHIL @I3@
    0 TRLR
)";

QByteArray fileBytes(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What a writer of old changed in the family.
auto stateOf(const TOpenFamily &f)
{
    return std::make_tuple(f.CurrentFileName, f.FamilyFilePath, f.OperationFileName, f.DataChanged,
                           f.DeletedPersonCount, f.StartPersonMode, f.StartPerson, f.PersonChainHead,
                           f.TinyTafelHeader, f.ExportMediaFolder, f.CurrentFileKind, f.CurrentPerson);
}

class FamilyWriters : public gedimport::ImportTest
{
protected:
    FamilyWriters()
    {
        for (auto [f, d] : {std::pair{&family, &data}, std::pair{&other, &otherData}}) {
            *d = std::make_unique<TAllData>(*f);
        }
        source = path(QStringLiteral("source.ged"));
        QFile file(source);
        if (file.open(QIODevice::WriteOnly))
            file.write(gedimport::gedcomText(kFamilyWritersFamily));
    }
    ~FamilyWriters() override
    {
        for (auto [f, d] : {std::pair{&family, &data}, std::pair{&other, &otherData}}) {
            CloseFamilyData(*f);
            d->reset();
        }
    }
    // Reads the source into the family and leaves it in a state the writers of old changed.
    void readInto(TOpenFamily &f)
    {
        ASSERT_EQ(ReadFamilyFile(f, source, false), 3) << shownBoxes();
        // A chain head that is not the first person, no start mode and no start person.
        f.PersonChainHead = GetFirstPersonInChain(f)->GetNext();
        f.StartPersonMode = 0;
        f.StartPerson = nullptr;
        f.DataChanged = true;
        f.DeletedPersonCount = 2;
        boxes.clear();
    }

    TOpenFamily family, other;
    std::unique_ptr<TAllData> data, otherData;
    QString source;
};

TEST_F(FamilyWriters, EveryKindWritesTheFamilyAndLeavesItAsItWas)
{
    readInto(family);
    const auto before = stateOf(family);
    const auto program = stateOf(CurrentFamily());
    const struct {
        TFamilyFileKind kind;
        const char *name;
        QByteArray contains;
    } cases[] = {
        {FileKindOwn, "a.wzh", "Schmidt"},
        {FileKindGedcom, "a.ged", "1 NAME Karl /M\xC3\xBCller/"},
        {FileKindGedcomXml, "a.xml", "M\xC3\xBCller"},
        {FileKindGedMl, "b.xml", "M\xC3\xBCller"},
        {FileKindCsv, "a.csv", "M\xFCller"},
        // Researcher lines the family has not got are taken from the submitter.
        {FileKindTinyTafel, "a.tt", "N J\x94rg Sucher\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(WriteFamilyFile(family, file, c.kind)) << shownBoxes();
        EXPECT_TRUE(fileBytes(file).contains(c.contains));
        EXPECT_TRUE(stateOf(family) == before);
        EXPECT_TRUE(stateOf(CurrentFamily()) == program) << "the program's family is not touched";
    }
    EXPECT_TRUE(boxes.isEmpty()) << shownBoxes();

    // The own file is the one the program's save of the family writes.
    ASSERT_TRUE(WriteFamilyFile(family, path(QStringLiteral("again.wzh")), FileKindOwn));
    {
        ASSERT_TRUE(SaveOwnFamilyFile(family, path(QStringLiteral("saved.wzh")), 0));
    }
    EXPECT_EQ(fileBytes(path(QStringLiteral("again.wzh"))), fileBytes(path(QStringLiteral("saved.wzh"))));
}

TEST_F(FamilyWriters, TwoFamiliesAreWrittenOnTwoThreadsAsEachAlone)
{
    readInto(family);
    readInto(other);
    // The other family is told apart by one more person's name.
    {
        GetFirstPersonInChain(other)->SetSurname(QStringLiteral("Zweit"));
    }
    const auto write = [&](const TOpenFamily &f, const QString &stem) {
        return WriteFamilyFile(f, path(stem + QStringLiteral(".wzh")), FileKindOwn) &&
               WriteFamilyFile(f, path(stem + QStringLiteral(".csv")), FileKindCsv);
    };
    ASSERT_TRUE(write(family, QStringLiteral("aloneA")));
    ASSERT_TRUE(write(other, QStringLiteral("aloneB")));
    for (int round = 0; round < 3; ++round) {
        bool a = false, b = false;
        std::thread first([&] { a = write(family, QStringLiteral("a")); });
        std::thread second([&] { b = write(other, QStringLiteral("b")); });
        first.join();
        second.join();
        ASSERT_TRUE(a && b);
        for (const char *ext : {".wzh", ".csv"}) {
            const QString e = QString::fromLatin1(ext);
            EXPECT_EQ(fileBytes(path(QStringLiteral("a") + e)),
                      fileBytes(path(QStringLiteral("aloneA") + e)));
            EXPECT_EQ(fileBytes(path(QStringLiteral("b") + e)),
                      fileBytes(path(QStringLiteral("aloneB") + e)));
        }
    }
    EXPECT_NE(fileBytes(path(QStringLiteral("a.csv"))), fileBytes(path(QStringLiteral("b.csv"))));
    EXPECT_TRUE(fileBytes(path(QStringLiteral("b.wzh"))).contains("Zweit"));
}

// Every list's xrefs in list order, and every record's change date and time.
QStringList familyWritersRecordsOf(const TAllData &db)
{
    QStringList out;
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const TRecordList *list = db.GetRecordListAt(t);
        for (int i = 0; list && i < list->Count(); ++i) {
            const TMyData *record = list->At(i);
            out << QString::fromLatin1(list->XrefAt(i)) + u' ' + record->GetValueAt("CHAN.DATE") + u' ' +
                       record->GetValueAt("CHAN.DATE.TIME");
        }
    }
    return out;
}

// A change date the GEDCOM export cannot read back goes out as today with the time of now (a
// time of its own replaced in place, else added), while the records keep their change dates and
// their lists keep their order.
TEST_F(FamilyWriters, TheGedcomExportMendsUnreadableChangeDatesInTheFileOnly)
{
    readInto(family);
    TMyData *karl = data->FindRecord("INDI", QByteArrayView("@I1@"));
    TMyData *anna = data->FindRecord("INDI", QByteArrayView("@I2@"));
    ASSERT_TRUE(karl && anna);
    {
        karl->SetValueAt("CHAN.DATE", QStringLiteral("kein Datum"));
        anna->SetValueAt("CHAN.DATE", QStringLiteral("irgendwann"));
        anna->SetValueAt("CHAN.DATE.TIME", QStringLiteral("01:02:03"));
        anna->AddValueAt("CHAN.NOTE", QStringLiteral("nach der Zeit"));
        // A list whose output order (@N2@ before @N10@) is not its sorted order.
        data->CreateRecord("NOTE", "@N10@")->SetValue(QStringLiteral("zehn"));
        data->CreateRecord("NOTE", "@N2@")->SetValue(QStringLiteral("zwei"));
    }
    const QStringList before = familyWritersRecordsOf(*data);
    const QString file = path(QStringLiteral("mended.ged"));
    ASSERT_TRUE(WriteFamilyFile(family, file, FileKindGedcom)) << shownBoxes();
    EXPECT_EQ(familyWritersRecordsOf(*data), before);

    const QString written = QString::fromUtf8(fileBytes(file));
    const QString today = QString::fromLatin1(GetTodayGedcomDate());
    const auto chanOf = [&](const char *xref) {
        const qsizetype start = written.indexOf(QStringLiteral("0 %1 INDI").arg(QLatin1String(xref)));
        const qsizetype end = written.indexOf(QStringLiteral("\r\n0 "), start);
        const QString record = written.mid(start, end - start);
        return record.mid(record.indexOf(QStringLiteral("1 CHAN")));
    };
    const QRegularExpression karlChan(QStringLiteral("^1 CHAN\r\n2 DATE %1\r\n3 TIME \\d\\d:\\d\\d:\\d\\d$").arg(today));
    EXPECT_TRUE(karlChan.match(chanOf("@I1@")).hasMatch()) << chanOf("@I1@").toStdString();
    const QRegularExpression annaChan(
        QStringLiteral("^1 CHAN\r\n2 DATE %1\r\n3 TIME \\d\\d:\\d\\d:\\d\\d\r\n2 NOTE nach der Zeit$").arg(today));
    EXPECT_TRUE(annaChan.match(chanOf("@I2@")).hasMatch()) << chanOf("@I2@").toStdString();
    EXPECT_LT(written.indexOf(QStringLiteral("0 @N2@ NOTE")), written.indexOf(QStringLiteral("0 @N10@ NOTE")));
}

// The program's save: the own format and the family's first GEDCOM file become its file and its
// saved state; GEDCOM XML and CSV (which the program does not read back, or not completely) leave
// the family unsaved, so that closing it still asks.
TEST_F(FamilyWriters, ASaveTellsTheFamilyWhatTheFileMeansForIt)
{
    readInto(family);
    const struct {
        TFamilyFileKind kind;
        const char *name;
        bool becomesItsFile;
    } cases[] = {
        {FileKindOwn, "s.wzh", true},    {FileKindGedcom, "s.ged", true}, {FileKindGedcomXml, "s.xml", false},
        {FileKindGedMl, "t.xml", false}, {FileKindCsv, "s.csv", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            SetDataFileName(family, QString());
        }
        family.FamilyFilePath.clear();
        family.DataChanged = true;
        const QString file = path(QString::fromLatin1(c.name));
        ASSERT_TRUE(SaveFamilyToFile(family, file, c.kind)) << shownBoxes();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_EQ(family.CurrentFileName, c.becomesItsFile ? file : QString());
        EXPECT_EQ(family.DataChanged, !c.becomesItsFile);
    }
    EXPECT_TRUE(CurrentFamily().CurrentFileName.isEmpty());
    EXPECT_TRUE(DataFileName(CurrentFamily()).isEmpty());
}

} // namespace
