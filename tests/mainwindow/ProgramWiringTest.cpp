// The main window with the program's real readers and writers: a GEDCOM file named on the
// command line, Save As, the close question, the recent-files list, a dropped file, every
// writer read back by its reader, and the recovery copy after a run that was killed.
#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomTagNames.h"
#include "fileformats/TinyTafelFile.h"
#include "foundation/MessageBox.h"
#include "foundation/AppFolders.h"
#include "foundation/TempFiles.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "localisation/ui/LanguageSwitch.h"
#include "localisation/ui/OptionenForm.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/HintPlacement.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramServices.h"
#include "mainwindow/RecentFiles.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/ModelServices.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "platform/IniFile.h"
#include "mainwindow/ProgramFamily.h"

#include "ProgramTestSupport.h"
#include "common/FileWriteCounter.h"
#include "common/FolderSandbox.h"
#include "common/ModalWindows.h"
#include "common/TestSupport.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <iostream>

namespace
{

// A small public sample with a submitter, so every GEDCOM and XML writer runs without asking.
QString sampleFile()
{
    const QString dir = wzhtest::gedcomDir();
    if (dir.isEmpty())
        return QString();
    const QString path = dir + QStringLiteral("/charsets/utf8-nobom-lf.ged");
    return QFile::exists(path) ? path : QString();
}

int indiRecordsIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    int count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (line.startsWith("0 @") && line.endsWith(" INDI"))
            ++count;
    }
    return count;
}

int programWiringTestPersonsNow()
{
    const TAllData *db = CurrentFamily().Database;
    return db ? db->GetPersonCount() : 0;
}

class ProgramWiringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sample = sampleFile();
        if (sample.isEmpty())
            GTEST_SKIP() << "no public GEDCOM samples";
        InstallQuietProgram();
        FileDispatchHooks().EditFileProperties = [] { return false; };
    }
    void TearDown() override
    {
        form.reset();
        ReleaseQuietProgram();
    }
    // A main window as the program starts it, with the arguments after the program's name.
    void Start(const QStringList &arguments = {})
    {
        form = std::make_unique<TMainForm>();
        form->SetStartArguments(QStringList{QStringLiteral("wurzelhain")} + arguments);
        form->FormShow();
        form->TippTimer->stop();
    }
    bool RequestClose()
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(form.get(), &event);
        return event.isAccepted();
    }
    QString PersonCountText(int count) const { return FormatLangTextCount("xPersonen", count); }

    QString sample;
    QTemporaryDir folder;
    std::unique_ptr<TMainForm> form;
};

} // namespace

