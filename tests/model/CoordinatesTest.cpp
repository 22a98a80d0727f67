/*
 * These tests check the conversions between typed, stored, decimal and locator coordinates, and
 * the building of map links. Most run a table of cases through the functions and name the failing
 * case in the message. Stored coordinates are a hemisphere letter followed by degrees, written
 * with the system's decimal separator, so exact comparisons of that text run only where the
 * separator is a point. The locator table is used in both directions: places to locators, then
 * locators back to a centre that must give the same locator. The link tests first use templates
 * written in the test, then the configured ones.
 */
#include "model/Coordinates.h"
#include "common/TestSupport.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

bool systemUsesPoint()
{
    return QLocale::system().decimalPoint() == QLatin1String(".");
}

// Degrees, minutes and seconds carry no sign; only the decimal value is negative for S and W.
struct DmsCase {
    const char *stored;
    int degrees, minutes;
    double seconds;
    double decimal;
};

TEST(Coordinates, StoredCoordinatesReadAsDegreesMinutesSecondsAndSignedDecimal)
{
    // For S33.8688 the fraction gives 0.8688 * 60 = 52.128 minutes, and 0.128 * 60 = 7.68 seconds.
    // W179.999999 lies 0.0036 seconds short of 180, so the rounding carries through seconds and
    // minutes into the degrees, while the decimal value stays unrounded.
    const DmsCase cases[] = {
        {"N50.5", 50, 30, 0.0, 50.5},        // the added twentieth of a second keeps 29.99... away
        {"S33.8688", 33, 52, 7.7, -33.8688}, // 7.68 seconds round to 7.7
        {"W0.5", 0, 30, 0.0, -0.5},
        {"E180", 180, 0, 0.0, 180.0},
        {"W179.999999", 180, 0, 0.0, -179.999999}, // rounds up to the date line
        {"N90", 90, 0, 0.0, 90.0},
        {"S90", 90, 0, 0.0, -90.0},
        {"N", 0, 0, 0.0, 0.0},
    };
    for (const DmsCase &c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(GetCoordDegrees(c.stored), c.degrees);
        EXPECT_EQ(GetCoordMinutes(c.stored), c.minutes);
        // Compared almost bit for bit, so the seconds must come back already rounded to tenths;
        // 7.68 would fail here.
        EXPECT_DOUBLE_EQ(GetCoordSeconds(c.stored), c.seconds);
        EXPECT_NEAR(GetCoordDecimal(c.stored), c.decimal, 1e-9);
    }
    // Starts as true so that the first check shows the call itself cleared it. The flag is needed
    // because 0.0 is also a valid coordinate.
    bool ok = true;
    EXPECT_EQ(GetCoordDecimal("N", &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetCoordDecimal("Nabc", &ok), 0.0);
    EXPECT_FALSE(ok);
}

TEST(Coordinates, DegreesMinutesSecondsBecomeDecimalAndStoredForm)
{
    // 50 + 30/60 + 15/3600 = 50.5041666..., rounded to six decimals. Trailing zeros are dropped,
    // as -33.8688 shows, and three empty fields stay empty even with the negative flag set.
    EXPECT_EQ(DmsToDecimalText("50", "30", "15", false), "50.504167");
    EXPECT_EQ(DmsToDecimalText("50", "30", "15", true), "-50.504167");
    EXPECT_EQ(DmsToDecimalText("33", "52", "7.68", true), "-33.8688");
    EXPECT_EQ(DmsToDecimalText("", "", "", true), "");
    if (!systemUsesPoint())
        return wzhtest::NoteUnchecked("stored forms are written with the system decimal separator");
    struct {
        // The degree sign is the single byte B0. Literals with digits after it are split in two,
        // because a hex escape takes in every hex digit that follows and would swallow them.
        const char *typed;
        const char *latitude;
        const char *longitude;
    } const cases[] = {
        {"-12.5", "S12.5", "W12.5"},
        {"12.5s", "s12.5", "s12.5"},
        {"12.5\xB0", "N12.5", "E12.5"},
        {"+50.5", "N50.5", "E50.5"},
        {"50.5 S", "S50.5", "S50.5"},
        {"N50.5", "N50.5", "N50.5"},
        {"-7\xB0"
         "30'",
         "S7.5", "W7.5"}, // The letter after the numbers only tells whether the value is negative.
        {"50\xB0"
         "30'15\"N",
         "N50.504167", "E50.504167"},
        {"33\xB0 52' 7.68'' S", "S33.8688", "E33.8688"},
        {"  ", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ToGedcomLatitude(c.typed), c.latitude);
        EXPECT_EQ(ToGedcomLongitude(c.typed), c.longitude);
    }
}

TEST(Coordinates, LocatorsAreRecognisedInUpperCaseOnly)
{
    // The first pair runs from A to R, so JS fails; the third runs from A to X, so QY fails. Three
    // pairs are the minimum, and further characters must come in whole pairs.
    const struct {
        const char *text;
        bool valid;
    } cases[] = {
        {"JO62QM", true},  {"JO62QM48", true}, {"JO62QM48AB", true}, {"JO62", false},
        {"JO62qm", false}, {"JS62QM", false},  {"JO62QM4", false},   {"JO6AQM", false},
        {"JO62QY", false}, {"RR99XX", true},   {"AA00AA", true},     {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsMaidenheadLocator(c.text), c.valid) << c.text;
    EXPECT_FALSE(MaidenheadToLatitude("JO62").size());
    // Conversion trims blanks and ignores case, unlike the recognition above.
    EXPECT_EQ(MaidenheadToLatitude(" jo62qm "), MaidenheadToLatitude("JO62QM"));
}

double numberOf(const QByteArray &stored)
{
    QByteArray digits = stored.mid(1);
    digits.replace(',', '.');
    const double v = digits.toDouble();
    return (stored.startsWith('S') || stored.startsWith('W')) ? -v : v;
}

/// Known places of all four hemispheres, the poles and both sides of the date line.
struct LocatorCase {
    const char *name;
    double latitude, longitude;
    const char *locator;
};
// Munich's longitude: 11.62 + 180 = 191.62 is 9 fields of 20 degrees (J), 5 squares of 2 degrees,
// and 1.62 * 12 = 19.44 (T). The North Pole must stay in the last row, R9 and X, as 180 / 10 would
// give a letter past R. Longitude 180 counts as -180.
const LocatorCase kLocators[] = {
    {"Munich", 48.1351, 11.62, "JN58TD"},
    {"New York", 40.7128, -74.0060, "FN20XR"},
    {"Sydney", -33.8688, 151.2093, "QF56OD"},
    {"Rio de Janeiro", -22.9068, -43.1729, "GG87JC"},
    {"Greenwich", 51.4779, 0.0, "JO01AL"},
    {"west of Greenwich", 51.4779, -0.0001, "IO91XL"},
    {"North Pole", 90.0, 0.0, "JR09AX"},
    {"South Pole", -90.0, 0.0, "JA00AA"},
    {"date line from the east", 0.0, 180.0, "AJ00AA"},
    {"date line from the west", 0.0, -180.0, "AJ00AA"},
    {"just short of the date line", -0.0001, 179.9999, "RI99XX"},
};

TEST(Coordinates, DecimalDegreesBecomeLocators)
{
    for (const LocatorCase &c : kLocators)
        EXPECT_EQ(CoordinatesToMaidenhead(c.latitude, c.longitude), QByteArray(c.locator)) << c.name;
    // The third argument counts pairs; without it there are three.
    EXPECT_EQ(CoordinatesToMaidenhead(48.1351, 11.62, 4), "JN58TD42");
    EXPECT_EQ(CoordinatesToMaidenhead(48.1351, 11.62, 5).left(8), "JN58TD42");
    EXPECT_EQ(CoordinatesToMaidenhead(48.1351, 371.62), "JN58TD") << "longitudes wrap round";
    EXPECT_EQ(CoordinatesToMaidenhead(std::nan(""), 0.0), "");
}

TEST(Coordinates, LocatorsBecomeTheStoredCentreOfTheirSquare)
{
    for (const LocatorCase &c : kLocators) {
        SCOPED_TRACE(c.name);
        const QByteArray lat = MaidenheadToLatitude(c.locator);
        const QByteArray lon = MaidenheadToLongitude(c.locator);
        // A fatal check, so that numberOf below gets a letter and at least one more character.
        ASSERT_GT(lat.size(), 1);
        ASSERT_GT(lon.size(), 1);
        // The centre lies within the subsquare (2.5' by 5') of the place ...
        EXPECT_NEAR(numberOf(lat), c.latitude, 1.0 / 24);
        // The locator for 180 lies just east of -180, so comparing with +180 would be off by
        // almost 360 degrees.
        EXPECT_NEAR(numberOf(lon), c.longitude == 180.0 ? -180.0 : c.longitude, 1.0 / 12);
        // ... and leads back to the same locator.
        EXPECT_EQ(CoordinatesToMaidenhead(numberOf(lat), numberOf(lon)), QByteArray(c.locator));
    }
    // Missing levels take their middle values; the value is held in single precision.
    if (systemUsesPoint()) {
        // O, 2 and M give 140 + 2 + 12/24 - 90 = 52.5. The missing digit counts as 5 and adds
        // 5/240, the missing letter as the middle of M and adds 12.5/5760.
        EXPECT_EQ(MaidenheadToLatitude("JO62QM"), "N52.523003");
        EXPECT_EQ(MaidenheadToLongitude("JO62QM"), "E13.37934");
        // A southern locator keeps the fraction of its value.
        EXPECT_EQ(MaidenheadToLatitude("QF56OD"), "S33.851997");
    }
    // Six characters reach to the second decimal, whichever separator is in use.
    EXPECT_EQ(MaidenheadToLatitude("JO62QM48").left(6), MaidenheadToLatitude("JO62QM48MM").left(6));
}

TEST(Coordinates, UrlEncodingLeavesOnlyUnreservedCharacters)
{
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("Bad T\u00f6lz")), "Bad%20T%c3%b6lz");
    // Reserved characters must be encoded, or an & or # in a place name would end the query value
    // early.
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("a&b?c#d+e%f/g@h:i=j")), "a%26b%3fc%23d%2be%25f%2fg%40h%3ai%3dj");
    EXPECT_EQ(UrlEncodeUtf8(QStringLiteral("-33.5_~")), "-33.5_~");
    EXPECT_EQ(UrlEncodeUtf8(QString()), "");
}

