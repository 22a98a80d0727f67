// The in-memory INI file: parsing, lookups, number forms and safe writing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/IniFile.h"
#include "common/TestSupport.h"

#include "common/QtPrinters.h"

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

TEST(IniFile, KeepsOrderAndCommentsAndWritesWholeFileBack)
{
    TIniFile ini;
    ini.LoadFromBytes("\xEF\xBB\xBF; head comment\n"
                      "orphan=ignored\n"
                      "[Zeta]\r\n"
                      "  b = 2 \r\n"
                      "; note about a\n"
                      "a=1\n"
                      "\n"
                      "[Alpha]\r"
                      "x=\r"
                      "bare line\n");
    EXPECT_EQ(ini.ReadSections(), (QList<QByteArray>{"Zeta", "Alpha"}));
    EXPECT_EQ(ini.ReadSection("zeta"), (QList<QByteArray>{"b", "a"}));
    EXPECT_EQ(ini.ReadString("ZETA", "B", "?"), QByteArray(" 2"));
    EXPECT_EQ(ini.ReadSectionValues("alpha"), (QList<QByteArray>{"x=", "bare line"}));

    ini.WriteString("alpha", "New", "v");
    ini.WriteString("Third", "k", "line1\nline2");
    EXPECT_EQ(ini.ToBytes(), QByteArray("; head comment\r\n"
                                        "[Zeta]\r\nb= 2\r\n; note about a\r\na=1\r\n\r\n"
                                        "[Alpha]\r\nx=\r\nbare line\r\nNew=v\r\n\r\n"
                                        "[Third]\r\nk=line1 line2\r\n\r\n"));
}

TEST(IniFile, NamesIgnoreCaseFirstDuplicateWinsAndSectionsMerge)
{
    TIniFile ini;
    ini.LoadFromBytes("[S]\nKey=first\nkey=second\n[Other]\nq=1\n[s]\nlate=3\n"
                      "[R\xC3\xA4nder]\nl=5\n");
    EXPECT_EQ(ini.ReadString("s", "KEY"), QByteArray("first"));
    EXPECT_EQ(ini.ReadString("S", "late"), QByteArray("3"));
    EXPECT_EQ(ini.ReadSections().size(), 3);
    // UTF-8 and Windows-1252 spellings of a section name with an umlaut, any case.
    EXPECT_EQ(ini.ReadInteger("R\xC3\x84NDER", "L", 0), 5);
    EXPECT_EQ(ini.ReadInteger("R\xE4nder", "l", 0), 5);

    ini.WriteString("s", "KEY", "changed");
    EXPECT_EQ(ini.ReadString("S", "key"), QByteArray("changed"));
    ini.DeleteKey("S", "key");
    EXPECT_FALSE(ini.ValueExists("S", "Key")) << "a duplicate must not resurface after deleting";
    ini.EraseSection("OTHER");
    EXPECT_FALSE(ini.SectionExists("other"));
    EXPECT_EQ(ini.ReadString("s", "late"), QByteArray("3"));
}

TEST(IniFile, LanguageModeTrimsValues)
{
    TIniFile settings(IniReadMode::Settings);
    TIniFile language(IniReadMode::LanguageFile);
    const QByteArray text = "[ $CONSTANTS ]\n  Hello =  Hallo Welt  \n";
    settings.LoadFromBytes(text);
    language.LoadFromBytes(text);
    EXPECT_EQ(language.ReadString("$CONSTANTS", "hello"), QByteArray("Hallo Welt"));
    EXPECT_EQ(settings.ReadString("$constants", "HELLO"), QByteArray("  Hallo Welt"));
}

TEST(IniFile, NumbersBooleansAndColours)
{
    TIniFile ini;
    ini.LoadFromBytes("[N]\nhex=0x1F\nHEX=0X1f\ndollar=$FF\nneg=-12\nabc=abc\nempty=\nbig=99999999999\n"
                      "on=1\noff=0\nseven=7\nyes=true\n"
                      "sys=-16777211\nsysHex=0xFF000005\nred=255\nredHex=0x000000FF\nfloat=1,5\n");
    struct Case {
        const char *key;
        int def;
        int expected;
    };
    const Case cases[] = {{"hex", 0, 31},    {"dollar", 0, 255}, {"neg", 0, -12},    {"abc", 42, 42},
                          {"empty", 42, 42}, {"big", 7, 7},      {"missing", -3, -3}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.ReadInteger("n", c.key, c.def), c.expected) << c.key;
    EXPECT_EQ(ini.ReadInt64("n", "big", 0), 99999999999LL);

    EXPECT_TRUE(ini.ReadBool("N", "on", false));
    EXPECT_FALSE(ini.ReadBool("N", "off", true));
    EXPECT_TRUE(ini.ReadBool("N", "seven", false));
    EXPECT_FALSE(ini.ReadBool("N", "yes", false)) << "not a number reads as the default";
    EXPECT_TRUE(ini.ReadBool("N", "missing", true));

    EXPECT_EQ(ini.ReadColor("N", "sys", 0), 0xFF000005u);
    EXPECT_EQ(ini.ReadColor("N", "sysHex", 0), 0xFF000005u);
    EXPECT_EQ(ini.ReadColor("N", "redHex", 0), 0xFFu);
    EXPECT_EQ(ini.ReadColor("N", "abc", 0x00112233u), 0x00112233u);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "float", 0), 1.5);

    ini.WriteBool("W", "b", true);
    ini.WriteColor("W", "c", 0xFF000005u);
    ini.WriteFloat("W", "f", 0.1);
    EXPECT_EQ(ini.ReadString("W", "b"), QByteArray("1"));
    EXPECT_EQ(ini.ReadString("W", "c"), QByteArray("-16777211"));
    EXPECT_EQ(ini.ReadColor("W", "c", 0), 0xFF000005u);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("W", "f", 0), 0.1);
}

TEST(IniFile, UpdateFileRoundTripsAndNeverDestroysUnreadableFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    {
        TIniFile missing(path);
        EXPECT_FALSE(missing.loadFailed());
        missing.WriteInteger("Allgemein", "X", 5);
        ASSERT_TRUE(missing.UpdateFile());
    }
    EXPECT_EQ(readAll(path), QByteArray("[Allgemein]\r\nX=5\r\n\r\n"));
    TIniFile again(path);
    EXPECT_EQ(again.ReadInteger("allgemein", "x", 0), 5);

    // A folder that does not exist: failure is reported, nothing is created.
    TIniFile nowhere(dir.filePath(QStringLiteral("no/such/dir/x.ini")));
    nowhere.WriteInteger("a", "b", 1);
    EXPECT_FALSE(nowhere.UpdateFile());
}

TEST(IniFile, UnreadableFileIsNeverOverwritten)
{
    QTemporaryDir dir;
    // A file that exists but cannot be read must not be replaced by a nearly empty one.
    const QString locked = dir.filePath(QStringLiteral("locked.ini"));
    ASSERT_TRUE(writeAll(locked, "[Keep]\nall=of this\n"));
    QFile::setPermissions(locked, QFileDevice::WriteOwner);
    TIniFile unreadable(locked);
    if (!unreadable.loadFailed())
        return wzhtest::NoteUnchecked("running with rights that read any file");
    unreadable.WriteString("Keep", "new", "1");
    EXPECT_FALSE(unreadable.UpdateFile());
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(locked), QByteArray("[Keep]\nall=of this\n"));
}
