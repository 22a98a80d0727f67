// Where settings, bookkeeping, shipped and user files go in the normal and the
// portable layout, the one-time move of old settings, and path joining.
#include "foundation/AppFolders.h"
#include "foundation/IniValues.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include "common/FolderSandbox.h"
#include "common/QtPrinters.h"

using wzhtest::FolderSandbox;

// The steps follow the order of lookup as folders and files appear: beside the program, then Data,
// then the settings folder once it holds a file. Data still exists at the end, so the written file
// must win over it.
TEST(AppFolders, FreshNormalInstallReadsBesideProgramAndWritesToConfigFolder)
{
    FolderSandbox box;
    EXPECT_FALSE(IsPortableMode());
    EXPECT_EQ(GetSettingsFileName(false), box.program() + "/Wurzelhain.ini");
    // No settings file has been written yet, so this is the default.
    EXPECT_EQ(ReadShowSplash(), true);

    // A "Data" folder beside the program is where reads look then.
    QDir().mkpath(box.program() + "/Data");
    EXPECT_EQ(GetSettingsFileName(false), box.program() + "/Data/Wurzelhain.ini");

    // The first write creates the product folder and a file with just that value.
    WriteIniInteger("Allgemein", "Zahl", 7);
    const QString written = box.settingsFolder() + "/Wurzelhain.ini";
    EXPECT_EQ(GetSettingsFileName(false), written);
    // The whole file is compared byte for byte, so the CRLF line ends and the blank line after the
    // section count too.
    EXPECT_EQ(FolderSandbox::read(written), QByteArray("[Allgemein]\r\nZahl=7\r\n\r\n"));
    EXPECT_FALSE(QFileInfo::exists(box.program() + "/Data/Wurzelhain.ini"))
        << "the Data folder is never written";

    EXPECT_EQ(GetAppDataFileName("WzhTemp.ini"), box.settingsFolder() + "/WzhTemp.ini");
    EXPECT_EQ(GetUserDataFilePath("EVEN_INDI"), box.home() + "/Documents/Wurzelhain/EVEN_INDI");
    EXPECT_FALSE(QFileInfo::exists(box.home() + "/Documents/Wurzelhain")) << "nothing is created";
}

// The reads have to come before the first write, because that write takes the old file away from
// beside the program.
TEST(AppFolders, SettingsBesideProgramAreReadThenMovedOnFirstWrite)
{
    FolderSandbox box;
    const QString old = box.program() + "/Wurzelhain.ini";
    ASSERT_TRUE(FolderSandbox::write(old, "[Allgemein]\nLangName=English\nOld=0x1F\n"));

    EXPECT_EQ(ReadIniString("Allgemein", "LangName", "German"), QByteArray("English"));
    // Section and key are found whatever their case, and the value is read as hexadecimal: 0x1F is
    // 1 * 16 + 15 = 31. A miss would give the default 0.
    EXPECT_EQ(ReadIniInteger("allgemein", "old", 0), 31);
    EXPECT_TRUE(QFileInfo::exists(old)) << "reading moves nothing";

    WriteIniString("Allgemein", "LangName", "German");
    const QString moved = box.settingsFolder() + "/Wurzelhain.ini";
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(ReadIniString("Allgemein", "LangName", ""), QByteArray("German"));
    EXPECT_EQ(ReadIniInteger("Allgemein", "Old", 0), 31) << "the old values came along";
    EXPECT_EQ(GetSettingsFileName(false), moved);

    // Single-setting reads: missing key, empty value, not a number.
    WriteIniString("Dateien", "Leer", "");
    WriteIniString("Dateien", "Text", "abc");
    // Only a missing key gives the default text; a key that is there with an empty value gives the
    // empty text. For a number, text that is none falls back to the default, here 5.
    EXPECT_EQ(ReadIniString("Dateien", "Fehlt", "def"), QByteArray("def"));
    EXPECT_EQ(ReadIniString("Dateien", "Leer", "def"), QByteArray(""));
    EXPECT_EQ(ReadIniInteger("Dateien", "Text", 5), 5);

    // Writing changes the stored setting alone. The flag follows at the next read, which returns
    // the stored value and sets the flag to it.
    WriteShowSplash(false);
    EXPECT_TRUE(ShowSplashFlag()) << "writing leaves the flag";
    EXPECT_FALSE(ReadShowSplash());
    EXPECT_FALSE(ShowSplashFlag());
    WriteShowSplash(true);
    // The read is needed as well: after the write alone the flag would still be false, and a later
    // test in this process could meet it so.
    ReadShowSplash();
}

