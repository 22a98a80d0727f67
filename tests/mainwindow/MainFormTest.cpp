// The main window: its menus, tool bar and status bar by name, the caption and
// menu states that follow the data, the start with a recovery file, the save
// question of the File commands and of closing, and the shut-down.
#include "mainwindow/MainForm.h"
#include "fileformats/ImportReport.h"
#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "foundation/TempFiles.h"
#include "foundation/ui/FileDialogs.h"
#include "foundation/ui/FormSetup.h"
#include "localisation/LangDateContext.h"
#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "localisation/ui/LanguageSwitch.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/FileDialogRows.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/ToolbarVisibility.h"
#include "mainwindow/WindowCommands.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{
// The data as the main window sees it, set by each test.
struct FakeFamily {
    // Zero stands for no open family: closeData goes back to it, and the tests expect the bare
    // caption at that count.
    int persons = 0;
    bool changed = false;
    int deleted = 0;
    bool saving = false;

    // Puts this object behind the program's data links. Both tables are emptied first, so no link,
    // reader or writer of an earlier test stays in force. The lambdas hold `this`, so the object
    // must neither move nor die while the links are installed.
    void Install()
    {
        ResetFamilyDataLinks();
        ResetFamilyFileFormats();
        auto &links = FamilyDataLinks();
        links.personCount = [this] { return persons; };
        links.dataChanged = [this] { return changed; };
        links.setDataChanged = [this](bool value) { changed = value; };
        links.deletedPersonCount = [this] { return deleted; };
        links.setDeletedPersonCount = [this](int value) { deleted = value; };
        // Leaves `saving` alone: closing the data does not end a background save that is still
        // running.
        links.closeData = [this] {
            persons = 0;
            changed = false;
            deleted = 0;
        };
        links.backgroundSaveRunning = [this] { return saving; };
    }
};

// Gives each test a fresh window over a fresh FakeFamily. A test sets the fields of `family` and
// then calls the window's own methods; the window reads the new values through the links, so
// nothing has to be handed over.
class MainFormTest : public ::testing::Test
{
protected:
    // The links and the empty file name come before the window, so that its constructor already
    // meets the fake data.
    void SetUp() override
    {
        family.Install();
        SetOpenFamilyFileName(QString());
        // The window keeps its design texts, whatever language an earlier test started.
        previousTranslator = SetFormTranslator(nullptr);
        form = std::make_unique<TMainForm>();
        // The first argument holds the place of the program name and a file to open comes second,
        // so this list asks for no file.
        form->SetStartArguments({QStringLiteral("wurzelhain")});
    }
    // The window goes first, while the links still lead to a living `family`. Only then are the
    // translator, the links, the file formats and the file name put back, all of which are shared
    // with later tests.
    void TearDown() override
    {
        form.reset();
        SetFormTranslator(previousTranslator);
        ResetFamilyDataLinks();
        ResetFamilyFileFormats();
        SetOpenFamilyFileName(QString());
    }
    // Asks the window to close as the close box does; true when it closed.
    bool RequestClose()
    {
        // A QCloseEvent starts out accepted, so false means that the window refused it. sendEvent
        // delivers at once, and the answer can be read on the next line.
        QCloseEvent event;
        QCoreApplication::sendEvent(form.get(), &event);
        return event.isAccepted();
    }

    // Declared before `form` and so destroyed after it, since the links used by the window point
    // here.
    FakeFamily family;
    std::unique_ptr<TMainForm> form;
    // Holds what SetFormTranslator gave back in SetUp until TearDown installs it again.
    TFormTranslator previousTranslator;
};
} // namespace

