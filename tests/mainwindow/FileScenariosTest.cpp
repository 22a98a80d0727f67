// A genealogist's round trips through the real readers and writers of the main window: GEDCOM
// through the own file, plain saves with backups, files that are no family, a language switch.
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/WzhReader.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/RecentFiles.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "mainwindow/ProgramFamily.h"

#include "ProgramTestSupport.h"
#include "common/BadInputFiles.h"
#include "common/GedcomRecordIds.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include <unistd.h>

namespace
{

bool isText(const QString &shown, const char *key)
{
    return shown.startsWith(GetLangText(key).section(QStringLiteral("%s"), 0, 0));
}

int personsNow()
{
    const TAllData *db = CurrentFamily().Database;
    return db ? db->GetPersonCount() : 0;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The saved GEDCOM without the lines that carry the moment of writing and the file's name.
QByteArray withoutMoment(QByteArray bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    QList<QByteArray> kept;
    for (const QByteArray &line : lines) {
        const QByteArray t = line.trimmed();
        if (t.startsWith("2 DATE") || t.startsWith("3 TIME") || t.startsWith("1 FILE") ||
            t.startsWith("1 DATE") || t.startsWith("2 TIME"))
            continue;
        kept << line;
    }
    return kept.join('\n');
}

// The bytes as a file of the folder; its path.
QString writtenFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The open family as an own family file, written without touching the family.
QByteArray ownFileOf(const QString &path)
{
    EXPECT_TRUE(WriteFamilyFileOfKind(CurrentFamily(), path, TFileFormat(FileKindOwn)));
    return readAll(path);
}

class FileScenariosTest : public TQuietProgramTest
{
protected:
    /// Opens the file through File → Open, expects the damage message naming it, declines the
    /// backup offered instead, and leaves the boxes shown for more checks.
    void OpenRefusedAsDamaged(const QString &damaged, TScriptedMessageBoxes &boxes)
    {
        boxes.Clear();
        boxes.Answer(IDOK); // the file is damaged
        boxes.Answer(IDNO); // no backup instead
        {
            TScriptedFileDialogs dialogs{damaged};
            form->Item("TBDateiOeffnen")->trigger();
        }
        ASSERT_EQ(boxes.Count(), 2) << boxes.Texts().join(u'|').toStdString();
        EXPECT_EQ(boxes.Texts().value(0), FormatLangTextStr("CorruptWzhFile", QDir::toNativeSeparators(damaged)));
    }
    void SetUp() override
    {
        if (wzhtest::gedcomDir().isEmpty())
            GTEST_SKIP() << "no public GEDCOM samples";
        TQuietProgramTest::SetUp();
        FileDispatchHooks().EditFileProperties = [] {
            if (TAllData *db = CurrentFamily().Database)
                db->SetSubmitter(QStringLiteral("Tester"));
            return true;
        };
    }
};

} // namespace

TEST_F(FileScenariosTest, GedcomThroughOwnFileExportsTheSame)
{
    TScriptedMessageBoxes boxes;
    int compared = 0;
    for (const QString &file : wzhtest::gedcomFiles()) {
        SCOPED_TRACE(file.toStdString());
        boxes.Clear();
        if (!form->OpenFileByName(file) || personsNow() == 0)
            continue;
        SetFamilyDataChanged(false);
        const int persons = personsNow();
        const QString direct = folder.filePath(QStringLiteral("direct.ged"));
        const QString own = folder.filePath(QStringLiteral("own.wzh"));
        const QString again = folder.filePath(QStringLiteral("again.ged"));
        QFile::remove(direct);
        QFile::remove(own);
        QFile::remove(again);
        if (!SaveFamilyToFile(CurrentFamily(), direct, TFileFormat(FileKindGedcom, TFileEncoding::Unicode))) {
            ADD_FAILURE() << "direct " << boxes.LastText().toStdString();
            continue;
        }
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
        SetFamilyDataChanged(false);
        form->ResetToNewFamily();
        ASSERT_TRUE(form->OpenFileByName(own));
        EXPECT_EQ(personsNow(), persons);
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), again, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)))
            << boxes.LastText().toStdString();
        const QByteArray a = withoutMoment(readAll(direct));
        const QByteArray b = withoutMoment(readAll(again));
        EXPECT_TRUE(a == b) << "sizes " << a.size() << " " << b.size();
        SetFamilyDataChanged(false);
        ++compared;
    }
    EXPECT_GT(compared, 10);
}