TEST(AppFolders, PortableLayoutKeepsEverythingBesideProgram)
{
    FolderSandbox box(QStringLiteral("Wurzelhain-PORTABLE"), QStringLiteral("stick"));
    // Stops the test if the mode is wrong, since the paths expected below hold for the portable
    // layout only.
    ASSERT_TRUE(IsPortableMode());

    // Without a Data folder the settings lie beside the program, and stay there on writing.
    ASSERT_TRUE(FolderSandbox::write(box.program() + "/Wurzelhain.ini", "[A]\nx=1\n"));
    EXPECT_EQ(GetSettingsFileName(true), box.program() + "/Wurzelhain.ini");
    WriteIniInteger("A", "y", 2);
    EXPECT_EQ(ReadIniInteger("A", "x", 0), 1);
    EXPECT_EQ(ReadIniInteger("A", "y", 0), 2);
    EXPECT_FALSE(QFileInfo::exists(box.settingsFolder()));

    QDir().mkpath(box.program() + "/Data");
    // The folder alone decides. The test has put no settings file into Data, and the one with x
    // and y was written beside the program, yet the path switches at once.
    EXPECT_EQ(GetSettingsFileName(true), box.program() + "/Data/Wurzelhain.ini");
    EXPECT_EQ(GetAppDataFileName("WzhTemp.ini"), box.program() + "/Data/WzhTemp.ini");
    // User files stay out of Data: this one lies directly in the program folder, unlike
    // WzhTemp.ini above.
    EXPECT_EQ(GetUserDataFilePath("Rahmen.ini"), box.program() + "/Rahmen.ini");
    EXPECT_EQ(GetDefaultUserFolder(), box.program());

    QDir().mkpath(box.program() + "/App/Wurzelhain");
    // Only the folder is made here, not the language file, so the path is chosen by the folder
    // being there.
    EXPECT_EQ(GetProgramFilePath("German.lng"), box.program() + "/App/Wurzelhain/German.lng");

    // Family files are kept relative to the program folder and expanded again.
    const QString family = box.program() + "/Familien/meine.wzh";
    // The program folder at the front is replaced by a dot, so the kept path stays valid when the
    // whole folder moves.
    EXPECT_EQ(MakePortablePath(family), "./Familien/meine.wzh");
    EXPECT_EQ(MakePortablePath(box.program() + "/a.wzh"), "./a.wzh");
    SetCurrentFamilyFileName(MakePortablePath(family));
    EXPECT_EQ(GetDataFileFullPath(), family);
    // The family file name is shared state that the save folder depends on, so it is cleared for
    // the tests that follow.
    SetCurrentFamilyFileName(QString());
}

// The folders are made from the weakest to the strongest, so each new one has to displace the one
// before: program folder, share/wurzelhain, data. Made the other way round, the later steps would
// show nothing.
TEST(AppFolders, ShippedFilesAreFoundBesideTheBinFolder)
{
    FolderSandbox box;
    EXPECT_EQ(GetProgramFilePath("x.lng"), box.program() + "/x.lng");
    QDir().mkpath(box.root() + "/prog/share/wurzelhain");
    EXPECT_EQ(GetProgramFilePath("x.lng"), box.root() + "/prog/share/wurzelhain/x.lng");
    QDir().mkpath(box.root() + "/prog/data");
    EXPECT_EQ(GetProgramFilePath("x.lng"), box.root() + "/prog/data/x.lng");
}

TEST(AppFolders, TheRealProgramFindsTheBuildTreeData)
{
    // The test program runs from build/bin, whose ../data holds the language files.
    EXPECT_TRUE(QFileInfo::exists(GetProgramFilePath("German.lng")))
        << GetProgramFilePath("German.lng").toStdString();
}

TEST(AppFolders, OutputAndSaveFoldersFollowPresetsAndOpenFile)
{
    FolderSandbox box;
    // Presets outlive a single call, so the test starts and ends with empty ones; with these the
    // output folder is the one under Documents.
    SetFolderPresets({});
    EXPECT_EQ(GetOutputFolder(), box.home() + "/Documents/Wurzelhain");
    SetFolderPresets({"/out", "/fam", false});
    SetCurrentFamilyFileName("/data/fam/x.wzh");
    EXPECT_EQ(GetOutputFolder(), "/out");
    EXPECT_EQ(GetSaveFolder(), "/fam");
    // With the last value true the open file's folder goes before both presets. Without an open
    // file the preset counts again, as the /fam below shows.
    SetFolderPresets({"/out", "/fam", true});
    EXPECT_EQ(GetOutputFolder(), "/data/fam");
    EXPECT_EQ(GetSaveFolder(), "/data/fam");
    SetCurrentFamilyFileName(QString());
    EXPECT_EQ(GetSaveFolder(), "/fam");
    SetFolderPresets({});
}

