// The open and save dispatchers with their questions, the numbered backups, saves that fail
// and leave every file as it was, and the GEDCOM header and character set.
#include "GedcomImportSupport.h"
#include "model/AllData.h"

#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/FileBackups.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomExport.h"
#include "localisation/LangTexts.h"
#include "localisation/MediaLinks.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <QDir>
#include <QFile>

namespace
{

using gedimport::gedcomText;
using gedimport::ImportTest;

// Shared sample for the tests below: two persons, one marriage, a submitter and a header naming
// another program. Tests rely on these parts. The person count of 2 is checked after opening, the
// SUBM record lets a GEDCOM save pass without asking for an originator, and the foreign SOUR makes
// a plain save ask first.
const char *const kFamilyFileDispatchFamily = R"(
    0 HEAD
    1 CHAR UTF-8
    1 SOUR OTHERPROG
    2 NAME Other Program
    2 VERS 7
    1 GEDC
    2 VERS 5.5.1
    0 @SUB1@ SUBM
    1 NAME Anna Forscher
    0 @I1@ INDI
    1 NAME Hans /Meier/
    1 SEX M
    1 BIRT
    2 DATE 3 MAR 1850
    0 @I2@ INDI
    1 NAME Maria /Huber/
    1 SEX F
    0 @F1@ FAM
    1 HUSB @I1@
    1 WIFE @I2@
    0 TRLR
)";

// Gives an empty array both for a missing file and for an empty one, so checks that a file is
// absent use QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content, as WriteOnly truncates. It has to return void because ASSERT_TRUE
// returns from the function it stands in; a failure here ends this helper but not the calling
// test. The file is closed when f goes out of scope, so the bytes can be read back right after the
// call.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Runs the dispatchers without windows. The file dialog is replaced by a hook that hands out the
// paths in chosen and logs its kind in dialogs, while message boxes are collected in the base's
// boxes and answered with answer. Hooks and file settings are shared by the whole program, so the
// constructor saves or clears them and the destructor puts them back.
class DispatchTest : public ImportTest
{
protected:
    DispatchTest()
    {
        m_settings = Settings().Dateien;
        // Drops all hooks first, so a test that sets one of its own starts from a known state.
        FileDispatchHooks() = {};
        FileDispatchHooks().ChooseFile = [this](int kind, const QString &, QString &path) {
            dialogs << kind;
            // An empty list plays the user cancelling the dialog.
            if (chosen.isEmpty())
                return false;
            path = chosen.takeFirst();
            // The kind follows the extension of the chosen path and overwrites whatever
            // CurrentFileKind the test had set before the save, so the two should agree.
            CurrentFamily().CurrentFileKind = SaveKindOfPath(path);
            return true;
        };
    }
    ~DispatchTest() override
    {
        // The ChooseFile hook holds this, and tests add hooks that refer to their own locals, so
        // none may outlive the fixture.
        FileDispatchHooks() = {};
        Settings().Dateien = m_settings;
    }
    // Imports the text as the open family and then empties boxes, so a test can compare the list
    // with exactly the messages it caused itself. A failed ASSERT leaves this method only; the
    // test body still runs on.
    void load(const char *text = kFamilyFileDispatchFamily)
    {
        ASSERT_EQ(importBytes(gedcomText(text)), 1) << shownBoxes();
        boxes.clear();
    }

    QStringList chosen; // answers of the file dialog, in turn
    // Stays empty as long as nothing calls the ChooseFile hook, which is how a test proves that no
    // dialog was shown.
    QList<int> dialogs; // kinds of the file dialogs shown
private:
    TFileSettings m_settings;
};

// The number is padded to three digits and takes the place of the extension, or is appended where
// there is none. As the extension is lost, family.wzh and family.ged in one folder share a single
// series of backups.
TEST(FileBackups, NamesReplaceTheExtension)
{
    EXPECT_EQ(BackupFileName(QStringLiteral("/d/family.wzh"), 1), QStringLiteral("/d/family.001.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/d/family.ged"), 12), QStringLiteral("/d/family.012.bak"));
    EXPECT_EQ(BackupFileName(QStringLiteral("/d/family"), 3), QStringLiteral("/d/family.003.bak"));
}

