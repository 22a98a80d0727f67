// The conventions every date conversion works with: short-date format, date separator, qualifier
// words, month names and status texts, handed to the date code as one plain value.
#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

/// The date keywords in the order of their language keys ("GEDCOM.ABT" ... "GEDCOM.FROM2").
enum class TDateKeyword : int { Abt, Est, Cal, Bef, Aft, From, And, To, Bet, Int, From2 };

constexpr int DateKeywordCount = 11;

/// Language keys of the date keywords, in key order.
constexpr std::array<const char *, DateKeywordCount> DateKeywordKeys = {
    "GEDCOM.ABT", "GEDCOM.EST", "GEDCOM.CAL", "GEDCOM.BEF", "GEDCOM.AFT",  "GEDCOM.FROM",
    "GEDCOM.AND", "GEDCOM.TO",  "GEDCOM.BET", "GEDCOM.INT", "GEDCOM.FROM2"};

/// The GEDCOM keyword written for a date keyword ("GEDCOM.FROM2" writes FROM).
const char *GedcomKeywordOf(TDateKeyword keyword);

/// The LDS ordinance status words that may stand alone as a date value, with their language keys.
struct TLdsStatusWord {
    const char *gedcom;
    const char *langKey; // nullptr: shown as the GEDCOM word
};

constexpr int LdsStatusCount = 11;
constexpr std::array<TLdsStatusWord, LdsStatusCount> LdsStatusWords = {{
    {"CANCELLED", "Cancelled"},
    {"CHILD", "Child"},
    {"CLEARED", "Cleared"},
    {"COMPLETED", "Completed"},
    {"DECEASED", "Deceased"},
    {"DEAD", "Dead"},
    {"INFANT", "Infant"},
    {"NOT MARRIED", nullptr},
    {"QUALIFIED", "Qualified"},
    {"STILLBORN", "StillBorn"},
    {"UNCLEARED", "Uncleared"},
}};

/// Language keys of the twelve month names, January first.
constexpr std::array<const char *, 12> MonthNameKeys = {"January",   "February", "March",    "April",
                                                        "May",       "June",     "July",     "August",
                                                        "September", "October",  "November", "December"};

/// How a language's own locale writes dates; used to read typed dates that fit no other form.
struct TLocaleDateConventions {
    QString shortDateFormat; // made full (dd, MM, yyyy); empty: no locale reading
    QChar dateSeparator;
    QStringList longMonthNames;  // 12 names, January first
    QStringList shortMonthNames; // 12 names, January first
};

/// Everything the date code needs to know about the user's conventions. A plain value: copy it
/// and change the copy when one task needs other formats (the GEDCOM import, picture metadata).
struct TDateContext {
    /// Short-date format with full fields ("dd.MM.yyyy"); fields are told by their first letter:
    /// D/T/d/t day, M/m month, Y/J/y/j year.
    QString shortDateFormat = QStringLiteral("dd.MM.yyyy");
    QChar dateSeparator = QLatin1Char('.');
    /// Word variants of each date keyword, in the order of the language text; the first is shown.
    std::array<QStringList, DateKeywordCount> keywordVariants;
    /// The twelve month names of the language, January first (may be empty).
    QStringList monthNames;
    /// Display texts of the LDS status words, index as in LdsStatusWords (empty: the GEDCOM word).
    std::array<QString, LdsStatusCount> ldsTexts;
    /// The conventions of the language's own locale.
    TLocaleDateConventions languageLocale;

    /// The variants that are recognised for a keyword. A keyword without any variant is written and
    /// read as its GEDCOM keyword, except FROM2, which then has none (FROM's word is used instead).
    QStringList Variants(TDateKeyword keyword) const;
    /// The word that the display form shows for a keyword (the first variant).
    QString Word(TDateKeyword keyword) const;
    /// The display text of an LDS status word (index as in LdsStatusWords).
    QString LdsText(int index) const;
};

/// A copy of the context with another short-date format (made full) and separator.
TDateContext WithShortDateFormat(const TDateContext &context, const QString &format, QChar separator);
