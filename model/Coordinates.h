// Stored coordinates of places (MAP.LATI, MAP.LONG): a direction letter followed
// by decimal degrees ("N50.1234", "W7.5"), read as degrees, minutes and seconds,
// and typed or pasted texts turned into that stored form.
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