TEST_F(MainFormTest, BuildsTheMenuTreeToolBarAndStatusBarByName)
{
    // Object names are compared instead of captions, so the order of the menus is checked apart
    // from any language.
    QStringList topMenus;
    for (QAction *action : form->menuBar()->actions())
        topMenus << action->menu()->objectName();
    EXPECT_EQ(topMenus, QStringList({"Datei", "Bearbeiten", "Ansicht", "Liste", "Suchen", "Extras", "Tools",
                                     "Sprache", "Hilfe"}));

    // Items sit in their menus, with tags and shortcuts.
    struct Row {
        const char *item;
        const char *menu;
        // Read from the action's data. An action without data gives 0 as well, so a 0 here does
        // not tell an unset tag from a zero one.
        int tag;
        // An empty text makes an empty key sequence, so such a row demands that the item has no
        // shortcut.
        const char *shortcut;
    };
    const Row rows[] = {
        {"DateiNeu", "Datei", 0, "Ctrl+N"},
        {"Wurzelbuch1", "Dateiffnen", 1, "Ctrl+O"},
        {"Backupdatei1", "Dateiffnen", 99, ""},
        {"Gedcom601", "XML1", 9, ""},
        {"CSVDatei1", "DateiSpeichernunter", 10, ""},
        {"zumnchstenFehler1", "Bearbeiten", 0, "F5"},
        {"BearbeitenFamiliesortieren", "Bearbeiten", 0, "Ctrl+Shift+S"},
        {"Konfessionen1", "Statistik", 6, ""},
        {"MenuItem1berWurzelhain", "Hilfe", 901, ""},
        {"MenuItemInhalt", "Hilfe", 0, "F1"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.item);
        QAction *action = form->Item(row.item);
        // Stops the whole test, not just this row, because the lines below use the pointer.
        ASSERT_NE(action, nullptr);
        // Looks at the menu's direct entries only; an item in a submenu must name that submenu in
        // its row.
        EXPECT_TRUE(form->Menu(row.menu)->actions().contains(action));
        EXPECT_EQ(action->data().toInt(), row.tag);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(row.shortcut)));
    }
    // An action's visible flag can be read although the window was never shown.
    for (const char *hidden : {"XML2", "GEDCOMDateimitOptionen1", "WindowsHilfe1", "Navigator1", "HTML1",
                               "Zeichentabelle", "AlleBilderzeigen"})
        EXPECT_FALSE(form->Item(hidden)->isVisible()) << hidden;
    // The flag of a submenu is taken from its menuAction, as a QMenu widget is itself invisible
    // until it pops up.
    EXPECT_FALSE(form->Menu("FamiliezumPalm1")->menuAction()->isVisible());
    EXPECT_TRUE(form->Menu("Tools")->menuAction()->isVisible());

    QStringList buttons;
    // Hidden buttons are listed too: TBStartperson appears here although it starts hidden. The
    // order matters beyond looks, since the digits of the visibility text follow it.
    for (QAction *action : form->MainToolBar->actions())
        buttons << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    EXPECT_EQ(buttons.join(u' '),
              "NewVersionButton TBDateiOeffnen TBDateiSpeichern - TBStartperson TBPersonEingeben TBGeheZu "
              "TBPlausi TBAngleichen "
              "TBSortieren TBOrtsverwaltung TBQuellenverwaltung TBAufgabenverwaltung TBAdressverwaltung - "
              "TBListeDrucken TBTafelDrucken - TBSuchenNach TBKennzeichen TBInternet TBHilfe ToolButton2 -");
    EXPECT_EQ(form->Item("TBDateiOeffnen")->toolTip(), QStringLiteral("Datei öffnen"));
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(form->StatusPanel(i), nullptr);
    EXPECT_EQ(form->statusBar()->objectName(), QStringLiteral("StatusBar1"));

    // Commands without their windows yet stay in the menus, disabled.
    EXPECT_FALSE(form->Item("DateiSuchen")->isEnabled());
    EXPECT_FALSE(form->Item("TBPersonEingeben")->isEnabled());
    EXPECT_TRUE(form->Item("Kalender1")->isEnabled());
    EXPECT_TRUE(form->Item("Wurzelbuch1")->isEnabled());
}