TEST(Coordinates, MapLinksFillTemplatesWithoutChangingTheSite)
{
    TMapLinkValues v;
    v.Latitude = QStringLiteral("-33.5");
    v.Longitude = QStringLiteral("151.2");
    v.Name = QStringLiteral("K\u00f6ln & Umgebung");
    v.Gov = QStringLiteral("KOELN_W5086");
    EXPECT_EQ(
        FillMapLinkTemplate(
            QStringLiteral("https://www.openstreetmap.org/?mlat=<LATI>&mlon=<LONG>#map=12/<LATI>/<LONG>"), v),
        QStringLiteral("https://www.openstreetmap.org/?mlat=-33.5&mlon=151.2#map=12/-33.5/151.2"));
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("https://maps.example/search?q=<NAME>&id=<GOV>"), v),
              QStringLiteral("https://maps.example/search?q=K%c3%b6ln%20%26%20Umgebung&id=KOELN_W5086"));

    // The gazetteer links fill only the name and the id.
    TMapLinkValues gov = v;
    // With this off, the coordinate placeholders stay in the link as they are.
    gov.WithCoordinates = false;
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("http://gov.example/<GOV>?at=<LATI>"), gov),
              QStringLiteral("http://gov.example/KOELN_W5086?at=<LATI>"));

    // Values from the family file never pick the site or the kind of link.
    TMapLinkValues hostile;
    hostile.Name = QStringLiteral("x@evil.example/");
    hostile.Gov = QStringLiteral("evil.example");
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("https://maps.example/?q=<NAME>"), hostile),
              QStringLiteral("https://maps.example/?q=x%40evil.example%2f"));
    // A placeholder in the host or scheme gives an empty link, whereas in the query above the
    // value is only encoded. A file template is refused even with its placeholder in the path.
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("https://<GOV>/place"), hostile), QString());
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("https://maps.<GOV>/place"), hostile), QString());
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("<NAME>"), hostile), QString());
    EXPECT_EQ(FillMapLinkTemplate(QStringLiteral("file:///tmp/<NAME>"), hostile), QString());
    EXPECT_EQ(FillMapLinkTemplate(QString(), v), QString());
    EXPECT_EQ(BuildMapLink("MapLinks", "NoSuchSite", v), QString());
}

