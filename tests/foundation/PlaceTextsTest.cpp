#include "foundation/PlaceTexts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/QtPrinters.h"

TEST(PlaceTexts, ShortPlaceNames)
{
    const std::pair<const char *, const char *> cases[] = {
        {"Berlin, Brandenburg", "Berlin"},
        {"Berlin (Mitte)", "Berlin"},
        {", Hamburg", "Hamburg"},
        {"  ; Köln", "Köln"},
        {"/Paris", "Paris"},
        {"(near the church)", ""},
        {"[see notes]", ""},
        {"", ""},
        {" Wien ", "Wien"},
    };
    for (const auto &[place, shortName] : cases)
        EXPECT_EQ(GetShortPlaceName(QString::fromUtf8(place)), QString::fromUtf8(shortName)) << place;
    EXPECT_EQ(GetFirstCommaPart(QStringLiteral("Berlin (Mitte), Germany")), "Berlin (Mitte)");
    EXPECT_EQ(GetFirstCommaPart(QStringLiteral(", Germany")), "Germany");
}

TEST(PlaceTexts, CleanPlaceTextAndFieldDeletion)
{
    const std::pair<const char *, const char *> cases[] = {
        {" , Berlin,, Berlin, Preußen,", "Berlin, Preußen"},
        {",,,", ""},
        {"Berlin,Berlin", "Berlin"},
        {"Berlin, Berlin, Berlin", "Berlin"},
        {"Berlin , Preußen", "Berlin , Preußen"}, // blanks inside stay
        {"Berlin, berlin", "Berlin, berlin"},     // doubles are found case-sensitively
        {"Mitte, , , Berlin", "Mitte, Berlin"},
        {"Berlin", "Berlin"},
    };
    for (const auto &[place, clean] : cases)
        EXPECT_EQ(CleanPlaceText(QString::fromUtf8(place)), QString::fromUtf8(clean)) << place;

    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a,b,c"), 0, u','), "b,c");
    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a,b,c"), 1, u','), "a,c");
    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a, b"), -1, u','), "a, b");
    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a,b,c"), 7, u','), "a,b,c");
    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a, b"), 0, u','), "b");
    EXPECT_EQ(DeleteDelimitedField(QStringLiteral("a,b, "), 5, u','), "a,b");
}

TEST(PlaceTexts, CommentLines)
{
    EXPECT_EQ(RemoveCommentLines(QStringLiteral("//x\r\nkept\n // not a comment\r//\nlast\r\n")),
              "kept\r\n // not a comment\r\nlast\r\n");
    EXPECT_EQ(RemoveCommentLines(QStringLiteral("/\nonly")), "/\r\nonly");
    EXPECT_EQ(RemoveCommentLines(QStringLiteral("// all")), "");
}

TEST(PlaceTexts, PlaceReferences)
{
    TPlaceNameIndex index;
    auto &berlin = index[QStringLiteral("Berlin")] = std::make_unique<TOrteBackList>();
    EXPECT_TRUE(berlin->Add("@I2@"));
    EXPECT_TRUE(berlin->Add("@I1@"));
    EXPECT_FALSE(berlin->Add("@I1@"));
    EXPECT_EQ(berlin->Xrefs(), QList<QByteArray>({"@I1@", "@I2@"}));
    index[QStringLiteral("Hamburg")] = std::make_unique<TOrteBackList>();
    index[QStringLiteral("Hamburg")]->Add("@I1@");
    index[QStringLiteral("Hamburg")]->LocationXref = "@L1@";

    RemovePlaceReference(nullptr, QStringLiteral("Berlin"), "@I1@");
    RemovePlaceReference(&index, QStringLiteral("Berlin"), "");
    RemovePlaceReference(&index, QStringLiteral("Bremen"), "@I1@");
    EXPECT_EQ(index.at(QStringLiteral("Berlin"))->Count(), 2);

    // A place backed by a location record loses the user but stays listed.
    RemovePlaceReference(&index, QStringLiteral("hamburg"), "@I1@");
    EXPECT_EQ(index.at(QStringLiteral("Hamburg"))->Count(), 0);

    RemovePlaceReference(&index, QStringLiteral("Berlin"), "@I1@");
    EXPECT_EQ(index.at(QStringLiteral("Berlin"))->Xrefs(), QList<QByteArray>({"@I2@"}));
    RemovePlaceReference(&index, QStringLiteral("Berlin"), "@I2@");
    EXPECT_EQ(index.count(QStringLiteral("Berlin")), 0u);
}

TEST(PlaceTexts, UsersAddedUnsortedEndSortedOnceEach)
{
    // An ordered run first, then the rest in any order: short xrefs, ones of exactly 16 and 17
    // bytes, prefixes of each other, bytes above 127 and doubles.
    const QList<QByteArray> added = {"@F1@",
                                     "@I1@",
                                     "@I2@",
                                     "@I10@",
                                     "@I1@",
                                     "@I100000000000@",
                                     "@I10000000000000@",
                                     "@I1000000000000@",
                                     "@I\xE4@",
                                     "@I\x7F@",
                                     "@I10@",
                                     "@I@",
                                     "",
                                     "@I1@x",
                                     "@I10000000000000@"};
    enum Way { OneByOne, AllAtOnce, AllIntoFilledList };
    for (const Way way : {OneByOne, AllAtOnce, AllIntoFilledList}) {
        for (const bool withLong : {false, true}) {
            QList<QByteArray> given = added;
            if (withLong)
                given.append("@I_a_very_long_cross_reference@");
            TOrteBackList list;
            if (way == OneByOne) {
                for (const QByteArray &xref : given)
                    list.AddUnsorted(xref);
            } else {
                if (way == AllIntoFilledList)
                    list.Add("@I2@");
                std::vector<const QByteArray *> xrefs;
                for (const QByteArray &xref : given)
                    xrefs.push_back(&xref);
                list.AddAllAndNormalise(xrefs);
            }
            QList<QByteArray> expected = given;
            std::sort(expected.begin(), expected.end());
            expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
            list.Normalise();
            EXPECT_EQ(list.Xrefs(), expected) << way << withLong;
            list.AddUnsorted("@A1@");
            list.Normalise();
            EXPECT_TRUE(std::is_sorted(list.Xrefs().cbegin(), list.Xrefs().cend()) && list.Contains("@A1@"))
                << "sorted again after a later addition";
        }
    }
}

TEST(PlaceTexts, PlaceNamesOrderLikeTheCaseInsensitiveComparison)
{
    const QStringList names{QStringLiteral("Berlin"),
                            QStringLiteral("berlin"),
                            QStringLiteral("Berlin-Mitte"),
                            QStringLiteral("Bremen"),
                            QStringLiteral("Ärzen"),
                            QStringLiteral("ärzen"),
                            QStringLiteral("Arzen"),
                            QStringLiteral("Zürich"),
                            QStringLiteral("ZÜRICH"),
                            QStringLiteral("Zurich"),
                            QString(),
                            QStringLiteral("k"),
                            QString(QChar(0x212A)),
                            QStringLiteral("[Ort]"),
                            QStringLiteral("_ort")};
    const TPlaceNameLess less;
    for (const QString &a : names) {
        for (const QString &b : names)
            EXPECT_EQ(less(a, b), QString::compare(a, b, Qt::CaseInsensitive) < 0)
                << a.toStdString() << " / " << b.toStdString();
    }
}
