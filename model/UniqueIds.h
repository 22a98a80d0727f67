// Unique ids of persons ("_UID": 32 hexadecimal digits of a new GUID and 4
// check digits) and the small helpers of the xref rules.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

/// A new id: the 32 upper-case hexadecimal digits of a new GUID.
QString NewUid();

/// A new id with its check digits (AddUidChecksum(NewUid())) as Latin-1 characters, made
/// without a heap allocation.
struct TCheckedUid {
    char Text[36];
    QByteArrayView View() const { return QByteArrayView(Text, 36); }
};
TCheckedUid NewCheckedUid();

/// The 32-digit id followed by its two check bytes as 4 upper-case hexadecimal
/// digits; any other text unchanged.
QString AddUidChecksum(const QString &id);

/// The first ASCII letter of the text (case kept) as a one-character text, else the default.
QByteArray GetFirstAsciiLetter(QByteArrayView text, const QByteArray &defaultText);

/// Number of upper-case "X" after one leading "@".
int CountXrefPadding(QStringView xref);
int CountXrefPadding(QByteArrayView xref);

/// The xref with prefixLength "X" inserted after its first character; other texts unchanged.
QString PadXref(const QString &text, int prefixLength);
QByteArray PadXref(const QByteArray &text, int prefixLength);