TEST(ToolbarVisibility, ReadsThroughFourGenerationsOfTheKey)
{
    struct Case {
        // Plays the settings store, from key to stored text. An empty map is a first start.
        std::map<QByteArray, QByteArray> stored;
        // One digit for each of the 19 buttons, '1' for shown and '0' for hidden.
        QByteArray expected;
    };
    const Case cases[] = {
        // Nothing stored: every button but the start person shows.
        {{}, "110" + QByteArray(16, '1')},
        // An old key: the three buttons of later versions are put in their places.
        {{{"TBButtonVisibility2", "0101010101010"}}, "0100101011110101110"},
        // The newest key wins as stored, cut to the buttons there are.
        {{{"TBButtonVisibility5", QByteArray(25, '0')}}, QByteArray(19, '0')},
    };
    for (const Case &c : cases) {
        // The lookup has to return the default it was given when a key is missing, because that is
        // how a value of an older key is passed on. In the second case 13 stored digits become 19:
        // the old ones keep their order and the new ones stand between them.
        const QByteArray result =
            BuildToolbarButtonVisibility(19, [&](const QByteArray &key, const QByteArray &def) {
                const auto it = c.stored.find(key);
                return it == c.stored.end() ? def : it->second;
            });
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(MainFormTest, ToolbarStartsWithTheStartPersonButtonHidden)
{
    // The digits count the buttons from TBDateiOeffnen on; NewVersionButton and the separators
    // have none. The third digit is therefore TBStartperson, the single 0 here.
    EXPECT_EQ(form->ToolbarButtonVisibility(), "110" + QByteArray(16, '1'));
    EXPECT_FALSE(form->Item("TBStartperson")->isVisible());
    EXPECT_TRUE(form->Item("TBPersonEingeben")->isVisible());
}

TEST_F(MainFormTest, CaptionStatusBarAndMenuStatesFollowTheData)
{
    // Taken while there are no persons, so it is the bare title and can serve as the beginning of
    // the captions expected below.
    const QString title = form->windowTitle();
    EXPECT_TRUE(title.startsWith(QStringLiteral("Wurzelhain ")));
    form->UpdateMenuStates();
    // Zero takes the text with a number in it, while exactly one person has a text of its own,
    // "1Person", checked further down.
    EXPECT_EQ(form->StatusPanel(0)->text(), FormatLangTextCount("xPersonen", 0));
    EXPECT_FALSE(form->Item("DateiSpeichern")->isEnabled());
    EXPECT_FALSE(form->Item("TBDateiSpeichern")->isEnabled());
    EXPECT_TRUE(form->Item("DateiNeu")->isEnabled());

    family.persons = 1;
    form->UpdateMenuStates();
    form->UpdateCaption();
    // There are persons but no file name, so the caption shows the text for a new family in the
    // brackets.
    EXPECT_EQ(form->windowTitle(), title + " - [" + GetLangText("NewFamily") + "]");
    EXPECT_EQ(form->StatusPanel(0)->text(), GetLangText("1Person"));
    EXPECT_TRUE(form->Item("DateiSpeichern")->isEnabled());
    EXPECT_TRUE(form->Item("TBDateiSpeichern")->isEnabled());
    EXPECT_TRUE(form->Item("DateiHinzufgen")->isEnabled());
    // Commands whose windows are not there yet stay disabled even with data.
    EXPECT_FALSE(form->Item("SuchenSuchennach")->isEnabled());
    EXPECT_TRUE(form->Menu("Statistik")->isEnabled());

    // Seven digits, so that the separators between the groups of thousands show up in the status
    // bar.
    family.persons = 1234567;
    family.changed = true;
    SetOpenFamilyFileName(QStringLiteral("/tmp/Familie.wzh"));
    form->UpdateCaptionAndStatusBar();
    // The folder is dropped from the path, and the star marks the unsaved change.
    EXPECT_EQ(form->windowTitle(), title + " - [Familie.wzh*]");
    EXPECT_EQ(form->StatusPanel(0)->text(), FormatLangTextCount("xPersonen", 1234567));
    // Compares with the number as the default locale writes it, so the check holds whichever
    // separator that locale uses.
    EXPECT_TRUE(form->StatusPanel(0)->text().contains(QLocale().toString(1234567)));
}

TEST_F(MainFormTest, TheImportReportItemIsThereAfterAGedcomImportAndForCsvFiles)
{
    // CurrentFamily is shared by the whole program, so its import source is kept here and put back
    // at the end.
    const QByteArray savedSource = CurrentFamily().ImportSourceId;
    CurrentFamily().ImportSourceId.clear();
    // Emptied so that a report left by an earlier import cannot play a part in the item's state.
    ImportReport().ClearReport();
    SetOpenFamilyFileName(QStringLiteral("/tmp/Familie.wzh"));
    form->UpdateMenuStates();
    EXPECT_FALSE(form->Item("GedcomImportReport")->isEnabled());
    CurrentFamily().ImportSourceId = "PAF";
    form->UpdateMenuStates();
    EXPECT_TRUE(form->Item("GedcomImportReport")->isEnabled());
    CurrentFamily().ImportSourceId.clear();
    // With the source empty again, the file name alone has to enable the item, and its extension
    // is in capitals to show that case does not count.
    SetOpenFamilyFileName(QStringLiteral("/tmp/Liste.CSV"));
    form->UpdateMenuStates();
    EXPECT_TRUE(form->Item("GedcomImportReport")->isEnabled());
    CurrentFamily().ImportSourceId = savedSource;
    SetOpenFamilyFileName(QString());
}

// BuildCaption is static and works from its arguments alone, so no window or family is needed.
TEST(MainFormCaption, BuildCaption)
{
    const QString t = QStringLiteral("Wurzelhain 3.60");
    // Without persons the title stays bare, even with a file name and the changed flag set.
    EXPECT_EQ(TMainForm::BuildCaption(t, 0, QStringLiteral("/a/b.wzh"), true), t);
    EXPECT_EQ(TMainForm::BuildCaption(t, 5, QStringLiteral("/a/b.wzh"), false), t + " - [b.wzh]");
    EXPECT_EQ(TMainForm::BuildCaption(t, 5, QStringLiteral("/a/b.wzh"), true), t + " - [b.wzh*]");
    // A new family gets no star although it is changed; a recovered one, in the next check, does.
    EXPECT_EQ(TMainForm::BuildCaption(t, 5, QString(), true), t + " - [" + GetLangText("NewFamily") + "]");
    EXPECT_EQ(TMainForm::BuildCaption(t, 5, QString(), true, QStringLiteral("1.2.2026 10:00")),
              t + " - [" + FormatLangTextStr("RecoveredFamily", QStringLiteral("1.2.2026 10:00")) + "*]");
    // A file name goes before the recovery time: once the family has a file, the caption no longer
    // speaks of a recovery.
    EXPECT_EQ(TMainForm::BuildCaption(t, 5, QStringLiteral("/a/b.wzh"), true, QStringLiteral("1.2.2026")),
              t + " - [b.wzh*]");
}

TEST_F(MainFormTest, CloseAsksAboutChangesAndStopsWhenTheSaveFails)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Familie.wzh"));
    family.persons = 3;
    family.changed = true;
    SetOpenFamilyFileName(file);
    int writes = 0;
    bool writeSucceeds = false;
    // The writer refers to locals of this test, so it may run only during the test body. Changing
    // `writeSucceeds` later changes its answer without registering it again.
    SetFamilyFileWriter(FileKindOwn, [&](const TOpenFamily &, const QString &path, TFileFormat) {
        ++writes;
        EXPECT_EQ(path, file);
        return writeSucceeds;
    });

    {
        // Each script lives in a block of its own, so its count starts at zero and its answer
        // serves one close request.
        TScriptedMessageBoxes boxes{IDCANCEL};
        EXPECT_FALSE(RequestClose());
        // An assertion, because taking element 0 of an empty list below would end the program.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.LastText(), FormatLangTextStr("ChangedFile", QStringLiteral("Familie.wzh")));
        EXPECT_EQ(boxes.Shown().at(0).flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    }
    {
        // Yes, but the save fails: the window stays and the changes with it.
        TScriptedMessageBoxes boxes{IDYES};
        EXPECT_FALSE(RequestClose());
        // Exactly one write so far, which also proves that the cancelled request before it wrote
        // nothing.
        EXPECT_EQ(writes, 1);
        EXPECT_TRUE(family.changed);
        EXPECT_FALSE(form->IsShutDown());
    }
    {
        writeSucceeds = true;
        TScriptedMessageBoxes boxes{IDYES};
        EXPECT_TRUE(RequestClose());
        // The failed attempt and this one. The family is still marked as changed after the
        // failure, which is why the question came again.
        EXPECT_EQ(writes, 2);
        // A closed window is shut down but not deleted; `form` still owns it until TearDown.
        EXPECT_TRUE(form->IsShutDown());
    }
}

TEST_F(MainFormTest, ManyDeletedPersonsOrABackupSaveOnlyThroughTheSaveDialog)
{
    QTemporaryDir dir;
    int writes = 0;
    // Would succeed if called, so a count of zero below means that saving never got as far as
    // writing.
    SetFamilyFileWriter(FileKindOwn, [&](const TOpenFamily &, const QString &, TFileFormat) {
        ++writes;
        return true;
    });
    family.persons = 20;
    family.changed = true;

    struct Case {
        const char *file;
        int deleted;
        const char *key;
    };
    // In the first row the number of deleted persons forces the dialog, in the second the backup
    // extension does, here in capitals and with nobody deleted.
    const Case cases[] = {{"Familie.wzh", 11, "ManyPersonsDeleted"}, {"Familie.WZH.BAK", 0, "ChangedFile"}};
    // Both rounds use the same window, which works because each close request is refused and
    // leaves it running.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        family.deleted = c.deleted;
        SetOpenFamilyFileName(dir.filePath(QString::fromLatin1(c.file)));
        TScriptedMessageBoxes boxes{IDYES};
        TScriptedFileDialogs dialogs{QString()}; // the save dialog is cancelled
        // A cancelled save dialog counts as a failed save, so the Yes given before it does not let
        // the window close.
        EXPECT_FALSE(RequestClose());
        EXPECT_EQ(dialogs.Count(), 1);
        EXPECT_EQ(writes, 0);
        // Only the first ten characters are compared, since the message may have a file name
        // filled in further on.
        EXPECT_TRUE(boxes.LastText().startsWith(GetLangText(c.key).left(10)));
    }
}

TEST_F(MainFormTest, UnchangedDataClosesWithoutQuestionAndRemovesTheRecoveryEntry)
{
    // Runs the start work directly, without putting a window on the screen. The timer is stopped
    // right after it so that its timeout cannot come in during the test.
    form->FormShow();
    form->TippTimer->stop();
    const QString recovery = form->RecoveryFileName();
    ASSERT_FALSE(recovery.isEmpty());
    const QString bookkeeping = ProgramTempFiles().BookkeepingFile();
    QFile ini(bookkeeping);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The entry is looked for in the file on disk, where a later start of the program would find
    // it.
    EXPECT_TRUE(ini.readAll().contains(recovery.toUtf8()));
    // Must be closed here: QFile refuses to open twice, and the second reading has to start from
    // the beginning of the rewritten file.
    ini.close();

    // There are persons but no changes, so it is the changed flag and not an empty family that
    // spares the question.
    family.persons = 4;
    TScriptedMessageBoxes boxes;
    EXPECT_TRUE(RequestClose());
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(recovery.toUtf8()));
}

