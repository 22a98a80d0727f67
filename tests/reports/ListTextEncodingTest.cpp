// The encoders of the list file formats: HTML, RTF, plain text, Ami Pro and LaTeX.
#include "ListTestSupport.h"

#include "localisation/Settings.h"
#include "model/Person.h"
#include "reports/ListTextEncoding.h"

namespace
{

using listtest::ListTest;

// The input is UTF-16 so that a row can hold any character; the expected texts are plain bytes
// because both encoders give seven-bit output.
struct EncoderRow {
    const char16_t *input;
    const char *html;
    const char *rtf;
};

/// The text encoded, escaped as a literal (the test list and CTest's test names show it).
void PrintTo(const EncoderRow &row, std::ostream *os)
{
    *os << ::testing::PrintToString(row.input);
}

// Built on ListTest, so each row runs with a freshly reset writer state.
class EncoderRows : public ListTest, public ::testing::WithParamInterface<EncoderRow>
{
};

TEST_P(EncoderRows, HtmlAndRtfGiveSevenBitMarkup)
{
    const EncoderRow &row = GetParam();
    const QString input = QString::fromUtf16(row.input);
    EXPECT_EQ(ConvertTextToHtml(input), QByteArray(row.html));
    EXPECT_EQ(ConvertTextToRtf(input), QByteArray(row.rtf));
}

// RTF writes a UTF-16 unit above 32767 as a negative number: U+FB01 is 64257, less 65536 gives
// -1279, and the halves of U+1F600 are 55357 and 56832, giving -10179 and -8704. Some literals are
// split after a control character because a hex escape takes in all hex digits that follow;
// "\x01fett" in one piece would read "fe" as part of the number.
INSTANTIATE_TEST_SUITE_P(
    Characters, EncoderRows,
    ::testing::Values(EncoderRow{u"", "", ""},
                      EncoderRow{u"a & b < c > d", "a &amp; b &lt; c &gt; d", "a & b < c > d"},
                      EncoderRow{u"\u00fc\u00c4\u00df", "&uuml;&Auml;&szlig;", "\\'FC\\'C4\\'DF"},
                      EncoderRow{u"\u00e9", "&#xE9;", "\\'E9"}, EncoderRow{u"\u20ac", "&euro;", "\\u8364?"},
                      EncoderRow{u"\u0141", "&#321;", "\\u321?"},
                      // beyond the first plane: one reference in HTML, two signed halves in RTF
                      EncoderRow{u"\U0001F600", "&#128512;", "\\u-10179?\\u-8704?"},
                      EncoderRow{u"\uFB01", "&#64257;", "\\u-1279?"},
                      EncoderRow{u"\\{}", "\\{}", "\\\\\\{\\}"},
                      EncoderRow{u"\x01"
                                 "fett\x02 \x05unter\x06",
                                 "<b>fett</b> <u>unter</u>", "{\\b fett} {\\ul unter}"},
                      EncoderRow{u"\x07Titel\x08", "<h2>Titel</h2>", " Titel "},
                      EncoderRow{u"a\tb", "a b", "a\\tx283\\tab b"},
                      EncoderRow{u"\x03"
                                 "a href=\"x.htm\"\x04"
                                 "x\x03/a\x04",
                                 "<a href=\"x.htm\">x</a>", "{a href=\"x.htm\"\\x{/a\\"},
                      EncoderRow{u"\x10Name\x11", "Name", " Name "},
                      EncoderRow{u"a\x0b"
                                 "b\x1f",
                                 "a b ", "a b "}));

// CR LF is one break, while LF CR is two, hence the double <br /> before the c.
TEST_F(ListTest, LineBreaksCountCrLfOnceAndContinueTheEntry)
{
    // RTF counts font sizes in half points, so 10 becomes \fs20 below.
    Settings().Schrift.Groesse = QStringLiteral("10");
    ListState().ListContinuation = false;
    EXPECT_EQ(ConvertTextToHtml(QStringLiteral("a\r\nb\n\rc")), QByteArray("a<br />b<br /><br />c"));
    EXPECT_TRUE(ListState().ListContinuation);

    const QByteArray indented = "\\par\r\n\\pard\\s2\\f0\\fs20\\cf1\\ql\\li283\\sb0\\sa0 ";
    EXPECT_EQ(ConvertTextToRtf(QStringLiteral("a\r\nb")), "a" + indented + "b");
    // Flat entries lose the left indent: the same paragraph start, but without \li283.
    ListState().ListFlatEntries = true;
    EXPECT_EQ(ConvertTextToRtf(QStringLiteral("a\nb")),
              QByteArray("a\\par\r\n\\pard\\s2\\f0\\fs20\\cf1\\ql\\sb0\\sa0 b"));
    // The flag was true after the HTML conversion, so an RTF conversion has to have cleared it.
    EXPECT_FALSE(ListState().ListContinuation);
}

// U+2063 does not reach the output in either mode: it becomes &nbsp; when hard blanks are asked
// for and a plain blank otherwise.
TEST_F(ListTest, NonBreakingBlanksOnlyWhereAsked)
{
    EXPECT_EQ(ConvertTextToHtmlBlanks(QStringLiteral("1 a\u2063b"), true), QByteArray("1&nbsp;a&nbsp;b"));
    EXPECT_EQ(ConvertTextToHtmlBlanks(QStringLiteral("1 a\u2063b"), false), QByteArray("1 a b"));
    EXPECT_EQ(ConvertTextToHtmlAttribute(QStringLiteral("Der \"Baum\" l'arbre")),
              QByteArray("Der &quot;Baum&quot; l&#39;arbre"));
}

// Each name between \x10 and \x11 takes the next person from the list, which the call uses up.
// Anna gets the only entry, so Bert stays plain text.
TEST_F(ListTest, LinkedPersonsOpenLinksInTextOrder)
{
    // The blank in the _UID turns into an underscore in the page name, wh_AB_CD.htm.
    load("0 @I1@ INDI\n1 NAME Anna /Alt/\n1 _UID AB CD\n0 @I2@ INDI\n1 NAME Bert /Bau/");
    TPerson *anna = person("@I1@");
    // Kind 4 links within the page and uses this mark as the anchor, "#42".
    anna->Mark = 42;
    const QString text = QStringLiteral("\x10"
                                        "Anna\x11 und \x10"
                                        "Bert\x11");

    QList<TPerson *> linked{anna};
    EXPECT_EQ(ConvertTextToHtmlLinked(text, &linked, HtmlKindPalmWeb),
              QByteArray("<a href=\"wh_AB_CD.htm\">Anna</a> und Bert"));
    EXPECT_TRUE(linked.isEmpty());

    // Filled again because the first call emptied the list.
    linked = {anna};
    EXPECT_EQ(ConvertTextToHtmlLinked(text, &linked, 4), QByteArray("<a href=\"#42\">Anna</a> und Bert"));
    EXPECT_EQ(ConvertTextToHtmlLinked(text, nullptr, HtmlKindWebSite), QByteArray("Anna und Bert"));
    // A null entry gives a name without a link and is not taken from the list.
    QList<TPerson *> none{nullptr};
    EXPECT_EQ(ConvertTextToHtmlLinked(text, &none, HtmlKindWebSite), QByteArray("Anna und Bert"));
    EXPECT_EQ(none.size(), 1);
    EXPECT_EQ(PersonPageFileName(anna), QStringLiteral("wh_AB_CD.htm"));
}

// The marks for bold, underline, heading and name vanish; the three characters \x03, \x04 and \x0b
// together leave one blank between x and the full stop.
TEST_F(ListTest, PlainTextKeepsWideTextAndOnlyTabAndLineBreaks)
{
    EXPECT_EQ(ConvertTextToPlain(
                  QStringLiteral("\x01\u0141ukasz\x02\t\x05\u0418\x06\x07h\x08\x10p\x11\r\nx\x03\x04\x0b.")),
              QStringLiteral("\u0141ukasz\t\u0418hp\r\nx ."));
    EXPECT_EQ(ConvertTextToPlain(QString()), QString());
}

// The input is bytes here, since this encoder takes ANSI text and not a QString.
struct AmiProRow {
    const char *input;
    const char *expected;
};

/// The bytes converted, escaped as a literal (the test list and CTest's test names show them).
void PrintTo(const AmiProRow &row, std::ostream *os)
{
    *os << ::testing::PrintToString(row.input);
}

class AmiProRows : public ListTest, public ::testing::WithParamInterface<AmiProRow>
{
};

TEST_P(AmiProRows, MarkupOfAnsiBytes)
{
    EXPECT_EQ(ConvertTextToAmiPro(QByteArray(GetParam().input)), QByteArray(GetParam().expected));
}

// An opening angle bracket is doubled and a closing one becomes <;>, since Ami Pro's own markup
// stands in such brackets. The umlauts have codes of their own, but \xe9 passes unchanged. A line
// break ends the paragraph and names the continuation style again; LF CR counts as two breaks and
// so gives the style line twice.
INSTANTIATE_TEST_SUITE_P(
    Bytes, AmiProRows,
    ::testing::Values(AmiProRow{"\x01"
                                "b\x02\x05u\x06",
                                "<+!>b<-!><+#>u<-#>"},
                      AmiProRow{"<a>", "<<a<;>"},
                      AmiProRow{"\xa7\xc4\xd6\xdc\xdf\xe4\xf6\xfc",
                                "</g><\\D><\\V><\\\\><\\_><\\d><\\v><\\|>"},
                      AmiProRow{"a\tb\x03\x07\xe9", "a b  \xe9"},
                      AmiProRow{"eins\r\nzwei", "eins\r\n\r\n@Wurzelhain 2@zwei"},
                      AmiProRow{"eins\n\rzwei", "eins\r\n\r\n@Wurzelhain 2@\r\n\r\n@Wurzelhain 2@zwei"}));

// Two breaks in a row give a single comma, and a comma already before the break is not doubled.
TEST_F(ListTest, AmiProJoinsLinesWithCommasWhenAsked)
{
    Settings().Druck.ReplaceNewlines = true;
    EXPECT_EQ(ConvertTextToAmiPro("eins\r\n\r\nzwei"), QByteArray("eins, zwei"));
    EXPECT_EQ(ConvertTextToAmiPro("eins, \nzwei"), QByteArray("eins, zwei"));
}

// An unescaped % would start a LaTeX comment and swallow the rest of the line; the umlaut becomes
// an accent command.
TEST_F(ListTest, LatexIsSevenBitSource)
{
    EXPECT_EQ(ConvertTextToLatex(QStringLiteral("\x01M\u00fcller\x02 & 100 % _")),
              QByteArray("{\\bf M\\\"uller} \\& 100 \\% \\_"));
}

} // namespace
