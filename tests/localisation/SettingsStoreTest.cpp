// Loading, defaults and saving of the settings: a fresh installation, an old
// settings file, failures while saving, and the keys written at special moments.
#include <QFileInfo>

#include "SettingsTestFixture.h"
#include "common/FileWriteCounter.h"
#include "foundation/IniValues.h"
#include "foundation/MessageBox.h"
#include "localisation/SettingsSectionIo.h"

namespace
{

// One row of a table of expected keys. Section and key are raw bytes in the file's single-byte
// spelling, so an umlaut is written as a hex escape, as in "R\xe4nder" for the margins. A literal
// has to be split after \xdf when an "e" follows: "e" is itself a hex digit and would otherwise be
// drawn into the escape. In the table of absent keys the text is not looked at.
struct TKeyText {
    const char *section;
    const char *key;
    const char *text;
};

} // namespace

// Relies on the fixture leaving no settings file behind, so every value seen after the load is a
// default. The second half saves these defaults and reads the file again, which ties the default
// in memory to the text it is stored as.
TEST_F(SettingsTest, FreshInstallationTakesEveryDefaultAndWritesIt)
{
    LoadSettings();
    const TSettings &s = Settings();
    // Families and output share one default folder, Wurzelhain below the documents folder, while
    // the pictures folder of the environment is taken as it is, without a subfolder.
    EXPECT_EQ(s.Dateien.Familien, documentsWurzelhain());
    EXPECT_EQ(s.Dateien.Ausgaben, documentsWurzelhain());
    EXPECT_TRUE(QFileInfo(documentsWurzelhain()).isDir()) << "the load creates the default folder";
    EXPECT_EQ(s.Dateien.Bilder, m_env.picturesFolder);
    EXPECT_EQ(s.ChartPicturesFolder, m_env.programFolder + "/TafelPics");
    EXPECT_EQ(s.ProfilePicturesFolder, m_env.programFolder + "/ProfilePics");
    // The default placement leaves 200 pixels of the screen free in each direction: 1920 - 200 =
    // 1720 and 1080 - 200 = 880, starting at 100, 100.
    EXPECT_EQ(s.Position, (TWindowPlacement{3, 100, 100, 1720, 880}));
    // -1 is the value without a limit. The table in SmallerReadingRules shows the other case,
    // where a limit of 3 in the file gives 3.
    EXPECT_EQ(s.Ahnenposter.SiblingDescendantGenerations, -1);
    EXPECT_TRUE(s.IgnoredPictureDescriptions.isEmpty());

    ASSERT_TRUE(SaveAllSettings());
    // A new object read from the disk, so the checks below see what the save wrote and not what is
    // in memory.
    const TIniFile ini = settingsIni();
    // What the file holds after the first shut-down is the list of defaults.
    const TKeyText expected[] = {
        {"Textbausteine", "geboren", "*"},
        {"Textbausteine", "geschieden", "o|o"},
        {"Textbausteine", "NumInNavigator", "1"},
        {"InternetSearch", "InternetSearchPersons", "50"},
        {"InternetSearch", "MyHeritageOption", "2"},
        {"R\xe4nder", "links", "2,54"},
        {"Schrift", "Name", "Test Sans"},
        {"Schrift",
         "Gr\xf6\xdf"
         "e",
         "10"},
        {"Dateien", "BackupNum", "5"},
        {"Dateien", "Kopie", "1"},
        {"Dateien", "AutoSpeichernMinuten", "15"},
        {"Dateien", "GedcomSzenario", ""},
        {"Search", "MinOneTerm", "1"},
        {"Search", "CompleteWords", "0"},
        {"Search", "CompletePhrase", "1"},
        {"Search", "AllFields", "0"},
        {"Allgemein", "NavigatorGenerations", "6"},
        {"Allgemein", "NavigatorColor", "0xdaf5fe"},
        {"Allgemein", "NavigatorUnknownColor", "0xc9c9c9"},
        {"Allgemein", "HTMLColor2", "0xee0000"},
        {"Allgemein", "HTMLColor5", "0x0000cc"},
        {"Allgemein", "LastUpdateCheck", "-1"},
        {"Allgemein", "IconText", "1"},
        {"Allgemein", "PlausiMaxAlterGeburtM", "85"},
        {"Allgemein", "PlausiMaxAlterGeburtW", "55"},
        {"Allgemein", "MaxHistorie", "1"},
        {"Allgemein", "LastFileName", ""},
        {"Datenschutz", "DSVJahretot", "50"},
        {"SearchFiles", "SearchBak", "1"},
        {"Druck", "PersDaten", "15"},
        {"Druck", "OLOption", "1"},
        {"Druck", "TLStatus", "7"},
        {"Druck", "SrcSort", "1"},
        {"Druck", "HistSort", "0"},
        {"Sort", "SortAllEvents", "0"},
        {"Tafel", "GroesseUeberschrift", "100"},
        {"Tafel", "TextVerkleinerAnteil", "10"},
        {"Tafel", "BackgroundColor2", "0xAFEFFF"},
        {"Tafel", "BackgroundPictureName", ""},
        {"Ahnenposter", "ATMaxAnzGen", "4"},
        {"Ahnenposter", "ATStil4", "0"},
        {"Stammposter", "STStil2", "1"},
        {"Stammposter", "ZuDruckendeNF", "2"},
    };
    for (const TKeyText &k : expected) {
        // Names the row in a failure message, since the checks below are shared by the whole
        // table.
        SCOPED_TRACE(std::string(k.section) + "/" + k.key);
        // Asked separately because some expected texts are empty, such as Dateien/GedcomSzenario,
        // and an empty text alone does not show that the key was written.
        EXPECT_TRUE(ini.ValueExists(k.section, k.key));
        // Compares the stored text byte for byte, so the spelling counts too: NavigatorColor is
        // expected with small hex digits (0xdaf5fe), BackgroundColor2 with capitals (0xAFEFFF),
        // and the margin with the decimal comma of the test locale.
        EXPECT_EQ(ini.ReadString(k.section, k.key), QByteArray(k.text));
    }
    // Keys no save writes without cause.
    for (const TKeyText &k : std::initializer_list<TKeyText>{{"Common", "NV", ""},
                                                             {"Position", "Pos", ""},
                                                             {"Allgemein", "InputFormWidth", ""},
                                                             {"Druck", "Ausrichtung", ""},
                                                             {"Druck", "ZuDruckendeNF", ""},
                                                             {"Ahnenposter", "ATStil5", ""},
                                                             {"Suchen", "Name", ""}})
        EXPECT_FALSE(ini.ValueExists(k.section, k.key)) << k.section << "/" << k.key;
}