TEST_F(ProgramWiringTest, ACommandLineGedcomFileIsSavedAsOwnFileClosedAndReopenedFromTheRecentFiles)
{
    const int expected = indiRecordsIn(sample);
    ASSERT_GT(expected, 1);
    TScriptedMessageBoxes boxes;
    Start({sample});
    EXPECT_EQ(programWiringTestPersonsNow(), expected);
    const QString name = QFileInfo(sample).fileName();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [") + name + u']'))
        << form->windowTitle().toStdString();
    EXPECT_EQ(form->StatusPanel(0)->text(), PersonCountText(expected));
    // The steps after the load ran: the tag catalogue is there and the places are indexed.
    EXPECT_NE(GetGedcomTagInfo(), nullptr);
    EXPECT_NE(GedcomTagNames(), nullptr);
    EXPECT_NE(FindPlaceEntry(CurrentFamily(), QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ")), nullptr);

    // Save As in the own format: the written file becomes the family's file, unchanged.
    const QString own = folder.filePath(QStringLiteral("family.wzh"));
    {
        TScriptedFileDialogs dialogs{own};
        form->Item("Wurzelbuch2")->trigger();
    }
    ASSERT_TRUE(QFile::exists(own));
    EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("family.wzh"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [family.wzh]")));

    // An edit, then the close box: the question names the file; No closes without saving.
    CurrentFamily().CurrentPerson->SetGivenNames(QStringLiteral("Zwischenname"));
    SetDataChanged(CurrentFamily(), true);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [family.wzh*]")));
    boxes.Clear();
    boxes.Answer(IDNO);
    EXPECT_TRUE(RequestClose());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), FormatLangTextStr("ChangedFile", QStringLiteral("family.wzh")));
    form.reset();
    EXPECT_EQ(programWiringTestPersonsNow(), 0);

    // The next start lists the file first; its entry opens it with the data as saved.
    Start();
    QAction *entry = form->findChild<QAction *>(QStringLiteral("_RecentFile0"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->toolTip(), own);
    entry->trigger();
    EXPECT_EQ(programWiringTestPersonsNow(), expected);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [family.wzh]")));
    EXPECT_FALSE(CurrentFamily().DataChanged);
    bool edited = false;
    for (TPerson *p = CurrentFamily().PersonChainHead ? CurrentFamily().PersonChainHead : nullptr; p;
         p = p->GetNext())
        edited |= p->GetGivenNames() == QLatin1String("Zwischenname");
    EXPECT_FALSE(edited);
}

// Two files of one name in different folders are told apart in the File menu by their folders;
// a name that stands once is listed alone.
TEST_F(ProgramWiringTest, RecentFilesOfOneNameShowTheirFolders)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("Haus/Weiß-Familie.wzh"));
    const QString second = folder.filePath(QStringLiteral("Stick & Co/Weiß-Familie.wzh"));
    const QString other = folder.filePath(QStringLiteral("Haus/Anders.wzh"));
    for (const QString &path : {first, second, other}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        TScriptedFileDialogs dialogs{path};
        form->Item("Wurzelbuch2")->trigger();
        ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        const QAction *entry = form->findChild<QAction *>(QStringLiteral("_RecentFile%1").arg(i));
        ASSERT_NE(entry, nullptr);
        shown << entry->text();
    }
    const auto folderOf = [](const QString &path) {
        return QDir::toNativeSeparators(QFileInfo(path).path()).replace(u'&', QStringLiteral("&&"));
    };
    EXPECT_EQ(shown, (QStringList{QStringLiteral("&1 Anders.wzh"),
                                  QStringLiteral("&2 Weiß-Familie.wzh (") + folderOf(second) + u')',
                                  QStringLiteral("&3 Weiß-Familie.wzh (") + folderOf(first) + u')'}));
}

TEST_F(ProgramWiringTest, AClosedModalDialogStoresTheSettingsAndRecentFilesInOneWrite)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    QCoreApplication::processEvents();
    wzhtest::FileWriteCounter writes(GetSettingsFileName(true));
    ASSERT_TRUE(writes.Watching());
    {
        wzhtest::TDialogGuard dialogs;
        dialogs.Expect<TOptionenForm>([](TOptionenForm *options) { options->reject(); });
        form->Item("Optionen1")->trigger();
    }
    // The settings are stored once the event that closed the dialog is done.
    for (int i = 0; i < 200 && writes.Writes() == 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(writes.Writes(), 1);
    const TIniFile ini(GetSettingsFileName(false));
    EXPECT_EQ(QFileInfo(QString::fromUtf8(ini.ReadString("Historie", "1"))).canonicalFilePath(),
              QFileInfo(sample).canonicalFilePath());
    EXPECT_TRUE(ini.ValueExists("Allgemein", "BigIcons"));
    EXPECT_TRUE(ini.ValueExists("Allgemein", "LangName"));
}

TEST_F(ProgramWiringTest, AFileDroppedOnTheWindowOpens)
{
    TScriptedMessageBoxes boxes;
    Start();
    EXPECT_EQ(programWiringTestPersonsNow(), 0);
    // What the window's drop handler hands on (the offscreen platform delivers no real drops).
    form->HandleDroppedFiles(
        {QUrl::fromLocalFile(sample), QUrl::fromLocalFile(QStringLiteral("/nowhere/second.ged"))});
    EXPECT_EQ(programWiringTestPersonsNow(), indiRecordsIn(sample));
    EXPECT_EQ(OpenFamilyFileName(), sample);
    EXPECT_EQ(form->RecentFiles().Entries().value(0), sample);
    EXPECT_EQ(boxes.Count(), 0) << boxes.LastText().toStdString();
}

// The changed mark after opening follows one rule on every road (command line, File → Open, a
// recent file, a drop): marked when reading changed the data (a file of another program whose
// records the load tidied), unmarked when it did not (a GEDCOM this program wrote).
TEST_F(ProgramWiringTest, EveryRoadOfOpeningAFileMarksItChangedByOneRule)
{
    const QString tidied = wzhtest::gedcomDir() + QStringLiteral("/famous/bourbon-ancestris.ged");
    if (!QFile::exists(tidied))
        GTEST_SKIP() << "no Ancestris sample";
    TScriptedMessageBoxes boxes;
    const QString written = folder.filePath(QStringLiteral("written.ged"));
    Start({tidied});
    const int persons = programWiringTestPersonsNow();
    ASSERT_GT(persons, 0);
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), written, TFileFormat(FileKindGedcom)));
    form.reset();

    const struct {
        QString file;
        bool changed;
    } files[] = {{tidied, true}, {written, false}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.file.toStdString());
        const auto expectOpened = [&](const char *road) {
            EXPECT_EQ(programWiringTestPersonsNow(), persons) << road;
            EXPECT_EQ(FamilyDataChanged(), f.changed) << road;
            EXPECT_EQ(form->windowTitle().endsWith(QStringLiteral("*]")), f.changed)
                << road << " " << form->windowTitle().toStdString();
            form.reset();
        };
        Start({f.file});
        expectOpened("command line");

        Start();
        {
            TScriptedFileDialogs dialogs{f.file};
            form->Item("TBDateiOeffnen")->trigger();
        }
        expectOpened("File → Open");

        Start();
        QAction *entry = form->findChild<QAction *>(QStringLiteral("_RecentFile0"));
        ASSERT_NE(entry, nullptr);
        ASSERT_EQ(entry->toolTip(), f.file);
        entry->trigger();
        expectOpened("recent file");

        Start();
        form->HandleDroppedFiles({QUrl::fromLocalFile(f.file)});
        expectOpened("drop");
    }
    EXPECT_EQ(boxes.Count(), 0) << boxes.Texts().join(u'|').toStdString();
}

