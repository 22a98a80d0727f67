// Adding a file to the open family, and opening one through the loader with
// its messages and the hand-over of start person, colour person and date format.
#include "WzhTestSupport.h"
#include "localisation/LangDateContext.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhLoad.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include "foundation/FileHelpers.h"
#include "foundation/MessageBox.h"
#include "localisation/LangTexts.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QDir>
#include <QFile>

using namespace wzhtest;

namespace
{

/// One person @I1@ in family @F1@, a header record and a submitter text.
WzhBytes fileToAdd(bool complete = true)
{
    // The ids @I1@ and @F1@ are also used by the open family of the tests, so adding this file
    // forces a clash. With complete false the file end is left out, which makes the file damaged
    // although its person and records are all there.
    WzhBytes f;
    f.header().text(203, "Neue Daten").text(212, "GEDCOM").u16(204, 1).u16(206, 1).u16(207, 0).end();
    f.person().record("INDI", "@I1@").node(1, "NAME").node(2, "SURN", "Zugang").node(1, "FAMC", "@F1@").end();
    f.other().record("FAM", "@F1@").node(1, "CHIL", "@I1@").end();
    f.other().record("HEAD", "HEAD").node(1, "NOTE", "Kopf der Zugangsdatei").end();
    if (complete)
        f.fileEnd();
    return f;
}

// Each test starts with a fresh open family of eight persons, so a person count of 8 means that
// nothing was added and 9 that one person was.
class WzhAdd : public WzhTest
{
protected:
    WzhAdd() { GenerateFamily(db, {8, 0}); }
};

TEST_F(WzhAdd, AddedIdsArePaddedAwayFromTheOpenFamilys)
{
    // Set before adding so that the check at the end can tell whether the file's header changed
    // the open family's setting.
    CurrentFamily().StartPersonMode = 2;
    ASSERT_EQ(add(fileToAdd().bytes()), 1);
    EXPECT_EQ(personCount(), 9);
    // The new id gets an X after its first @, so @I1@ becomes @XI1@. References have to follow in
    // both directions: the person's FAMC and the family's CHIL are checked below, as a link left
    // at @F1@ would point into the open family.
    TPerson *added = person("@XI1@");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetSurname(), QStringLiteral("Zugang"));
    EXPECT_EQ(added->GetValueAt("FAMC"), QStringLiteral("@XF1@"));
    ASSERT_NE(record("FAM", "@XF1@"), nullptr);
    EXPECT_EQ(record("FAM", "@XF1@")->GetValueAt("CHIL"), QStringLiteral("@XI1@"));
    // The open family's own records stay as they were.
    EXPECT_EQ(person("@I1@")->GetSurname(), QString::fromUtf8("Müller"));
    EXPECT_EQ(record("FAM", "@F1@")->GetValueAt("HUSB"), QStringLiteral("@I1@"));
    EXPECT_EQ(db.GetHeaderNote(), QString::fromUtf8("Forschungsstand März 2024"));
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    // Unlike the header note and the start person mode, the source id text of the added file (item
    // 212) is taken over.
    EXPECT_EQ(CurrentFamily().OrigSourceIds, QByteArray("GEDCOM"));
}

TEST_F(WzhAdd, ADamagedFileLeavesTheOpenFamilyUntouched)
{
    // The saved bytes serve as a fingerprint of the whole family and catch changes that the counts
    // below would miss.
    const QByteArray before = save();
    const int types = db.GetRecordTypeCount();
    CurrentFamily().StartPersonMode = 2;
    // Two kinds of damage: a file whose blocks are all readable but whose end is missing, and one
    // cut off after 40 bytes. In the first the fault shows after the person and records have been
    // read, so nothing may reach the open family before the end is seen.
    for (const QByteArray &bytes : {fileToAdd(false).bytes(), fileToAdd().bytes().left(40)}) {
        EXPECT_EQ(add(bytes), -5);
        EXPECT_EQ(personCount(), 8);
        EXPECT_EQ(db.GetPersonCount(), 8);
        EXPECT_EQ(db.GetRecordTypeCount(), types);
        EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
        EXPECT_TRUE(CurrentFamily().OrigSourceIds.isEmpty());
        EXPECT_TRUE(save() == before);
    }
}

