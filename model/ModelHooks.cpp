#include "model/ModelHooks.h"

#include "localisation/LangDateContext.h"

#include <QDateTime>
#include <QStorageInfo>

#include <ctime>

TModelHooks &ModelHooks()
{
    static TModelHooks hooks;
    return hooks;
}

qint64 TModelHooks::freeDiskSpace(const QString &path) const
{
    if (FreeDiskSpace)
        return FreeDiskSpace(path);
    const QStorageInfo info(path);
    return info.isValid() ? info.bytesAvailable() : -1;
}

namespace
{

// The freeze in force on this thread, if any.
thread_local const TChangeStampFreeze *t_frozenStamp = nullptr;

// Local date and time texts, made again only when the second changes: asking the
// local time costs a look at the time zone, and readers stamp many persons at once.
// The date is written in the family's format, as every stored date is.
struct TClockTexts {
    std::time_t Second = -1;
    QByteArray Format;
    QString Date;
    QString Time;
};

// The texts of now; the date in the format given (none: the one of the last call).
const TClockTexts &clockTexts(const QByteArray *format)
{
    thread_local TClockTexts texts;
    const std::time_t now = std::time(nullptr);
    if (now != texts.Second || (format && *format != texts.Format)) {
        const QDateTime local = QDateTime::fromSecsSinceEpoch(now);
        texts.Second = now;
        if (format)
            texts.Format = *format;
        texts.Date = local.date().toString(QString::fromUtf8(texts.Format));
        texts.Time = local.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return texts;
}

} // namespace

QString TModelHooks::todayText(const TFamilyDates &dates) const
{
    if (t_frozenStamp)
        return t_frozenStamp->m_today;
    if (TodayText)
        return TodayText();
    const QByteArray format = dates.Format().shortDateFormat;
    return clockTexts(&format).Date;
}

QString TModelHooks::nowTimeText() const
{
    if (t_frozenStamp)
        return t_frozenStamp->m_now;
    if (NowTimeText)
        return NowTimeText();
    return clockTexts(nullptr).Time;
}

TChangeStampFreeze::TChangeStampFreeze(const TFamilyDates &dates)
    : m_today(ModelHooks().todayText(dates)), m_now(ModelHooks().nowTimeText()), m_outer(t_frozenStamp)
{
    t_frozenStamp = this;
}

TChangeStampFreeze::~TChangeStampFreeze()
{
    t_frozenStamp = m_outer;
}