TEST_F(MainFormTest, CommandsThatReplaceTheDataRefuseWhileTheRecoverySaveRuns)
{
    // The data is unchanged, so no save question can come up and the running save is the only
    // reason to refuse.
    family.persons = 2;
    family.saving = true;
    int reads = 0;
    SetFamilyFileReader(FileKindOwn, [&](TOpenFamily &, const QString &, bool) {
        ++reads;
        return 1;
    });
    TScriptedMessageBoxes boxes;
    // A file name lies ready, so a command that reached the dialog would go on and be counted; the
    // refusal has to come before the dialog.
    TScriptedFileDialogs dialogs{QStringLiteral("/tmp/x.wzh")};
    EXPECT_FALSE(form->OpenFileByName(QStringLiteral("/tmp/x.wzh")));
    form->DateiffnenClick(form->Item("Wurzelbuch1"));
    form->DateiNeuClick();
    form->DateiHinzufgenClick();
    EXPECT_FALSE(RequestClose());
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(dialogs.Count(), 0);
    // New would have emptied the family through closeData, so the count of 2 shows that it stopped
    // in time.
    EXPECT_EQ(family.persons, 2);
    // One message for each of the five attempts: opening by name, the open item, New, Add and
    // closing.
    ASSERT_EQ(boxes.Count(), 5);
    for (const QString &text : boxes.Texts())
        EXPECT_EQ(text, GetLangText("StillSavingTryAgainLater"));
}

TEST_F(MainFormTest, OpenStopsWhenTheSaveOnYesFails)
{
    QTemporaryDir dir;
    family.persons = 2;
    family.changed = true;
    SetOpenFamilyFileName(dir.filePath(QStringLiteral("Alt.wzh")));
    SetFamilyFileWriter(FileKindOwn, [](const TOpenFamily &, const QString &, TFileFormat) { return false; });
    int reads = 0;
    SetFamilyFileReader(FileKindOwn, [&](TOpenFamily &, const QString &, bool) {
        // A reader puts an unchanged family of its own in place of the open one.
        ++reads;
        family.persons = 5;
        family.changed = false;
        return 5;
    });
    const QString other = dir.filePath(QStringLiteral("Neu.wzh"));
    TScriptedMessageBoxes boxes{IDYES};
    EXPECT_FALSE(form->OpenFileByName(other));
    EXPECT_EQ(reads, 0);
    EXPECT_TRUE(family.changed);
    // closeData would have left 0 and the reader 5, so 2 proves that neither of them ran.
    EXPECT_EQ(family.persons, 2);

    // No: the other file opens, enters the recent files and names the caption.
    boxes.Answer(IDNO);
    // The family is still changed after the failed save, so the same question comes again and
    // takes the new answer.
    EXPECT_TRUE(form->OpenFileByName(other));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(OpenFamilyFileName(), other);
    // The flag comes from the reader, which set it to false; opening does not mark the family as
    // changed.
    EXPECT_FALSE(family.changed);
    // value(0) gives an empty text for an empty list, so a missing entry fails this check instead
    // of ending the program.
    EXPECT_EQ(form->RecentFiles().Entries().value(0), other);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [Neu.wzh]")));
}

