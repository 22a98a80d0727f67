// The %-formatter: every specifier kind, and arguments that are missing, left
// over or of another kind than the text asks for.
#include "foundation/TextFormat.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "common/QtPrinters.h"

namespace
{

// Swaps the process-wide default locale for one scope. The old one is stored before the
// constructor body sets the new one, and the destructor puts it back.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale &locale) : m_old(QLocale()) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_old); }
    QLocale m_old;
};

} // namespace

TEST(TextFormat, SpecifiersAndMismatchesNeverFail)
{
    DefaultLocale english{QLocale(QLocale::English, QLocale::UnitedStates)};
    // A specifier without an argument stays as text, so "%d von %d" with 3 gives "3 von %d";
    // surplus arguments are dropped. An index moves the position for what follows: after "%0:s" a
    // plain "%s" takes argument 1, hence "b a b". Inserted text is not scanned for specifiers
    // again, and the huge width is not applied.
    const struct {
        const char *format;
        QList<TFormatArg> args;
        const char *expected;
    } cases[] = {
        {"%s hat %d Kinder", {"Anna", 3}, "Anna hat 3 Kinder"},
        {"100%% sicher", {}, "100% sicher"},
        {"%d von %d", {3}, "3 von %d"},
        {"%s", {}, "%s"},
        {"%s und %s", {"a", "b", "c"}, "a und b"},
        {"%d", {"abc"}, "abc"},
        {"%s", {42}, "42"},
        {"%s", {2.5}, "2.5"},
        {"%d", {2.6}, "3"},
        {"%.0n Personen", {1234567.0}, "1,234,567 Personen"},
        {"%.0n", {1234567}, "1,234,567"},
        {"%d Personen", {TFormatArg::Count(1234567)}, "1,234,567 Personen"},
        {"%n", {1234.5}, "1,234.50"},
        {"%.2f", {3.14159}, "3.14"},
        {"%x", {255}, "FF"},
        {"%5d|%-5s|%.3d", {42, "ab", 7}, "   42|ab   |007"},
        {"%.2s", {"abcdef"}, "ab"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%2:s", {"a"}, "%2:s"},
        {"50% off", {1}, "50% off"},
        {"%z %", {1}, "%z %"},
        {"%s", {"%d stays text"}, "%d stays text"},
        {"%999999999d", {1}, "1"},
        {"", {1}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

TEST(TextFormat, GroupingFollowsTheLocale)
{
    // German groups with a point and uses a comma for decimals, so the same values must come out
    // with the marks swapped.
    DefaultLocale german{QLocale(QLocale::German, QLocale::Germany)};
    EXPECT_EQ(FormatText("%d Personen", {TFormatArg::Count(1234567)}), "1.234.567 Personen");
    EXPECT_EQ(FormatText("%d", {1234567}), "1234567") << "plain integers are not grouped";
    EXPECT_EQ(FormatText("%.1f", {2.34}), "2,3");
}