// With three backups allowed, a save moves every file one number up: "current" becomes 1, "backup
// 1" becomes 2, "backup 2" becomes 3, and the old "backup 3" drops out.
TEST_F(DispatchTest, SavingRotatesTheNumberedBackups)
{
    load();
    Settings().Dateien.BackupNum = 3;
    Settings().Dateien.Kopie = true;
    const QString file = path(QStringLiteral("family.wzh"));
    writeAll(file, "current");
    // Fills all three places with distinct texts, so the checks can tell which file went where and
    // that the oldest one is gone.
    for (int n = 1; n <= 3; ++n)
        writeAll(BackupFileName(file, n), "backup " + QByteArray::number(n));
    // A plain save takes its target from the family's state and not from a dialog, so both the
    // path and the data file name point to the prepared file.
    CurrentFamily().FamilyFilePath = file;
    SetDataFileName(CurrentFamily(), file);
    SetDataChanged(CurrentFamily(), true);

    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), false), 0) << shownBoxes();
    EXPECT_EQ(readAll(BackupFileName(file, 1)), QByteArray("current"));
    EXPECT_EQ(readAll(BackupFileName(file, 2)), QByteArray("backup 1"));
    EXPECT_EQ(readAll(BackupFileName(file, 3)), QByteArray("backup 2"));
    EXPECT_FALSE(QFile::exists(BackupFileName(file, 4)));
    EXPECT_TRUE(readAll(file).startsWith("qz"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // Nothing of the temporary files is left behind (beside the import's family.ged).
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files).size(), 5);

    // No backups with BackupNum 0, even with "Kopie" on.
    Settings().Dateien.BackupNum = 0;
    // Backup 1 still holds "current" here. Had the second save rotated, it would hold the
    // own-format bytes written by the first.
    const QByteArray before = readAll(BackupFileName(file, 1));
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), false), 0);
    EXPECT_EQ(readAll(BackupFileName(file, 1)), before);
}

// Covers two kinds of failure: a writer that gives up halfway, and a target that cannot be
// created. The first must leave no trace on disk; the second must also tell the user and keep the
// family marked as changed, so that a caller about to close it does not take the data for saved.
TEST_F(DispatchTest, AFailedSaveLeavesTheFileAndEveryBackupAndCountsAsCancel)
{
    load();
    const QString file = path(QStringLiteral("family.ged"));
    writeAll(file, "old");
    writeAll(BackupFileName(file, 1), "backup 1");
    // A write that breaks off: nothing changes on disk.
    EXPECT_FALSE(WriteFileSafely(
        file, [](QIODevice &d) { return d.write("partial") < 0; }, 5));
    EXPECT_EQ(readAll(file), QByteArray("old"));
    EXPECT_EQ(readAll(BackupFileName(file, 1)), QByteArray("backup 1"));
    EXPECT_FALSE(QFile::exists(BackupFileName(file, 2)));
    // The two files are family.ged and its backup 1; a leftover temporary file would make it
    // three.
    EXPECT_EQ(QDir(path(QString())).entryList(QDir::Files).size(), 2);

    // A folder that cannot be written to (its "folder" is a file): reported, result 0, still changed.
    writeAll(path(QStringLiteral("plain")), "x");
    // Set beforehand so that the check after the failed save proves the mark was kept.
    SetDataChanged(CurrentFamily(), true);
    chosen << path(QStringLiteral("plain/family.ged"));
    CurrentFamily().CurrentFileKind = FileKindGedcom;
    EXPECT_EQ(SaveFamilyFileAs(CurrentFamily(), true), 0);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    // Has to be an ASSERT, since last() must not be called on an empty list.
    ASSERT_FALSE(boxes.isEmpty());
    EXPECT_TRUE(boxes.last().contains(QStringLiteral("plain/family.ged"))) << shownBoxes();
    EXPECT_EQ(readAll(file), QByteArray("old"));
}

