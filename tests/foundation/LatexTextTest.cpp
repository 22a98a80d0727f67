// Display texts to LaTeX: the writer's marks, special characters, the character table.
#include "foundation/TextEncoding.h"
#include "foundation/Transliteration.h"

#include <gtest/gtest.h>

namespace
{

QByteArray L(const char *utf8)
{
    return TextToLatex(QString::fromUtf8(utf8));
}

// Braces balanced and math mode closed, escaped characters not counted.
bool wellFormed(const QByteArray &tex)
{
    int depth = 0;
    bool math = false;
    for (qsizetype i = 0; i < tex.size(); ++i) {
        const char c = tex[i];
        if (c == '\\') {
            ++i; // an escaped character or the first letter of a control word
            continue;
        }
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
        else if (c == '$')
            math = !math;
    }
    return depth == 0 && !math;
}

} // namespace

TEST(Latex, EdgeCases)
{
    EXPECT_EQ(L("a<b"), QByteArray("a\\textless b"));
    EXPECT_EQ(L("50%"), QByteArray("50\\%"));
    EXPECT_EQ(L("a\nb"), QByteArray("a b"));
    EXPECT_EQ(L("\x05Karl\x06"), QByteArray("{\\underline{Karl}}"));
    EXPECT_EQ(L("\x01Name\x02"), QByteArray("{\\bf Name}"));
    EXPECT_EQ(L("§1"), QByteArray("\\S 1"));
    EXPECT_EQ(L("ßü"), QByteArray("\\ss\\\"u")); // table characters back to back
    EXPECT_EQ(L("Straße"), QByteArray("Stra\\ss e"));
    EXPECT_EQ(L("ß a"), QByteArray("\\ss{} a")); // TeX keeps the blank after the control word
    EXPECT_EQ(L("é"), QByteArray("\\'e"));
    EXPECT_EQ(L("µ"), QByteArray("$\\mu $"));
    EXPECT_EQ(L("½"), QByteArray("$\\frac12 $"));
    EXPECT_EQ(L("ω"), QByteArray("\\textomega"));
    EXPECT_EQ(L("…"), QByteArray("\\dots"));
    EXPECT_EQ(L("□"), QByteArray("$\\Box$"));
    EXPECT_EQ(L("₤"), QByteArray("\\pounds"));
    EXPECT_EQ(L("€"), QByteArray("{\\mbox{\\raisebox{.25ex}{=}\\hspace{-.6em}{C}}}"));
    EXPECT_EQ(L("Ź ź"), QByteArray("\\'Z \\'z"));
    EXPECT_EQ(L("$5"), QByteArray("\\$5"));
    EXPECT_EQ(L("#1"), QByteArray("\\#1"));
    EXPECT_EQ(L("ßĳ"), QByteArray("\\ss ij")); // a control word never runs into letters
    EXPECT_EQ(L("中😀x"), QByteArray("??x"));   // one "?" per character
    EXPECT_EQ(TextToLatex(QString::fromUtf8("ab") + QChar(0) + QStringLiteral("cd")), QByteArray("ab"));
    EXPECT_TRUE(TextToLatex(QString()).isEmpty());
}

TEST(Latex, LettersOutsideTheTableKeepAReadableForm)
{
    // Cyrillic as the letters of the T2A encoding, each word in a group that switches to it (the
    // accented ones built over their base letter); Greek and accented letters as their base letter
    // the table knows.
    EXPECT_EQ(L("Ирина Щербакова"),
              QByteArray("{\\wzhcyr\\CYRI\\cyrr\\cyri\\cyrn\\cyra} "
                         "{\\wzhcyr\\CYRSHCH\\cyre\\cyrr\\cyrb\\cyra\\cyrk\\cyro\\cyrv\\cyra}"));
    EXPECT_EQ(L("Юрий-Ѓ ѓ ґ, Ё"), QByteArray("{\\wzhcyr\\CYRYU\\cyrr\\cyri\\cyrishrt}-{\\wzhcyr\\'\\CYRG} "
                                             "{\\wzhcyr\\'\\cyrg} {\\wzhcyr\\cyrgup}, {\\wzhcyr\\CYRYO}"));
    // Greek as text letters, in the weight around them; a blank after a control word stays.
    EXPECT_EQ(L("Ἑλένη Ἀa"), QByteArray("\\textEpsilon\\textlambda\\acctonos\\textepsilon\\textnu\\texteta{} "
                                        "\\textAlpha a"));
    EXPECT_EQ(L("Strauß Anna"), QByteArray("Strau\\ss{} Anna"));
    EXPECT_EQ(L("Nguyễn"), QByteArray("Nguy\\~{\\^{e}}n"));
    EXPECT_EQ(LatinTransliteration(QStringLiteral("Ἑλένη Παπαδοπούλου, Їжак Ґонта, Müller")),
              QStringLiteral("Eleni Papadopoulou, Jižak Gonta, Müller"));
}

TEST(Latex, FixtureText)
{
    const QString text = QString::fromUtf8("\x01Müller\x02, Karl \x05"
                                           "Friedrich\x06 Wilhelm\r\n"
                                           "* 12.3.1850 in Łódź [Quelle #3], 50% {Erbe} & \"Hof\"\n"
                                           "Notiz: a_b ~ c^2 < d > e \\ f | Œuvre Ærø Dvořák ≠ → α € ½");
    const QByteArray expected =
        "{\\bf M\\\"uller}, Karl {\\underline{Friedrich}} Wilhelm  "
        "* 12.3.1850 in \\L\\'od\\'z {[}Quelle \\#3{]}, 50\\% \\{Erbe\\} \\& \\dq Hof\\dq{} "
        "Notiz: a\\_b \\textasciitilde{} c\\textasciicircum 2 \\textless{} d \\textgreater{} e "
        "\\textbackslash{} "
        "f "
        "\\textbar{} \\OE uvre \\AE r\\o{} Dvo\\v{r}\\'ak $\\neq$ $\\rightarrow$ \\textalpha{} "
        "{\\mbox{\\raisebox{.25ex}{=}\\hspace{-.6em}{C}}} $\\frac12 $";
    EXPECT_EQ(TextToLatex(text), expected);
}

TEST(Latex, TableCoversItsBlocksWithWellFormedAscii)
{
    // Every letter of Latin-1 and Latin Extended-A, and the Greek alphabet, has a LaTeX form.
    for (char16_t c = 0xC0; c < 0x180; ++c) {
        if (c == 0xD7 || c == 0xF7)
            continue;
        EXPECT_NE(TextToLatex(QString(QChar(c))), QByteArray("?")) << std::hex << int(c);
    }
    for (char16_t c = 0x391; c <= 0x3C9; ++c)
        if (c != 0x3A2)
            EXPECT_NE(TextToLatex(QString(QChar(c))), QByteArray("?")) << std::hex << int(c);
    EXPECT_GE(LatexTableSize(), 666);

    // Every single character gives ASCII with balanced braces and closed math mode (the writer's
    // own marks open or close a group by design).
    for (int c = 3; c < 0xD800; ++c) {
        if (c == 5 || c == 6)
            continue;
        const QByteArray tex = TextToLatex(QString(QChar(char16_t(c))));
        for (char b : tex)
            ASSERT_TRUE(b >= 32 && b < 127) << std::hex << c;
        ASSERT_TRUE(wellFormed(tex)) << std::hex << c << " " << tex.constData();
    }
}