// The round trip is checked in both directions: the reloaded settings must equal the ones in
// memory, and a second save must give the same bytes. The changed fields are chosen so that each
// kind of conversion takes part: texts beyond ASCII, flags, numbers, colours, a fraction and the
// poster styles.
TEST_F(SettingsTest, WhatIsSavedLoadsBackUnchangedAndSavesByteForByte)
{
    LoadSettings();
    TSettings &s = Settings();
    s.Textbausteine.geboren = QStringLiteral("\u2605"); // needs UTF-8
    s.Textbausteine.Geburtsname = QStringLiteral("geb.");
    s.InternetSearch.MyHeritageEmail = QStringLiteral("m\u00fcller@example.org");
    s.Search.Phonetic = true;
    // Three different components, so that swapped red and blue would show. Red is the lowest byte,
    // which makes this 0x030201.
    s.Allgemein.NavigatorMaleColor = WinRGB(1, 2, 3);
    s.Allgemein.PlausiMaxAlter = 99;
    s.Druck.PersDaten = 11;
    // Held as a fraction but stored as a whole percentage, here 29. The float nearest to 0.29 lies
    // slightly below it, so cutting off the product 28.9999992 would store 28 and the value would
    // shrink with the round trip.
    s.Tafel.TextVerkleinerAnteil = 0.29f;
    s.Tafel.LineColor = clBtnFace;
    s.Ahnenposter.ATStil = AncestorPosterStyle::OwnStyle;
    s.Stammposter.STStil = 5;
    // A fresh installation saves no Common/NV key, so the field takes part in the round trip only
    // once it has a value.
    s.Common.NV = QStringLiteral("3.61");
    s.Common.NL = QStringLiteral("https://example.org/wzh.zip");
    // Has to be a copy: s refers to the global settings, which the next load fills again. Taking
    // it before the save also means that a change made by the save itself would be noticed.
    const TSettings before = s;

    ASSERT_TRUE(SaveAllSettings());
    const QByteArray first = readSettingsFile();
    LoadSettings();
    EXPECT_TRUE(Settings() == before);
    // Compared without a tolerance: 29 read from the file must give exactly the float that the
    // literal 0.29f gives.
    EXPECT_EQ(Settings().Tafel.TextVerkleinerAnteil, before.Tafel.TextVerkleinerAnteil);
    ASSERT_TRUE(SaveAllSettings());
    // Equal bytes mean that order, line ends and the spelling of values are stable, so saving
    // without a change does not alter the file.
    EXPECT_EQ(readSettingsFile(), first);
}