// A GEDCOM file from another program is not overwritten by a plain save without a question. No
// gives result 0. Yes hands the work to the SaveAsOwnFile hook and returns the hook's result, and
// even then the foreign file keeps its bytes.
TEST_F(DispatchTest, PlainSaveOfAForeignGedcomFileAsksFirst)
{
    load();
    const QString file = path(QStringLiteral("family.ged"));
    CurrentFamily().FamilyFilePath = file;
    SetDataFileName(CurrentFamily(), file);
    const QByteArray before = readAll(file);

    answer = IDNO;
    EXPECT_EQ(SaveFamilyFileAs(CurrentFamily(), false), 0);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], GetLangText("OverwriteWzhWithNoWzh"));
    EXPECT_EQ(readAll(file), before);

    answer = IDYES;
    int ownSaves = 0;
    // Returns the new count, so the expected result of 1 shows both that the hook ran once and
    // that its value was passed on.
    FileDispatchHooks().SaveAsOwnFile = [&] { return ++ownSaves; };
    EXPECT_EQ(SaveFamilyFileAs(CurrentFamily(), false), 1);
    EXPECT_EQ(ownSaves, 1);
    EXPECT_EQ(readAll(file), before);
}

// The text has no SUBM record. Without an EditFileProperties hook the save stops with two messages
// in this order and creates no file; with a hook that enters a name and returns true, the same
// save goes through and writes that name.
TEST_F(DispatchTest, GedcomNeedsAnOriginator)
{
    load(R"(
        0 HEAD
        1 CHAR ANSI
        0 @I1@ INDI
        1 NAME Hans /Meier/
        0 TRLR
    )");
    chosen << path(QStringLiteral("out.ged"));
    CurrentFamily().CurrentFileKind = FileKindGedcom;
    EXPECT_EQ(SaveFamilyFileAs(CurrentFamily(), true), 0);
    EXPECT_EQ(boxes, QStringList({GetLangText("NameOfOriginatorNeeded"), GetLangText("FileNotSaved")}));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.ged"))));

    boxes.clear();
    // The first attempt took its path out of the list, so the second needs it again.
    chosen << path(QStringLiteral("out.ged"));
    FileDispatchHooks().EditFileProperties = [this] {
        db.SetSubmitter(QStringLiteral("Anna Forscher"));
        return true;
    };
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    EXPECT_TRUE(readAll(path(QStringLiteral("out.ged"))).contains("1 NAME Anna Forscher\r\n"));
}

// Writing a copy does not bring the open file up to date. It therefore keeps its name and its
// changed mark, and only a save to the open file itself clears the mark.
TEST_F(DispatchTest, SaveAsUnderAnotherNameLeavesTheOpenFileUnsaved)
{
    load();
    const QString open = path(QStringLiteral("family.ged"));
    CurrentFamily().FamilyFilePath = open;
    SetDataFileName(CurrentFamily(), open);
    SetDataChanged(CurrentFamily(), true);
    chosen << path(QStringLiteral("copy.ged"));
    CurrentFamily().CurrentFileKind = FileKindGedcom;
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    EXPECT_EQ(DataFileName(CurrentFamily()), open);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // Saving the open file itself clears it.
    CurrentFamily().ImportSourceId = "WZH";
    // WZH is the source id the exporter writes into its own headers. With it the plain save writes
    // the .ged file directly, although no SaveAsOwnFile hook is set.
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), false), 0) << shownBoxes();
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

// ANSI is used while every record fits into it and the last import did not declare UTF-8. The same
// note text is then written both ways: the ö of Köln is the single byte F6 in code page 1252 and
// the pair C3 B6 in UTF-8.
TEST_F(DispatchTest, CharacterSetFollowsEveryRecordAndTheLastImport)
{
    load(R"(
        0 HEAD
        1 CHAR ANSI
        0 @S1@ SUBM
        1 NAME Anna
        0 @I1@ INDI
        1 NAME Hans /Meier/
        0 TRLR
    )");
    EXPECT_FALSE(FamilyNeedsUnicode(CurrentFamily(), db));
    // A character ANSI lacks in a note record (not a person, not the submitter).
    TMyData *note = db.CreateRecord("NOTE", "@N1@");
    // Ł and ź have no place in code page 1252, while ó has.
    note->SetValue(QStringLiteral("Łódź"));
    EXPECT_TRUE(FamilyNeedsUnicode(CurrentFamily(), db));
    // The answer follows the present content: once the note fits again, Unicode is no longer
    // needed.
    note->SetValue(QStringLiteral("Köln"));
    EXPECT_FALSE(FamilyNeedsUnicode(CurrentFamily(), db));

    const QString target = path(QStringLiteral("out.ged"));
    chosen << target;
    CurrentFamily().CurrentFileKind = FileKindGedcom;
    ASSERT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    const QByteArray ansi = readAll(target);
    EXPECT_TRUE(ansi.startsWith("0 HEAD\r\n1 CHAR ANSI\r\n2 VERS 1252\r\n1 SOUR WZH\r\n"));
    EXPECT_TRUE(ansi.contains("0 @N1@ NOTE K\xF6ln\r\n"));

    // The last import declared UTF-8: UTF-8 even though ANSI would do.
    CurrentFamily().ImportCharacterSet = "UTF-8";
    chosen << target;
    answer = IDYES;
    ASSERT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0);
    const QByteArray utf8 = readAll(target);
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows; written in one piece, \xBF and the 0 of "0 HEAD" would be read as one escape.
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF"
                                "0 HEAD\r\n1 CHAR UTF-8\r\n1 SOUR WZH\r\n"));
    EXPECT_TRUE(utf8.contains("0 @N1@ NOTE K\xC3\xB6ln\r\n"));
}