TEST(Coordinates, GazetteerSectionFollowsThePrimaryLanguage)
{
    // The low ten bits of a Windows language id hold the primary language. All of these leave 7,
    // German: 1031 = 1024 + 7, 2055 = 2 * 1024 + 7.
    for (int german : {1031, 2055, 3079, 4103, 5127})
        EXPECT_EQ(GetGovLinkSection(german), "GOV") << german;
    for (int other : {1033, 2057, 1036, 1043, 0})
        EXPECT_EQ(GetGovLinkSection(other), "GOV.en") << other;
}

TEST(Coordinates, ShippedTemplatesGiveWorkingLinks)
{
    TMapLinkValues v;
    v.Latitude = QStringLiteral("54.3233");
    v.Longitude = QStringLiteral("10.1228");
    v.Name = QStringLiteral("Kiel");
    v.Gov = QStringLiteral("KIEL_JO54");
    EXPECT_EQ(
        BuildMapLink("MapLinks", "Openstreetmap", v),
        QStringLiteral("https://www.openstreetmap.org/?mlat=54.3233&mlon=10.1228#map=14/54.3233/10.1228"));
    // Only the latitude is looked for, so these templates may change their form without breaking
    // the test.
    for (const char *key : {"Bing", "Google"})
        EXPECT_TRUE(BuildMapLink("MapLinks", key, v).contains(QStringLiteral("54.3233"))) << key;
    v.WithCoordinates = false;
    for (const char *section : {"GOV", "GOV.en"})
        EXPECT_EQ(BuildMapLink(section, "Show", v),
                  QStringLiteral("https://gov.genealogy.net/item/show/KIEL_JO54"));
}

} // namespace