namespace
{

// An older user's settings file: legacy sections and keys, old colours, the
// other spelling of the descendant poster's section, values out of range, and
// sections and keys of other parts of the program.
const QByteArray legacyFile = QByteArrayLiteral("; written by an older version\r\n"
                                                "[Allgemein]\r\n"
                                                "NavigatorGenerations=9\r\n"
                                                "NavigatorColor=14811135\r\n"
                                                "NavigatorLineColor=0x808080\r\n"
                                                "NavigatorMaleColor=0XFFC0C0\r\n"
                                                "NavigatorFemaleColor=0xc0c0ff\r\n"
                                                "NavigatorUnknownColor=-16777201\r\n"
                                                "PlausiMaxAlterGeburt=70\r\n"
                                                "OpenLastUsed=0\r\n"
                                                "LastFileName=/old/family.wzh\r\n"
                                                "TBButtonVisibility2=1,0,1\r\n"
                                                "\r\n"
                                                "[Suchen]\r\n"
                                                "Eltern=0\r\n"
                                                "Zusatz=1\r\n"
                                                "Worte=1\r\n"
                                                "\r\n"
                                                "[Druck]\r\n"
                                                "GLmaxAlter=-5\r\n"
                                                "OLNurOrte=0\r\n"
                                                "OLFamName=0\r\n"
                                                "Liste=99\r\n"
                                                "ZuDruckendeNF=0\r\n"
                                                "\r\n"
                                                "[Tafel]\r\n"
                                                "TextVerkleinerAnteil=29\r\n"
                                                "LineColor=0x0000ff\r\n"
                                                "Rahmen=3\r\n"
                                                "BackgroundPictureName=missing.jpg\r\n"
                                                "\r\n"
                                                "[Ahnenposter]\r\n"
                                                "ATStil=5\r\n"
                                                "\r\n"
                                                "[StammPoster]\r\n"
                                                "STStil=3\r\n"
                                                "ZuDruckendeNF=1\r\n"
                                                "StartPos=12\r\n"
                                                "\r\n"
                                                "[Dateien]\r\n"
                                                "BackupNum=3\r\n"
                                                "Kopie=0\r\n"
                                                "Familien=D:\\Stammbaum\r\n"
                                                "\r\n"
                                                "[R\xe4nder]\r\n"
                                                "links=abc\r\n"
                                                "rechts=-1\r\n"
                                                "oben=0\r\n"
                                                "unten=1.5\r\n"
                                                "\r\n"
                                                "[Position]\r\n"
                                                "Status=2\r\n"
                                                "Pos=-50 20 1000 800\r\n"
                                                "\r\n"
                                                "[FavTags]\r\n"
                                                "INDI=BIRT,DEAT\r\n"
                                                "\r\n"
                                                "[Common]\r\n"
                                                "NV=\r\n"
                                                "NL=http://example.org/old\r\n"
                                                "\r\n");

} // namespace

// Runs the same changes twice from the same starting file, first through the five separate saves
// plus the recent-files entry, then through SaveAllSettings, and compares the bytes. A new group
// of settings has to be added to both paths, in the same order, or the results differ.
TEST_F(SettingsTest, AllSettingsGoIntoOneWriteThatLeavesTheFileAsTheSavesOneAfterTheOther)
{
    // Values ending in a blank are read back without it: the saves after the first one that
    // writes them find them so on the disk.
    const auto prepare = [&] {
        // Both passes must start from identical bytes and freshly loaded settings. The changes
        // come after the load, which would otherwise overwrite them.
        writeSettingsFile(legacyFile);
        LoadSettings();
        Settings().Textbausteine.geboren = QStringLiteral("* ");
        Settings().Allgemein.BigIcons = false;
        SetCurrentFamilyFileName(QStringLiteral("/data/family .wzh "));
    };
    // Only adds its entry to the ini object it is handed and does not write to the disk. That lets
    // the same function serve both passes: the first calls UpdateFile itself, the second leaves
    // the writing to SaveAllSettings.
    const auto recentFiles = [](TIniFile &ini) { ini.WriteString("Historie", "1", "/data/family .wzh "); };
    prepare();
    // The separate saves are called through function pointers, and each must succeed before the
    // next one runs on the file it left.
    for (bool (*save)() :
         {SavePlausiSettings, SaveSettings, SavePrintSettings, SaveToolbarSettings, SaveHtmlSettings})
        ASSERT_TRUE(save());
    // Opened only after the five saves, so that it starts from their result. The added entry
    // reaches the disk with UpdateFile.
    TIniFile recent(settingsFile());
    recentFiles(recent);
    ASSERT_TRUE(recent.UpdateFile());
    // Must be kept before the second prepare, which puts the legacy file back in place.
    const QByteArray oneAfterTheOther = readSettingsFile();

    prepare();
    // Created after prepare, because prepare writes the settings file itself and that write must
    // not be counted.
    wzhtest::FileWriteCounter writes(settingsFile());
    // Without a working watch the count below would say nothing about the save.
    ASSERT_TRUE(writes.Watching());
    ASSERT_TRUE(SaveAllSettings(recentFiles));
    // All groups and the entry added by the callback share a single write.
    EXPECT_EQ(writes.Writes(), 1);
    EXPECT_EQ(readSettingsFile(), oneAfterTheOther);
}