TEST_F(ProgramWiringTest, EveryWriterKindWritesAFileItsReaderReadsBack)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    const int expected = indiRecordsIn(sample);
    ASSERT_EQ(programWiringTestPersonsNow(), expected);
    // The researcher of the Tiny Tafel file is confirmed as it stands.
    const TTinyTafelResearcherDialog before = SetTinyTafelResearcherDialog([] { return true; });

    struct Row {
        TFileFormat kind;
        const char *file;
        bool readable; // a reader exists for the written file
    };
    const Row rows[] = {
        {FileKindOwn, "own.wzh", true},
        {FileKindGedcom, "auto.ged", true},
        {{FileKindGedcom, TFileEncoding::Ansi}, "ansi.ged", true},
        {{FileKindGedcom, TFileEncoding::Unicode}, "utf8.ged", true},
        {FileKindCsv, "auto.csv", true},
        {{FileKindCsv, TFileEncoding::Ansi}, "ansi.csv", true},
        {{FileKindCsv, TFileEncoding::Unicode}, "wide.csv", true},
        {FileKindBackup, "copy.bak", true},
        {FileKindTinyTafel, "index.tt", false},
        {FileKindGedMl, "gedml.xml", false},
        {FileKindGedcomXml, "gedcom6.xml", false},
    };
    QStringList written;
    const TCsvLossesAccepted csvLosses; // the sample's submitter stays out of the CSV files
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        const QString path = folder.filePath(QString::fromLatin1(row.file));
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), path, row.kind)) << boxes.LastText().toStdString();
        EXPECT_GT(QFileInfo(path).size(), 100);
        if (row.readable)
            written << path;
    }
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("GEDCOM60.dtd"))) ||
                QFile::exists(folder.filePath(QStringLiteral("gedml.dtd"))));
    // The exports leave the family's own file where it was.
    EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("copy.bak"));

    SetTinyTafelResearcherDialog(before);
    for (const QString &path : written) {
        SCOPED_TRACE(path.toStdString());
        boxes.Clear();
        form->ResetToNewFamily();
        ASSERT_EQ(programWiringTestPersonsNow(), 0);
        // No entry of the place index points at a freed person.
        EXPECT_EQ(FindPlaceEntry(CurrentFamily(), QStringLiteral("ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ")), nullptr);
        EXPECT_EQ(ReadFamilyFile(CurrentFamily(), path, false), expected) << boxes.LastText().toStdString();
        EXPECT_EQ(programWiringTestPersonsNow(), expected);
    }
}

