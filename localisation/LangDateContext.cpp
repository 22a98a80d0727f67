#include "localisation/LangDateContext.h"

#include "foundation/DateFormat.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"

#include <QMutex>
#include <QMutexLocker>

QChar DateSeparatorOf(const QString &format)
{
    for (QChar c : format) {
        if (!c.isLetter())
            return c;
    }
    return QLatin1Char('.');
}

TLocaleDateConventions LocaleDateConventions(const QLocale &locale)
{
    TLocaleDateConventions conventions;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    conventions.dateSeparator = DateSeparatorOf(format);
    conventions.shortDateFormat = MakeFullDateFormat(format, conventions.dateSeparator);
    for (int month = 1; month <= 12; ++month) {
        conventions.longMonthNames.append(locale.monthName(month, QLocale::LongFormat));
        QString shortName = locale.monthName(month, QLocale::ShortFormat);
        if (shortName.endsWith(QLatin1Char('.')))
            shortName.chop(1);
        conventions.shortMonthNames.append(shortName);
    }
    return conventions;
}

QString SystemShortDateFormat()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return MakeFullDateFormat(format, DateSeparatorOf(format));
}

QChar SystemDateSeparator()
{
    return DateSeparatorOf(QLocale::system().dateFormat(QLocale::ShortFormat));
}

TDateContext MakeLangDateContext(const QString &shortDateFormat, QChar dateSeparator)
{
    TDateContext context;
    context.dateSeparator = dateSeparator;
    context.shortDateFormat = MakeFullDateFormat(shortDateFormat, dateSeparator);
    for (int i = 0; i < DateKeywordCount; ++i) {
        // An open FROM without a word of its own uses the FROM word; every other key shows as
        // itself when the language has no text for it.
        const bool optional = static_cast<TDateKeyword>(i) == TDateKeyword::From2;
        const QString text = LookupLangText(DateKeywordKeys[i], !optional);
        QStringList variants;
        if (!text.isEmpty())
            SplitCommaList(text, variants);
        context.keywordVariants[i] = variants;
    }
    context.monthNames = LanguageMonthNames();
    if (context.monthNames.size() != 12) {
        context.monthNames.clear();
        for (const char *key : MonthNameKeys)
            context.monthNames.append(GetLangText(key));
    }
    for (int i = 0; i < LdsStatusCount; ++i) {
        if (LdsStatusWords[i].langKey)
            context.ldsTexts[i] = GetLangText(LdsStatusWords[i].langKey);
    }
    const QString iso = LangIdToIsoCode(CurrentLangId());
    context.languageLocale = LocaleDateConventions(iso.isEmpty() ? QLocale::system() : QLocale(iso));
    return context;
}

TDateContext CurrentDateContext()
{
    static QMutex mutex;
    static TDateContext cached;
    static QString cachedLanguage;
    static int cachedLangId = -1;
    static bool built = false;

    // Load first, so that the cache is keyed by the language the texts really come from.
    GetLangText("GEDCOM.ABT");
    const QString language = LoadedConstantsLanguage();
    const int langId = CurrentLangId();
    QMutexLocker locker(&mutex);
    if (!built || language != cachedLanguage || langId != cachedLangId) {
        cached = MakeLangDateContext(SystemShortDateFormat(), SystemDateSeparator());
        cachedLanguage = language;
        cachedLangId = langId;
        built = true;
    }
    return cached;
}