// Goes through load, save, load and save with the legacy file. The first block checks how old or
// impossible values are repaired in memory, the second what the save makes of the file, and the
// last that a repaired file is not changed any further.
TEST_F(SettingsTest, OlderSettingsFileLoadsWithItsRepairsAndKeepsForeignKeys)
{
    writeSettingsFile(legacyFile);
    LoadSettings();
    const TSettings &s = Settings();
    // The value is held between 5 and 7: the 9 in the file becomes 7, and a 2 becomes 5 in
    // SmallerReadingRules.
    EXPECT_EQ(s.Allgemein.NavigatorGenerations, 7);
    // The four older colours appear here in mixed spellings, decimal, 0x and 0X; 14811135, for
    // example, is 0xE1FFFF. They are replaced as a set, and whether that happens depends on the
    // fifth colour as well: with 0x123456 for NavigatorUnknownColor the same four are kept, as
    // SmallerReadingRules shows.
    EXPECT_EQ(s.Allgemein.NavigatorColor, NavigatorDefaults::Background) << "older colours are replaced";
    EXPECT_EQ(s.Allgemein.NavigatorUnknownColor, NavigatorDefaults::Unknown);
    // The file has only the older key without M or W, and its 70 serves for both limits.
    EXPECT_EQ(s.Allgemein.PlausiMaxAlterGeburtM, 70);
    EXPECT_EQ(s.Allgemein.PlausiMaxAlterGeburtW, 70);
    EXPECT_TRUE(s.Allgemein.LastFileName.isEmpty()) << "read only when OpenLastUsed is on";
    // The file has no [Search] section, so these come from [Suchen] with its own key names: Eltern
    // gives Parents, Zusatz gives Notes and Worte gives CompleteWords.
    EXPECT_FALSE(s.Search.Parents);
    EXPECT_TRUE(s.Search.Notes);
    EXPECT_TRUE(s.Search.CompleteWords);
    // [Suchen] has no key for this one, so the default stands although its neighbours come from
    // the legacy section.
    EXPECT_TRUE(s.Search.Name);
    EXPECT_EQ(s.Druck.GLmaxAlter, 0);
    // Made from two older switches: with OLNurOrte and OLFamName both 0 the choice is 2, and with
    // OLFamName at 1 it is 1. The default is 1, so the 2 shows that the old keys were really read.
    EXPECT_EQ(s.Druck.OLOption, 2);
    // Liste=99 is no usable page, so the first one is opened.
    EXPECT_EQ(s.Druck.listPageToOpen(), 0);
    EXPECT_FLOAT_EQ(s.Tafel.TextVerkleinerAnteil, 0.29f);
    // 0x0000ff is pure red, since red sits in the lowest byte.
    EXPECT_EQ(s.Tafel.LineColor, WinRGB(255, 0, 0));
    EXPECT_TRUE(s.Tafel.BackgroundPictureName.isEmpty()) << "a bare name not in TafelPics";
    EXPECT_EQ(s.Ahnenposter.ATStil, AncestorPosterStyle::CompleteKinship);
    // The older key STStil counts differently from its successor STStil2, so the 3 in the file
    // becomes 4. The style of the ancestor poster is translated from ATStil in a similar way.
    EXPECT_EQ(s.Stammposter.STStil, 4);
    EXPECT_EQ(s.Stammposter.ZuDruckendeNF, 1);
    // The file says Kopie=0, but with BackupNum=3 copies are switched on. Only with BackupNum=0
    // does the stored Kopie count, as two rows of SmallerReadingRules show.
    EXPECT_TRUE(s.Dateien.Kopie);
    // A path with a drive letter is not absolute on a system without drives, so it is dropped like
    // other relative folders.
    EXPECT_EQ(s.Dateien.Familien, documentsWurzelhain());
    // "abc" and -1 are no usable margins and become the default, written with the decimal comma of
    // the test locale. 0 is allowed, and "1.5" stays as typed although its separator is not that
    // of the locale.
    EXPECT_EQ(s.Raender, (TMarginSettings{"2,54", "2,54", "0", "1.5"}));
    // Status 2 is turned into 3 and the left edge moves from -50 to 0; the top edge and the size
    // already fit.
    EXPECT_EQ(s.Position, (TWindowPlacement{3, 0, 20, 1000, 800}));

    ASSERT_TRUE(SaveAllSettings());
    // Kept as the reference for the second round at the end of the test.
    const QByteArray first = readSettingsFile();
    const TIniFile ini = settingsIni();
    EXPECT_TRUE(first.startsWith("; written by an older version\r\n"));
    // TBButtonVisibility2 and Rahmen sit in sections that the save writes to as well, so the save
    // has to change single keys and must not rebuild a section from the settings it knows.
    EXPECT_EQ(ini.ReadString("Allgemein", "TBButtonVisibility2"), "1,0,1");
    EXPECT_EQ(ini.ReadString("FavTags", "INDI"), "BIRT,DEAT");
    EXPECT_EQ(ini.ReadString("Tafel", "Rahmen"), "3");
    EXPECT_EQ(ini.ReadString("Tafel", "TextVerkleinerAnteil"), "29");
    // The value is written anew and not copied: the file had small digits, the save of this colour
    // uses capitals.
    EXPECT_EQ(ini.ReadString("Tafel", "LineColor"), "0x0000FF");
    // The repaired value replaces the -5 on the disk.
    EXPECT_EQ(ini.ReadString("Druck", "GLmaxAlter"), "0");
    EXPECT_EQ(ini.ReadString("Druck", "ZuDruckendeNF"), "0") << "the list dialog's own key";
    // The older key is left in the file next to the two new ones, which are the ones read from now
    // on.
    EXPECT_EQ(ini.ReadString("Allgemein", "PlausiMaxAlterGeburt"), "70");
    EXPECT_EQ(ini.ReadString("Allgemein", "PlausiMaxAlterGeburtW"), "70");
    // The name was not loaded, so the save replaces /old/family.wzh with the empty text from
    // memory.
    EXPECT_EQ(ini.ReadString("Allgemein", "LastFileName"), "");
    EXPECT_EQ(ini.ReadString("Suchen", "Eltern"), "0") << "the legacy section stays as it was";
    // The value has moved to [Search], which wins over [Suchen] at the next load; that is why the
    // stale legacy section can stay.
    EXPECT_EQ(ini.ReadString("Search", "Parents"), "0");
    // Memory holds the repaired status 3 at this point, so the 2 shows that the placement was not
    // written at all.
    EXPECT_EQ(ini.ReadString("Position", "Status"), "2") << "no main window: placement untouched";
    // Both keys were in the legacy file, so the save must remove them and not merely leave them
    // out.
    EXPECT_FALSE(ini.ValueExists("Common", "NV"));
    EXPECT_FALSE(ini.ValueExists("Common", "NL"));
    // The section is searched by its exact spelling. The new key STStil2 must join the existing
    // [StammPoster]; a second section with the other spelling would split the poster's values
    // between two places.
    EXPECT_TRUE(ini.ReadSections().contains("StammPoster"));
    EXPECT_FALSE(ini.ReadSections().contains("Stammposter"));
    EXPECT_EQ(ini.ReadString("StammPoster", "STStil2"), "4");
    EXPECT_EQ(ini.ReadString("StammPoster", "StartPos"), "12");

    // The second load finds new keys beside the old ones and must prefer the new. If it translated
    // STStil=3 again, or shifted the stored 4 once more, the bytes would no longer agree.
    LoadSettings();
    ASSERT_TRUE(SaveAllSettings());
    EXPECT_EQ(readSettingsFile(), first);
}