TEST_F(FileScenariosTest, PlainSavesBackupsAndFailedWrites)
{
    TScriptedMessageBoxes boxes;
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/famous/bach-PAF.ged");
    ASSERT_TRUE(form->OpenFileByName(sample));
    const int persons = personsNow();
    const QString own = folder.filePath(QStringLiteral("bach.wzh"));
    {
        TScriptedFileDialogs dialogs{own};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    EXPECT_EQ(OpenFamilyFileName(), own);
    Settings().Dateien.Kopie = true;
    Settings().Dateien.BackupNum = 2;
    const QByteArray first = readAll(own);
    for (int i = 0; i < 3; ++i) {
        SetDataChanged(CurrentFamily(), true);
        boxes.Clear();
        form->Item("DateiSpeichern")->trigger();
        EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
        EXPECT_FALSE(CurrentFamily().DataChanged);
    }
    EXPECT_EQ(readAll(own), first);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("bach.001.bak"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("bach.002.bak"))));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("bach.003.bak"))));
    // A backup opens with the persons.
    ASSERT_TRUE(form->OpenFileByName(folder.filePath(QStringLiteral("bach.002.bak"))));
    EXPECT_EQ(personsNow(), persons);
    ASSERT_TRUE(form->OpenFileByName(own));

    // A path whose folder is gone.
    boxes.Clear();
    SetDataChanged(CurrentFamily(), true);
    EXPECT_FALSE(
        SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("gone/x.wzh")), FileKindOwn));
    EXPECT_FALSE(
        SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("gone/x.ged")), FileKindGedcom));
    {
        const TCsvLossesAccepted csvLosses;
        EXPECT_FALSE(
            SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("gone/x.csv")), FileKindCsv));
    }
    EXPECT_FALSE(
        SaveFamilyToFile(CurrentFamily(), folder.filePath(QStringLiteral("gone/x.xml")), FileKindGedcomXml));
    EXPECT_EQ(OpenFamilyFileName(), own);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    Settings().Dateien.BackupNum = 0;
    Settings().Dateien.Kopie = false;
}

// Save As onto a file that exists asks first: No leaves that file as it was and offers the
// dialog again, Yes replaces it with the family.
TEST_F(FileScenariosTest, SaveAsAsksBeforeReplacingAnExistingFile)
{
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(wzhtest::gedcomDir() + QStringLiteral("/famous/bach-PAF.ged")));
    const int persons = personsNow();
    const QString other = folder.filePath(QStringLiteral("andere.wzh"));
    {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("another family");
    }
    boxes.Clear();
    boxes.Answer(IDNO);
    {
        TScriptedFileDialogs dialogs{other}; // the dialog offered again is cancelled
        EXPECT_FALSE(form->SaveAs(FileKindOwn));
        EXPECT_EQ(dialogs.Count(), 2);
    }
    EXPECT_EQ(readAll(other), QByteArray("another family"));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), FormatLangTextStr("ThisFileAlreadyExists", other));

    boxes.Clear();
    boxes.Answer(IDYES);
    {
        TScriptedFileDialogs dialogs{other};
        ASSERT_TRUE(form->SaveAs(FileKindOwn));
    }
    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    form->ResetToNewFamily();
    ASSERT_TRUE(form->OpenFileByName(other));
    EXPECT_EQ(personsNow(), persons);
}

