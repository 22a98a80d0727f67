// Stored coordinates of places (MAP.LATI, MAP.LONG): a direction letter followed
// by decimal degrees ("N50.1234", "W7.5"), read as degrees, minutes and seconds,
// typed or pasted texts turned into that stored form, Maidenhead locators both
// ways, and the map links built from URL templates.
#pragma once

#include <QByteArray>
#include <QString>

/// Whole degrees, whole minutes and seconds (one decimal, truncated) of a stored
/// coordinate. The direction letter is dropped, not read; a text of at most one
/// character, or one that is no number, gives 0.
int GetCoordDegrees(const QByteArray &stored);
int GetCoordMinutes(const QByteArray &stored);
double GetCoordSeconds(const QByteArray &stored);

/// Decimal degrees with "." from degrees, minutes and seconds texts, rounded to
/// six decimals, "-" in front when negative; empty when all three are empty.
QByteArray DmsToDecimalText(const QByteArray &degrees, const QByteArray &minutes, const QByteArray &seconds,
                            bool negative);

/// The stored form of a typed coordinate: 50.5, -50.5, +50.5, 50.5N, 50.5 S, N50.5,
/// 50.5° and 50°30'15"N are accepted; the sign or the trailing letter becomes the
/// leading direction letter (positive gets the positive letter). Decimal points
/// are written with the system decimal separator. Empty for an empty text.
QByteArray NormalizeCoordinate(const QByteArray &text, char positiveLetter, char negativeLetter);
inline QByteArray ToGedcomLatitude(const QByteArray &text)
{
    return NormalizeCoordinate(text, 'N', 'S');
}
inline QByteArray ToGedcomLongitude(const QByteArray &text)
{
    return NormalizeCoordinate(text, 'E', 'W');
}

/// A stored coordinate as the readable texts show it: degrees, "° ", minutes, "' ",
/// seconds (at most one decimal, system decimal separator), "\" " and the
/// direction letter. Empty when the text does not normalise to a coordinate.
QString FormatCoordinateDms(const QString &stored, bool latitude);

/// Signed decimal degrees of a stored coordinate ("S" and "W" negative); 0 with
/// ok false when the text is no stored coordinate.
double GetCoordDecimal(const QByteArray &stored, bool *ok = nullptr);

/// A Maidenhead locator: at least six characters in pairs, the first pair letters
/// "A" to "R", then alternately a pair of digits and a pair of letters "A" to "X".
/// Upper case only.
bool IsMaidenheadLocator(const QByteArray &text);
/// The stored latitude (longitude) of the centre of the locator (trimmed and
/// upper-cased first): "N52.52083", "W7.958333" with the system decimal
/// separator; empty when the text is no locator.
QByteArray MaidenheadToLatitude(const QByteArray &locator);
QByteArray MaidenheadToLongitude(const QByteArray &locator);
/// The locator of the given pair count (3 to 5: six to ten characters) for
/// signed decimal degrees. Longitudes wrap round the date line (180 is -180);
/// latitudes are held inside -90 and 90, so both poles have a locator. Empty
/// when a value is no finite number.
QByteArray CoordinatesToMaidenhead(double latitude, double longitude, int pairs = 3);

/// The UTF-8 bytes of the text for a web address: every byte other than the
/// letters A-Z and a-z, the digits and "-", ".", "_" and "~" is written as "%"
/// and two lower-case hexadecimal digits, so a value can never end or extend the
/// part of the address it is put into.
QByteArray UrlEncodeUtf8(const QString &text);

/// The values put into a map link template. Latitude and longitude are signed
/// decimal degrees as the place manager shows them (its decimal separator is
/// turned into "."); the name is the short place name.
struct TMapLinkValues {
    QString Latitude;
    QString Longitude;
    QString Name;
    QString Gov;
    /// Off for the gazetteer links, which leave "<LATI>" and "<LONG>" as written.
    bool WithCoordinates = true;
};

/// The template with "<LATI>", "<LONG>", "<NAME>" and "<GOV>" replaced (in this
/// order, case-sensitive) by the percent-encoded values. Empty when the template
/// is empty, is no http or https address, or when the filled address would lead
/// to another site than the template itself: a value never chooses the site.
QString FillMapLinkTemplate(const QString &linkTemplate, const TMapLinkValues &values);

/// The filled template of the key in section "MapLinks" (or another section, such
/// as "GOV" and "GOV.en") of the shipped "Settings.ini"; empty when missing.
QString BuildMapLink(const QByteArray &section, const QByteArray &key, const TMapLinkValues &values);
/// "GOV" for a German user interface (any language id whose primary language is
/// German), else "GOV.en".
QByteArray GetGovLinkSection(int langId);