// One small file per rule, each with just the keys that the rule needs. A new rule is added as one
// row: its name, the file and a condition on the loaded settings.
TEST_F(SettingsTest, SmallerReadingRules)
{
    // The condition is a std::function and not a plain function pointer because the last row
    // captures the fixture to ask for its default folder.
    struct TCase {
        const char *name;
        QByteArray file;
        std::function<bool(const TSettings &)> holds;
    };
    // These files end their lines with \n alone, unlike the legacy file with \r\n. In the row with
    // the UTF-8 section name, the bytes c3 a4 must lead to the same margins as the single byte e4
    // does elsewhere.
    const TCase cases[] = {
        {"Search wins over the legacy section", "[Suchen]\nWorte=1\n[Search]\nCompleteWords=0\n",
         [](const TSettings &s) { return !s.Search.CompleteWords; }},
        {"one legacy key serves siblings and children", "[Suchen]\nGeKi=0\n",
         [](const TSettings &s) { return !s.Search.Siblings && !s.Search.Children; }},
        {"no backups, copies stay on", "[Dateien]\nBackupNum=0\nKopie=1\n",
         [](const TSettings &s) { return s.Dateien.Kopie; }},
        {"no backups, copies default off", "[Dateien]\nBackupNum=0\n",
         [](const TSettings &s) { return !s.Dateien.Kopie; }},
        {"colours with only the fifth one new are kept",
         "[Allgemein]\nNavigatorColor=14811135\nNavigatorLineColor=8421504\nNavigatorMaleColor=16761024\n"
         "NavigatorFemaleColor=12632319\nNavigatorUnknownColor=0x123456\n",
         [](const TSettings &s) { return s.Allgemein.NavigatorColor == WinRGB(255, 255, 225); }},
        {"four equal colours are replaced",
         "[Allgemein]\nNavigatorColor=0\nNavigatorLineColor=0\n"
         "NavigatorMaleColor=0\nNavigatorFemaleColor=0\n",
         [](const TSettings &s) { return s.Allgemein.NavigatorFemaleColor == NavigatorDefaults::Female; }},
        {"colour digits in either case", "[Allgemein]\nHTMLColor=0xDAF5FE\nHTMLColor1=0xdaf5fe\n",
         [](const TSettings &s) {
             return s.Allgemein.HTMLColor == 0xDAF5FE && s.Allgemein.HTMLColor1 == 0xDAF5FE;
         }},
        {"generations below 5", "[Allgemein]\nNavigatorGenerations=2\n",
         [](const TSettings &s) { return s.Allgemein.NavigatorGenerations == 5; }},
        {"the new limit keys win over the legacy one",
         "[Allgemein]\nPlausiMaxAlterGeburt=70\nPlausiMaxAlterGeburtM=80\n",
         [](const TSettings &s) {
             // The fallback works for each limit by itself: M has its own key with 80, while W has
             // none and takes the 70 of the older key.
             return s.Allgemein.PlausiMaxAlterGeburtM == 80 && s.Allgemein.PlausiMaxAlterGeburtW == 70;
         }},
        {"last file read when reopening is on", "[Allgemein]\nOpenLastUsed=1\nLastFileName=/f/a.wzh\n",
         [](const TSettings &s) { return s.Allgemein.LastFileName == "/f/a.wzh"; }},
        {"newer poster style key wins", "[Ahnenposter]\nATStil=5\nATStil4=2\n",
         [](const TSettings &s) { return s.Ahnenposter.ATStil == 2; }},
        {"sibling descendants limited", "[Ahnenposter]\nATGwNichtAlleGen=1\nATGwMaxAnzGen=3\n",
         [](const TSettings &s) { return s.Ahnenposter.SiblingDescendantGenerations == 3; }},
        {"older place-list choice: family names", "[Druck]\nOLNurOrte=0\nOLFamName=1\n",
         [](const TSettings &s) { return s.Druck.OLOption == 1; }},
        {"negative picture display", "[Tafel]\nTafelbilder=-2\n",
         [](const TSettings &s) { return s.Tafel.Tafelbilder == 0; }},
        {"a font size that is no number",
         "[Schrift]\nGr\xf6\xdf"
         "e=big\n",
         [](const TSettings &s) { return s.Schrift.Groesse == "10"; }},
        {"UTF-8 spelling of a section name", "[R\xc3\xa4nder]\nlinks=3\n",
         [](const TSettings &s) { return s.Raender.links == "3"; }},
        {"recovery save every 0 minutes", "[Dateien]\nAutoSpeichernMinuten=0\n",
         [](const TSettings &s) {
             // The stored 0 is kept, but the timer gets at least one minute, 60000 ms. The next
             // row is the other end: 35791 minutes are 2147460000 ms, the last full minute that
             // fits into a signed 32-bit number, since one more would be 2147520000.
             return s.Dateien.AutoSpeichernMinuten == 0 && s.Dateien.autoSaveIntervalMs() == 60000;
         }},
        {"recovery save interval beyond a timer's range", "[Dateien]\nAutoSpeichernMinuten=100000\n",
         [](const TSettings &s) { return s.Dateien.autoSaveIntervalMs() == 35791 * 60000; }},
        {"a relative folder is not used", "[Dateien]\nAusgaben=out\n",
         [this](const TSettings &s) { return s.Dateien.Ausgaben == documentsWurzelhain(); }},
    };
    // The rows share one Settings() object, so they need a load that gives missing keys their
    // default instead of keeping the earlier value. The row where copies default to off follows
    // one that loaded Kopie=1 and would fail otherwise.
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(c.file);
        LoadSettings();
        EXPECT_TRUE(c.holds(Settings()));
    }
}