// A family without persons (a header, a family or a note record alone) is accepted when it is
// added, and the open family stays as it was: no person, record, file name or changed flag.
TEST_F(WzhAdd, AFamilyWithoutPersonsAddsNothing)
{
    const QByteArray before = save();
    const int types = db.GetRecordTypeCount();
    WzhBytes headerOnly;
    headerOnly.header().text(203, "Leer").end().fileEnd();
    WzhBytes familyOnly;
    familyOnly.other().record("FAM", "@F9@").node(1, "MARR", "Y").end();
    familyOnly.other().record("NOTE", "@N1@").node(1, "CONC", "Nur eine Notiz").end().fileEnd();
    for (const QByteArray &bytes : {headerOnly.bytes(), familyOnly.bytes()}) {
        // 0 is a success with nothing to add, to be told apart from the -5 of a damaged file.
        EXPECT_EQ(add(bytes), 0);
        EXPECT_EQ(db.GetPersonCount(), 8);
        EXPECT_EQ(db.GetRecordTypeCount(), types);
        EXPECT_TRUE(save() == before);
    }

    // Through the loader, as Datei > Hinzufügen does it.
    const QString file = path(QStringLiteral("leer.wzh"));
    {
        // The inner block closes the file, and so flushes it, before the loader opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(familyOnly.bytes());
    }
    // The flag is cleared first, so that a set flag after loading can come from the loader alone.
    ClearDataChanged(CurrentFamily());
    const QString openName = DataFileName(CurrentFamily());
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(LoadFamilyFromWzhFile(CurrentFamily(), file, TWzhLoadMode::Add, false));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(DataFileName(CurrentFamily()), openName);
    EXPECT_EQ(personCount(), 8);
    EXPECT_TRUE(save() == before);
}

TEST_F(WzhAdd, SubmitterTextsAreJoined)
{
    // If one text begins with the other, the longer one stays, whichever side it is on. Two
    // different texts are joined with a blank line between them, and an empty side adds nothing,
    // not even the blank line.
    const struct {
        const char *open;
        const char *file;
        const char *expected;
    } cases[] = {
        {"Hans Muster\nWeg 1", "Hans Muster", "Hans Muster\nWeg 1"},
        {"Hans Muster", "Hans Muster\nWeg 1", "Hans Muster\nWeg 1"},
        {"Hans Muster", "Erna Beispiel", "Hans Muster\n\nErna Beispiel"},
        {"", "Erna Beispiel", "Erna Beispiel"},
        {"Hans Muster", "", "Hans Muster"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        db.SetSubmitter(QString::fromUtf8(c.open));
        WzhBytes f;
        // Each line of the submitter text is an item 203 of its own. The second is written just
        // when there is a line break, so a text of one line does not gain an empty line.
        f.header().text(203, QByteArray(c.file).split('\n').value(0));
        if (QByteArray(c.file).contains('\n'))
            f.text(203, QByteArray(c.file).split('\n').value(1));
        f.u16(204, 1).end().person().record("INDI", "@I1@").end().fileEnd();
        ASSERT_EQ(add(f.bytes()), 1);
        EXPECT_EQ(db.GetSubmitterText(), QString::fromUtf8(c.expected));
    }
}

class WzhLoader : public WzhTest
{
protected:
    WzhLoader()
    {
        // Takes the place of opening a backup and notes the folder asked for, so a test can see
        // whether the offer was carried out.
        FamilyFileHooks().OpenBackupFileIn = [this](const QString &folder) { backupFolder = folder; };
    }
    // The hooks outlive the fixture and the lambda holds its this pointer, so they must be reset
    // before the object is gone.
    ~WzhLoader() override { FamilyFileHooks() = TFamilyFileHooks(); }

    // Returns the full path. The local QFile is closed on return, so the bytes are on disk when
    // the loader reads them.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString file = path(name);
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return file;
    }

    QString backupFolder;
};

