// How the search dialog turns its text into terms: the exact text is one term per line,
// otherwise the words between blanks and control characters.
#include "mainwindow/SuchNachForm.h"

#include <gtest/gtest.h>

TEST(SearchTextSplit, ExactTextOrWords)
{
    const struct {
        const char *text;
        bool exact;
        QStringList terms;
    } cases[] = {
        {"Anna Maria", true, {QStringLiteral("Anna Maria")}},
        {"Meier ", true, {QStringLiteral("Meier ")}}, // not trimmed
        {"Meier\r\nSchulz\n", true, {QStringLiteral("Meier"), QStringLiteral("Schulz")}},
        {"Anna Maria", false, {QStringLiteral("Anna"), QStringLiteral("Maria")}},
        {"  Anna \t\x01 Maria  ", false, {QStringLiteral("Anna"), QStringLiteral("Maria")}},
        {"", false, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TSuchNachForm::SplitSearchText(QString::fromUtf8(c.text), c.exact), c.terms) << c.text;
}