TEST_F(ProgramWiringTest, SaveAsGedcomOfANamedFamilyKeepsItsOwnFileAndChangedState)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    const QString own = folder.filePath(QStringLiteral("family.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
    SetDataChanged(CurrentFamily(), true);
    const QString exported = folder.filePath(QStringLiteral("export.ged"));
    TScriptedFileDialogs dialogs{exported};
    ASSERT_TRUE(form->SaveAs(FileKindGedcom));
    EXPECT_TRUE(QFile::exists(exported));
    // The written GEDCOM file is not the family's file: the changes stay unsaved.
    EXPECT_EQ(OpenFamilyFileName(), own);
    EXPECT_TRUE(CurrentFamily().DataChanged);
}

TEST_F(ProgramWiringTest, ThePlainSaveOfAForeignFileAsksBeforeItWritesOverIt)
{
    // A GEDCOM file of another program: Yes saves as own file through the save dialog.
    const QString ged = folder.filePath(QStringLiteral("foreign.ged"));
    ASSERT_TRUE(QFile::copy(sample, ged));
    const QByteArray before = [&] {
        QFile f(ged);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    TScriptedMessageBoxes boxes;
    Start({ged});
    SetDataChanged(CurrentFamily(), true);
    const QString own = folder.filePath(QStringLiteral("foreign.wzh"));
    {
        boxes.Clear();
        boxes.Answer(IDYES);
        TScriptedFileDialogs dialogs{own};
        form->Item("DateiSpeichern")->trigger();
        EXPECT_EQ(boxes.Texts().value(0), GetLangText("OverwriteWzhWithNoWzh"));
    }
    EXPECT_TRUE(QFile::exists(own));
    EXPECT_EQ(OpenFamilyFileName(), own);
    EXPECT_FALSE(CurrentFamily().DataChanged);
    QFile after(ged);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    // A CSV file: Yes writes the own file beside it under the same name.
    const QString csv = folder.filePath(QStringLiteral("list.csv"));
    {
        const TCsvLossesAccepted csvLosses;
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), csv, FileKindCsv));
        EXPECT_EQ(csvLosses.Asked.size(), 1);
    }
    boxes.Clear();
    ASSERT_TRUE(form->OpenFileByName(csv));
    EXPECT_EQ(OpenFamilyFileName(), csv);
    SetDataChanged(CurrentFamily(), true);
    boxes.Clear();
    boxes.Answer(IDYES);
    form->Item("DateiSpeichern")->trigger();
    EXPECT_EQ(boxes.Texts().value(0), GetLangText("SaveCsvCouldCauseDataLost") + QStringLiteral("\n\n") +
                                          GetLangText("SaveAsWzhFile"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("list.wzh"))));
    EXPECT_EQ(QFileInfo(OpenFamilyFileName()).fileName(), QStringLiteral("list.wzh"));
    EXPECT_FALSE(CurrentFamily().DataChanged);
}

TEST_F(ProgramWiringTest, AddingAFileKeepsTheOpenFamilyAndRefusesACsvFile)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    const int expected = indiRecordsIn(sample);
    const QString csv = folder.filePath(QStringLiteral("list.csv"));
    {
        const TCsvLossesAccepted csvLosses;
        ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), csv, FileKindCsv));
    }
    {
        TScriptedFileDialogs dialogs{sample};
        form->Item("DateiHinzufgen")->trigger();
    }
    EXPECT_EQ(programWiringTestPersonsNow(), 2 * expected);
    EXPECT_TRUE(CurrentFamily().DataChanged);
    EXPECT_EQ(OpenFamilyFileName(), sample);

    // The CSV import replaces the open data, so adding it would lose the open family.
    boxes.Clear();
    {
        TScriptedFileDialogs dialogs{csv};
        form->Item("DateiHinzufgen")->trigger();
    }
    EXPECT_EQ(boxes.LastText(), GetLangText("NoKnownFileFormat"));
    EXPECT_EQ(programWiringTestPersonsNow(), 2 * expected);
}

TEST_F(ProgramWiringTest, AFileNoReaderTakesLeavesTheOpenFamilyWithItsPlaceIndexCurrent)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    const int persons = programWiringTestPersonsNow();
    const QString title = form->windowTitle();
    const TFamilyDateFormat foreign{u'-', QByteArray("yyyy-MM-dd")};
    SetFamilyDateFormat(foreign);
    const QString broken = folder.filePath(QStringLiteral("broken.wzh"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("no family file at all\n");
    }
    boxes.Clear();
    EXPECT_FALSE(form->OpenFileByName(broken));
    EXPECT_GE(boxes.Count(), 1);
    EXPECT_EQ(programWiringTestPersonsNow(), persons);
    EXPECT_FALSE(CurrentFamily().PlaceIndexSuspended);
    EXPECT_EQ(form->windowTitle(), title);
    // The open family's date format stays in force.
    EXPECT_EQ(FamilyDateFormat().shortDateFormat, foreign.shortDateFormat);
    ResetFamilyDateFormat();
}