TEST_F(FileScenariosTest, FilesThatAreNoFamilyAreRefused)
{
    TScriptedMessageBoxes boxes;
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/famous/bach-PAF.ged");
    ASSERT_TRUE(form->OpenFileByName(sample));
    const QString own = folder.filePath(QStringLiteral("bach.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
    const QByteArray whole = readAll(own);
    struct Row {
        const char *name;
        QByteArray bytes;
    };
    const Row rows[] = {
        {"empty.ged", QByteArray()},
        {"empty.wzh", QByteArray()},
        {"picture.ged", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\x7f')},
        {"picture.wzh", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\x7f')},
        {"half.wzh", whole.left(whole.size() / 2)},
        {"head.wzh", whole.left(40)},
        {"half.bak", whole.left(whole.size() / 3)},
        {"empty.csv", QByteArray()},
        {"picture.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + QByteArray(200, '\x7f')},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = writtenFile(folder, QString::fromLatin1(row.name), row.bytes);
        // Opened in place of the open family: refused with a message, and the open family stays
        // as it was (its persons, file name, current person and unchanged state).
        ASSERT_TRUE(form->OpenFileByName(own));
        const int persons = personsNow();
        TPerson *current = CurrentFamily().CurrentPerson;
        boxes.Clear();
        for (int i = 0; i < 5; ++i)
            boxes.Answer(IDNO);
        EXPECT_FALSE(form->OpenFileByName(path));
        EXPECT_EQ(personsNow(), persons);
        EXPECT_GE(boxes.Count(), 1);
        EXPECT_EQ(OpenFamilyFileName(), own);
        EXPECT_EQ(CurrentFamily().CurrentPerson, current);
        EXPECT_FALSE(CurrentFamily().DataChanged);

        // Added to the open family: the family stays as it was.
        boxes.Clear();
        for (int i = 0; i < 5; ++i)
            boxes.Answer(IDNO);
        {
            TScriptedFileDialogs dialogs{path};
            form->Item("DateiHinzufgen")->trigger();
        }
        EXPECT_EQ(personsNow(), persons);
        EXPECT_FALSE(CurrentFamily().DataChanged);
        EXPECT_EQ(OpenFamilyFileName(), own);
        EXPECT_GE(boxes.Count(), 1);
    }
    // A recent file that is gone.
    QFile::remove(folder.filePath(QStringLiteral("empty.ged")));
    boxes.Clear();
    EXPECT_FALSE(form->OpenFileByName(folder.filePath(QStringLiteral("empty.ged"))));
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(FileScenariosTest, AFileThatCannotBeOpenedIsNamedWithTheReason)
{
    // A folder named like a family file fails to open for every user, root too; a file without
    // read permission only where permissions stop the reader.
    struct Row {
        const char *name;
        bool folder;
    };
    std::vector<Row> rows = {{"folder.wzh", true}, {"folder.ged", true}};
    if (geteuid() != 0)
        rows.insert(rows.end(), {{"locked.wzh", false}, {"locked.ged", false}});
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folder.filePath(QString::fromLatin1(row.name));
        if (row.folder) {
            ASSERT_TRUE(QDir().mkpath(path));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("0 HEAD\n");
            f.close();
            ASSERT_TRUE(f.setPermissions(QFileDevice::WriteOwner));
        }
        QFile probe(path);
        ASSERT_FALSE(probe.open(QIODevice::ReadOnly));
        TScriptedMessageBoxes boxes;
        {
            TScriptedFileDialogs dialogs{path};
            form->Item("TBDateiOeffnen")->trigger();
        }
        ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
        const QString text = boxes.LastText();
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(text.contains(FormatLangTextStr("OpenFailureReason", probe.errorString())))
            << text.toStdString();
    }
}

TEST_F(FileScenariosTest, ABackupOpenedForADamagedFileIsSavedUnderThatFilesName)
{
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(wzhtest::gedcomDir() + QStringLiteral("/famous/bach-PAF.ged")));
    const QString damaged = folder.filePath(QStringLiteral("Miller Family.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), damaged, FileKindOwn));
    const QString backup = folder.filePath(QStringLiteral("Miller Family.001.bak"));
    ASSERT_TRUE(QFile::copy(damaged, backup));
    const QByteArray whole = readAll(damaged);
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(whole.left(whole.size() / 2));
    }
    // Saves go to another folder by default.
    QTemporaryDir elsewhere;
    const TFolderPresets kept = GetFolderPresets();
    SetFolderPresets({elsewhere.path(), elsewhere.path(), false});
    boxes.Clear();
    boxes.Answer(IDOK);  // the file is damaged
    boxes.Answer(IDYES); // open one of its backups
    {
        TScriptedFileDialogs dialogs{damaged, backup};
        form->Item("TBDateiOeffnen")->trigger();
    }
    ASSERT_TRUE(isText(boxes.Texts().value(1), "OpenBackupFileInstead")) << boxes.Texts().join(u'|').toStdString();
    ASSERT_EQ(OpenFamilyFileName(), backup);
    QString proposed;
    const TFileDialogHandler previous = SetFileDialogHandler([&proposed](QFileDialog &dialog) {
        proposed = dialog.selectedFiles().value(0);
        return QString();
    });
    form->Item("TBDateiSpeichern")->trigger();
    SetFileDialogHandler(previous);
    SetFolderPresets(kept);
    EXPECT_EQ(QFileInfo(proposed).absoluteFilePath(), QFileInfo(damaged).absoluteFilePath());
}

TEST_F(FileScenariosTest, ALanguageSwitchLeavesTheSavedDataAsItWas)
{
    TScriptedMessageBoxes boxes;
    const QString before = QString::fromUtf8(CurrentLanguageName());
    const int beforeId = CurrentLangId();
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/edge/calendar-dates.ged");
    ASSERT_TRUE(form->OpenFileByName(sample));
    const QString first = folder.filePath(QStringLiteral("first.ged"));
    ASSERT_TRUE(
        SaveFamilyToFile(CurrentFamily(), first, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    const QByteArray expected = withoutMoment(readAll(first));
    for (const char *language : {"English", "German"}) {
        SCOPED_TRACE(language);
        SetCurrentLangId(qstrcmp(language, "German") == 0 ? 1031 : 1033);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        const QString own = folder.filePath(QStringLiteral("%1.wzh").arg(QLatin1String(language)));
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
        const QString direct = folder.filePath(QStringLiteral("first.ged"));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), direct, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        EXPECT_TRUE(withoutMoment(readAll(direct)) == expected);
        ASSERT_TRUE(form->OpenFileByName(own));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), direct, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        EXPECT_TRUE(withoutMoment(readAll(direct)) == expected);
    }
    SetCurrentLangId(beforeId);
    if (!before.isEmpty())
        SwitchLanguage(before);
}

namespace
{
// The records of a saved GEDCOM file by type, and the pointers that lead nowhere.
std::map<QByteArray, int> recordCounts(const QByteArray &bytes, QList<QByteArray> *dangling)
{
    std::map<QByteArray, int> counts;
    QSet<QByteArray> defined;
    QList<QByteArray> used;
    for (const QByteArray &raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() >= 3 && parts[0] == "0" && parts[1].startsWith('@')) {
            defined.insert(parts[1]);
            if (parts[2] != "SUBM")
                ++counts[parts[2]];
        } else if (parts.size() >= 3 && parts[2].startsWith('@') && parts[2].endsWith('@') &&
                   parts[2].size() > 2) {
            used << parts[2];
        }
    }
    for (const QByteArray &ref : used)
        if (!defined.contains(ref))
            *dangling << ref;
    return counts;
}
} // namespace

TEST_F(FileScenariosTest, AddingAFileKeepsEveryRecordOfBoth)
{
    TScriptedMessageBoxes boxes;
    const QString dir = wzhtest::gedcomDir();
    const QStringList pair = {dir + QStringLiteral("/gedcom555/555SAMPLE.GED"),
                              dir + QStringLiteral("/famous/bach-PAF.ged")};
    const QString out = folder.filePath(QStringLiteral("out.ged"));
    std::map<QByteArray, int> expected;
    for (const QString &file : pair) {
        ASSERT_TRUE(form->OpenFileByName(file));
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), out, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        QList<QByteArray> dangling;
        for (const auto &[type, count] : recordCounts(readAll(out), &dangling))
            expected[type] += count;
        SetFamilyDataChanged(false);
    }
    const QString own = folder.filePath(QStringLiteral("first.wzh"));
    ASSERT_TRUE(form->OpenFileByName(pair[0]));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
    const QString second = folder.filePath(QStringLiteral("second.wzh"));
    for (const QString &added : {pair[1], second}) {
        SCOPED_TRACE(added.toStdString());
        if (added == second) {
            // The same with an own file added to the own file.
            ASSERT_TRUE(form->OpenFileByName(pair[1]));
            ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), second, FileKindOwn));
            SetFamilyDataChanged(false);
        }
        ASSERT_TRUE(form->OpenFileByName(own));
        {
            TScriptedFileDialogs dialogs{added};
            form->Item("DateiHinzufgen")->trigger();
        }
        EXPECT_TRUE(CurrentFamily().DataChanged);
        ASSERT_TRUE(
            SaveFamilyToFile(CurrentFamily(), out, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
        QList<QByteArray> dangling;
        const auto counts = recordCounts(readAll(out), &dangling);
        for (const auto &[type, count] : expected)
            EXPECT_EQ(counts.count(type) ? counts.at(type) : 0, count) << type.constData();
        EXPECT_TRUE(dangling.isEmpty()) << dangling.join(' ').constData();
        SetFamilyDataChanged(false);
    }
}

TEST_F(FileScenariosTest, PlainSavesOfOwnGedcomFileKeepItsRecords)
{
    TScriptedMessageBoxes boxes;
    const QString sample = wzhtest::gedcomDir() + QStringLiteral("/gedcom555/555SAMPLE.GED");
    ASSERT_TRUE(form->OpenFileByName(sample));
    const QString mine = folder.filePath(QStringLiteral("mine.ged"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), mine, TFileFormat(FileKindGedcom, TFileEncoding::Unicode)));
    QList<QByteArray> dangling;
    const auto expected = recordCounts(readAll(mine), &dangling);
    SetFamilyDataChanged(false);
    ASSERT_TRUE(form->OpenFileByName(mine));
    for (int i = 0; i < 2; ++i) {
        SetDataChanged(CurrentFamily(), true);
        boxes.Clear();
        form->Item("DateiSpeichern")->trigger();
        EXPECT_FALSE(CurrentFamily().DataChanged) << boxes.LastText().toStdString();
        EXPECT_EQ(OpenFamilyFileName(), mine);
        EXPECT_EQ(recordCounts(readAll(mine), &dangling), expected);
    }
    EXPECT_TRUE(dangling.isEmpty());
    ASSERT_TRUE(form->OpenFileByName(mine));
    EXPECT_EQ(recordCounts(readAll(mine), &dangling), expected);
}

TEST_F(FileScenariosTest, OpeningAFileChangesNoPersonsChangeDate)
{
    TScriptedMessageBoxes boxes;
    // The Queen's file has no change records: no person gets one by being read.
    ASSERT_TRUE(form->OpenFileByName(wzhtest::gedcomDir() + QStringLiteral("/large/Queen.ged")));
    int stamped = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext())
        stamped += !p->GetLastChangeText().isEmpty();
    EXPECT_EQ(stamped, 0);
    SetFamilyDataChanged(false);
    // A person with a change date keeps it, one without stays without, also through the own file.
    const QString ged = folder.filePath(QStringLiteral("chan.ged"));
    {
        QFile file(ged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0 HEAD\n1 CHAR UTF-8\n1 GEDC\n2 VERS 5.5.1\n0 @I1@ INDI\n1 NAME Anna /Alt/\n1 CHAN\n2 DATE 1 JAN 2001\n"
                   "3 TIME 10:11:12\n0 @I2@ INDI\n1 NAME Bernd /Alt/\n0 TRLR\n");
    }
    const QString own = folder.filePath(QStringLiteral("chan.wzh"));
    for (const QString &file : {ged, own}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(form->OpenFileByName(file));
        const TPerson *anna = CurrentFamily().Database->FindPerson(QByteArrayView("@I1@"));
        const TPerson *bernd = CurrentFamily().Database->FindPerson(QByteArrayView("@I2@"));
        ASSERT_TRUE(anna && bernd);
        EXPECT_TRUE(anna->GetLastChangeText().contains(QStringLiteral("2001"))) << anna->GetLastChangeText().toStdString();
        EXPECT_TRUE(anna->GetLastChangeText().endsWith(QStringLiteral("10:11:12")));
        EXPECT_EQ(bernd->GetLastChangeText(), QString());
        EXPECT_FALSE(FamilyDataChanged());
        if (file == ged)
            ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
        SetFamilyDataChanged(false);
    }
}