TEST_F(MainFormTest, OpenChoosesTheReaderByExtension)
{
    QStringList calls;
    // A reader returns the number of persons, or a negative number when it could not take the
    // file. The different numbers below let the backup case show whose result came back.
    SetFamilyFileReader(FileKindOwn, [&](TOpenFamily &, const QString &, bool) {
        calls << "own";
        return -2;
    });
    SetFamilyFileReader(FileKindGedcom, [&](TOpenFamily &, const QString &, bool) {
        calls << "ged";
        return -4;
    });
    SetFamilyFileReader(FileKindCsv, [&](TOpenFamily &, const QString &, bool) {
        calls << "csv";
        return 3;
    });
    TScriptedMessageBoxes boxes;
    EXPECT_LT(ReadFamilyFile(CurrentFamily(), QStringLiteral("/x/a.GED"), false), 0);
    EXPECT_LT(ReadFamilyFile(CurrentFamily(), QStringLiteral("/x/a.wzh"), false), 0);
    // An extension outside the list, such as .txt, goes to the program's own reader.
    EXPECT_LT(ReadFamilyFile(CurrentFamily(), QStringLiteral("/x/a.txt"), false), 0);
    // A backup is tried with each reader until one takes it.
    EXPECT_EQ(ReadFamilyFile(CurrentFamily(), QStringLiteral("/x/a.bak"), false), 3);
    // The first three calls belong to the three single files. The backup adds the last three:
    // "own" gives -2, "ged" gives -4, and "csv" ends the search with 3.
    EXPECT_EQ(calls, QStringList({"ged", "own", "own", "own", "ged", "csv"}));
    // ReadFamilyFile reports a failure through its result alone and shows no message; the writing
    // side below does show one.
    EXPECT_EQ(boxes.Count(), 0);

    // A kind the table does not know is written by nobody.
    EXPECT_FALSE(SaveFamilyToFile(CurrentFamily(), QStringLiteral("/x/a.xyz"), TFamilyFileKind(42)));
    EXPECT_EQ(boxes.LastText(), GetLangText("NoKnownFileFormat"));
}

TEST_F(MainFormTest, ALeftoverRecoveryFileIsOfferedAndCopiedBesideTheFamilies)
{
    QTemporaryDir families;
    // This folder receives the copy of the leftover file, so a temporary one keeps the count of
    // copies exact.
    Settings().Dateien.Familien = families.path();
    QString leftover;
    {
        // A run that ended without cleaning up: its entry and file stay.
        TTempFileBookkeeping crashed;
        leftover = crashed.CreateTempWzhFileName();
        QFile file(crashed.FilePath(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("qz");
    }
    // The bookkeeping object that made the name is gone by now, so the path is asked of the
    // program's own one.
    const QString leftoverPath = ProgramTempFiles().FilePath(leftover);
    TScriptedMessageBoxes boxes{IDNO};
    form->FormShow();
    form->TippTimer->stop();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.LastText(), GetLangText("SafetyFileFound"));
    // With No the leftover still leaves the temporary folder, but a copy remains among the
    // families, so the refusal loses no data.
    EXPECT_FALSE(QFile::exists(leftoverPath));
    const QStringList copies = QDir(families.path()).entryList({QStringLiteral("*-backup.bak")});
    EXPECT_EQ(copies.size(), 1);
    // The window has taken a recovery name of its own, separate from the leftover's.
    EXPECT_TRUE(ProgramTempFiles().IsOwnName(form->RecoveryFileName()));
    // The settings outlive the test, while the temporary folder is deleted at its end.
    Settings().Dateien.Familien.clear();
}

TEST_F(MainFormTest, ACommandLineFileOpensAtStart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Start.ged"));
    QFile(file).open(QIODevice::WriteOnly);
    SetFamilyFileReader(FileKindGedcom, [&](TOpenFamily &, const QString &, bool) {
        family.persons = 7;
        return 7;
    });
    // Replaces the list from SetUp and has to come before FormShow, which does the opening.
    form->SetStartArguments({QStringLiteral("wurzelhain"), file});
    TScriptedMessageBoxes boxes;
    form->FormShow();
    form->TippTimer->stop();
    EXPECT_EQ(OpenFamilyFileName(), file);
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" - [Start.ged]")));
    EXPECT_EQ(form->StatusPanel(0)->text(), FormatLangTextCount("xPersonen", 7));
    EXPECT_EQ(form->RecentFiles().Entries().value(0), file);
}

TEST(RecentFiles, PortableEntriesAreRelativeToTheProgramFolder)
{
    // The program folder is handed in, so the paths need not exist.
    const QString program = QStringLiteral("/media/stick/Wurzelhain");
    // A file right in the program folder is stored with a leading "./", one in a subfolder without
    // it. When the second argument is false the full path stays.
    EXPECT_EQ(TRecentFiles::StoredForm(program + "/a.wzh", true, program), QStringLiteral("./a.wzh"));
    EXPECT_EQ(TRecentFiles::StoredForm(program + "/Data/b.wzh", true, program), QStringLiteral("Data/b.wzh"));
    EXPECT_EQ(TRecentFiles::StoredForm(program + "/Data/b.wzh", false, program), program + "/Data/b.wzh");

    TRecentFiles list;
    list.Add(QStringLiteral("/x/1.wzh"));
    list.Add(QStringLiteral("/x/2.wzh"));
    list.Add(QStringLiteral("/x/1.wzh"));
    // Adding a known path moves it to the front instead of listing it twice: 1, then 2 1, then 1
    // 2.
    EXPECT_EQ(list.Entries(), QStringList({"/x/1.wzh", "/x/2.wzh"}));
}