// Each folder is judged by itself: one key names a folder that is impossible to create, the other
// one that is merely missing, and the failure of the first must not touch the second.
TEST_F(SettingsTest, FolderThatCannotBeMadeFallsBackToDocuments)
{
    // A plain file where a folder level should be: the folder can never be made.
    ASSERT_TRUE(wzhtest::FolderSandbox::write(m_sandbox.root() + "/blocker", "x"));
    // Not created here, so that its existence after the load proves that the load made it.
    const QString usable = m_sandbox.root() + "/families";
    writeSettingsFile("[Dateien]\nFamilien=" + (m_sandbox.root() + "/blocker/sub").toUtf8() +
                      "\nSuchbegriffe=" + usable.toUtf8() + "\n");
    LoadSettings();
    EXPECT_EQ(Settings().Dateien.Familien, documentsWurzelhain());
    EXPECT_EQ(Settings().Dateien.Suchbegriffe, usable);
    EXPECT_TRUE(QFileInfo(usable).isDir()) << "a missing folder is created";
}

// Counterpart to the fresh installation: a small screen, a decimal point and no pictures folder
// must change the defaults that depend on them.
TEST_F(SettingsTest, EnvironmentDecidesDefaultsOfScreenAndSystem)
{
    // Starts from the fixture's environment, so everything not changed below, such as the
    // documents folder, stays valid.
    TSettingsEnvironment env = m_env;
    env.screenSize = QSize(800, 600);
    env.desktopSize = QSize(800, 600);
    env.exifOrientationDefault = false;
    env.decimalSeparator = QLatin1Char('.');
    env.picturesFolder.clear();
    // Has to come before the load, which works out the defaults from the environment.
    useEnvironment(env);
    // The unusable margin forces the default, whose text then shows the separator in use: 2.54
    // here, 2,54 in the other tests.
    writeSettingsFile("[R\xe4nder]\nlinks=abc\n");
    LoadSettings();
    EXPECT_FALSE(Settings().Allgemein.IconText);
    EXPECT_FALSE(Settings().Allgemein.ExifAdjustOrientation);
    EXPECT_EQ(Settings().Raender.links, "2.54");
    // Without a pictures folder the documents folder itself is used, not its Wurzelhain subfolder.
    EXPECT_EQ(Settings().Dateien.Bilder, env.documentsFolder);
    // The same 200 pixels less than the screen as on the large one: 800 - 200 = 600 and 600 - 200
    // = 400.
    EXPECT_EQ(Settings().Position, (TWindowPlacement{3, 100, 100, 600, 400}));
}

