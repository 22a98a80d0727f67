// One small family written in every character set and line-end style must
// read as the same lines.
#include "GedcomReadSupport.h"

#include <gtest/gtest.h>

using gedtest::Charset;
using gedtest::Seen;

namespace
{

const char16_t *const kFixture[] = {
    u"0 HEAD",
    u"1 SOUR Wurzelhain",
    u"1 GEDC",
    u"2 VERS 5.5.1",
    u"1 CHAR %1",
    u"0 @I1@ INDI",
    u"1 NAME J\u00FCrgen /M\u00FCller-\u00D8ster/",
    u"2 GIVN J\u00FCrgen",
    u"1 BIRT",
    u"2 DATE 1 JAN 1900",
    u"2 PLAC Sankt Gallen, Schweiz",
    u"1 NOTE Gro\u00DFe Stra\u00DFe, \u00E7\u00E0 et l\u00E0, \u00C6bel\u00F8, se\u00F1or Jos\u00E9",
    u"2 CONC  Fortsetzung mit Leerzeichen",
    u"2 CONT",
    u";  a comment line",
    u"2 CONT \u00C5se \u00E9t\u00E9",
    u"1 EMAIL jm@@example.org",
    u"1 FAMS @F1@   ",
    u"1 _MEIN eigener Wert",
    u"0 @N1@ NOTE Eine Notiz mit \u00DF",
    u"0 @F1@ FAM",
    u"1 HUSB @I1@",
    u"0 TRLR",
};

QString fixtureText(Charset cs, const QString &eol)
{
    QString text;
    for (const char16_t *line : kFixture) {
        QString l = QString::fromUtf16(line);
        if (l.contains(u"%1"))
            l = l.arg(QString::fromLatin1(gedtest::charsetName(cs)));
        text += l + eol;
    }
    return text;
}

TEST(GedcomReadFixture, EveryCharsetAndLineEndGivesTheSameLines)
{
    const auto reference = gedtest::readBytes(fixtureText(Charset::Utf8, "\n").toUtf8());
    ASSERT_EQ(reference.size(), 22u);
    // Spot checks of the reference itself.
    EXPECT_EQ(reference[6].Value, QStringLiteral(u"J\u00FCrgen /M\u00FCller-\u00D8ster/"));
    EXPECT_EQ(reference[12], (Seen{13, 2, "", "CONC", " Fortsetzung mit Leerzeichen", "NOTE.CONC"}));
    EXPECT_EQ(reference[14].Number, 16);
    EXPECT_EQ(reference[15].Value, "jm@example.org");
    EXPECT_EQ(reference[16].Value, "@F1@");
    EXPECT_EQ(reference[18], (Seen{20, 0, "@N1@", "NOTE", QStringLiteral(u"Eine Notiz mit \u00DF"), "NOTE"}));

    const Charset charsets[] = {Charset::Utf8,    Charset::Utf8Bom,    Charset::Utf16LE, Charset::Utf16LEBom,
                                Charset::Utf16BE, Charset::Utf16BEBom, Charset::Ansi,    Charset::Oem,
                                Charset::Ansel,   Charset::Mac};
    for (Charset cs : charsets) {
        for (const char *eol : {"\n", "\r\n", "\r", "\n\r"}) {
            const QByteArray bytes = gedtest::encode(fixtureText(cs, QString::fromLatin1(eol)), cs);
            for (qsizetype readSize : {0, 1, 5}) {
                auto lines = gedtest::readBytes(bytes, readSize);
                ASSERT_EQ(lines.size(), reference.size()) << gedtest::charsetName(cs) << ' ' << readSize;
                // The CHAR line names the character set; everything else agrees.
                EXPECT_EQ(lines[4].Value, QString::fromLatin1(gedtest::charsetName(cs)));
                lines[4].Value = reference[4].Value;
                for (size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(lines[i], reference[i])
                        << gedtest::charsetName(cs) << ' ' << int(cs) << " eol "
                        << QByteArray(eol).toHex().constData() << " read " << readSize;
            }
        }
    }
}

} // namespace