TEST_F(MainFormTest, ADropOpensTheFirstFileOnlyAndNotWhileAPreviewShows)
{
    QStringList opened;
    SetFamilyFileReader(FileKindOwn, [&](TOpenFamily &, const QString &path, bool) {
        opened << path;
        family.persons = 1;
        return 1;
    });
    // What the window does with a drop it accepts.
    auto drop = [this](const QStringList &paths) {
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        // Qt checks acceptDrops before it delivers a drop. The handler is called directly here, so
        // the check has to be made by hand.
        if (form->acceptDrops())
            form->HandleDroppedFiles(urls);
    };
    TScriptedMessageBoxes boxes;
    drop({"/tmp/a.wzh", "/tmp/b.wzh", "/tmp/c.wzh"});
    EXPECT_EQ(opened, QStringList({"/tmp/a.wzh"}));

    // Switching the main menus off, as during a preview, must also make the window stop taking
    // drops, or a file could replace the data being shown.
    form->SetMainMenusEnabled(false);
    EXPECT_FALSE(form->Menu("Datei")->menuAction()->isEnabled());
    drop({"/tmp/d.wzh"});
    EXPECT_EQ(opened.size(), 1);
    form->SetMainMenusEnabled(true);
    EXPECT_TRUE(form->Menu("Hilfe")->menuAction()->isEnabled());
}

TEST_F(MainFormTest, ToolbarChoiceHidesSeparatorsThatWouldStandTogether)
{
    // Lists what is visible in tool-bar order, with "-" for a separator, so one comparison covers
    // both buttons and separators.
    auto shown = [this] {
        QStringList names;
        for (QAction *action : form->MainToolBar->actions()) {
            if (action->isVisible())
                names << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
        }
        return names.join(u' ');
    };
    // Missing digits count as hidden, so two digits leave just the first two buttons and the
    // separator behind them.
    form->ApplyToolbarButtonVisibility("11");
    EXPECT_EQ(shown(), QStringLiteral("TBDateiOeffnen TBDateiSpeichern -"));
    form->ApplyToolbarButtonVisibility("");
    EXPECT_EQ(shown(), QString());
    // The 13th digit belongs to TBListeDrucken. The text has 33 digits and those after the 19th
    // have no button. The separators ahead of the button vanish, as nothing is shown before them.
    form->ApplyToolbarButtonVisibility("0000000000001" + QByteArray(20, '0'));
    EXPECT_EQ(shown(), QStringLiteral("TBListeDrucken -"));
}

TEST_F(MainFormTest, TheInternetSymbolToggleIsStoredAtOnce)
{
    // Sets a known state first, since the toggle works on whatever is shown at the moment.
    form->ApplyToolbarButtonVisibility("110" + QByteArray(16, '1'));
    form->ShowInternetSymbolClick();
    EXPECT_FALSE(form->Item("TBInternet")->isVisible());
    // TBInternet is the 17th button: 3 digits and 13 ones stand before its 0, and two ones follow
    // for TBHilfe and ToolButton2.
    EXPECT_EQ(ReadIniString("Allgemein", "TBButtonVisibility5", ""), "110" + QByteArray(13, '1') + "011");
    form->ShowInternetSymbolClick();
    EXPECT_EQ(ReadIniString("Allgemein", "TBButtonVisibility5", ""), "110" + QByteArray(16, '1'));
}

TEST_F(MainFormTest, TheNewVersionNoticeFollowsTheLastCheck)
{
    Settings().Common.NV = QStringLiteral("3.70");
    form->ShowNewVersionButton();
    EXPECT_TRUE(form->Item("NewVersionButton")->isVisible());
    EXPECT_EQ(form->Item("NewVersionButton")->toolTip(),
              FormatLangTextStr("NewVersion", QStringLiteral("3.70")));
    // A tool-bar choice hides it until the next check announces it again.
    form->ApplyToolbarButtonVisibility(form->ToolbarButtonVisibility());
    EXPECT_FALSE(form->Item("NewVersionButton")->isVisible());
    form->ShowNewVersionButton();
    Settings().Common.NV.clear();
    // The same method also hides the button: with no version noted there is nothing to announce.
    form->ShowNewVersionButton();
    EXPECT_FALSE(form->Item("NewVersionButton")->isVisible());
}