TEST_F(WzhLoader, OpeningHandsOverStartPersonColourPersonAndDateFormat)
{
    GenerateFamily(db, {8, 0});
    // Two different persons, neither of them the first, so that a mix-up of the two or a fall-back
    // to the first person would show.
    TWzhWriteOptions options = TestWriteOptions(person("@I3@"), person("@I4@"));
    options.dateSeparator = QLatin1Char('/');
    options.shortDateFormat = "MM/dd/yyyy";
    const QString file = writeFile(QStringLiteral("familie.wzh"), save(options));
    // Closing drops the generated family, so the persons compared below must come from the file.
    CloseFamilyData(CurrentFamily());

    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(LoadFamilyFromWzhFile(CurrentFamily(), file, TWzhLoadMode::Open, false));
    EXPECT_EQ(personCount(), 8);
    EXPECT_EQ(DataFileName(CurrentFamily()), file);
    EXPECT_EQ(CurrentFamily().FamilyFilePath, file);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 2);
    EXPECT_EQ(CurrentFamily().StartPerson, person("@I3@"));
    EXPECT_EQ(CurrentFamily().CurrentPerson, CurrentFamily().StartPerson);
    EXPECT_EQ(CurrentFamily().ColourCodingPerson, person("@I4@"));
    EXPECT_EQ(FamilyDateFormat().separator, QLatin1Char('/'));
    EXPECT_EQ(FamilyDateFormat().shortDateFormat, QByteArray("MM/dd/yyyy"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // The whole list is compared, so a second message would fail the test as well.
    EXPECT_EQ(boxes.Texts(), QStringList{FormatLangTextCount("xPersonsLoaded", 8)});
}

// A file of the node format keeps a person without SEX as it was; only the persons of an old
// fixed-field file get a sex guessed from their family roles.
TEST_F(WzhLoader, OnlyOldFilesGuessMissingSexesFromTheFamilies)
{
    GenerateFamily(db, {4, 0});
    person("@I1@")->GetIndiNode()->DeleteAt("SEX");
    const QString file = writeFile(QStringLiteral("familie.wzh"), save());
    CloseFamilyData(CurrentFamily());
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(LoadFamilyFromWzhFile(CurrentFamily(), file, TWzhLoadMode::Open, true));
    EXPECT_EQ(person("@I1@")->GetSex(), SexNone);
    EXPECT_EQ(person("@I1@")->GetIndiNode()->FindChild("SEX"), nullptr);
    EXPECT_FALSE(CurrentFamily().DataChanged);

    // Version 105: a man and his wife, whose block has no sex field; she becomes the WIFE of
    // their family and is taken as female.
    WzhBytes old(105);
    old.header().u16(204, 2).end();
    // The man's block comes first and has the item 125, which the second block lacks. Each block
    // also names the spouse: "Frau" stands in the man's block and "Mann" in that of his wife,
    // which is why she is the next person in the chain below.
    old.person().text(101, "Alt").u16(125, 1).text(109, "1900").text(110, "").text(111, "Frau").u16(154, 1);
    old.end().end();
    old.person().text(101, "Alt").text(109, "1900").text(110, "").text(111, "Mann").u16(154, 0);
    old.end().end();
    old.fileEnd();
    CloseFamilyData(CurrentFamily());
    ASSERT_TRUE(
        LoadFamilyFromWzhFile(CurrentFamily(), writeFile(QStringLiteral("alt.wzh"), old.bytes()), TWzhLoadMode::Open, true));
    ASSERT_EQ(personCount(), 2);
    TPerson *wife = GetFirstPersonInChain(CurrentFamily())->GetNext();
    ASSERT_NE(wife, nullptr);
    EXPECT_EQ(wife->GetSex(), SexFemale);
    // The family counts as changed here, while the node format file above, which had no sex filled
    // in, left the flag unset.
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

TEST_F(WzhLoader, FailuresAreReportedByTheirMessages)
{
    // One failing load: answers are given to the message boxes in the order they appear, and texts
    // lists the boxes expected, in the same order.
    struct Case {
        const char *name;
        QByteArray bytes; // empty: no file at all
        TWzhLoadMode mode;
        bool silent;
        QList<int> answers;
        QStringList texts;
        bool backupOffered;
    };
    const QString corrupt = GetLangText("CorruptWzhFile");
    // A backup is offered when opening a damaged file, but not when adding one and not in silent
    // mode, which shows no box at all. In the first case IDOK closes the error and IDYES accepts
    // the offer. The file of version 110 is complete; the answer IDNO is what ends its loading.
    const Case cases[] = {
        {"damaged, backup wanted",
         fileToAdd(false).bytes(),
         TWzhLoadMode::Open,
         false,
         {IDOK, IDYES},
         {corrupt, GetLangText("OpenBackupFileInstead")},
         true},
        {"damaged while adding", fileToAdd(false).bytes(), TWzhLoadMode::Add, false, {}, {corrupt}, false},
        {"damaged, silent", fileToAdd(false).bytes(), TWzhLoadMode::Open, true, {}, {}, false},
        {"WinAhnen",
         QByteArray("AHN\x01\x02", 5),
         TWzhLoadMode::Open,
         false,
         {},
         {GetLangText("NoWurzelhainFileWinAhnen")},
         false},
        {"no file", QByteArray(), TWzhLoadMode::Open, false, {}, {GetLangText("WzhFileOpenError")}, false},
        {"newer version declined",
         WzhBytes(110).header().end().fileEnd().bytes(),
         TWzhLoadMode::Open,
         false,
         {IDNO},
         {GetLangText("MadeWithNewerProgramVersion")},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CloseFamilyData(CurrentFamily());
        // Built anew for each case, so that a family harmed by one case cannot affect the next.
        GenerateFamily(db, {8, 0});
        backupFolder.clear();
        // A made-up path that differs from the file being loaded, so the last check sees whether a
        // failed load replaced it.
        CurrentFamily().FamilyFilePath = QStringLiteral("/vorher/familie.wzh");
        const QString file = c.bytes.isEmpty() ? path(QStringLiteral("fehlt.wzh"))
                                               : writeFile(QStringLiteral("datei.wzh"), c.bytes);
        TScriptedMessageBoxes boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        EXPECT_FALSE(LoadFamilyFromWzhFile(CurrentFamily(), file, c.mode, c.silent));
        QStringList texts = c.texts;
        if (c.bytes.isEmpty()) {
            // A file that cannot be opened is named with the system's reason.
            QFile missing(file);
            EXPECT_FALSE(missing.open(QIODevice::ReadOnly));
            // The reason comes from a failed open of the same path, so the expected text fits the
            // wording of the system the test runs on.
            texts = {WithOpenFailureReason(texts.value(0), file, missing.errorString())};
            EXPECT_TRUE(texts[0].contains(file));
        }
        // A damaged file is named in its message.
        for (QString &text : texts)
            if (text == corrupt)
                text = FormatLangTextStr("CorruptWzhFile", QDir::toNativeSeparators(file));
        EXPECT_EQ(boxes.Texts(), texts);
        EXPECT_EQ(backupFolder, c.backupOffered ? ExtractFolderPart(file) : QString());
        // A file that cannot be read leaves the open family as it was.
        EXPECT_EQ(personCount(), 8);
        EXPECT_EQ(CurrentFamily().FamilyFilePath, QStringLiteral("/vorher/familie.wzh"));
    }
}

} // namespace