TEST_F(DispatchTest, HeaderCarriesOriginNavigationAndTextsInTheFilesEncoding)
{
    load();
    TPerson *hans = db.FindPerson(QByteArrayView("@I1@"));
    ASSERT_TRUE(hans);
    // With no start person set, building the options fills one in from the current person. This
    // changes the family itself, as the two checks after the call show.
    CurrentFamily().StartPersonMode = 0;
    CurrentFamily().StartPerson = nullptr;
    CurrentFamily().CurrentPerson = hans;
    CurrentFamily().ColourCodingPerson = hans;
    CurrentFamily().OrigSourceIds = "OTHERPROG";
    CurrentFamily().OrigSourceNames = "Other Program";
    CurrentFamily().OrigSourceVersions = "7";
    db.SetHeaderNote(QStringLiteral("Notiz über Łódź"));
    // The folder x need not exist, since just the lines are built. The header carries the bare
    // file name, fam.ged.
    TGedcomExportOptions options = CurrentGedcomExportOptions(CurrentFamily(), path(QStringLiteral("x/fam.ged")), true);
    EXPECT_EQ(CurrentFamily().StartPersonMode, 1);
    EXPECT_EQ(CurrentFamily().StartPerson, hans);
    // Fixed date and time replace the clock's, so the header can be compared literally.
    options.date = "05 MAR 2026";
    options.time = QStringLiteral("10:11:12");
    const QByteArray header = GedcomHeaderLines(db, options);
    // The first eight lines are skipped; date and time are among them and are checked separately
    // below. The empty string at the end of the expected list comes from the line break after the
    // last line.
    EXPECT_EQ(QString::fromUtf8(header).split(QStringLiteral("\r\n")).mid(8),
              QStringList({QStringLiteral("1 SUBM @SUB1@"), QStringLiteral("1 FILE fam.ged"),
                           QStringLiteral("1 GEDC"), QStringLiteral("2 VERS 5.5.1"),
                           QStringLiteral("2 FORM LINEAGE-LINKED"), QStringLiteral("1 _ORGSOUR OTHERPROG"),
                           QStringLiteral("2 NAME Other Program"), QStringLiteral("2 VERS 7"),
                           QStringLiteral("1 NOTE Notiz über Łódź"), QStringLiteral("1 _NAVM 1"),
                           QStringLiteral("2 _NAVI @I1@"), QStringLiteral("1 _HOME @I1@"),
                           QStringLiteral("1 _COLI @I1@"), QString()}));
    EXPECT_TRUE(header.contains("1 DATE 05 MAR 2026\r\n2 TIME 10:11:12\r\n"));

    // Data only this program has seen carries no origin chain.
    options.origIds = "wzh";
    EXPECT_FALSE(GedcomHeaderLines(db, options).contains("_ORGSOUR"));
}