TEST(FileDialogs, FilterRowsAndTheRememberedFormat)
{
    struct Case {
        int kind;
        // The format number chosen last time. Its row depends on the dialog: 10 is row 8 when
        // saving a family but row 3 when saving graphics.
        int remembered;
        // The row to select. A number the dialog has no row of its own for, as 5 in the fourth
        // case, gives row 1 without an extension.
        int index;
        const char *extension;
    };
    const Case cases[] = {{FileDialogSaveFamily, 10, 8, ".csv"},
                          {FileDialogSaveGraphics, 10, 3, ".bmp"},
                          {FileDialogOpenFamily, 99, 4, ".bak"},
                          {FileDialogOpenFamily, 5, 1, ""},
                          {FileDialogSaveList, 17, 6, ".wzh"}};
    for (const Case &c : cases) {
        const TFileDialogFilter filter = BuildFileDialogFilter(c.kind, c.remembered);
        EXPECT_EQ(filter.filterIndex, c.index) << c.kind << " " << c.remembered;
        EXPECT_EQ(filter.defaultExtension, QString::fromLatin1(c.extension));
        EXPECT_TRUE(filter.filter.endsWith(u'|'));
    }
    // The folder is dropped and the old extension replaced; with an empty extension, as below,
    // just the bare name is left.
    EXPECT_EQ(ProposedSaveName(QStringLiteral("/Data/family.ged"), QStringLiteral(".wzh")),
              QStringLiteral("family.wzh"));
    EXPECT_EQ(ProposedSaveName(QStringLiteral("/Data/family.ged"), QString()), QStringLiteral("family"));
    struct Named {
        const char *typed, *row, *written;
    };
    // The row's extension replaces the typed one, except where the typed one is another spelling
    // of it: .html for .htm, .jpeg for .jpg, or capitals. A name without an extension gets the
    // row's.
    for (const Named n : {Named{"/x/test.txt", ".ged", "/x/test.ged"}, Named{"/x/anc.html", ".htm", "/x/anc.html"},
                          Named{"/x/anc.HTM", ".htm", "/x/anc.HTM"}, Named{"/x/anc.html", ".txt", "/x/anc.txt"},
                          Named{"/x/b.jpeg", ".jpg", "/x/b.jpeg"}, Named{"/x/anc", ".htm", "/x/anc.htm"}})
        EXPECT_EQ(WithRowExtension(QString::fromLatin1(n.typed), QString::fromLatin1(n.row)),
                  QString::fromLatin1(n.written));
}

TEST(FileDialogs, TheSaveDialogGivesTheRowsExtensionAndKeepsAForcedCharacterSet)
{
    QTemporaryDir dir;
    // A reference to state shared by all file dialogs, which is why it is set back to its defaults
    // at the end.
    TFileDialogState &state = FileDialogState();
    state.saveDialogFormat = 2;
    state.currentFileKind = 202;
    TScriptedFileDialogs dialogs{dir.filePath(QStringLiteral("test.txt"))};
    ASSERT_TRUE(
        ShowFileDialog(nullptr, FileDialogSaveFamily, dir.path(), QStringLiteral("/elsewhere/family.wzh")));
    // The typed .txt gives way to the extension of the selected row, here format 2 with .ged.
    EXPECT_EQ(state.chosenFileName, dir.filePath(QStringLiteral("test.ged")));
    EXPECT_EQ(state.currentFileKind, 202);
    // The proposal takes only the name from the current file. The folder is the one passed in, not
    // /elsewhere.
    EXPECT_EQ(dialogs.Proposed().value(0), dir.filePath(QStringLiteral("family.ged")));

    // An open dialog's preselection serves one dialog only.
    state.openDialogFormat = 2;
    TScriptedFileDialogs cancelled{QString()};
    EXPECT_FALSE(ShowFileDialog(nullptr, FileDialogOpenFamily, dir.path(), QString()));
    // The preselection goes back to 1 although the dialog was cancelled, so it cannot carry over
    // to the next one.
    EXPECT_EQ(state.openDialogFormat, 1);
    state = TFileDialogState();
}

TEST_F(MainFormTest, ALanguageItemSwitchesAndTheLanguagesSymbolsFollowIt)
{
    form->FormShow();
    form->TippTimer->stop();
    // A language item is known by its place in this list, and LanguageItemClick takes that same
    // number. A missing language gives -1, which the assertions below catch.
    const QStringList languages = LanguageMenuFiles();
    const int english = int(languages.indexOf(QStringLiteral("English")));
    const int german = int(languages.indexOf(QStringLiteral("German")));
    ASSERT_GE(english, 0);
    ASSERT_GE(german, 0);
    form->LanguageItemClick(german);
    // A marker no language file would supply: it survives only if the second click does not load
    // the symbols again.
    Settings().Textbausteine.geboren = QStringLiteral("x");
    form->LanguageItemClick(german); // already the current one: nothing changes
    EXPECT_EQ(Settings().Textbausteine.geboren, QStringLiteral("x"));

    Settings().Textbausteine.Geburtsname = GetLangText("BirthNameTag");
    // Kept now, because GetLangText answers in English after the switch.
    const QString germanBirthName = Settings().Textbausteine.Geburtsname;
    Settings().Textbausteine.eingesegnet = QStringLiteral("mine");
    Settings().Tafel.TafelUeberschriftText = GetLangText("MyFamily");
    form->LanguageItemClick(english);
    // The symbols follow the language, also those the user had set.
    EXPECT_EQ(Settings().Textbausteine.geboren, QStringLiteral("*"));
    EXPECT_EQ(Settings().Textbausteine.eingesegnet, GetLangText("blessed"));
    EXPECT_EQ(Settings().Textbausteine.Geburtsname, GetLangText("BirthNameTag"));
    // Makes sure that the two languages differ in this text; otherwise the check above would pass
    // without any switch.
    EXPECT_NE(Settings().Textbausteine.Geburtsname, germanBirthName);
    EXPECT_EQ(Settings().Tafel.TafelUeberschriftText, QStringLiteral("My family"))
        << "the chart title follows";
    EXPECT_EQ(form->Item("DateiNeu")->text(), QStringLiteral("&New"));
    // The status bar is written anew by the switch itself, with no call from the test.
    EXPECT_EQ(form->StatusPanel(0)->text(), QStringLiteral("0 persons"));
    form->LanguageItemClick(german);
    EXPECT_EQ(form->Item("DateiNeu")->text(), QStringLiteral("&Neu"));
    EXPECT_EQ(Settings().Tafel.TafelUeberschriftText, QStringLiteral("Meine Familie"));
}