// An own family file with one bit changed, opened through File → Open: the damage message names
// the file, the backup is declined, and the family that was open stays as it was, not replaced by
// the one person the damaged file would give.
TEST_F(FileScenariosTest, AnOwnFileWithOneBitChangedIsRefusedByItsName)
{
    const QString flipped = wzhtest::badInputFile("wzh_five_one_bit_flipped.wzh");
    if (flipped.isEmpty())
        GTEST_SKIP() << "no bad input files";
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(wzhtest::gedcomDir() + QStringLiteral("/famous/bach-PAF.ged")));
    const int before = personsNow();
    const QString open = OpenFamilyFileName();
    const QString damaged = folder.filePath(QStringLiteral("Fünf.wzh"));
    ASSERT_TRUE(QFile::copy(flipped, damaged));
    OpenRefusedAsDamaged(damaged, boxes);
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(boxes.Texts().value(0).contains(QStringLiteral("Fünf.wzh")));
    EXPECT_TRUE(isText(boxes.Texts().value(1), "OpenBackupFileInstead"));
    EXPECT_EQ(personsNow(), before);
    EXPECT_GT(before, 5);
    EXPECT_EQ(OpenFamilyFileName(), open);
}

// An own family file this program saved, with one byte of its check section changed (the section
// byte or the check item's code), is refused through File → Open: the header says a check value
// ends the file, so a file without one is damaged. The five persons' file of older saves, without
// check value, still opens.
TEST_F(FileScenariosTest, AnOwnFileWhoseCheckSectionLostItsCodeIsRefused)
{
    const QString five = wzhtest::badInputFile("wzh_five.ged");
    const QString old = wzhtest::badInputFile("wzh_five.wzh");
    if (five.isEmpty() || old.isEmpty())
        GTEST_SKIP() << "no bad input files";
    TScriptedMessageBoxes boxes;
    ASSERT_TRUE(form->OpenFileByName(five));
    const QString saved = folder.filePath(QStringLiteral("Fünf.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), saved, FileKindOwn));
    const QByteArray bytes = readAll(saved);
    const int persons = personsNow();
    ASSERT_EQ(persons, 5);
    // The section byte and the item code of the check section, counted from the end.
    for (const int fromEnd : {18, 17}) {
        SCOPED_TRACE(fromEnd);
        QByteArray changed = bytes;
        changed[changed.size() - fromEnd] = char(quint8(changed[changed.size() - fromEnd]) ^ 0x40);
        OpenRefusedAsDamaged(writtenFile(folder, QStringLiteral("Fünf beschädigt.wzh"), changed), boxes);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("Fünf.wzh"));
    }
    boxes.Clear();
    ASSERT_TRUE(form->OpenFileByName(old));
    EXPECT_EQ(personsNow(), 5);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
}

// The five persons' own family file with one family link changed (a file of older saves, without
// check value), added through File → Add to the same family: the damage message names the file,
// and the open family stays as it was: five persons in its data, its chain and the status bar, no
// unsaved change, and a save writes the five.
TEST_F(FileScenariosTest, ADamagedOwnFileAddedLeavesTheOpenFamilyAsItWas)
{
    const QString five = wzhtest::badInputFile("wzh_five.wzh");
    const QString damaged = wzhtest::badInputFile("wzh_five_added_link_changed.wzh");
    if (five.isEmpty() || damaged.isEmpty())
        GTEST_SKIP() << "no bad input files";
    TScriptedMessageBoxes boxes;
    const QString open = folder.filePath(QStringLiteral("Fünf.wzh"));
    const QString added = folder.filePath(QStringLiteral("Fünf geändert.wzh"));
    ASSERT_TRUE(QFile::copy(five, open));
    ASSERT_TRUE(QFile::copy(damaged, added));
    {
        TScriptedFileDialogs dialogs{open};
        form->Item("TBDateiOeffnen")->trigger();
    }
    ASSERT_EQ(personsNow(), 5) << boxes.Texts().join(u'|').toStdString();
    SetFamilyDataChanged(false);
    form->UpdateCaptionAndStatusBar();
    const QByteArray before = ownFileOf(folder.filePath(QStringLiteral("before.wzh")));
    boxes.Clear();
    boxes.Answer(IDOK); // the file is damaged
    {
        TScriptedFileDialogs dialogs{added};
        form->Item("DateiHinzufgen")->trigger();
    }
    ASSERT_EQ(boxes.Count(), 1) << boxes.Texts().join(u'|').toStdString();
    EXPECT_EQ(boxes.Texts().value(0), FormatLangTextStr("CorruptWzhFile", QDir::toNativeSeparators(added)));
    EXPECT_EQ(personsNow(), 5);
    EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 5);
    EXPECT_EQ(form->StatusPanel(0)->text(), FormatLangTextCount("xPersonen", 5));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_EQ(OpenFamilyFileName(), open);
    EXPECT_TRUE(ownFileOf(folder.filePath(QStringLiteral("after.wzh"))) == before);
}