// Calls the conversion directly with a status and a position text, so neither a file nor a window
// is involved.
TEST_F(SettingsTest, WindowPlacementIsMovedOntoTheDesktop)
{
    struct TCase {
        int status;
        QByteArray pos;
        TWindowPlacement expected;
    };
    const QSize screen(1920, 1080);
    // The size is held between 600 x 400 and the screen: 4000 x 3000 becomes 1920 x 1080. A
    // position beyond the desktop comes back by whole desktop widths or heights: 5000 - 1920 -
    // 1920 = 1160, while 3840 - 1920 = 1920 is not beyond it and stays. Tabs and repeated blanks
    // separate numbers too. A missing height gives the minimum 400, "12px" counts as 12, and "abc"
    // ends up at the minimum width 600.
    const TCase cases[] = {
        {2, "", {3, 100, 100, 1720, 880}},
        {1, "-50 20 1000 800", {1, 0, 20, 1000, 800}},
        {1, "5000 20 1900 800", {1, 1160, 20, 1900, 800}},
        {1, "3840 2160 4000 3000", {1, 1920, 1080, 1920, 1080}},
        {3, "10 10 300 200", {3, 10, 10, 600, 400}},
        {1, "10\t10  900", {1, 10, 10, 900, 400}},
        {1, "12px 7 abc 500", {1, 12, 7, 600, 500}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.pos.constData());
        EXPECT_EQ(WindowPlacementFromSettings(c.status, c.pos, screen, screen), c.expected);
    }
}