// Two things must come through an export unharmed: the @ signs of a calendar escape, which must
// not be doubled or dropped, and a value far longer than one line.
TEST_F(DispatchTest, EscapesAndLongValuesAreWrittenWhole)
{
    load(R"(
        0 HEAD
        1 CHAR UTF-8
        0 @S1@ SUBM
        1 NAME Anna
        0 @I1@ INDI
        1 NAME Hans /Meier/
        1 BIRT
        2 DATE @#DJULIAN@ 3 MAR 1650
        0 TRLR
    )");
    TMyData *note = db.CreateRecord("NOTE", "@N1@");
    QString longText;
    // Builds "word0 word1 ... word7999", about 70,000 characters. Trimming removes the last space,
    // so the text ends in word7999 and the check for that word followed by a line break can match.
    for (int i = 0; i < 8000; ++i)
        longText += QStringLiteral("word%1 ").arg(i);
    note->SetValue(longText.trimmed());
    const QString target = path(QStringLiteral("out.ged"));
    ASSERT_TRUE(ExportGedcomFile(CurrentFamily(), target, true, true));
    const QByteArray out = readAll(target);
    EXPECT_TRUE(out.contains("2 DATE @#DJULIAN@ 3 MAR 1650\r\n")) << out.constData();
    EXPECT_TRUE(out.contains("word7999\r\n"));
    EXPECT_FALSE(out.contains("..."));
}

// A successful read returns the number of persons read, here 2, and a failure returns a negative
// value. The count stays at 2 after the second open as well, because opening replaces the family
// instead of adding to it.
TEST_F(DispatchTest, OpenChoosesTheReaderAndTriesBackupsWithEachReader)
{
    // An upper-case extension is still GEDCOM.
    writeAll(path(QStringLiteral("FAMILY.GED")), gedcomText(kFamilyFileDispatchFamily));
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), path(QStringLiteral("FAMILY.GED")), false), 2) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 2);

    // A backup holding GEDCOM text opens without the own format's complaints.
    boxes.clear();
    // The extension .bak says nothing about the format, so the readers are tried in turn, and the
    // complaints of those that do not fit must not reach the user.
    writeAll(path(QStringLiteral("family.001.bak")), gedcomText(kFamilyFileDispatchFamily));
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), path(QStringLiteral("family.001.bak")), false), 2);
    EXPECT_EQ(db.GetPersonCount(), 2);
    for (const QString &box : boxes)
        EXPECT_NE(box, GetLangText("NoWurzelhainFile"));

    // A backup no reader takes: only "NoKnownFileFormat".
    boxes.clear();
    writeAll(path(QStringLiteral("junk.002.bak")), "just some bytes\n");
    EXPECT_LT(ReadFamilyFile(CurrentFamily(), path(QStringLiteral("junk.002.bak")), false), 0);
    EXPECT_EQ(boxes, QStringList{GetLangText("NoKnownFileFormat")});

    // A missing file is named in the message and leaves the open family's file name.
    boxes.clear();
    const QString before = DataFileName(CurrentFamily());
    EXPECT_LT(ReadFamilyFile(CurrentFamily(), path(QStringLiteral("missing.wzh")), false), 0);
    EXPECT_EQ(DataFileName(CurrentFamily()), before);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("missing.wzh")));
    // Reading never asks for a file: the dialogs are the windows' part.
    EXPECT_TRUE(dialogs.isEmpty());
}

TEST_F(DispatchTest, TheWindowsRoadsWithoutDialogs)
{
    load();
    // Adding a file by path: the persons come to the open family, which counts as changed.
    writeAll(path(QStringLiteral("more.ged")), gedcomText(R"(
        0 HEAD
        1 CHAR UTF-8
        0 @I1@ INDI
        1 NAME Otto /Neu/
        0 TRLR
    )"));
    CurrentFamily().DataChanged = false;
    // The added person uses the id @I1@, which Hans already has. A count of 3 shows that Otto came
    // in as a person of his own; the result 1 counts the newcomers alone.
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), path(QStringLiteral("more.ged")), true), 1) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 3);
    EXPECT_TRUE(CurrentFamily().DataChanged);

    // Writing to a path chosen by the window: own file, then read back.
    Settings().Dateien.BackupNum = 2;
    const QString own = path(QStringLiteral("saved.wzh"));
    writeAll(own, "older");
    EXPECT_NE(SaveFamilyFileTo(CurrentFamily(), own, FileKindOwn, true), 0) << shownBoxes();
    EXPECT_EQ(readAll(BackupFileName(own, 1)), QByteArray("older"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    // Empties the family first, so the three persons counted afterwards can come from the saved
    // file alone.
    CloseFamilyData(CurrentFamily());
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), own, false), 3) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 3);
}

