// Phonetic codes: names that sound alike share a code; rule scanning and rule lists.
#include "foundation/Phonem.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Phonem, NamesThatSoundAlikeShareACode)
{
    const TPhonem ph;
    struct Group {
        const char *code;
        std::vector<const char *> names;
    };
    const Group groups[] = {
        {"MYR", {"Meier", "Meyer", "Maier", "Mayer", "MEIER", "Meyr", "Mayr", "Maierr"}},
        {"SHMYD", {"Schmidt", "Schmitt", "  schmidt ", "Schmid", "Schmit"}},
        {"VYSHR", {"Fischer", "Vischer", "Fisher"}},
        {"MYLR", {"M\xFCller", "Mueller", "M\xFCler"}},
        {"VYLYB", {"Philipp", "Filip", "Phillip"}},
        {"HOVMAM", {"Hoffmann", "Hofmann", "Hofman"}},
    };
    for (const Group &g : groups) {
        for (const char *name : g.names) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ph.Phonemize(QByteArray(name)), QByteArray(g.code));
        }
    }
    // Different names keep different codes.
    EXPECT_NE(ph.Phonemize("Schulz"), ph.Phonemize("Schmidt"));
    EXPECT_NE(ph.Phonemize("Meier"), ph.Phonemize("Mahler"));
}

TEST(Phonem, EmptyHyphenAndWideInput)
{
    const TPhonem ph;
    EXPECT_TRUE(ph.Phonemize("").isEmpty());
    EXPECT_TRUE(ph.Phonemize(" \t ").isEmpty());
    // The hyphen goes by the first rule before any other rule runs.
    EXPECT_EQ(ph.Phonemize("Jean-Luc"), ph.Phonemize("JeanLuc"));
    EXPECT_EQ(ph.PhonemizeWide(QString::fromUtf8("Müller")), QByteArray("MYLR"));
    EXPECT_EQ(ph.PhonemizeWide(QString::fromUtf8("Łukasiewicz")), ph.Phonemize("Lukasiewicz"));
    EXPECT_EQ(ph.PhonemizeWide(QString::fromUtf8("Dvořák")), ph.Phonemize("Dvorak"));
}

TEST(Phonem, RemoveDuplicates)
{
    const std::pair<const char *, const char *> cases[] = {
        {"MMMEEM", "MEM"}, {"SCHMITT", "SCHMIT"}, {"", ""}, {"A", "A"}, {"AAB", "AB"}};
    for (const auto &[in, out] : cases) {
        QByteArray t(in);
        TPhonem::RemoveDuplicates(t);
        EXPECT_EQ(t, QByteArray(out)) << in;
    }
}

TEST(Phonem, ReplaceScansOnce)
{
    struct Case {
        const char *text, *from, *to, *result;
    };
    const Case cases[] = {
        {"SCHMIDT", "DT", "T", "SCHMIT"},
        {"XXY", "XY", "Z", "XXY"}, // the breaking character does not restart a match
        {"ABAB", "AB", "C", "CC"}, // shorter: every reached occurrence is replaced
        {"AXAXAX", "AX", "", ""},  // shorter by two: no occurrence is passed over
        {"AB", "A", "AA", "AAB"},  // longer: the inserted text is not scanned again
        {"ST", "S", "SS", "SST"},
        {"KAKA", "K", "C", "CACA"}, // same length, in place
        {"", "A", "B", ""},
    };
    for (const Case &c : cases) {
        QByteArray t(c.text);
        TPhonem::PhonemReplace(t, c.from, c.to);
        EXPECT_EQ(t, QByteArray(c.result)) << c.text << " " << c.from << "=" << c.to;
    }
}

// Rules whose replacements are longer than their patterns multiply the code with every rule:
// the code is cut at 4096 characters, so forty such rules still code at once.
TEST(Phonem, GrowingRulesAreCutAtTheLongestCode)
{
    TPhonem ph;
    ph.Rules() = QList<QByteArray>(40, QByteArray("A=AAAAAAAAAA"));
    EXPECT_EQ(ph.Phonemize("Anna"), QByteArray(4096, 'A')); // "ANA", the A before the N grown past the cut
}

TEST(Phonem, EmptyPatternRaises)
{
    TPhonem ph;
    ph.Rules().append("=X");
    try {
        ph.Phonemize("Meier");
        FAIL() << "no error";
    } catch (const EPhonemError &e) {
        EXPECT_STREQ(e.what(), "An empty string cannot be matched:\r\n=X");
    }
    EXPECT_TRUE(ph.Phonemize("").isEmpty()); // nothing to code, nothing raised

    TPhonem eq;
    eq.Rules() = {"==X"};
    EXPECT_EQ(eq.Phonemize("a=b=c"), QByteArray("AXBXC"));
}

TEST(Phonem, CleanupAndLoading)
{
    TPhonem ph;
    ph.Rules() = {"# comment", "; comment", "XYZ", "", " A=B ", "  ", "C=", "\t==Q"};
    ph.CleanupList();
    EXPECT_EQ(ph.Rules(), (QList<QByteArray>{"A=B", "C=", "==Q"}));

    QByteArray data("# my rules\r\nPH=F\r\nTH=T\nY=I\rno rule\n");
    QBuffer buffer(&data);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ph.LoadFromStream(buffer));
    EXPECT_EQ(ph.Rules(), (QList<QByteArray>{"PH=F", "TH=T", "Y=I"}));
    EXPECT_EQ(ph.Phonemize("Phythe"), QByteArray("FITHE").replace("TH", "T"));

    QTemporaryDir dir;
    const QString path = dir.filePath("rules.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("SS=S\n");
    f.close();
    ASSERT_TRUE(ph.LoadFromFile(path));
    EXPECT_EQ(ph.Rules(), QList<QByteArray>{"SS=S"});
    EXPECT_FALSE(ph.LoadFromFile(dir.filePath("missing.txt")));
    EXPECT_EQ(ph.Rules(), QList<QByteArray>{"SS=S"});
}

TEST(Phonem, InputProperty)
{
    TPhonem ph;
    EXPECT_TRUE(ph.Input().isEmpty());
    ph.SetInput("Schmitt");
    EXPECT_EQ(ph.Input(), QByteArray("Schmitt"));
    EXPECT_EQ(ph.InputPhonem(), QByteArray("SHMYD"));
    EXPECT_EQ(ph.Rules().size(), 63);
}