TEST_F(ProgramWiringTest, AFamilyWithAnotherDateFormatIsOfferedTheSystemFormat)
{
    TScriptedMessageBoxes boxes;
    Start({sample});
    ASSERT_NE(CurrentFamily().CurrentPerson, nullptr);
    // A family file that stores its own short date format, one the system does not use.
    const TFamilyDateFormat foreign{u'-', QByteArray("yyyy-MM-dd")};
    ASSERT_NE(QString::fromLatin1(foreign.shortDateFormat), SystemShortDateFormat());
    SetFamilyDateFormat(foreign);
    TPerson *person = CurrentFamily().CurrentPerson;
    person->SetBirthDate(QStringLiteral("1901-04-03"));
    const QString own = folder.filePath(QStringLiteral("dates.wzh"));
    ASSERT_TRUE(SaveFamilyToFile(CurrentFamily(), own, FileKindOwn));
    const QString given = person->GetGivenNames();
    const QString surname = person->GetSurname();

    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        boxes.Clear();
        boxes.Answer(answer);
        ASSERT_TRUE(form->OpenFileByName(own));
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.LastText(),
                  FormatLangTextStrStr("DateFormatDiffersFromOS", QStringLiteral("yyyy-MM-dd"),
                                       SystemShortDateFormat()));
        TPerson *loaded = nullptr;
        for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
            if (p->GetGivenNames() == given && p->GetSurname() == surname && !p->GetBirthDate().isEmpty())
                loaded = p;
        ASSERT_NE(loaded, nullptr);
        if (answer == IDNO) {
            // The family's format stays in force; nothing changed.
            EXPECT_EQ(QString::fromLatin1(FamilyDateFormat().shortDateFormat), QStringLiteral("yyyy-MM-dd"));
            EXPECT_EQ(loaded->GetBirthDate(), QStringLiteral("1901-04-03"));
            EXPECT_FALSE(CurrentFamily().DataChanged);
        } else {
            EXPECT_EQ(QString::fromLatin1(FamilyDateFormat().shortDateFormat), SystemShortDateFormat());
            EXPECT_NE(loaded->GetBirthDate(), QStringLiteral("1901-04-03"));
            EXPECT_TRUE(loaded->GetBirthDate().contains(QLatin1String("1901")));
            EXPECT_TRUE(CurrentFamily().DataChanged);
        }
    }
}

TEST_F(ProgramWiringTest, ALanguageSwitchRenewsTheTagCataloguesAndTheButtonTexts)
{
    const QString before = QString::fromUtf8(CurrentLanguageName());
    const int beforeId = CurrentLangId();
    FreeGedcomTagInfo();
    SetGedcomTagNames(nullptr);
    for (const char *language : {"English", "German"}) {
        SCOPED_TRACE(language);
        // As the language menu does: the id first, then the switch.
        SetCurrentLangId(qstrcmp(language, "German") == 0 ? 1031 : 1033);
        ASSERT_TRUE(SwitchLanguage(QString::fromLatin1(language)));
        EXPECT_NE(GetGedcomTagInfo(), nullptr);
        ASSERT_NE(GedcomTagNames(), nullptr);
        EXPECT_TRUE(GedcomTagNames()->FileName().endsWith(
            QLatin1String(qstrcmp(language, "German") == 0 ? "Gedcom_1031.ini" : "Gedcom_1033.ini")))
            << GedcomTagNames()->FileName().toStdString();
        // Qt's message boxes answer in the program's language.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"),
                  qstrcmp(language, "German") == 0 ? QStringLiteral("&Ja") : QStringLiteral("&Yes"));
    }
    SetCurrentLangId(beforeId);
    if (!before.isEmpty())
        SwitchLanguage(before);
}

