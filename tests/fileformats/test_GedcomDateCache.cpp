#include "fileformats/GedcomDateCache.h"

#include <gtest/gtest.h>

namespace
{

struct DateCase {
    QString Date;
    QString Stored;
    bool Verbatim;
};

// Short dates in the flat table, others in the hash: dates too long for a slot, with characters
// beyond Latin-1, or with a stored form too long for a slot.
const DateCase kCases[] = {
    {QStringLiteral("5 MAR 1850"), QStringLiteral("05.03.1850"), false},
    {QStringLiteral("ABT 1850"), QStringLiteral("ca. 1850"), false},
    {QStringLiteral("5 mar 1850"), QStringLiteral("5 mar 1850"), true},
    {QStringLiteral("BET 1 JAN 1850 AND 31 DEC 1860"), QStringLiteral("zw. 01.01.1850 und 31.12.1860"),
     false},
    {QStringLiteral("FROM 1850 TO 1860"), QStringLiteral("von 1850 bis 1860"), false},
    {QStringLiteral("BET 1849 AND 1851"), QStringLiteral("between 1849 and 1851"), false},
    {QStringLiteral("5 M\u00C4R 1850"), QStringLiteral("05.03.1850"), false},
    {QStringLiteral("(\u0434\u0430\u0442\u0430)"), QStringLiteral("\u0434\u0430\u0442\u0430"), false},
};

TEST(GedcomDateCache, FindsWhatWasInsertedWhereverItIsKept)
{
    TGedcomDateCache cache;
    TGedcomDateCache::Entry entry;
    for (const DateCase &c : kCases) {
        EXPECT_FALSE(cache.Find(c.Date, entry)) << qPrintable(c.Date);
        const TGedcomDateCache::Entry inserted = cache.Insert(c.Date, c.Stored, c.Verbatim);
        EXPECT_EQ(inserted.stored, c.Stored);
    }
    for (const DateCase &c : kCases) {
        ASSERT_TRUE(cache.Find(c.Date, entry)) << qPrintable(c.Date);
        EXPECT_EQ(entry.stored, c.Stored) << qPrintable(c.Date);
        EXPECT_EQ(entry.verbatim, c.Verbatim) << qPrintable(c.Date);
    }
    // Dates differing only in case or by a prefix are different dates.
    EXPECT_FALSE(cache.Find(u"5 Mar 1850", entry));
    EXPECT_FALSE(cache.Find(u"5 MAR 185", entry));
    EXPECT_FALSE(cache.Find(u"", entry));
    EXPECT_EQ(cache.Size(), qsizetype(std::size(kCases)));

    cache.Clear();
    EXPECT_EQ(cache.Size(), 0);
    EXPECT_FALSE(cache.Find(kCases[0].Date, entry));
}

TEST(GedcomDateCache, KeepsEveryDateWhileItGrows)
{
    // Every day of three centuries: the table grows many times over.
    static constexpr const char *months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const auto date = [](int i) {
        return QStringLiteral("%1 %2 %3")
            .arg(1 + i % 28)
            .arg(QLatin1String(months[i / 28 % 12]))
            .arg(1700 + i / 336);
    };
    const auto stored = [](int i) {
        return QStringLiteral("%1.%2.%3").arg(1 + i % 28).arg(1 + i / 28 % 12).arg(1700 + i / 336);
    };
    constexpr int count = 336 * 300;
    // Growing from the smallest table, from a reserved one smaller than needed, and into a
    // reserved one larger than needed; each twice, the second time after a Clear.
    for (const qsizetype reserve : {0, 20000, 400000}) {
        SCOPED_TRACE(reserve);
        TGedcomDateCache cache;
        cache.Reserve(reserve);
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < count; ++i)
                cache.Insert(date(i), stored(i), i % 7 == 0);
            EXPECT_EQ(cache.Size(), count);
            TGedcomDateCache::Entry entry;
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(cache.Find(date(i), entry)) << qPrintable(date(i));
                ASSERT_EQ(entry.stored, stored(i));
                ASSERT_EQ(entry.verbatim, i % 7 == 0);
            }
            // A date inserted again replaces its entry rather than adding one.
            cache.Insert(date(5), QStringLiteral("x"), true);
            EXPECT_EQ(cache.Size(), count);
            ASSERT_TRUE(cache.Find(date(5), entry));
            EXPECT_EQ(entry.stored, u"x");
            cache.Clear();
            EXPECT_FALSE(cache.Find(date(5), entry));
        }
    }
}

} // namespace
