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

namespace
{

/// The format made full when its numeric dates read back (IsReadableShortDateFormat); else the
/// short-date format of the current language's country ("MM/dd/yyyy" for English): a system
/// format such as the C locale's "d MMM yyyy" would turn every stored date into a phrase.
TFamilyDateFormat ReadableDateFormat(const QString &format, QChar separator)
{
    if (IsReadableShortDateFormat(format, separator))
        return {separator, MakeFullDateFormat(format, separator).toUtf8()};
    // The format of the language's own country ("dd.MM.yyyy" for German, "MM/dd/yyyy" for
    // English), and the German one when even that would not read back.
    const QString iso = LangIdToIsoCode(CurrentLangId());
    const QString own = QLocale(iso.isEmpty() ? QStringLiteral("en") : iso).dateFormat(QLocale::ShortFormat);
    const QChar ownSeparator = DateSeparatorOf(own);
    if (IsReadableShortDateFormat(own, ownSeparator))
        return {ownSeparator, MakeFullDateFormat(own, ownSeparator).toUtf8()};
    return {QLatin1Char('.'), QByteArrayLiteral("dd.MM.yyyy")};
}

TFamilyDateFormat systemDateFormat()
{
    const QString format = QLocale::system().dateFormat(QLocale::ShortFormat);
    return ReadableDateFormat(format, DateSeparatorOf(format));
}

} // namespace

QString SystemShortDateFormat()
{
    return QString::fromUtf8(systemDateFormat().shortDateFormat);
}

QChar SystemDateSeparator()
{
    return systemDateFormat().separator;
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

namespace
{

/// The family's format and the cached context, under one lock: worker threads read dates too.
struct DateContextState {
    QMutex lock;
    bool formatSet = false;
    TFamilyDateFormat format;
    // The cache and what it was built from.
    bool built = false;
    TDateContext cached;
    QString cachedLanguage;
    int cachedLangId = -1;
    bool cachedFormatSet = false;
    TFamilyDateFormat cachedFormat;
};

DateContextState &dateContextState()
{
    static DateContextState state;
    return state;
}

/// The format with its gaps filled: an empty format is the system's, a null separator the format's own.
TFamilyDateFormat completed(const TFamilyDateFormat &format)
{
    if (format.shortDateFormat.isEmpty()) {
        // The system's format, found once per language: asking the locale every time costs, and
        // where the system's own format does not read back it is the language's, so a language
        // switch must not leave the family on the previous language's format.
        thread_local int cachedLangId = -1;
        thread_local bool cached = false;
        thread_local TFamilyDateFormat system;
        const int langId = CurrentLangId();
        if (!cached || cachedLangId != langId) {
            system = systemDateFormat();
            cachedLangId = langId;
            cached = true;
        }
        return system;
    }
    TFamilyDateFormat result = format;
    if (result.separator.isNull())
        result.separator = DateSeparatorOf(QString::fromUtf8(format.shortDateFormat));
    return result;
}

} // namespace

TFamilyDateFormat FamilyDateFormat()
{
    DateContextState &state = dateContextState();
    TFamilyDateFormat format;
    {
        QMutexLocker locker(&state.lock);
        if (state.formatSet)
            format = state.format;
    }
    return completed(format);
}

void SetFamilyDateFormat(const TFamilyDateFormat &format)
{
    DateContextState &state = dateContextState();
    QMutexLocker locker(&state.lock);
    state.format = format;
    state.formatSet = !format.shortDateFormat.isEmpty();
}

void ResetFamilyDateFormat()
{
    DateContextState &state = dateContextState();
    QMutexLocker locker(&state.lock);
    state.formatSet = false;
    state.format = TFamilyDateFormat();
}

TDateContext CurrentDateContext()
{
    DateContextState &state = dateContextState();
    // Load first, so that the cache is keyed by the language the texts really come from.
    GetLangText("GEDCOM.ABT");
    const QString language = LoadedConstantsLanguage();
    const int langId = CurrentLangId();
    QMutexLocker locker(&state.lock);
    const bool sameFormat =
        state.cachedFormatSet == state.formatSet &&
        (!state.formatSet || (state.cachedFormat.shortDateFormat == state.format.shortDateFormat &&
                              state.cachedFormat.separator == state.format.separator));
    if (!state.built || !sameFormat || language != state.cachedLanguage || langId != state.cachedLangId) {
        const TFamilyDateFormat format = completed(state.formatSet ? state.format : TFamilyDateFormat());
        state.cached = MakeLangDateContext(QString::fromUtf8(format.shortDateFormat), format.separator);
        state.cachedLanguage = language;
        state.cachedLangId = langId;
        state.cachedFormatSet = state.formatSet;
        state.cachedFormat = state.format;
        state.built = true;
    }
    return state.cached;
}
