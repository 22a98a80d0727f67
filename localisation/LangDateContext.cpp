#include "localisation/LangDateContext.h"

#include "foundation/DateFormat.h"
#include "foundation/TextFormat.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <functional>
#include <utility>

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

// Every family's dates, and every change of their format, take a number never given before:
// a thread's cached context, keyed by that number, cannot be taken for another family's (nor
// for a later family's at the same address).
std::atomic<quint64> s_nextVersion{1};

quint64 newVersion()
{
    return s_nextVersion.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

/// The format under a lock (worker threads read dates too), its version, and the context built
/// last with the version and language it was built for.
struct TFamilyDates::TState {
    QMutex lock;
    bool formatSet = false;
    TFamilyDateFormat format;
    std::atomic<quint64> version{newVersion()};
    quint64 builtVersion = 0;
    quint64 builtLanguage = 0;
    TDateContext built;
};

TFamilyDates::TFamilyDates() : m_state(std::make_unique<TState>()) {}

TFamilyDates::~TFamilyDates() = default;

TFamilyDateFormat TFamilyDates::Format() const
{
    TFamilyDateFormat format;
    {
        QMutexLocker locker(&m_state->lock);
        if (m_state->formatSet)
            format = m_state->format;
    }
    return completed(format);
}

void TFamilyDates::SetFormat(const TFamilyDateFormat &format)
{
    QMutexLocker locker(&m_state->lock);
    m_state->format = format;
    m_state->formatSet = !format.shortDateFormat.isEmpty();
    m_state->version.store(newVersion(), std::memory_order_release);
}

void TFamilyDates::ResetFormat()
{
    SetFormat(TFamilyDateFormat());
}

void TFamilyDates::SwapFormat(TFamilyDates &other)
{
    if (&other == this)
        return;
    // Locked in address order, so two swaps the other way round cannot wait on each other.
    TState &a = *m_state;
    TState &b = *other.m_state;
    QMutexLocker first(std::less<TState *>()(&a, &b) ? &a.lock : &b.lock);
    QMutexLocker second(std::less<TState *>()(&a, &b) ? &b.lock : &a.lock);
    std::swap(a.formatSet, b.formatSet);
    std::swap(a.format, b.format);
    a.version.store(newVersion(), std::memory_order_release);
    b.version.store(newVersion(), std::memory_order_release);
}

TDateContext TFamilyDates::Context() const
{
    // The calling thread's copy and what it was taken for: in sorting and date walks the family
    // and the language stay the same for millions of calls, which then take no lock.
    thread_local quint64 t_version = 0;
    thread_local quint64 t_language = 0;
    thread_local TDateContext t_context;
    TState &state = *m_state;
    if (state.version.load(std::memory_order_acquire) == t_version && LanguageGeneration() == t_language)
        return t_context;
    // Load first, so that the context is built from the language the texts really come from.
    GetLangText("GEDCOM.ABT");
    const quint64 language = LanguageGeneration();
    QMutexLocker locker(&state.lock);
    const quint64 version = state.version.load(std::memory_order_relaxed);
    if (state.builtVersion != version || state.builtLanguage != language) {
        const TFamilyDateFormat format = completed(state.formatSet ? state.format : TFamilyDateFormat());
        state.built = MakeLangDateContext(QString::fromUtf8(format.shortDateFormat), format.separator);
        state.builtVersion = version;
        state.builtLanguage = language;
    }
    t_version = version;
    t_language = language;
    t_context = state.built;
    return t_context;
}

namespace
{

using TReadingDates = const TFamilyDates &(*)();
using TChangingDates = TFamilyDates &(*)();

std::atomic<TReadingDates> s_readingDates{nullptr};
std::atomic<TChangingDates> s_changingDates{nullptr};

/// The dates of the whole process, used while no provider is installed.
TFamilyDates &processDates()
{
    static TFamilyDates dates;
    return dates;
}

const TFamilyDates &readingDates()
{
    const TReadingDates provider = s_readingDates.load(std::memory_order_acquire);
    return provider ? provider() : processDates();
}

TFamilyDates &changingDates()
{
    const TChangingDates provider = s_changingDates.load(std::memory_order_acquire);
    return provider ? provider() : processDates();
}

} // namespace

void InstallFamilyDatesProvider(const TFamilyDatesProvider &provider)
{
    s_readingDates.store(provider.reading, std::memory_order_release);
    s_changingDates.store(provider.changing, std::memory_order_release);
}

TDateContext CurrentDateContext()
{
    return readingDates().Context();
}

TFamilyDateFormat FamilyDateFormat()
{
    return readingDates().Format();
}

void SetFamilyDateFormat(const TFamilyDateFormat &format)
{
    changingDates().SetFormat(format);
}

void ResetFamilyDateFormat()
{
    changingDates().ResetFormat();
}

QString ShownDayText(const QDate &day)
{
    return day.isValid() ? FormatPartialDate(CurrentDateContext(), day.year(), day.month(), day.day()) : QString();
}

QString ShownTimeText(const QTime &time, bool withSeconds)
{
    const QLocale language = TextNumberLocale();
    if (!withSeconds)
        return language.toString(time, QLocale::ShortFormat);
    // The long form of some locales adds the time zone; the seconds are what is asked for.
    QString format = language.timeFormat(QLocale::ShortFormat);
    if (!format.contains(u's'))
        format.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return language.toString(time, format);
}

QString ShownMomentText(const QDateTime &moment, bool withSeconds)
{
    return ShownDayText(moment.date()) + u' ' + ShownTimeText(moment.time(), withSeconds);
}

QString ShownLongDayText(const QDate &day)
{
    return TextNumberLocale().toString(day, QLocale::LongFormat);
}