TEST_F(MainFormTest, AnAcceptedRecoveryFileOpensAsAChangedNewFamilyInsteadOfTheCommandLineFile)
{
    QTemporaryDir families;
    Settings().Dateien.Familien = families.path();
    QString leftover;
    {
        TTempFileBookkeeping crashed;
        leftover = crashed.CreateTempWzhFileName();
        QFile file(crashed.FilePath(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("qz");
    }
    const QString leftoverPath = ProgramTempFiles().FilePath(leftover);
    {
        // Written on 27 December: the caption says so in the program's date form.
        QFile file(leftoverPath);
        // ReadWrite keeps the content, which WriteOnly would cut to nothing; the time can be set
        // only through an open file.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2026, 12, 27), QTime(14, 5)), QFileDevice::FileModificationTime));
    }
    QStringList read;
    // Does not touch the changed flag, so finding it set later shows that the window set it for
    // the recovered data.
    SetFamilyFileReader(FileKindOwn, [&](TOpenFamily &, const QString &path, bool) {
        read << path;
        family.persons = 2;
        return 2;
    });
    // Names a file as well, so both sources compete; the list of paths read shows that the
    // recovery file won and the other was not opened after it.
    form->SetStartArguments({QStringLiteral("wurzelhain"), families.filePath(QStringLiteral("Other.wzh"))});
    TScriptedMessageBoxes boxes{IDYES};
    form->FormShow();
    form->TippTimer->stop();
    EXPECT_EQ(read, QStringList({leftoverPath}));
    EXPECT_TRUE(family.changed);
    // No name is taken over from the recovery file, so the family counts as new and not as saved
    // in the temporary folder.
    EXPECT_TRUE(OpenFamilyFileName().isEmpty());
    const QString day = QDate(2026, 12, 27).toString(QString::fromLatin1(FamilyDateFormat().shortDateFormat));
    // section() takes the text in front of the first placeholder, so the day must follow it
    // directly. The time is left out of the comparison.
    EXPECT_TRUE(form->windowTitle().contains(" - [" + GetLangText("RecoveredFamily").section(u'%', 0, 0) + day))
        << form->windowTitle().toStdString();
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("Dec"))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("*]"))) << form->windowTitle().toStdString();
    // The date format is shared with later tests; it is put back only after the expected day has
    // been made with it.
    ResetFamilyDateFormat();
    EXPECT_FALSE(QFile::exists(leftoverPath));
    EXPECT_EQ(QDir(families.path()).entryList({QStringLiteral("*-backup.bak")}).size(), 1);
    Settings().Dateien.Familien.clear();
}

TEST_F(MainFormTest, ASecondRunningCopyNeverAsksAboutRecoveryFiles)
{
    EXPECT_TRUE(form->IsFirstInstance());
    QString leftover;
    {
        TTempFileBookkeeping crashed;
        leftover = crashed.CreateTempWzhFileName();
        QFile file(crashed.FilePath(leftover));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Made while the fixture's window still lives, which is what turns this one into the second
    // copy.
    TMainForm second;
    second.SetStartArguments({QStringLiteral("wurzelhain")});
    EXPECT_FALSE(second.IsFirstInstance());
    TScriptedMessageBoxes boxes;
    second.FormShow();
    second.TippTimer->stop();
    EXPECT_EQ(boxes.Count(), 0);
    // The file may belong to the copy that is still running, so the second one leaves it where it
    // is.
    EXPECT_TRUE(QFile::exists(ProgramTempFiles().FilePath(leftover)));
    EXPECT_FALSE(second.RecoveryFileName().isEmpty());
    // Nobody dealt with the leftover, so its entry is removed by hand; otherwise the next test
    // that shows a first window would be asked about it.
    ProgramTempFiles().DeleteTempFileEntry(leftover);
}

TEST_F(MainFormTest, RegisteredWindowCommandsAreConnectedAndFollowTheirOwnRule)
{
    int runs = 0;
    bool allowed = false;
    // The empty second part means no rule of its own, so the command is enabled as soon as there
    // are persons.
    RegisterWindowCommand(QStringLiteral("SuchenSuchennach"),
                          {[&runs](TMainForm &, QAction *) { ++runs; }, {}});
    RegisterWindowCommand(
        QStringLiteral("Verschmelzen"),
        {[&runs](TMainForm &, QAction *) { runs += 10; }, [&allowed](const TMainForm &) { return allowed; }});
    // Commands are connected when the window is built.
    form = std::make_unique<TMainForm>();

    form->UpdateMenuStates();
    EXPECT_FALSE(form->Item("SuchenSuchennach")->isEnabled()); // no persons yet
    EXPECT_FALSE(form->Item("Verschmelzen")->isEnabled());
    family.persons = 3;
    form->UpdateMenuStates();
    EXPECT_TRUE(form->Item("SuchenSuchennach")->isEnabled());
    // Persons alone are not enough here: the command's own rule still says no.
    EXPECT_FALSE(form->Item("Verschmelzen")->isEnabled());
    allowed = true;
    form->UpdateMenuStates();
    EXPECT_TRUE(form->Item("Verschmelzen")->isEnabled());

    form->Item("SuchenSuchennach")->trigger();
    form->Item("Verschmelzen")->trigger();
    // 1 from the first command and 10 from the second, so each ran exactly once and through its
    // own item.
    EXPECT_EQ(runs, 11);
    // The registered commands refer to locals of this test and must be gone before those are.
    ClearWindowCommands();
}
