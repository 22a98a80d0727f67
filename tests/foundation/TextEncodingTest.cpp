// The stored-text rule, code-page input, the Unicode test and JSON escaping.
#include "foundation/TextEncoding.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

// A sequence counts only in its shortest form, inside the Unicode range and outside the
// surrogates. C1 BF would decode to 7F, which fits in one byte. F4 90 80 80 would give 110000, one
// past the last code point, and ED A0 80 would give D800.
TEST(Utf8Test, StrictRules)
{
    struct Case {
        // Built from a C string literal, so the bytes end at the first zero and no case can hold
        // one.
        QByteArray bytes;
        bool wellFormed;
    };
    const Case cases[] = {
        {"", true},
        {"plain", true},
        {"\xC3\xA4", true},          // ä
        {"\xE2\x82\xAC", true},      // €
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF
        {"\xC0\x80", false},         // over-long
        {"\xC1\xBF", false},         // over-long
        {"\xE0\x80\x80", false},     // over-long
        {"\xF0\x80\x80\x80", false}, // over-long
        {"\xF4\x90\x80\x80", false}, // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xED\xA0\x80", false}, // surrogate
        {"\xED\x9F\xBF", true},  // U+D7FF
        {"\xC3", false},         // cut off
        {"\xE2\x82", false},     // cut off
        {"a\x80", false},        // lone continuation
        {"\xFC", false},         // ANSI ü
    };
    for (const Case &c : cases) {
        // The trace shows hex because malformed bytes can't be printed as text.
        SCOPED_TRACE(c.bytes.toHex().constData());
        EXPECT_EQ(IsWellFormedUtf8(c.bytes), c.wellFormed);
    }
    // Plain ASCII is well-formed but has the same bytes in both encodings, so this test tells
    // nothing about it and answers false.
    EXPECT_FALSE(IsUtf8WithNonAscii("plain"));
    EXPECT_TRUE(IsUtf8WithNonAscii("\xC3\xA4"));
}

TEST(StoredText, Windows1252NamesStayAnsi)
{
    // A lone FC is never well-formed UTF-8, so a reader can tell that these bytes are ANSI.
    EXPECT_EQ(WideToAnsiOrUtf8(QString::fromUtf8("Müller")), QByteArray("M\xFCller"));
    // The literal is split because "\x805" would be read as one hex escape. The euro sign is 80 in
    // Windows-1252.
    EXPECT_EQ(WideToAnsiOrUtf8(QString::fromUtf8("Ærø €5")), QByteArray("\xC6r\xF8 \x80"
                                                                        "5"));
    EXPECT_EQ(WideToAnsiOrUtf8(QStringLiteral("Smith")), QByteArray("Smith"));
    EXPECT_TRUE(WideToAnsiOrUtf8(QString()).isEmpty());
    // Despite its name, this one also yields the ANSI byte FC when the text fits Windows-1252.
    EXPECT_EQ(WideToUtf8(QString::fromUtf8("Müller")), QByteArray("M\xFCller"));
}

TEST(StoredText, NamesOutsideAnsiBecomeUtf8)
{
    const QString polish = QString::fromUtf8("Łukasz Wąsowski");
    // One letter outside Windows-1252 turns the whole text into UTF-8; the two encodings are not
    // mixed in one text.
    EXPECT_EQ(WideToAnsiOrUtf8(polish), polish.toUtf8());
    const QString greek = QString::fromUtf8("Παπαδόπουλος");
    EXPECT_EQ(WideToAnsiOrUtf8(greek), greek.toUtf8());
}

TEST(StoredText, AnsiThatLooksLikeUtf8IsWrittenAsUtf8)
{
    // "Ã¤" in Windows-1252 is C3 A4, which would read back as one "ä".
    const QString tricky = QString::fromUtf8("Ã¤");
    // The text is stored as C3 83 C2 A4, which decodes once, back to the two characters.
    EXPECT_EQ(WideToAnsiOrUtf8(tricky), tricky.toUtf8());
    EXPECT_EQ(AnsiOrUtf8ToWide(WideToAnsiOrUtf8(tricky)), tricky);
    // "í", no-break space, "€" form ED A0 80: a surrogate in UTF-8 terms, so it stays ANSI.
    const QString surrogateLike = QString::fromUtf8("í\u00A0€");
    EXPECT_EQ(WideToAnsiOrUtf8(surrogateLike), QByteArray("\xED\xA0\x80"));
    EXPECT_EQ(AnsiOrUtf8ToWide("\xED\xA0\x80"), surrogateLike);
}

TEST(StoredText, RoundTripsExactly)
{
    const QString texts[] = {
        QString::fromUtf8("Müller"),
        QString::fromUtf8("Łódź, Kraków"),
        QString::fromUtf8("Dvořák Šťastný Žižka"),
        QString::fromUtf8("Ἀλέξανδρος Παπαδόπουλος"),
        QString::fromUtf8("Иван Петрович"),
        QString::fromUtf8("Ã¤ and ä"),
        QString::fromUtf8("ÿ at the end ÿ"),
        QString::fromUtf8("\u0081\u008D\u008F\u0090\u009D"), // the bytes Windows-1252 leaves open
        QString::fromUtf8("😀 emoji"),
        QStringLiteral("ASCII only"),
        QString::fromUtf8("line\r\nbreak\x05mark\x06"),
    };
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(AnsiOrUtf8ToWide(WideToAnsiOrUtf8(t)), t);
        // The pointer carries no length, so this reading stops at the first zero byte; none of the
        // texts contains one. The temporary array lives until the comparison is done.
        EXPECT_EQ(PCharToWide(WideToAnsiOrUtf8(t).constData()), t);
    }
}