TEST(HintPlacement, HintsGoBelowTheControlOrClearOfTheCursor)
{
    // A 24-pixel control: half a 32-pixel cursor is 16, less than the height.
    EXPECT_EQ(PlaceHintBelowControl(QRect(100, 200, 80, 24), QPoint(130, 215), 32), QPoint(100, 226));
    // A 10-pixel control: the hint goes below its middle plus the half cursor, or stays lower.
    EXPECT_EQ(PlaceHintBelowControl(QRect(100, 200, 80, 10), QPoint(130, 205), 32), QPoint(100, 221));
    EXPECT_EQ(PlaceHintBelowControl(QRect(100, 200, 80, 10), QPoint(130, 260), 32), QPoint(100, 260));
    // A larger accessibility cursor (size 3): 32 x 0.5 x 2.5 = 40.
    EXPECT_EQ(PlaceHintBelowControl(QRect(0, 0, 50, 30), QPoint(5, 5), 32, 3), QPoint(0, 55));

    QWidget parent;
    QWidget plain(&parent), tree(&parent);
    tree.setObjectName(QStringLiteral("PlaceTreeView"));
    EXPECT_TRUE(HintIsPlaced(&plain));
    EXPECT_FALSE(HintIsPlaced(&tree));
    EXPECT_FALSE(HintIsPlaced(&parent));
}

// ---- a run that is killed, and the start after it

namespace
{
constexpr const char *kChildFamily = "WZH_RECOVERY_CHILD_FAMILY";
constexpr const char *kChildHome = "WZH_RECOVERY_CHILD_HOME";
constexpr const char *kChildShows = "WZH_RECOVERY_CHILD_SHOWS";
constexpr const char *kEditedName = "Wiederhergestellt";

// Runs the child below on the family, lets it write its recovery copy and kills it.
void runAndKillRecoveryChild(const QString &family, const QByteArray &showXref = QByteArray())
{
    // The child shares this test's private settings and data folders.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFamily), family);
    env.insert(QString::fromLatin1(kChildHome), qEnvironmentVariable("HOME"));
    env.insert(QString::fromLatin1(kChildShows), QString::fromLatin1(showXref));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=RecoveryChild.DISABLED_EditAndWaitToBeKilled"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    while (!output.contains("RECOVERY-WRITTEN") && child.state() == QProcess::Running)
        if (child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        else
            break;
    ASSERT_TRUE(output.contains("RECOVERY-WRITTEN")) << output.toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
}
} // namespace

// Runs only as the child of RecoveryAfterAKilledRun: opens the family, edits it, lets the
// recovery copy be written, says so and waits to be killed.
TEST(RecoveryChild, DISABLED_EditAndWaitToBeKilled)
{
    const QByteArray family = qgetenv(kChildFamily);
    if (family.isEmpty())
        GTEST_SKIP() << "runs only as the child of the recovery test";
    // The parent's private folders, not the fresh ones the test main made for this process.
    const QByteArray home = qgetenv(kChildHome);
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, false);
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    InstallProgramServices();
    TScriptedMessageBoxes boxes;
    auto *form = new TMainForm; // never destroyed: the run ends by SIGKILL
    form->SetStartArguments({QStringLiteral("wurzelhain"), QString::fromLocal8Bit(family)});
    form->FormShow();
    form->TippTimer->stop();
    ASSERT_NE(CurrentFamily().CurrentPerson, nullptr);
    // The navigator moves on to another person when asked to.
    if (const QByteArray shows = qgetenv(kChildShows); !shows.isEmpty()) {
        TPerson *person = CurrentFamily().Database->FindPerson(QByteArrayView(shows));
        ASSERT_NE(person, nullptr);
        form->ShowPerson(person);
        ASSERT_EQ(CurrentFamily().CurrentPerson, person);
    }
    CurrentFamily().CurrentPerson->SetGivenNames(QString::fromLatin1(kEditedName));
    SetDataChanged(CurrentFamily(), true);
    form->AutoSaveTimerTimer();
    form->WaitForBackgroundSave();
    QCoreApplication::processEvents();
    std::cout << "RECOVERY-WRITTEN " << form->RecoveryFileName().toStdString() << std::endl;
    for (;;)
        QThread::sleep(1);
}

