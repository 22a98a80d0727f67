// Date contexts for the date tests: German and English words, in any short-date format.
#pragma once

#include "foundation/DateContext.h"
#include "foundation/DateFormat.h"

#include "common/QtPrinters.h"

namespace datetest
{

// Builds the context from fixed texts, so that the tests do not depend on the settings of the
// machine. The arguments change the display format only; languageLocale below keeps the usual
// German one. The function is inline because several test sources include this header.
inline TDateContext GermanDates(const QString &format = QStringLiteral("dd.MM.yyyy"), QChar separator = u'.')
{
    TDateContext c;
    c.shortDateFormat = MakeFullDateFormat(format, separator);
    c.dateSeparator = separator;
    // The position in the array is the meaning of the keyword, so the German and English lists
    // must keep the same order. The first variant is the one expected in output, the others are
    // read only: "um 1900" comes back as "ca. 1900".
    const char *words[DateKeywordCount] = {"ca.,circa,etwa,um,ungefähr",
                                           "geschätzt,gesch.",
                                           "errechnet,err.,berechnet",
                                           "vor",
                                           "nach",
                                           "von,vom",
                                           "und",
                                           "bis",
                                           "zw.,zwischen",
                                           "interpretiert,int.",
                                           "seit,ab"};
    // The comma parts the variants, so no variant may contain one. The texts go through fromUtf8
    // because of the umlauts.
    for (int i = 0; i < DateKeywordCount; ++i)
        c.keywordVariants[i] = QString::fromUtf8(words[i]).split(u',');
    // The place in the list gives the month, with January first.
    c.monthNames = QString::fromUtf8("Januar,Februar,März,April,Mai,Juni,Juli,August,September,Oktober,"
                                     "November,Dezember")
                       .split(u',');
    // Indexed like the keywords, so the empty eighth entry must stay or the words after it would
    // move to another status.
    const char *lds[LdsStatusCount] = {"Annulliert",   "Kind",       "Freigegeben",      "Abgeschlossen",
                                       "Verstorben",   "Tot",        "Kleinkind",        "",
                                       "Qualifiziert", "Totgeboren", "Nicht freigegeben"};
    for (int i = 0; i < LdsStatusCount; ++i)
        c.ldsTexts[i] = QString::fromUtf8(lds[i]);
    c.languageLocale.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    c.languageLocale.dateSeparator = u'.';
    c.languageLocale.longMonthNames = c.monthNames;
    c.languageLocale.shortMonthNames =
        QString::fromUtf8("Jan,Feb,Mär,Apr,Mai,Jun,Jul,Aug,Sep,Okt,Nov,Dez").split(u',');
    return c;
}

// The English counterpart, with the month first by default: 01/05/1900 is 5 January. Passing
// dd.MM.yyyy and a dot gives English words with German order, which tests language and format
// apart from each other.
inline TDateContext EnglishDates(const QString &format = QStringLiteral("MM/dd/yyyy"), QChar separator = u'/')
{
    TDateContext c;
    c.shortDateFormat = MakeFullDateFormat(format, separator);
    c.dateSeparator = separator;
    // Forms with and without the dot are listed separately, and the dotted one leads where there
    // is one, as in "abt. 03/12/1950".
    const char *words[DateKeywordCount] = {"abt.,about,abt,ca.,circa,c.",
                                           "est.,estimated,est",
                                           "cal.,calculated,cal",
                                           "bef.,before,bef",
                                           "aft.,after,aft",
                                           "from",
                                           "and",
                                           "to,until",
                                           "bet.,between,bet",
                                           "int.,interpreted,int",
                                           "since"};
    for (int i = 0; i < DateKeywordCount; ++i)
        c.keywordVariants[i] = QString::fromUtf8(words[i]).split(u',');
    c.monthNames = QStringLiteral("January,February,March,April,May,June,July,August,September,October,"
                                  "November,December")
                       .split(u',');
    // Same positions as in the German list: "Dead" and "Tot" both have index 5.
    const char *lds[LdsStatusCount] = {"Cancelled", "Child", "Cleared",   "Completed", "Deceased", "Dead",
                                       "Infant",    "",      "Qualified", "Stillborn", "Uncleared"};
    for (int i = 0; i < LdsStatusCount; ++i)
        c.ldsTexts[i] = QString::fromUtf8(lds[i]);
    // Stays month first even when the caller asks for another display format.
    c.languageLocale.shortDateFormat = QStringLiteral("MM/dd/yyyy");
    c.languageLocale.dateSeparator = u'/';
    c.languageLocale.longMonthNames = c.monthNames;
    c.languageLocale.shortMonthNames =
        QStringLiteral("Jan,Feb,Mar,Apr,May,Jun,Jul,Aug,Sep,Oct,Nov,Dec").split(u',');
    return c;
}

} // namespace datetest