TEST(StoredText, Reading)
{
    // C3 A4 is a well-formed pair and is read as UTF-8, while a lone E4 is not and is read as
    // Windows-1252. Both end as the same character.
    EXPECT_EQ(AnsiOrUtf8ToWide("\xC3\xA4"), QString(QChar(0xE4)));
    EXPECT_EQ(AnsiOrUtf8ToWide("\xE4"), QString(QChar(0xE4)));
    // An over-long form fails the strict check, so its two bytes are read as two ANSI characters.
    EXPECT_EQ(AnsiOrUtf8ToWide("\xC0\x80"), QString::fromUtf8("À€"));
    EXPECT_EQ(Utf8ToWide("\xC3\xA4"), QString(QChar(0xE4)));
    EXPECT_TRUE(PCharToWide(nullptr).isEmpty());
    EXPECT_TRUE(AnsiOrUtf8ToWide(QByteArray()).isEmpty());
}

TEST(StoredText, AnsiOutputs)
{
    EXPECT_EQ(Utf8ToAnsi("M\xC3\xBCller"), QByteArray("M\xFCller"));
    // Input that is already ANSI passes through unchanged, since FC alone is not UTF-8.
    EXPECT_EQ(Utf8ToAnsi("M\xFCller"), QByteArray("M\xFCller"));
    // A letter without a Windows-1252 byte becomes a question mark, so this direction can lose
    // text.
    EXPECT_EQ(Utf8ToAnsi("\xC5\x81\xC3\xB3"), QByteArray("?\xF3"));
    EXPECT_TRUE(Utf8ToAnsi(static_cast<const char *>(nullptr)).isEmpty());
    EXPECT_EQ(EncodeTextUtf8OrAnsi(QString::fromUtf8("Łü"), true), QByteArray("\xC5\x81\xC3\xBC"));
    EXPECT_EQ(EncodeTextUtf8OrAnsi(QString::fromUtf8("Łü"), false), QByteArray("?\xFC"));
}

TEST(StoredText, CodePageInput)
{
    // In code page 850 these bytes are 81 for ü and 94 for ö, unlike in Windows-1252.
    EXPECT_EQ(AnsiToWideCodePage("\x81\x94", 850), QString::fromUtf8("üö"));
    EXPECT_EQ(Utf8OrCodePageToWide("\xC3\xBC", 850), QString::fromUtf8("ü"));
    EXPECT_EQ(Utf8OrCodePageToWide("plain", 850), QStringLiteral("plain"));
    // The code page is only the fallback: C3 BC above is well-formed and read as UTF-8, but a lone
    // 81 is not.
    EXPECT_EQ(Utf8OrCodePageToWide("\x81", 850), QString::fromUtf8("ü"));
    EXPECT_TRUE(Utf8OrCodePageToWide(QByteArray(), 850).isEmpty());
}

TEST(StoredText, TextNeedsUnicode)
{
    EXPECT_FALSE(TextNeedsUnicode(QString()));
    EXPECT_FALSE(TextNeedsUnicode(QStringLiteral("Smith")));
    EXPECT_FALSE(TextNeedsUnicode(QString::fromUtf8("Müller €")));
    // ÿ counts as needing Unicode although Windows-1252 has it as FF.
    EXPECT_TRUE(TextNeedsUnicode(QString::fromUtf8("Hÿ")));
    EXPECT_TRUE(TextNeedsUnicode(QString::fromUtf8("Łódź")));
    EXPECT_TRUE(TextNeedsUnicode(QString::fromUtf8("Παπαδόπουλος")));
}

TEST(StoredText, ContainsAnsiUmlauts)
{
    EXPECT_TRUE(ContainsAnsiUmlauts("Gro\xDF"));
    EXPECT_TRUE(ContainsAnsiUmlauts("\xC4rger"));
    // é is beyond ASCII but no German letter, so it does not count.
    EXPECT_FALSE(ContainsAnsiUmlauts("Gross \xE9t\xE9"));
    EXPECT_FALSE(ContainsAnsiUmlauts(nullptr));
}

TEST(JsonEscape, ReadsBackThroughQJsonDocument)
{
    QString text = QString::fromUtf8("a\\\"b\tc\r\nd\f\be Ünïcødé 😀 /");
    // Adds all 32 control characters, zero included, which a literal passed to fromUtf8 could not
    // carry.
    for (char16_t c = 0; c < 0x20; ++c)
        text += QChar(c);
    text += QChar(0x7F);
    // The escaper returns only the inside of the string, so the quotes are added here.
    const QString json = QStringLiteral("{\"v\":\"") + EscapeJsonString(text) + QStringLiteral("\"}");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(doc.object().value(QStringLiteral("v")).toString(), text);
}

TEST(JsonEscape, Forms)
{
    EXPECT_EQ(EscapeJsonString(QStringLiteral("\\\"")), QStringLiteral("\\\\\\\""));
    EXPECT_EQ(EscapeJsonString(QStringLiteral("\t\r\n\f\b")), QStringLiteral("\\t\\r\\n\\f\\b"));
    EXPECT_EQ(EscapeJsonString(QString::fromUtf8("\x05Karl\x06")), QStringLiteral("\\u0005Karl\\u0006"));
    EXPECT_EQ(EscapeJsonString(QString(QChar(0x11))), QStringLiteral("\\u0011"));
    EXPECT_EQ(EscapeJsonString(QString::fromUtf8("ä/")), QString::fromUtf8("ä/"));
}
