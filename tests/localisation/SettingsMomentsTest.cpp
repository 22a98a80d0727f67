// Keys written at particular moments: answers given at once, the person editor's
// geometry, the main window's placement, the open family file, the update notice,
// the portable layout; and the picture paths of charts.
#include <QFileInfo>

#include "SettingsTestFixture.h"
#include "localisation/SettingsSectionIo.h"

TEST_F(SettingsTest, AnswerIsWrittenAtOnceAndShutDownWritesTheLaterValue)
{
    LoadSettings();
    StoreShowAgainAnswer(TShowAgainFlag::Info, false);
    StoreShowAgainAnswer(TShowAgainFlag::CloseDialogWarning, false);
    StoreShowAgainAnswer(TShowAgainFlag::ShowClipboardText, false);
    EXPECT_FALSE(Settings().Dateien.Info);
    EXPECT_FALSE(ShowAgain(TShowAgainFlag::ShowClipboardText));
    const TIniFile written = settingsIni();
    EXPECT_EQ(written.ReadString("Dateien", "Info"), "0");
    EXPECT_EQ(written.ReadString("InternetSearch", "CloseDialogWarning"), "0");
    EXPECT_EQ(written.ReadString("Allgemein", "ShowClipboardText"), "0");
    EXPECT_EQ(written.ReadSections().size(), 3) << "nothing else is written";

    Settings().Dateien.Info = true; // changed again before shut-down
    ASSERT_TRUE(SaveAllSettings());
    EXPECT_EQ(settingsIni().ReadString("Dateien", "Info"), "1");
}

TEST_F(SettingsTest, EditorGeometryIsWrittenOnlyWhenTheEditorChangedIt)
{
    writeSettingsFile("[Allgemein]\nInputFormWidth=900\nInputFormHeight=500\nInputFormSplitterPos=150\n"
                      "InputFormLeft=10\nInputFormTop=20\n");
    LoadSettings();
    TGeneralSettings &g = Settings().Allgemein;
    g.InputFormWidth = 1000;
    g.InputFormSplitterPos = 300;
    g.InputFormLeft = -40;
    g.InputFormTop = -5;
    ASSERT_TRUE(SavePlausiSettings());
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "InputFormWidth"), "900") << "editor never resized";

    InputFormPositionChanged = true; // only moved and closed
    ASSERT_TRUE(SavePlausiSettings());
    const TIniFile ini = settingsIni();
    EXPECT_EQ(ini.ReadString("Allgemein", "InputFormLeft"), "-40");
    EXPECT_EQ(ini.ReadString("Allgemein", "InputFormTop"), "-5");
    EXPECT_EQ(ini.ReadString("Allgemein", "InputFormWidth"), "900");
    EXPECT_EQ(ini.ReadString("Allgemein", "InputFormSplitterPos"), "150");

    InputFormSizeChanged = InputFormSplitterChanged = true;
    ASSERT_TRUE(SavePlausiSettings());
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "InputFormWidth"), "1000");
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "InputFormSplitterPos"), "300");
}

TEST_F(SettingsTest, ShutDownWritesPlacementOpenFileAndLanguage)
{
    writeSettingsFile(
        "[Allgemein]\nOpenLastUsed=1\nLastFileName=/data/old.wzh\nLangName=German\nLangID=1031\n"
        "[Position]\nStatus=1\nPos=1 2 900 700\n");
    LoadSettings();
    EXPECT_EQ(CurrentFamilyFileName(), "/data/old.wzh") << "reopened at start";
    ASSERT_TRUE(SavePlausiSettings());
    EXPECT_EQ(settingsIni().ReadString("Position", "Pos"), "1 2 900 700") << "no main window: untouched";
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "LangName"), "German") << "no language chosen this run";

    SetCurrentFamilyFileName("/data/new.wzh");
    SettingsLinks().mainWindowPlacement = [] { return TWindowPlacement{3, 5, 6, 1005, 806}; };
    ASSERT_TRUE(SavePlausiSettings());
    const TIniFile ini = settingsIni();
    EXPECT_EQ(ini.ReadString("Allgemein", "LastFileName"), "/data/new.wzh");
    EXPECT_EQ(ini.ReadString("Position", "Status"), "3");
    EXPECT_EQ(ini.ReadString("Position", "Pos"), "5 6 1005 806");

    SetCurrentFamilyFileName(QString());
    ASSERT_TRUE(SavePlausiSettings());
    EXPECT_TRUE(settingsIni().ValueExists("Allgemein", "LastFileName"));
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "LastFileName"), "") << "no file open";
}

TEST_F(SettingsTest, UpdateNoticeIsWrittenOnlyWhileAVersionIsAnnounced)
{
    LoadSettings();
    Settings().Common = {QStringLiteral("3.61"), QStringLiteral("https://example.org/setup")};
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(settingsIni().ReadString("Common", "NL"), "https://example.org/setup");
    LoadSettings();
    EXPECT_EQ(Settings().Common.NV, "3.61");
    Settings().Common.NV.clear();
    ASSERT_TRUE(SaveSettings());
    EXPECT_FALSE(settingsIni().ValueExists("Common", "NV"));
    EXPECT_FALSE(settingsIni().ValueExists("Common", "NL"));
}