TEST(AppFolders, BetaBuildsUseTheirOwnSettingsFile)
{
    // The word beta is found in any case and with or without a space before it. The result is a
    // bare name, to which GetIniFileName adds folder and extension.
    EXPECT_EQ(SettingsBaseNameFor("3.60"), "Wurzelhain");
    EXPECT_EQ(SettingsBaseNameFor("3.61 BETA 2"), "Wurzelhain-Beta");
    FolderSandbox box;
    EXPECT_EQ(GetIniFileName(SettingsBaseNameFor("4.0beta"), false), box.program() + "/Wurzelhain-Beta.ini");
}

TEST(AppFolders, CombinePath)
{
    // One separator joins the parts, and inner "./" steps drop out; a leading one stays only if
    // the folder is empty. Backslashes are kept unless a slash occurs too: "C:\\A/B" with "c"
    // becomes "C:/A/B/c". The double slash after a web scheme survives.
    const struct {
        const char *folder, *name, *expected;
    } cases[] = {
        {"/data/", "/x.ini", "/data/x.ini"},
        {"/data", "x.ini", "/data/x.ini"},
        {"", "./a/./b", "./a/b"},
        {"/a/./b", "./c", "/a/b/c"},
        {"C:\\Data\\", "\\x.ini", "C:\\Data\\x.ini"},
        {"C:\\Data", "x.ini", "C:\\Data\\x.ini"},
        {"", ".\\a\\.\\b", ".\\a\\b"},
        {"C:\\A/B", "c", "C:/A/B/c"},
        {"http://example.org/dir", "pic.jpg", "http://example.org/dir/pic.jpg"},
        {"https://example.org/dir/", "/pic.jpg", "https://example.org/dir/pic.jpg"},
    };
    // All cases share one line, so the message names the inputs that failed.
    for (const auto &c : cases)
        EXPECT_EQ(CombinePath(c.folder, c.name), c.expected) << c.folder << " + " << c.name;
}

namespace
{

// The link's folder is made first, as QFile::link creates no folders. A failed ASSERT_TRUE leaves
// this helper only, not the calling test.
void makeLink(const QString &target, const QString &link)
{
    QDir().mkpath(QFileInfo(link).absolutePath());
    ASSERT_TRUE(QFile::link(target, link)) << link.toStdString();
}

} // namespace

TEST(AppFolders, RemovableDevicesFromSysfs)
{
    // A fake sysfs: a SATA disk, a USB stick that calls itself fixed, a card
    // reader that says removable, and an encrypted volume on the USB stick.
    QTemporaryDir dir;
    const QString sys = dir.path();
    const QString sata = sys + "/devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda";
    // Its removable file says 0 just like that of the SATA disk, which leaves the device path,
    // with usb2 in it, to tell them apart.
    const QString usb =
        sys + "/devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb";
    const QString mmc = sys + "/devices/platform/mmc0/mmc_host/mmc0/mmc0:0001/block/mmcblk0";
    const QString dm = sys + "/devices/virtual/block/dm-0";
    for (const QString &disk : {sata, usb, mmc}) {
        QDir().mkpath(disk);
        FolderSandbox::write(disk + "/removable", disk == mmc ? "1\n" : "0\n");
    }
    // The partitions get no removable file of their own, so a partition has to be judged by the
    // disk folder above it.
    FolderSandbox::write(sata + "/sda1/partition", "1\n");
    FolderSandbox::write(usb + "/sdb1/partition", "1\n");
    QDir().mkpath(dm + "/slaves");
    FolderSandbox::write(dm + "/removable", "0\n");
    makeLink(sata + "/sda1", sys + "/class/block/sda1");
    makeLink(usb + "/sdb1", sys + "/class/block/sdb1");
    makeLink(mmc, sys + "/class/block/mmcblk0");
    makeLink(dm, sys + "/class/block/dm-0");
    // The volume's own removable file says 0 and its path is virtual, so the answer for dm-0 can
    // only come through this link to the stick's partition.
    makeLink(usb + "/sdb1", dm + "/slaves/sdb1");

    EXPECT_FALSE(IsRemovableBlockDevice(sys, "sda1"));
    EXPECT_TRUE(IsRemovableBlockDevice(sys, "sdb1")) << "USB-attached counts although it says fixed";
    EXPECT_TRUE(IsRemovableBlockDevice(sys, "mmcblk0"));
    EXPECT_TRUE(IsRemovableBlockDevice(sys, "dm-0")) << "judged by the device below it";
    // Neither sr0 nor nvme9n1 is in the tree: the first counts as removable by its name, the other
    // as fixed.
    EXPECT_TRUE(IsRemovableBlockDevice(sys, "sr0"));
    EXPECT_FALSE(IsRemovableBlockDevice(sys, "nvme9n1"));

    // The folder of the tests lies on a fixed drive on any build machine.
    EXPECT_FALSE(IsOnRemovableDrive(QDir::tempPath()));
}
