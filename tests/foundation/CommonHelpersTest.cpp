// Version comparison, file listing and sizes, and the small text helpers.
#include "foundation/CommonHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Versions, Comparisons)
{
    struct Case {
        const char *version, *minimum;
        bool atLeast;
    };
    // The part after the first dot compares as a decimal fraction, not as a whole number: 3.10 is
    // below 3.7, and 3.7 is above 3.60. The major number compares by value, so 10.0 is above 6.2.
    // An empty minimum is met even by an empty version.
    const Case cases[] = {
        {"6.1", "6.2", false},    {"6.2", "6.2", true},   {"10.0", "6.2", true}, {"6.1", "", true},
        {"", "", true},           {"", "6.2", false},     {"beta", "1", false},  {"6.2.9200", "6.2", true},
        {"5.1 SP3", "5.1", true}, {"3.10", "3.7", false}, {"3.7", "3.60", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsVersionAtLeast(c.version, c.minimum), c.atLeast) << c.version << " >= " << c.minimum;

    // These results depend on the program's own version: 3.60 must not count as newer and 3.61
    // must, so raising that version needs new values here.
    EXPECT_TRUE(IsNewerThanProgramVersion("3.61"));
    EXPECT_TRUE(IsNewerThanProgramVersion("3.7"));
    EXPECT_TRUE(IsNewerThanProgramVersion("4"));
    EXPECT_FALSE(IsNewerThanProgramVersion("3.60"));
    EXPECT_FALSE(IsNewerThanProgramVersion("3.6"));
    EXPECT_FALSE(IsNewerThanProgramVersion("3.6.1"));
    EXPECT_FALSE(IsNewerThanProgramVersion("3.10"));
    EXPECT_FALSE(IsNewerThanProgramVersion(""));
    EXPECT_FALSE(IsNewerThanProgramVersion("beta"));
    EXPECT_TRUE(IsVersionAtLeast(GetWindowsVersionString(), "6.2"));
}

TEST(Versions, Extraction)
{
    // Reading stops at the first character that is neither digit nor dot, so a leading letter
    // leaves nothing.
    EXPECT_EQ(ExtractVersionDigits("3.6.1beta"), QByteArray("3.6.1"));
    EXPECT_EQ(ExtractVersionDigits("v3"), QByteArray());
    // The third part is cut off and the outer blanks are skipped; the separator stays as given.
    EXPECT_EQ(ExtractVersionNumber(" 3,6,1 ", ','), QByteArray("3,6"));
    EXPECT_EQ(ExtractVersionNumber("3.6x", '.'), QByteArray("3.6"));
    EXPECT_EQ(ExtractVersionNumber("x3", '.'), QByteArray());
}

TEST(Files, ListAndSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An upper-case ending and a leading dot must both match *.lng, hence the count of 3 below.
    // Each QFile closes at the end of its pass, so its three bytes are written before a size is
    // asked for.
    for (const char *name : {"English.lng", "German.LNG", ".hidden.lng", "notes.txt"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("abc");
    }
    // The old entry shows that the list is replaced, not added to.
    QStringList list{"stale"};
    EXPECT_EQ(ListFilesByMask(list, dir.filePath("*.lng")), 3);
    list.sort();
    EXPECT_EQ(list, (QStringList{".hidden.lng", "English.lng", "German.LNG"}));
    EXPECT_EQ(ListFilesByMask(list, dir.path().replace('/', '\\') + "\\*.txt"), 1);
    EXPECT_EQ(ListFilesByMask(list, dir.filePath("*.xyz")), 0);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(ListFilesByMask(list, dir.filePath("missing/*")), 0);

    EXPECT_EQ(GetFileSizeByName(dir.filePath("notes.txt")), 3);
    // An empty file gives 0, which keeps it apart from the -1 for a missing path or a directory.
    QFile empty(dir.filePath("empty"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(GetFileSizeByName(dir.filePath("empty")), 0);
    EXPECT_EQ(GetFileSizeByName(dir.filePath("missing")), -1);
    EXPECT_EQ(GetFileSizeByName(dir.path()), -1);
}

TEST(DisplayHelpers, NumbersAndEmptyTexts)
{
    // Grouping starts at five digits, and the negative number below stays ungrouped.
    EXPECT_EQ(FormatNumberGroupedBlank(9999), QString("9999"));
    EXPECT_EQ(FormatNumberGroupedBlank(12345), QString("12 345"));
    EXPECT_EQ(FormatNumberGroupedBlank(1234567), QString("1 234 567"));
    EXPECT_EQ(FormatNumberGroupedBlank(100000), QString("100 000"));
    EXPECT_EQ(FormatNumberGroupedBlank(-123456), QString("-123456"));
    EXPECT_EQ(FormatNumberGrouped(9223372036854775807LL, '.'), QString("9.223.372.036.854.775.807"));
    EXPECT_EQ(TextOrEllipsis("  "), QString("..."));
    EXPECT_EQ(TextOrEllipsis(" a "), QString(" a "));
    EXPECT_EQ(UpperFirstChar(QString::fromUtf8("ärger")), QString::fromUtf8("Ärger"));
    EXPECT_EQ(UpperFirstChar(QString()), QString());
}
