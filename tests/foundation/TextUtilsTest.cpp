// Joins, parts, lines, trimming, search, numbers, marks and codes of the text utilities.
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

namespace
{

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

TEST(TextJoin, Joins)
{
    // Both parts are trimmed first, and the separator is set only if both still hold text. A part
    // of blanks alone therefore counts as empty.
    EXPECT_EQ(JoinNonEmpty(S("  a "), S(""), S(", ")), S("a"));
    EXPECT_EQ(JoinNonEmpty(S("a"), S("b"), S(", ")), S("a, b"));
    EXPECT_EQ(JoinNonEmpty(S(" "), S("b"), S("-")), S("b"));
    EXPECT_EQ(JoinNonEmpty(S(" a"), S("b "), S(" - ")), S("a - b"));
    // This variant keeps the outer blanks, so " a" and "b " give " a/b ".
    EXPECT_EQ(JoinNonEmptyUntrimmed(S(" a"), S("b "), S("/")), S(" a/b "));
    EXPECT_EQ(JoinNonEmptyUntrimmed(S(""), S("b "), S("/")), S("b "));
    EXPECT_EQ(JoinWithBlank(S(""), S("")), S(""));
    EXPECT_EQ(JoinWithBlank(S("a"), S("")), S("a"));
    EXPECT_EQ(JoinWithBlank(S(" a "), S(" b")), S("a b"));
    // A line break at the end of the left part takes the place of the comma and is kept.
    EXPECT_EQ(JoinWithComma(S("line\r\n"), S("x")), S("line\r\nx"));
    EXPECT_EQ(JoinWithComma(S("a "), S(" b")), S("a, b"));
    EXPECT_EQ(JoinWithComma(S(""), S(" b")), S("b"));
}

TEST(TextJoin, JoinLines)
{
    struct Case {
        const char *text;
        const char *separator;
        const char *result;
    };
    // Lines are trimmed, and breaks at the start and end of the text add no separator. After a
    // line ending in a colon or full stop, a comma separator shrinks to a blank: "Notes:" and "see
    // file" give "Notes: see file". A lone \r breaks a line too. Empty lines vanish with "; " but
    // leave a trace with " / ".
    const Case cases[] = {
        {"Born 1850\r\n  in Berlin.", ", ", "Born 1850, in Berlin."},
        {"Notes:\nsee file", ", ", "Notes: see file"},
        {"a\r\n\r\n\r\nb", "; ", "a; b"},
        {"a\r\n\r\n\r\nb", " / ", "a /  / b"},
        {"\n\na\nb\n\n", " ", "a b"},
        {"a\rb\nc", "", "abc"},
        {"one line", ", ", "one line"},
        {"  a  \n  \n b  \n\n\n c ", ", ", "a, b, c"},
        {"end.\nnext\n  \nlast", ", ", "end. next, last"},
        {"a  \n.\nb", ", ", "a, . b"},
        {"", ", ", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(JoinLines(S(c.text), S(c.separator)), S(c.result));
    }
    EXPECT_EQ(JoinLinesWithComma(S("x\ny")), S("x, y"));
}

TEST(TextParts, BeforeAfterAndWords)
{
    // What stands up to the equals sign is dropped as a key, so "name=Berlin, Mitte" gives
    // "Berlin". With "=" itself as the separator, the part before it is the result.
    EXPECT_EQ(TextBefore(S("name=Berlin, Mitte"), S(",")), S("Berlin"));
    EXPECT_EQ(TextBefore(S("a=b"), S("=")), S("a"));
    // Without the separator the whole text comes back, trimmed.
    EXPECT_EQ(TextBefore(S(" no separator "), S(",")), S("no separator"));
    EXPECT_EQ(TextAfter(S("Ort: Berlin "), QLatin1Char(':')), S("Berlin"));
    EXPECT_EQ(TextAfter(S(" Berlin "), QLatin1Char(':')), S("Berlin"));
    EXPECT_EQ(TextAfterLastChar(S("a/b/c.jpg"), QLatin1Char('/')), S("c.jpg"));
    EXPECT_EQ(TextAfterLastChar(S("c.jpg"), QLatin1Char('/')), S("c.jpg"));
    EXPECT_EQ(GetFirstWord(S("Karl Otto")), S("Karl"));
    // The word ends at the first blank, so a leading blank gives an empty word.
    EXPECT_EQ(GetFirstWord(S(" Karl")), S(""));
    EXPECT_EQ(GetFirstWord(S("Karl")), S("Karl"));
    // Positions count from 1 here, and a start past the end gives an empty text.
    EXPECT_EQ(CopyToEnd(S("abc"), 2), S("bc"));
    EXPECT_EQ(CopyToEnd(S("abc"), 4), S(""));
    EXPECT_EQ(AnsiCopyToEnd("abc", 3), QByteArray("c"));
    // This index counts from 0, unlike CopyToEnd, and an index past the end gives 0.
    EXPECT_EQ(GetCharCodeAt(S("aä"), 1), 0xE4);
    EXPECT_EQ(GetCharCodeAt(S("a"), 1), 0);
    EXPECT_EQ(PCharToAnsi(nullptr), QByteArray());
    EXPECT_TRUE(IsNullOrEmpty(nullptr));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_FALSE(IsNullOrEmpty("x"));
    const QByteArray zero("0"), some("abc"), none;
    // The text "0" is treated like an empty one, and both give a null pointer.
    EXPECT_EQ(GetOptionalCStr(zero), nullptr);
    EXPECT_EQ(GetOptionalCStr(none), nullptr);
    EXPECT_STREQ(GetOptionalCStr(some), "abc");
}

TEST(TextParts, Fields)
{
    // Fields count from 0. The empty field 2 and the absent field 4 both give an empty text, so a
    // caller can't tell them apart by the result.
    EXPECT_EQ(GetDelimitedField(S("a;b;;d"), 0, QLatin1Char(';')), S("a"));
    EXPECT_EQ(GetDelimitedField(S("a;b;;d"), 2, QLatin1Char(';')), S(""));
    EXPECT_EQ(GetDelimitedField(S("a;b;;d"), 3, QLatin1Char(';')), S("d"));
    EXPECT_EQ(GetDelimitedField(S("a;b;;d"), 4, QLatin1Char(';')), S(""));
    EXPECT_EQ(GetDelimitedField(S(" a ;b"), 0, QLatin1Char(';')), S(" a "));
    // There is one field more than there are separators, so an empty text has one field.
    // CountDelimitedParts differs only there, giving 0 for an empty text.
    EXPECT_EQ(CountFields(S(""), QLatin1Char(',')), 1);
    EXPECT_EQ(CountFields(S("a,b,"), QLatin1Char(',')), 3);
    EXPECT_EQ(CountDelimitedParts("", ','), 0);
    EXPECT_EQ(CountDelimitedParts("a,", ','), 2);
    // Each blank separates, so two blanks in a row enclose an empty word and "b" has index 2.
    EXPECT_EQ(GetWordAt(S("a  b"), 1), S(""));
    EXPECT_EQ(GetWordAt(S("a  b"), 2), S("b"));
    EXPECT_EQ(GetWordAt(S("a  b"), 3), S(""));

    // The old entry shows that the list is replaced, not added to.
    QStringList list{S("old")};
    // The key before "=" is dropped, the parts are trimmed, and the empty part after the last
    // comma is left out.
    SplitCommaList(S("key= a, b ,c,"), list);
    EXPECT_EQ(list, (QStringList{S("a"), S("b"), S("c")}));
    // Empty parts at the start and in the middle are kept, so the positions of later entries hold.
    SplitCommaList(S(",a,,b"), list);
    EXPECT_EQ(list, (QStringList{S(""), S("a"), S(""), S("b")}));
    SplitCommaList(S(""), list);
    EXPECT_TRUE(list.isEmpty());
}

TEST(TextLines, LinesAndCounts)
{
    EXPECT_EQ(GetLine(S("a\r\nb"), 1), S("a"));
    EXPECT_EQ(GetLine(S("a\r\nb"), 2), S("b"));
    EXPECT_EQ(GetLine(S("a"), 2), S(""));
    EXPECT_EQ(GetLine(S("a"), 0), S(""));
    EXPECT_EQ(GetLine(S("a\n"), 2), S(""));
    // The same name is read from UTF-8 bytes here and from a Windows-1252 byte below.
    EXPECT_EQ(GetAnsiLine("eins\nM\xC3\xBCller\r\ndrei", 2), S("Müller"));
    EXPECT_EQ(GetAnsiLine("eins\nM\xFCller\r\ndrei", 2), S("Müller"));
    EXPECT_EQ(GetAnsiLine("eins", 2), S(""));
    EXPECT_EQ(GetAnsiLine(nullptr, 1), S(""));
    EXPECT_EQ(CountLines(S("")), 1);
    // A final line break opens one more, empty line here, giving 3. CountAnsiLines gives 2 for the
    // same text, and 0 instead of 1 for an empty one.
    EXPECT_EQ(CountLines(S("a\nb\n")), 3);
    EXPECT_EQ(CountAnsiLines(nullptr), 0);
    EXPECT_EQ(CountAnsiLines(""), 0);
    EXPECT_EQ(CountAnsiLines("a\nb"), 2);
    EXPECT_EQ(CountAnsiLines("a\nb\n"), 2);
    EXPECT_EQ(CountChar(S("a.b.c"), QLatin1Char('.')), 2);
    EXPECT_EQ(RemoveFirstLine(S("a\nb\nc")), S("b\nc"));
    EXPECT_EQ(RemoveFirstLine(S("a")), S(""));
    // Only one break goes, and \r\n counts as one. In "\n\r" the order is wrong for a pair, so
    // just the \r is removed.
    EXPECT_EQ(RemoveTrailingLineBreak(S("a\r\n\r\n")), S("a\r\n"));
    EXPECT_EQ(RemoveTrailingLineBreak(S("a\n\r")), S("a\n"));
    EXPECT_EQ(RemoveTrailingLineBreak(S("a\n")), S("a"));
    // All breaks at both ends go but the blanks stay. A lone \r is no break here, as the next
    // check shows.
    EXPECT_EQ(TrimLineBreaks(S("\r\n\n a \n\r\n\r\n")), S(" a "));
    EXPECT_EQ(TrimLineBreaks(S("\ra\r")), S("\ra\r"));
}

TEST(TextTrim, TrimmingAndRepeats)
{
    // Only blanks are trimmed; the tab and the line break stay. WideTrimFull also removes those
    // and other control characters such as 01.
    EXPECT_EQ(WideTrimBlanks(S(" \ta\n ")), S("\ta\n"));
    EXPECT_EQ(WideTrimLeftBlanks(S("  a ")), S("a "));
    EXPECT_EQ(WideTrimRightBlanks(S("  a ")), S("  a"));
    EXPECT_EQ(WideTrimFull(S(" \t\r\na\x01 ")), S("a"));
    EXPECT_EQ(RemoveLeadingRepeats(S("--a--"), S("-")), S("a--"));
    EXPECT_EQ(RemoveTrailingRepeats(S("--a--"), S("-")), S("--a"));
    // An empty pattern matches without shortening the text, so the text must come back unchanged.
    EXPECT_EQ(RemoveTrailingRepeats(S("abab"), S("")), S("abab"));
    EXPECT_EQ(RemoveLeadingRepeats(S("ABab"), S("ab")), S("ABab"));
    EXPECT_EQ(CollapseSpaces(S("a     b  c")), S("a b c"));
    EXPECT_EQ(RemoveCurrentDirParts(QByteArray("C:\\a\\.\\b\\.\\c")), QByteArray("C:\\a\\b\\c"));
    // Only a dot between two backslashes is taken out. The leading ".\" has no backslash before it
    // and remains.
    EXPECT_EQ(RemoveCurrentDirParts(S(".\\.\\x")), S(".\\x"));
}

TEST(TextCase, CapitalizeWordsReportsOnlyChanges)
{
    // Being static, the counter can be used by a lambda that captures nothing.
    static int calls = 0;
    SetTextDataChangedHandler([] { ++calls; });
    // A letter after an apostrophe, hyphen, bracket or point starts a word, but one after a digit
    // does not, so "1st" stays. The other letters of a word become small.
    EXPECT_EQ(CapitalizeWords(S("o'neil-smith")), S("O'Neil-Smith"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(CapitalizeWords(S("1st")), S("1st"));
    EXPECT_EQ(CapitalizeWords(S("(karl) 2nd")), S("(Karl) 2nd"));
    EXPECT_EQ(CapitalizeWords(S("MÜLLER vON dER heide.jr")), S("Müller Von Der Heide.Jr"));
    // Two more texts were changed since the first call, while "1st" was not reported.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(CapitalizeWords(S("Karl Otto")), S("Karl Otto"));
    EXPECT_EQ(CapitalizeWords(S("")), S(""));
    EXPECT_EQ(calls, 3);
    // The handler outlives the test unless it is cleared, and later tests would go on raising the
    // counter.
    SetTextDataChangedHandler(nullptr);
}

TEST(TextCase, AnsiCase)
{
    // FF becomes 9F and 9A becomes 8A, so the capital can lie in another part of the table. DF has
    // no capital in Windows-1252 and stays.
    EXPECT_EQ(AnsiUpperCase("m\xFCller \xFF\x9A\xDF"), QByteArray("M\xDCLLER \x9F\x8A\xDF"));
    EXPECT_EQ(AnsiLowerCase("M\xDCLLER \x9F"), QByteArray("m\xFCller \xFF"));
    // Control characters turn into underscores, so the length stays the same.
    EXPECT_EQ(LowerCaseNoControlChars("A\tB\x05\xC4"), QByteArray("a_b_\xE4"));
    for (char c : QByteArray("!,.:;?"))
        EXPECT_TRUE(IsPunctuationMark(QLatin1Char(c)));
    EXPECT_FALSE(IsPunctuationMark(QLatin1Char('-')));
}

TEST(TextSearch, FindAndContains)
{
    const char *text = "ABT 12 m\xC4rz 1850";
    // Case is ignored for ANSI letters too: C4 matches E4. The result points into the searched
    // text, 7 bytes in, after "ABT 12 ".
    EXPECT_EQ(FindTextNoCase(text, "M\xE4RZ"), text + 7);
    EXPECT_EQ(FindTextNoCase(text, "april"), nullptr);
    EXPECT_EQ(FindTextNoCase("ab", "abc"), nullptr);
    EXPECT_EQ(FindTextNoCase(nullptr, "a"), nullptr);
    EXPECT_EQ(FindTextNoCase("a", nullptr), nullptr);

    const char *date = "1 JAN 1900";
    EXPECT_EQ(FindWordNoCase(date, "jan"), date + 2);
    const char *tail = "1900 JAN";
    EXPECT_EQ(FindWordNoCase(tail, "JAN"), tail + 5);
    EXPECT_EQ(FindWordNoCase(tail, "jan"), nullptr); // the end part is compared with case
    // The match must be a whole word, so the start of a longer one does not count.
    EXPECT_EQ(FindWordNoCase("JANUARY", "JAN"), nullptr);

    EXPECT_TRUE(WideContains(S("Müller"), S("ül")));
    EXPECT_FALSE(WideContains(S("Müller"), S("ÜL")));
    EXPECT_TRUE(WideContainsText(S("Müller"), S("ÜL")));
    // An empty search text is never found, though plain substring logic would say yes.
    EXPECT_FALSE(WideContainsText(S("Müller"), S("")));
    EXPECT_TRUE(WideStartsText(S("Müller"), S("mü")));
    EXPECT_FALSE(WideStartsText(S("M"), S("Mü")));
    // The needle comes first and positions count from 1, with 0 for no match. Overlapping matches
    // count, so the last "aa" in "aaa" starts at 2.
    EXPECT_EQ(AnsiLastPos("aa", "aaa"), 2);
    EXPECT_EQ(AnsiLastPos("x", "aaa"), 0);
    EXPECT_EQ(AnsiLastPos("ab", "abab"), 3);
}

TEST(TextSearch, ReplaceFollowsTheCaseOption)
{
    // The option is shared by the whole process, so the test needs it off at the start and must
    // turn it off again.
    ASSERT_FALSE(WideReplaceMatchCase());
    EXPECT_EQ(WideReplaceAll(S("Berlin berlin BERLIN"), S("berlin"), S("Bonn")), S("Bonn Bonn Bonn"));
    SetWideReplaceMatchCase(true);
    EXPECT_EQ(WideReplaceAll(S("Berlin berlin BERLIN"), S("berlin"), S("Bonn")), S("Berlin Bonn BERLIN"));
    SetWideReplaceMatchCase(false);
    // The last argument asks for matching case in this call alone. Only the small "a" is replaced,
    // and the inserted "aa" is not searched again, which would never end.
    EXPECT_EQ(WideReplaceAll(S("Aa"), S("a"), S("aa"), true), S("Aaa"));
    EXPECT_EQ(WideReplaceAll(S(""), S("a"), S("b")), S(""));
    EXPECT_EQ(WideReplaceAll(S("abc"), S(""), S("b")), S("abc"));
    // Case is ignored and the blanks left at the ends are trimmed off.
    EXPECT_EQ(RemoveTextAll(S(" Neu (neu) "), S("NEU")), S("()"));
}

TEST(TextNumbers, FloatTolerant)
{
    struct Case {
        const char *text;
        char separator;
        double value;
    };
    // Point and comma both work as the decimal mark, whichever separator is given. Text with both
    // marks, a blank inside or an unfinished exponent gives the fallback, 7.
    const Case cases[] = {
        {" 1.5 ", ',', 1.5}, {"2,54", '.', 2.54},  {"2.54", ',', 2.54}, {"2,54", ',', 2.54},
        {"-3", '.', -3.0},   {"1e3", '.', 1000.0}, {".5", '.', 0.5},    {"abc", '.', 7.0},
        {"", '.', 7.0},      {"1,2.3", '.', 7.0},  {"1 000", '.', 7.0}, {"1e", '.', 7.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(StrToFloatTolerant(QByteArray(c.text), 7, c.separator), c.value);
    }
    EXPECT_DOUBLE_EQ(StrToFloatTolerant("2,5", 0), 2.5); // whatever the system locale
}

TEST(TextNumbers, IntegersAndRoman)
{
    // The second argument is both the lower limit and the result for unreadable or overflowing
    // text.
    EXPECT_EQ(StrToIntAtLeast(" 12 ", 1), 12);
    EXPECT_EQ(StrToIntAtLeast("0", 1), 1);
    EXPECT_EQ(StrToIntAtLeast("-5", -10), -5);
    EXPECT_EQ(StrToIntAtLeast("12a", 3), 3);
    EXPECT_EQ(StrToIntAtLeast("99999999999", 3), 3);
    EXPECT_EQ(StrToIntAtLeast("", 3), 3);
    EXPECT_TRUE(IsAllDigits(u"0123"));
    EXPECT_FALSE(IsAllDigits(u""));
    EXPECT_FALSE(IsAllDigits(u"12 "));
    EXPECT_EQ(ExtractDigits(S("Tel. 030/12-34")), S("0301234"));
    EXPECT_EQ(LeadingInt("123abc"), 123);
    EXPECT_EQ(LeadingInt("abc"), 0);
    EXPECT_EQ(LeadingInt(""), 0);
    EXPECT_EQ(LeadingInt("2147483647"), 2147483647);
    // A number too large for int gives 0; it is not cut to the largest value.
    EXPECT_EQ(LeadingInt("99999999999999999999x"), 0);
    EXPECT_EQ(PowerOfTwo(0), 1u);
    // A negative exponent counts as 0, giving 1.
    EXPECT_EQ(PowerOfTwo(-3), 1u);
    EXPECT_EQ(PowerOfTwo(10), 1024u);
    EXPECT_EQ(PowerOfTwo(63), std::uint64_t(1) << 63);
    // 2 to the power of 64 does not fit in 64 bits. A plain shift by 64 would be undefined in C++,
    // so this needs its own case.
    EXPECT_EQ(PowerOfTwo(64), 0u);
    EXPECT_EQ(ToRomanNumeral(1994), S("MCMXCIV"));
    EXPECT_EQ(ToRomanNumeral(0), S(""));
    EXPECT_EQ(ToRomanNumeral(-4), S(""));
    EXPECT_EQ(ToRomanNumeral(4000), S("MMMM"));
    // Brackets multiply the M: (M) is 10,000, [M] is 100,000 and {M} is 1,000,000. So 12000 is (M)
    // and two plain M.
    EXPECT_EQ(ToRomanNumeral(12000), S("(M)MM"));
    EXPECT_EQ(ToRomanNumeral(1110000), S("{M}[M](M)"));
}

TEST(TextMarks, CallNames)
{
    // The characters 5 and 6 mark the start and end of the call name inside a text.
    const QString s = QChar(5), e = QChar(6);
    EXPECT_EQ(UnderscoresToMarks(S("Karl _Friedrich_ Wilhelm")),
              S("Karl ") + s + S("Friedrich") + e + S(" Wilhelm"));
    // If the closing underscore is absent, the end mark goes to the end of the text.
    EXPECT_EQ(UnderscoresToMarks(S("Karl _Friedrich")), S("Karl ") + s + S("Friedrich") + e);
    // Only the first and last underscore become marks; those between stay in the name.
    EXPECT_EQ(UnderscoresToMarks(S("a_b_c_d")), S("a") + s + S("b_c") + e + S("d"));
    EXPECT_EQ(UnderscoresToMarks(S("Karl")), S("Karl"));
    EXPECT_EQ(MarkWithUnderscores(S("Karl Friedrich"), S("Friedrich")), S("Karl _Friedrich_"));
    EXPECT_EQ(MarkWithUnderscores(S("Karl"), S("Otto")), S("Karl"));
    EXPECT_EQ(MarkWithUnderscores(S("Karl"), S("")), S("Karl"));
    EXPECT_EQ(RemoveUnderscores(S("_a_b_")), S("ab"));
    EXPECT_EQ(TextBetweenUnderscores(S("Karl _Friedrich_ Wilhelm")), S("Friedrich"));
    EXPECT_EQ(TextBetweenUnderscores(S("a_b_c_d")), S("b_c"));
    // A single underscore encloses nothing, so the result is empty.
    EXPECT_EQ(TextBetweenUnderscores(S("a_b")), S(""));
    EXPECT_EQ(TextBetweenUnderscores(S("a___b")), S(""));
}

TEST(TextCodes, UrlsXrefsAndSex)
{
    struct Url {
        const char *text;
        bool url, file;
    };
    const Url urls[] = {
        {"http://x.org/a/b.jpg", true, true}, {"https://x.org/dir/", true, false},
        {"ftp://x.org/a.b/c", true, false},   {"www.x.org/pic.png", true, true},
        {"HTTP://x.org/a.jpg", false, false}, {"C:\\pic.jpg", false, false},
        {"https://host/noext", true, false},
    };
    for (const Url &u : urls) {
        SCOPED_TRACE(u.text);
        EXPECT_EQ(IsUrl(S(u.text)), u.url);
        EXPECT_EQ(IsFileUrl(S(u.text)), u.file);
    }
    EXPECT_TRUE(IsMailtoLink(S("mailto:a@b.de")));
    EXPECT_FALSE(IsMailtoLink(S("MAILTO:a@b.de")));

    // A reference has exactly one @ at each end and something in between.
    EXPECT_TRUE(IsXref(S("@I1@")));
    EXPECT_FALSE(IsXref(S("@@")));
    EXPECT_FALSE(IsXref(S("@@I1@")));
    EXPECT_FALSE(IsXref(S("@I1@@")));
    EXPECT_FALSE(IsXref(S("I1@")));
    EXPECT_TRUE(IsXrefAnsi("@F2@"));
    EXPECT_FALSE(IsXrefAnsi("@F2"));
    EXPECT_EQ(StripXrefAts(S("@I12@")), S("I12"));
    // One @ is enough to be stripped, but "@@" stays as it is because nothing would be left.
    EXPECT_EQ(StripXrefAts(S("@I12")), S("I12"));
    EXPECT_EQ(StripXrefAts(S("@@")), S("@@"));
    // The byte version and the QString version must agree, so each result is compared with the
    // other, incomplete forms included.
    for (const char *xref : {"@I12@", "@I12", "I12@", "@@", "@@@", "I12"})
        EXPECT_EQ(StripXrefAts(QByteArrayView(xref)), StripXrefAts(QString::fromLatin1(xref)).toLatin1()) << xref;

    EXPECT_EQ(SexCodeToGedcom(1), S("M"));
    EXPECT_EQ(SexCodeToGedcom(2), S("F"));
    EXPECT_EQ(SexCodeToGedcom(3), S("U"));
    EXPECT_EQ(SexCodeToGedcom(0), S(""));
    // Reading takes small letters and whole words. Other text becomes 3, and only an empty text
    // gives 0.
    EXPECT_EQ(GedcomSexToCode(S("m")), 1);
    EXPECT_EQ(GedcomSexToCode(S("Female")), 2);
    EXPECT_EQ(GedcomSexToCode(S("x")), 3);
    EXPECT_EQ(GedcomSexToCode(S("")), 0);
}

TEST(TextHelpers, SmallHelpers)
{
    // An empty text gives character 0 instead of reading past its end.
    EXPECT_EQ(FirstWideChar(S("")), QChar(0));
    EXPECT_EQ(LastWideChar(S("ab")), QLatin1Char('b'));
    EXPECT_EQ(CountWords(S(" a\t b  c ")), 3);
    EXPECT_EQ(CountWords(S(" \t ")), 0);
    EXPECT_EQ(CountCharInText(S(""), QLatin1Char('a')), 0);
    EXPECT_EQ(StripOuterParentheses(S("(a)")), S("a"));
    EXPECT_EQ(StripOuterParentheses(S("(a")), S("(a"));
    // Words count from 1 and runs of blanks and tabs separate once, unlike in GetWordAt.
    EXPECT_EQ(CopyNthWord(" one \t two  three", 2), QByteArray("two"));
    EXPECT_EQ(CopyNthWord("one", 2), QByteArray());
    EXPECT_EQ(CopyNthWord(nullptr, 1), QByteArray());
}

TEST(TextHelpers, LongLinesAreCutToWhatAViewShows)
{
    const QString dots(QChar(0x2026));
    struct Case {
        QString text, cut;
    };
    // The limit of 4 counts UTF-16 units, and a line of exactly 4 stays. In the last case the
    // fourth unit is the first half of a surrogate pair, so the cut falls after three.
    const Case cases[] = {
        {S("abc\ndef\n"), S("abc\ndef\n")},
        {S("abcdef\nab\nabcd"), S("abcd") + dots + S("\nab\nabcd")},
        {S("\nabcde\n"), S("\nabcd") + dots + S("\n")},
        {S("abc") + QChar(0xD83D) + QChar(0xDE00) + S("z"), S("abc") + dots}, // no half character
    };
    for (const Case &c : cases)
        EXPECT_EQ(CutLongLines(c.text, 4), c.cut) << c.text.toStdString();
    const QString shortText = S("kurz\nText");
    // Equal data pointers prove that the text still shares its buffer and was not rebuilt.
    EXPECT_EQ(CutLongLines(shortText).constData(), shortText.constData()) << "not copied";
}
