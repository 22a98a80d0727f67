// Code page tables and converters: exact round trips, loss detection, named code pages.
#include "platform/CodePages.h"

#include <QSet>

#include <gtest/gtest.h>

namespace
{

QByteArray allBytes()
{
    QByteArray b(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i)
        b[i] = static_cast<char>(i);
    return b;
}

} // namespace

TEST(CodePages, TabledCodePagesRoundTripEveryByte)
{
    for (int cp : {1252, 850, 437, 10000}) {
        SCOPED_TRACE(cp);
        const QString wide = DecodeCodePage(allBytes(), cp);
        ASSERT_EQ(wide.size(), 256);
        // Distinct characters for distinct bytes, and back to the same bytes.
        EXPECT_EQ(QSet<QChar>(wide.begin(), wide.end()).size(), 256);
        bool lossless = false;
        EXPECT_EQ(EncodeCodePage(wide, cp, &lossless), allBytes());
        EXPECT_TRUE(lossless);
    }
}

TEST(CodePages, KnownCharactersOfEachTable)
{
    struct Case {
        int cp;
        unsigned char byte;
        char16_t ch;
    };
    const Case cases[] = {
        {1252, 0x80, 0x20AC}, {1252, 0x81, 0x0081},  {1252, 0x8D, 0x008D},  {1252, 0x8F, 0x008F},
        {1252, 0x90, 0x0090}, {1252, 0x9D, 0x009D},  {1252, 0x9F, 0x0178},  {1252, 0xFC, 0x00FC},
        {850, 0x81, 0x00FC},  {850, 0x9B, 0x00F8},   {850, 0xE1, 0x00DF},   {437, 0x9B, 0x00A2},
        {437, 0xE1, 0x00DF},  {10000, 0x8A, 0x00E4}, {10000, 0xA7, 0x00DF}, {10000, 0x41, u'A'},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.cp) + " " + std::to_string(c.byte));
        const QByteArray b(1, static_cast<char>(c.byte));
        EXPECT_EQ(DecodeCodePage(b, c.cp), QString(QChar(c.ch)));
        EXPECT_EQ(EncodeCodePage(QString(QChar(c.ch)), c.cp), b);
    }
}

TEST(CodePages, MissingCharactersBecomeDefaultAndAreReportedAsLoss)
{
    const QString polish = QString::fromUtf8("Łódź");
    bool lossless = true;
    EXPECT_EQ(EncodeCodePage(polish, 1252, &lossless), QByteArray("?\xF3"
                                                                  "d?"));
    EXPECT_FALSE(lossless);
    EXPECT_FALSE(EncodesLossless(polish, 1252));
    EXPECT_TRUE(EncodesLossless(QString::fromUtf8("Müller"), 1252));
    EXPECT_TRUE(EncodesLossless(QString::fromUtf8("Müller"), 850));
    EXPECT_FALSE(EncodesLossless(QString::fromUtf8("€"), 437));
    EXPECT_TRUE(EncodesLossless(QString(), 1252));
}

TEST(CodePages, NamedCodePagesThroughQt)
{
    if (!IsCodePageAvailable(1250))
        GTEST_SKIP() << "no converter for windows-1250 in this Qt build";
    const QString polish = QString::fromUtf8("Łódź Wrocław");
    bool lossless = false;
    const QByteArray bytes = EncodeCodePage(polish, 1250, &lossless);
    EXPECT_TRUE(lossless);
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(DecodeCodePage(bytes, 1250), polish);

    // A character the code page lacks becomes '?' and is reported.
    EXPECT_EQ(EncodeCodePage(QString::fromUtf8("aΩb"), 1250, &lossless), QByteArray("a?b"));
    EXPECT_FALSE(lossless);

    if (IsCodePageAvailable(1251)) {
        const QString cyr = QString::fromUtf8("Иванов");
        EXPECT_EQ(DecodeCodePage(EncodeCodePage(cyr, 1251), 1251), cyr);
    }
}

// A letter given as base letter and combining mark is the code page's one letter, in the own
// tables and through Qt; the text is not given back as it was, which is reported. A mark with no
// letter of its own still becomes '?'.
TEST(CodePages, BaseLetterAndMarkBecomeTheCodePagesLetter)
{
    struct Case {
        int codePage;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {1252, QStringLiteral("U\u0308bersee"),
         QByteArray("\xDC"
                    "bersee")},
        {850, QStringLiteral("Mu\u0308ller"), QByteArray("M\x81ller")},
        {1250, QStringLiteral("L\u00F3dz\u0301"),
         QByteArray("L\xF3"
                    "d\x9F")},
        {1252, QStringLiteral("b\u0308"), QByteArray("b?")},
    };
    for (const Case &c : cases) {
        if (!IsCodePageAvailable(c.codePage))
            continue;
        SCOPED_TRACE(c.codePage);
        bool lossless = true;
        EXPECT_EQ(EncodeCodePage(c.text, c.codePage, &lossless), c.bytes);
        EXPECT_FALSE(lossless);
    }
    EXPECT_EQ(WideToAnsi(QStringLiteral("A\u0308rger")), QByteArray("\xC4rger"));
}

TEST(CodePages, UnknownCodePageReadsAsWindows1252)
{
    EXPECT_FALSE(IsCodePageAvailable(4242));
    EXPECT_TRUE(CodePageConverterName(4242).isEmpty());
    EXPECT_EQ(DecodeCodePage(QByteArray("M\xFCller"), 4242), QString::fromUtf8("Müller"));
    EXPECT_EQ(EncodeCodePage(QString::fromUtf8("Müller"), 4242), QByteArray("M\xFCller"));
}

TEST(CodePages, AnsiShortcuts)
{
    EXPECT_EQ(AnsiToWide(QByteArray("\x80\x9F")), QString::fromUtf8("€Ÿ"));
    EXPECT_EQ(WideToAnsi(QString::fromUtf8("€Ÿ")), QByteArray("\x80\x9F"));
    EXPECT_EQ(WideCharToAnsiByte(0x0141), -1);
    EXPECT_EQ(AnsiByteToWide(0xFF), char16_t(0x00FF));
}