TEST_F(ProgramWiringTest, RecoveryAfterAKilledRunHoldsTheEdit)
{
    runAndKillRecoveryChild(sample);
    if (HasFatalFailure())
        return;

    // What the killed run learned is kept: the file it opened leads the recent files, and is
    // the file used last.
    TRecentFiles recent;
    recent.Load();
    ASSERT_FALSE(recent.Entries().isEmpty());
    EXPECT_EQ(QFileInfo(recent.FullPath(0)).canonicalFilePath(), QFileInfo(sample).canonicalFilePath());
    const TIniFile ini(GetSettingsFileName(false));
    EXPECT_EQ(QFileInfo(QString::fromUtf8(ini.ReadString("Allgemein", "LastFileName"))).canonicalFilePath(),
              QFileInfo(sample).canonicalFilePath());

    // The next start offers the copy; Yes opens it as a changed family without a file name.
    TScriptedMessageBoxes boxes{IDYES};
    Start({sample});
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().value(0), GetLangText("SafetyFileFound"));
    EXPECT_EQ(programWiringTestPersonsNow(), indiRecordsIn(sample));
    EXPECT_TRUE(OpenFamilyFileName().isEmpty());
    EXPECT_TRUE(CurrentFamily().DataChanged);
    bool edited = false;
    for (TPerson *p = CurrentFamily().PersonChainHead; p; p = p->GetNext())
        edited |= p->GetGivenNames() == QLatin1String(kEditedName);
    EXPECT_TRUE(edited);
    // The caption says where the data came from and that it is not saved.
    const QString recovered = GetLangText("RecoveredFamily").section(QStringLiteral("%s"), 0, 0);
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral(" - [") + recovered)) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("*]"))) << form->windowTitle().toStdString();
    // A copy of the recovery file stays beside the family files.
    const QString families = Settings().Dateien.Familien;
    if (!families.isEmpty()) {
        EXPECT_FALSE(QDir(families).entryList({QStringLiteral("*-backup.bak")}).isEmpty());
    }
}

// A first start without a settings file of the user's finds the chart background and the
// standard profile pictures that are shipped with the program.
TEST_F(ProgramWiringTest, AFirstStartTakesTheShippedChartPictures)
{
    const QString file = GetSettingsFileName(true);
    const QByteArray kept = wzhtest::FolderSandbox::read(file);
    QFile::remove(file);
    Start();
    const TChartSettings &t = Settings().Tafel;
    const std::pair<QString, const char *> pictures[] = {{t.BackgroundPictureName, "AntiquePaper.jpg"},
                                                         {t.MaleProfileFile, "08-man-medaillon.emf"},
                                                         {t.FemaleProfileFile, "08-woman-medaillon.emf"}};
    for (const auto &[path, name] : pictures) {
        EXPECT_EQ(QFileInfo(path).fileName(), QLatin1String(name));
        EXPECT_TRUE(QFileInfo(path).isFile()) << path.toStdString();
    }
    form.reset();
    if (!kept.isEmpty())
        ASSERT_TRUE(wzhtest::FolderSandbox::write(file, kept));
}

TEST_F(ProgramWiringTest, RecoveryKeepsTheFamilysStartPersonNotThePersonShownLast)
{
    // The file names its start person and lets the navigator start with the person shown last.
    const QString family = folder.filePath(QStringLiteral("start.ged"));
    QFile file(family);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n"
               "1 _NAVM 1\n2 _NAVI @I1@\n1 _HOME @I1@\n"
               "0 @I1@ INDI\n1 NAME Anna /Start/\n0 @I2@ INDI\n1 NAME Bernd /Start/\n"
               "0 @I3@ INDI\n1 NAME Clara /Start/\n0 TRLR\n");
    file.close();
    runAndKillRecoveryChild(family, "@I3@");
    if (HasFatalFailure())
        return;

    TScriptedMessageBoxes boxes{IDYES};
    Start();
    ASSERT_GE(boxes.Count(), 1);
    EXPECT_EQ(boxes.Texts().value(0), GetLangText("SafetyFileFound"));
    ASSERT_NE(CurrentFamily().StartPerson, nullptr);
    EXPECT_EQ(CurrentFamily().StartPerson->GetXref(), QByteArray("@I1@"));
    // So a GEDCOM written from the recovered family names the same start person.
    const QString written = folder.filePath(QStringLiteral("written.ged"));
    ASSERT_TRUE(WriteFamilyFile(CurrentFamily(), written, TFileFormat(FileKindGedcom)));
    QFile read(written);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray text = read.readAll();
    EXPECT_TRUE(text.contains("1 _HOME @I1@")) << text.toStdString();
}