// Opening reads into a family of its own: a file that cannot be read leaves the open family, its
// current person, file name and changed state as they were, and announces nothing.
TEST_F(DispatchTest, ADamagedFileOpenedOverAFamilyLeavesItUntouched)
{
    load();
    const QString own = path(QStringLiteral("family.wzh"));
    ASSERT_NE(SaveFamilyFileTo(CurrentFamily(), own, FileKindOwn, true), 0) << shownBoxes();
    const QByteArray saved = readAll(own);
    // Cutting 20 bytes off the end gives a file that begins like a real one but is incomplete.
    writeAll(path(QStringLiteral("damaged.wzh")), saved.left(saved.size() - 20));
    writeAll(path(QStringLiteral("nocolumns.csv")), "RESI.PLAC;EVEN.TYPE\r\nBerlin;x\r\n");
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end: 4 letters and 3 control bytes make 7.
    writeAll(path(QStringLiteral("binary.csv")), QByteArray("NAME\0\x01\x02", 7));

    // Moves away from the person the import made current, so a silent reset would be noticed.
    CurrentFamily().MoveCurrentPerson(person("@I2@"));
    SetDataChanged(CurrentFamily(), true);
    const QString dump = gedimport::dumpDatabase(db);
    const QString fileName = DataFileName(CurrentFamily());
    const QString familyPath = CurrentFamily().FamilyFilePath;
    ASSERT_FALSE(fileName.isEmpty());
    int announced = 0;
    // The connections end with this object. It is declared after announced and so destroyed before
    // it, which keeps the lambda from counting into a dead variable.
    QObject context;
    for (auto signal : {&TFamilyNotices::FamilyClosing, &TFamilyNotices::FamilyReplaced})
        QObject::connect(&CurrentFamily().Notices(), signal, &context, [&announced] { ++announced; });

    const struct {
        const char *file;
        const char *message;
    } cases[] = {
        {"damaged.wzh", "CorruptWzhFile"},
        {"nocolumns.csv", "NoCorrectCsvFile"},
        {"binary.csv", "NoCorrectCsvFile"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        boxes.clear();
        answer = IDNO; // no backup instead
        const QString file = path(QString::fromLatin1(c.file));
        EXPECT_LT(ReadFamilyFile(CurrentFamily(), file, false), 0);
        ASSERT_FALSE(boxes.isEmpty());
        // A damaged own family file is named in its message.
        EXPECT_EQ(boxes.first(), file.endsWith(QLatin1String(".wzh"))
                                     ? FormatLangTextStr(c.message, QDir::toNativeSeparators(file))
                                     : GetLangText(c.message));
        EXPECT_EQ(gedimport::dumpDatabase(db), dump);
        EXPECT_EQ(db.GetPersonCount(), 2);
        EXPECT_EQ(CurrentFamily().CurrentPerson, person("@I2@"));
        EXPECT_EQ(DataFileName(CurrentFamily()), fileName);
        EXPECT_EQ(CurrentFamily().FamilyFilePath, familyPath);
        EXPECT_TRUE(CurrentFamily().DataChanged);
        // The counter runs on over all cases, so zero here also covers the earlier ones.
        EXPECT_EQ(announced, 0);
    }

    // The undamaged file takes the family's place, announced once each.
    boxes.clear();
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), own, false), 2) << shownBoxes();
    EXPECT_EQ(db.GetPersonCount(), 2);
    EXPECT_EQ(DataFileName(CurrentFamily()), own);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(announced, 2);
}

// In these helpers -1 stands for an unknown year. The year must be the last four characters and at
// least 1000: "0875" is refused although it has four digits, and "12.3.19" ends in "3.19", which
// is no number of that form.
TEST(DispatchHelpers, YearsAndRanges)
{
    const struct {
        const char *text;
        int year;
    } years[] = {{"12.03.1875", 1875}, {"875", -1}, {"0875", -1}, {"12.3.19", -1}, {"", -1}, {"1900abc", -1}};
    for (const auto &c : years)
        EXPECT_EQ(GetYearFromDateTail(c.text), c.year) << c.text;
    EXPECT_EQ(GetDateTextYear(QStringLiteral("3.5.1901")), 1901);
    // An unknown year must not win: an ordinary minimum of -1 and 5 would be -1. The result is -1
    // where both are unknown.
    EXPECT_EQ(MinIgnoringNegative(-1, 5), 5);
    EXPECT_EQ(MinIgnoringNegative(7, -1), 7);
    EXPECT_EQ(MinIgnoringNegative(-1, -1), -1);
    EXPECT_EQ(MinIgnoringNegative(4, 9), 4);
    EXPECT_EQ(MaxIgnoringNegative(3, 9), 9);
    EXPECT_EQ(MaxIgnoringNegative(3, -1), 3);
    // Either slash becomes a comma and a space.
    EXPECT_EQ(PlaceToOemText(QStringLiteral("Berlin/Mitte\\Wedding")), QByteArray("Berlin, Mitte, Wedding"));
    // In the OEM code page ö is the byte 94, not F6 as in the ANSI export above.
    EXPECT_EQ(PlaceToOemText(QStringLiteral("Köln")), QByteArray("K\x94ln"));
}

} // namespace