// Follows one failure through its whole course: reported at the first save, silent at the next,
// forgotten after a successful save and then reported again. It needs an ordinary user account,
// because an administrator such as root may write in spite of the missing permission.
TEST_F(SettingsTest, ReadOnlyFileIsReportedOnceAndLeftAlone)
{
    writeSettingsFile(legacyFile);
    LoadSettings();
    // Gives the save something to write that differs from the file.
    Settings().Allgemein.BigIcons = false;
    const TSettings changed = Settings();
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::ReadGroup));

    EXPECT_FALSE(SettingsFileWritable());
    // Takes the place of the real message boxes and records their texts, so the test neither
    // blocks nor needs a user.
    TScriptedMessageBoxes boxes;
    EXPECT_FALSE(SaveAllSettings());
    // One message for the whole save, although several groups of settings are affected.
    EXPECT_EQ(boxes.Count(), 1) << boxes.Texts().join(" | ").toStdString();
    EXPECT_TRUE(boxes.LastText().contains("Wurzelhain.ini"));
    EXPECT_EQ(readSettingsFile(), legacyFile);
    EXPECT_TRUE(Settings() == changed) << "memory keeps what the user chose";
    // A different save function on purpose: the note that the failure was already reported is
    // shared by the saves.
    EXPECT_FALSE(SaveToolbarSettings());
    EXPECT_EQ(boxes.Count(), 1) << "the same failure is not reported again";

    // Writable again: the saves go through, and a later failure is reported anew.
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_TRUE(SettingsFileWritable());
    EXPECT_TRUE(SaveAllSettings());
    // The choice made while the file was locked was kept in memory and reaches the disk now.
    EXPECT_EQ(settingsIni().ReadString("Allgemein", "BigIcons"), "0");
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner));
    EXPECT_FALSE(SaveHtmlSettings());
    // The successful save in between has ended the silence, so the count goes from 1 to 2.
    EXPECT_EQ(boxes.Count(), 2);
}

// Loading falls back to defaults here, and saving them over a file that could not be read would
// destroy the user's own settings. Therefore the saves must fail and leave the path as it is.
TEST_F(SettingsTest, UnreadableFileGivesDefaultsAndIsNeverOverwritten)
{
    // A folder in place of the file: it exists but cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    LoadSettings();
    EXPECT_EQ(Settings().Dateien.BackupNum, 5);
    TScriptedMessageBoxes boxes;
    // Two different saves fail for the same reason, and together they give one message.
    EXPECT_FALSE(SavePrintSettings());
    EXPECT_FALSE(SaveSettings());
    EXPECT_EQ(boxes.Count(), 1);
    // Still a folder, so neither save removed it to put a file in its place.
    EXPECT_TRUE(QFileInfo(settingsFile()).isDir());
    QDir(settingsFile()).removeRecursively();
}

// Checks the three ways a file gets its permissions: created by a save, rewritten for a single
// key, and already present with wider permissions.
TEST_F(SettingsTest, FileHoldingTheServiceSecretIsReadableByItsOwnerOnly)
{
    // True as soon as one of the four group or other bits is set. A new QFileInfo is made for each
    // call because an existing one may keep permissions it has read before.
    const auto othersMayRead = [this] {
        return bool(QFileInfo(settingsFile()).permissions() &
                    (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
    };
    LoadSettings();
    ASSERT_TRUE(SaveSettings());
    EXPECT_FALSE(othersMayRead()) << "a new file";
    WriteIniString("InternetSearch", "MyHeritageSecret", "s3cret");
    EXPECT_FALSE(othersMayRead()) << "a single key written later";

    // Opens the file to others on purpose, so that the next save has something to tighten.
    ASSERT_TRUE(QFile::setPermissions(settingsFile(), QFile::ReadOwner | QFile::WriteOwner |
                                                          QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(SaveAllSettings());
    EXPECT_FALSE(othersMayRead()) << "an existing file made readable by others";
    // The secret was written after the load by the single-key function, so the full save must
    // leave it in place.
    EXPECT_EQ(settingsIni().ReadString("InternetSearch", "MyHeritageSecret"), "s3cret");
    // Tightening the permissions must not take the owner's own right to write.
    EXPECT_TRUE(SettingsFileWritable());
}
