// Call-name marks of other programs turned into underscores.
#include "fileformats/CallNameMarks.h"

#include <gtest/gtest.h>

namespace
{

struct Case {
    const char16_t *input;
    const char16_t *expected;
};

/// The name read, escaped as a literal (the test list and CTest's test names show it).
void PrintTo(const Case &c, std::ostream *os)
{
    *os << ::testing::PrintToString(c.input);
}

class CallNameMarks : public ::testing::TestWithParam<Case>
{
};

TEST_P(CallNameMarks, Converts)
{
    const Case &c = GetParam();
    EXPECT_EQ(ConvertRufnameMarks(QString::fromUtf16(c.input)).toStdU16String(), std::u16string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Rules, CallNameMarks,
                         ::testing::Values(
                             // degree signs, with and without blanks inside
                             Case{u"Karl \u00B0 Hans \u00B0 Otto", u"Karl _Hans_ Otto"},
                             Case{u"Karl \u00B0Hans\u00B0 Otto", u"Karl _Hans_ Otto"},
                             // angle brackets only as ">" ... "<"
                             Case{u"Karl >Hans<", u"Karl _Hans_"}, Case{u"Karl <Hans>", u"Karl <Hans>"},
                             Case{u"Karl \"Hans\" Otto", u"Karl _Hans_ Otto"},
                             // asterisk before, after a name, or around it
                             Case{u"*Hans Otto", u"_Hans_ Otto"}, Case{u"Otto *Hans", u"Otto _Hans_"},
                             Case{u"*Hans* Otto", u"_Hans_ Otto"}, Case{u"Hans *", u"Hans *"},
                             Case{u"Hans * Otto", u"Hans * Otto"},
                             // apostrophes name a given name standing before them
                             Case{u"Karl Hans 'Hans'", u"Karl _Hans_"},
                             Case{u"Annemarie 'Anne'", u"_Anne_marie"}, Case{u"Karl 'Hans'", u"Karl 'Hans'"},
                             Case{u"Karl ''", u"Karl ''"},
                             // a single mark is no pair
                             Case{u"Karl \u00B0Hans", u"Karl \u00B0Hans"},
                             Case{u"Karl \"Hans", u"Karl \"Hans"}, Case{u"O'Brien", u"O'Brien"},
                             // more than one pair of a kind marks nothing
                             Case{u"Sveide \"I\" \"The Sea King\"", u"Sveide \"I\" \"The Sea King\""},
                             Case{u"*Hans* *Otto*", u"*Hans* *Otto*"},
                             Case{u"\u00B0A\u00B0 \u00B0B\u00B0", u"\u00B0A\u00B0 \u00B0B\u00B0"},
                             // only the first rule that applies runs
                             Case{u"\u00B0Karl\u00B0 \"Hans\"", u"_Karl_ \"Hans\""}, Case{u"", u""},
                             Case{u"Karl Hans", u"Karl Hans"}));

} // namespace
