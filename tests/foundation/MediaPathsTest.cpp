// Media folders of family files, the search for moved media files, unique names and the
// comparisons of media paths.
#include "foundation/MediaPaths.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include "common/MediaFixtures.h"

using namespace wzhtest;

namespace
{

class MediaPathsTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }
    QString touch(const QString &relative, const QByteArray &bytes = "x") const
    {
        const QString p = path(relative);
        EXPECT_TRUE(writeBytes(p, bytes));
        return p;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(MediaPathsTest, MediaFolderBesideTheFamilyFile)
{
    const TMediaFolders none;
    const QString family = path("F/Meier.wzh");
    QDir().mkpath(path("F"));
    EXPECT_EQ(MediaFolderWith(family, false, none), path("F/Meier Media"));
    EXPECT_FALSE(QFileInfo::exists(path("F/Meier Media")));
    EXPECT_EQ(MediaFolderWith(family, true, none), path("F/Meier Media"));
    EXPECT_TRUE(QFileInfo(path("F/Meier Media")).isDir());

    // An existing "<title>.pics" folder wins, also spelled in another case.
    QDir().mkpath(path("F/meier.PICS"));
    EXPECT_EQ(MediaFolderWith(family, true, none), path("F/meier.PICS"));

    EXPECT_EQ(MediaFolderWith(path("F/a.b.wzh"), false, none), path("F/a.b Media"));
    EXPECT_EQ(MediaFolderWith(QString(), true, none), ""); // no family file, no folder
    // A family path written the Windows way.
    EXPECT_EQ(MediaFolderWith(path("F\\Meier.wzh"), false, none), path("F/meier.PICS"));
}

TEST_F(MediaPathsTest, MediaFolderFallbacksWhenItCannotBeMade)
{
    touch("G/Kurz Media"); // a file blocks the folder
    const QString family = path("G/Kurz.wzh");
    TMediaFolders folders{path("Setting"), false, path("Pictures"), path("Documents"), path("Program")};
    EXPECT_EQ(MediaFolderWith(family, true, folders), path("Setting"));
    folders.picturesSettingRemovable = true;
    EXPECT_EQ(MediaFolderWith(family, true, folders), path("Pictures"));
    folders.userPictures.clear();
    EXPECT_EQ(MediaFolderWith(family, true, folders), path("Documents"));
    folders.userDocuments.clear();
    EXPECT_EQ(MediaFolderWith(family, true, folders), path("G"));
}

TEST_F(MediaPathsTest, FindingLinkedFiles)
{
    const QString family = path("F/Meier.wzh");
    const TMediaFolders folders{path("Setting"), false, path("Pictures"), path("Documents"), path("Program")};
    touch("F/Meier.wzh");
    const struct {
        const char *file;      // created below the temporary folder; empty: none
        const char *name;      // name part of the link
        const char *folder;    // folder part ("@" stands for the temporary folder)
        const char *altFolder; // alternative folder
        const char *expected;  // "@..." a path, else the exact text
    } cases[] = {
        {"", "http://example.org/a.jpg", "", "", "http://example.org/a.jpg"},
        {"", "mailto:anna@example.org", "", "", "mailto:anna@example.org"},
        {"", "a.jpg", "http://example.org/bilder", "", "http://example.org/bilder/a.jpg"},
        {"", "a.jpg", "", "https://example.org/bilder/", "https://example.org/bilder/a.jpg"},
        {"", "", "http://example.org/bilder/", "", "http://example.org/bilder/"},
        {"", "", "@/F/", "", ""},
        {"X/direkt.jpg", "direkt.jpg", "@/X/", "", "@/X/direkt.jpg"},
        {"Y/alt.jpg", "alt.jpg", "@/gone/", "@/Y/", "@/Y/alt.jpg"},
        // Windows links read with backslashes as separators, relative to the family folder.
        {"F/Bilder/rel.jpg", "rel.jpg", ".\\Bilder\\", "", "@/F/Bilder/rel.jpg"},
        {"F/Fotos/alt2.jpg", "alt2.jpg", "", ".\\Fotos\\", "@/F/Fotos/alt2.jpg"},
        // A link from another computer, found by its last folder name, without regard to case.
        {"F/Bilder/oma.jpg", "Oma.JPG", "C:\\Daten\\BILDER\\", "", "@/F/Bilder/oma.jpg"},
        // A moved file: its old folder is gone, its folder name lies beside the family file.
        {"F/Hochzeit/paar.jpg", "paar.jpg", "@/old/place/Hochzeit/", "", "@/F/Hochzeit/paar.jpg"},
        // The folders named after the family file and the general folders, in order.
        {"F/beside.jpg", "beside.jpg", "@/gone/", "", "@/F/beside.jpg"},
        {"F/Meier Media/m.jpg", "m.jpg", "", "", "@/F/Meier Media/m.jpg"},
        {"F/Meier.pics/p.jpg", "p.jpg", "", "", "@/F/Meier.pics/p.jpg"},
        {"F/Meier_Photos/q.jpg", "q.jpg", "", "", "@/F/Meier_Photos/q.jpg"},
        {"F/Meier/r.jpg", "r.jpg", "", "", "@/F/Meier/r.jpg"},
        {"Setting/s.jpg", "s.jpg", "", "", "@/Setting/s.jpg"},
        {"Setting/Meier/s2.jpg", "s2.jpg", "", "", "@/Setting/Meier/s2.jpg"},
        {"Program/prog.jpg", "prog.jpg", "", "", "@/Program/prog.jpg"},
        {"Pictures/Meier/u.jpg", "u.jpg", "", "", "@/Pictures/Meier/u.jpg"},
        {"Documents/d.jpg", "d.jpg", "", "", "@/Documents/d.jpg"},
        {"", "nirgends.jpg", "@/F/", "@/Y/", ""},
    };
    const auto expand = [this](const char *text) {
        QString s = QString::fromUtf8(text);
        return s.startsWith(u'@') ? m_dir.path() + s.mid(1) : s;
    };
    for (const auto &c : cases) {
        if (*c.file)
            touch(c.file);
        EXPECT_EQ(FindMediaFileWith(c.name, expand(c.folder), expand(c.altFolder), family, folders),
                  expand(c.expected))
            << c.name << " in " << c.folder;
    }
}

TEST_F(MediaPathsTest, NothingIsSoughtInTheProcessFolder)
{
    touch("cwd/lose.jpg");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(path("cwd"));
    EXPECT_EQ(FindMediaFileWith("lose.jpg", "", "", "", {}), "");
    EXPECT_EQ(FindMediaFileWith("lose.jpg", "Bilder\\", "", "", {}), "");
    QDir::setCurrent(previous);
    EXPECT_EQ(FindPathIgnoringCase("cwd/lose.jpg"), "");
    EXPECT_EQ(FindPathIgnoringCase(path("CWD/LOSE.jpg")), path("cwd/lose.jpg"));
}

TEST_F(MediaPathsTest, UniqueNamesAndSameFiles)
{
    const QString a = touch("U/a.jpg", "one");
    EXPECT_EQ(GetUniqueFileName(path("U/b.jpg")), path("U/b.jpg"));
    EXPECT_EQ(GetUniqueFileName(a), path("U/a(2).jpg"));
    touch("U/a(2).jpg");
    EXPECT_EQ(GetUniqueFileName(a), path("U/a(3).jpg"));
    touch("U/README");
    EXPECT_EQ(GetUniqueFileName(path("U/README")), path("U/README(2)"));
    touch("U/x.y.png");
    EXPECT_EQ(GetUniqueFileName(path("U/x.y.png")), path("U/x.y(2).png"));

    const QString same = touch("V/other-name.jpg", "one");
    const QString differs = touch("V/a.jpg", "two");
    EXPECT_TRUE(IsSameMediaFile(a, a));
    EXPECT_TRUE(IsSameMediaFile(a, same));
    EXPECT_FALSE(IsSameMediaFile(a, differs));                        // same name, other bytes
    EXPECT_TRUE(IsSameMediaFile(path("M1/x.jpg"), path("M2/x.jpg"))); // both missing, same name
    EXPECT_FALSE(IsSameMediaFile(path("M1/x.jpg"), a));
}

TEST_F(MediaPathsTest, PathComparisonAndAge)
{
    const struct {
        const char *a, *b;
        bool same;
    } cases[] = {
        {"C:\\Daten\\.\\Bilder", "c:\\daten\\bilder", true},
        {"/home/anna/./Bilder/", "/home/anna/Bilder", true},
        {"/home/anna/Bilder", "/home/anna/Bilder2", false},
        {"", "", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSamePath(c.a, c.b), c.same) << c.a << " / " << c.b;

    const QString old = touch("alt.txt");
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-10).addSecs(-60),
                                 QFileDevice::FileModificationTime));
    file.close();
    EXPECT_TRUE(IsFileOlderThanDays(old, 9));
    EXPECT_FALSE(IsFileOlderThanDays(old, 10));
    EXPECT_FALSE(IsFileOlderThanDays(path("missing"), 0));
}