// The answer to the question and the state of its box are separate results. Saying No cancels the
// save but still stores the cleared box, so the next save runs without asking.
TEST_F(DispatchTest, CsvWarningRemembersItsShowAlwaysBox)
{
    load();
    // The warning concerns records beyond the persons, so the sample must contain some for the
    // question to come up.
    ASSERT_FALSE(db.DescribeOtherRecordTypes().isEmpty());
    StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, true);
    QStringList asked;
    // Plays a user who clears the box, through the reference, and answers No.
    FileDispatchHooks().AskWithShowAgain = [&](const QString &text, bool &showAgain) {
        asked << text;
        showAgain = false;
        return IDNO;
    };
    auto written = [&] { return QFile::exists(path(QStringLiteral("out.csv"))) ? 1 : 0; };

    // No: nothing written, and the box the user cleared stays cleared.
    chosen << path(QStringLiteral("out.csv"));
    CurrentFamily().CurrentFileKind = FileKindCsv;
    EXPECT_EQ(SaveFamilyFileAs(CurrentFamily(), true), 0);
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(written(), 0);
    EXPECT_FALSE(ShowAgain(TShowAgainFlag::ShowCsvWarning));

    // Switched off: the save goes ahead without asking.
    chosen << path(QStringLiteral("out.csv"));
    CurrentFamily().CurrentFileKind = FileKindCsv;
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(written(), 1);
    // Switched on again so that the off state is not left behind for other tests.
    StoreShowAgainAnswer(TShowAgainFlag::ShowCsvWarning, true);
}

// The question about copying media comes when the family moves between a hard disk and a removable
// drive, in either direction, but not within the drive. Whether media paths are relative depends
// on the target: the answer is No throughout, and they still become relative on the stick and
// absolute again on the disk.
TEST_F(DispatchTest, MovingTheFamilyOntoARemovableDriveOffersItsMedia)
{
    load();
    // Any path with a folder named stick counts as removable, so no real drive is needed.
    MediaLinkServices().isOnRemovableDrive = [](const QString &p) {
        return p.contains(QStringLiteral("/stick/"));
    };
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick"))));
    CurrentFamily().FamilyFilePath = path(QStringLiteral("family.wzh"));
    SetDataFileName(CurrentFamily(), CurrentFamily().FamilyFilePath);
    answer = IDNO;

    chosen << path(QStringLiteral("stick/family.wzh"));
    CurrentFamily().CurrentFileKind = FileKindOwn;
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    EXPECT_EQ(boxes, QStringList{GetLangText("ShouldCopyPictures")});
    EXPECT_TRUE(db.RelativeMediaPaths);

    // From the stick to the stick: nothing to ask, paths stay relative.
    boxes.clear();
    // The starting point of the move is taken from the open family's path, so it is put on the
    // stick by hand.
    CurrentFamily().FamilyFilePath = path(QStringLiteral("stick/family.wzh"));
    chosen << path(QStringLiteral("stick/copy.wzh"));
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    EXPECT_TRUE(boxes.isEmpty()) << shownBoxes();
    EXPECT_TRUE(db.RelativeMediaPaths);

    // Back onto the hard disk: asked again, and the paths are no longer relative.
    chosen << path(QStringLiteral("home.wzh"));
    EXPECT_NE(SaveFamilyFileAs(CurrentFamily(), true), 0) << shownBoxes();
    // The list was empty after the previous step, so this is the one question of this save.
    EXPECT_EQ(boxes, QStringList{GetLangText("ShouldCopyPictures")});
    EXPECT_FALSE(db.RelativeMediaPaths);
    // The fixture does not restore the media services, so the test removes its own function.
    MediaLinkServices().isOnRemovableDrive = nullptr;
}