// Files that File → Add cannot take, or that the user declines half-way, added to a family opened
// from another program's GEDCOM file: each leaves the family as it was, with its persons, its
// unchanged state and the program it came from (which a plain save asks about before it writes
// over that program's file).
TEST_F(FileScenariosTest, EveryRefusedAdditionLeavesTheOpenFamilyAsItWas)
{
    const QString fiveGed = wzhtest::badInputFile("wzh_five.ged");
    const QString fiveWzh = wzhtest::badInputFile("wzh_five.wzh");
    const QString damaged = wzhtest::badInputFile("wzh_five_added_link_changed.wzh");
    if (fiveGed.isEmpty() || fiveWzh.isEmpty() || damaged.isEmpty())
        GTEST_SKIP() << "no bad input files";
    struct Row {
        const char *name;
        QByteArray bytes;
        std::vector<int> answers;
        const char *firstKey;
    };
    const QByteArray person = "0 @I1@ INDI\n1 NAME Neu /Person/\n0 @I2@ INDI\n1 NAME Zwei /Person/\n";
    const std::vector<Row> rows = {
        {"ohne Version.ged",
         "0 HEAD\n1 SOUR NEU\n" + person + "0 TRLR\n",
         {IDNO},
         "GedcomFileWithoutVersion"},
        {"abgebrochen.ged",
         "0 HEAD\n1 SOUR NEU\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n" + person,
         {IDOK, IDNO},
         "PrematureEOF"},
        {"Fünf geändert.wzh", readAll(damaged), {IDOK}, "CorruptWzhFile"},
        {"abgeschnitten.wzh", readAll(fiveWzh).left(900), {IDOK}, "CorruptWzhFile"},
        {"Liste.csv", "Name;Vorname\nNeu;Person\n", {IDOK}, "NoKnownFileFormat"},
    };
    TScriptedMessageBoxes boxes;
    const QString open = folder.filePath(QStringLiteral("Fünf.ged"));
    ASSERT_TRUE(QFile::copy(fiveGed, open));
    {
        TScriptedFileDialogs dialogs{open};
        form->Item("TBDateiOeffnen")->trigger();
    }
    ASSERT_EQ(personsNow(), 5) << boxes.Texts().join(u'|').toStdString();
    ASSERT_EQ(CurrentFamily().ImportSourceId, QByteArray("PROBE"));
    SetFamilyDataChanged(false);
    const QByteArray before = ownFileOf(folder.filePath(QStringLiteral("before.wzh")));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = writtenFile(folder, QString::fromUtf8(row.name), row.bytes);
        boxes.Clear();
        for (const int answer : row.answers)
            boxes.Answer(answer);
        {
            TScriptedFileDialogs dialogs{path};
            form->Item("DateiHinzufgen")->trigger();
        }
        EXPECT_EQ(boxes.Count(), int(row.answers.size())) << boxes.Texts().join(u'|').toStdString();
        EXPECT_TRUE(isText(boxes.Texts().value(0), row.firstKey)) << boxes.Texts().value(0).toStdString();
        EXPECT_EQ(personsNow(), 5);
        EXPECT_EQ(CountPersonsInChain(CurrentFamily()), 5);
        EXPECT_FALSE(CurrentFamily().DataChanged);
        EXPECT_EQ(OpenFamilyFileName(), open);
        EXPECT_EQ(CurrentFamily().ImportSourceId, QByteArray("PROBE"));
        EXPECT_TRUE(ownFileOf(folder.filePath(QStringLiteral("after.wzh"))) == before);
    }
    // The plain save still knows the file came from another program.
    boxes.Clear();
    boxes.Answer(IDNO);
    form->DateiSpeichernClick();
    EXPECT_EQ(boxes.Texts(), QStringList{GetLangText("OverwriteWzhWithNoWzh")});
}

// Records without id, opened with File → Open and saved as GEDCOM: every record id of the file
// written names one record, and the header's submitter link names the submitter.
TEST_F(FileScenariosTest, RecordsWithoutIdSavedAsGedcomKeepOneRecordPerId)
{
    const QString file = wzhtest::badInputFile("gedcom_records_without_xref.ged");
    if (file.isEmpty())
        GTEST_SKIP() << "no bad input files";
    TScriptedMessageBoxes boxes;
    {
        TScriptedFileDialogs dialogs{file};
        form->Item("TBDateiOeffnen")->trigger();
    }
    ASSERT_EQ(personsNow(), 1) << boxes.Texts().join(u'|').toStdString();
    const QString saved = folder.filePath(QStringLiteral("saved.ged"));
    {
        TScriptedFileDialogs dialogs{saved};
        ASSERT_TRUE(form->SaveAs(FileKindGedcom)) << boxes.Texts().join(u'|').toStdString();
    }
    const QByteArray bytes = readAll(saved);
    EXPECT_EQ(wzhtest::GedcomRecordIdFaults(bytes), QStringList()) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\n0 @"), 6) << "a person, two sources, a submitter, a repository and a note";
}