TEST_F(SettingsTest, PrintSaveTakesMarginDisplayFromThePreview)
{
    LoadSettings();
    SettingsLinks().listPreviewShowMargins = [] { return true; };
    ASSERT_TRUE(SavePrintSettings());
    EXPECT_EQ(settingsIni().ReadString("Druck", "ShowMargins"), "1");
    Settings().Druck.ALSortierung = 5;
    ASSERT_TRUE(SavePrintSettings());
    EXPECT_EQ(settingsIni().ReadString("Druck", "ALSortierung"), "1");
}

TEST_F(SettingsTest, ChartPicturesAreFoundInTheirFolders)
{
    const QString chartPics = m_env.documentsFolder + "/Wurzelhain/TafelPics";
    const QString profilePics = m_sandbox.program() + "/ProfilePics";
    ASSERT_TRUE(wzhtest::FolderSandbox::write(chartPics + "/AntiquePaper.jpg", "jpg"));
    ASSERT_TRUE(wzhtest::FolderSandbox::write(profilePics + "/08-man-medaillon.emf", "emf"));
    ASSERT_TRUE(wzhtest::FolderSandbox::write(profilePics + "/mine.emf", "emf"));
    writeSettingsFile("[Tafel]\nFemaleProfileFile=/elsewhere/woman.emf\nUnknownProfileFile=mine.emf\n");
    LoadSettings();
    const TChartSettings &t = Settings().Tafel;
    EXPECT_EQ(Settings().ChartPicturesFolder, chartPics) << "TafelPics beside the family files wins";
    EXPECT_EQ(t.BackgroundPictureName, chartPics + "/AntiquePaper.jpg");
    EXPECT_EQ(t.MaleProfileFile, profilePics + "/08-man-medaillon.emf");
    EXPECT_EQ(t.FemaleProfileFile, "/elsewhere/woman.emf") << "a path with a folder stays";
    EXPECT_EQ(t.UnknownProfileFile, profilePics + "/mine.emf");
}

TEST_F(SettingsTest, PortableLayoutKeepsFoldersOutOfTheFileAndPathsRelative)
{
    wzhtest::FolderSandbox portable(QStringLiteral("WurzelhainPortable"), QStringLiteral("stick"));
    TSettingsEnvironment env = m_env;
    env.programFolder = portable.program();
    env.portable = true;
    useEnvironment(env);
    ASSERT_TRUE(IsPortableMode());
    const QString picture = portable.program() + "/Pictures/back.jpg";
    writeSettingsFile("[Dateien]\nFamilien=" + (portable.root() + "/families").toUtf8() + "\n");
    LoadSettings();
    EXPECT_EQ(Settings().Dateien.Familien, portable.root() + "/families") << "read and used";
    EXPECT_EQ(Settings().Dateien.Ausgaben, portable.program());
    Settings().Tafel.BackgroundPictureName = picture;
    ASSERT_TRUE(SaveAllSettings());
    const TIniFile ini = settingsIni();
    EXPECT_EQ(ini.ReadString("Dateien", "Familien"), portable.root().toUtf8() + "/families");
    EXPECT_FALSE(ini.ValueExists("Dateien", "Ausgaben"));
    EXPECT_FALSE(ini.ValueExists("Dateien", "Bilder"));
    EXPECT_EQ(ini.ReadString("Tafel", "BackgroundPictureName"), "./Pictures/back.jpg");
}

TEST_F(SettingsTest, ShippedListOfIgnoredDescriptionsEndsAtTheFirstGap)
{
    const QString shipped = m_sandbox.program() + "/../data/Settings.ini";
    ASSERT_TRUE(wzhtest::FolderSandbox::write(shipped, "[IgnoreExifDescription]\n1=OLYMPUS*\n3=SONY DSC\n"));
    LoadSettings();
    EXPECT_EQ(Settings().IgnoredPictureDescriptions, QStringList{"OLYMPUS*"});
    ASSERT_TRUE(
        wzhtest::FolderSandbox::write(shipped, "[IgnoreExifDescription]\n1=a\n2=\xc3\xa9t\xc3\xa9\n"));
    LoadSettings();
    EXPECT_EQ(Settings().IgnoredPictureDescriptions,
              (QStringList{"a", QString::fromUtf8("\xc3\xa9t\xc3\xa9")}));
}

TEST_F(SettingsTest, BackgroundPicturePlacementFileSetsOnlyWhatItHolds)
{
    const QString ini = m_sandbox.root() + "/back.ini";
    ASSERT_TRUE(wzhtest::FolderSandbox::write(ini, "[Tafel]\nBackgroundPictureCutOff=0\n"));
    bool proportional = true, behind = true, cutOff = true;
    ReadChartBackgroundPlacement(ini, proportional, behind, cutOff);
    EXPECT_TRUE(proportional);
    EXPECT_TRUE(behind);
    EXPECT_FALSE(cutOff);
}

TEST_F(SettingsTest, PerFileTextsAreClearedAndLanguageTextsComeBack)
{
    LoadSettings();
    int outsideResets = 0;
    SettingsLinks().resetPerFileTexts = [&] { ++outsideResets; };
    ResetPerFileTexts();
    EXPECT_EQ(outsideResets, 1);
    EXPECT_TRUE(Settings().Raender.links.isEmpty());
    EXPECT_TRUE(Settings().Schrift.Name.isEmpty());

    Settings().Textbausteine.geboren = QStringLiteral("b.");
    Settings().Textbausteine.Geburtsname = QStringLiteral("x");
    ResetTextBlockTexts();
    EXPECT_EQ(Settings().Textbausteine.geboren, "*");
    EXPECT_EQ(Settings().Textbausteine.Geburtsname, DefaultSettings(m_env).Textbausteine.Geburtsname);
}
