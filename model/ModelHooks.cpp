#include "model/ModelHooks.h"

#include <QDate>
#include <QStorageInfo>
#include <QTime>

TModelHooks &ModelHooks()
{
    static TModelHooks hooks;
    return hooks;
}

QString TModelHooks::langText(const QByteArray &key) const
{
    if (LangText)
        return LangText(key);
    return QString::fromLatin1(key);
}

QString TModelHooks::formatLangText(const QByteArray &key, const QString &arg) const
{
    QString text = langText(key);
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, arg);
    return text;
}

qint64 TModelHooks::freeDiskSpace(const QString &path) const
{
    if (FreeDiskSpace)
        return FreeDiskSpace(path);
    const QStorageInfo info(path);
    return info.isValid() ? info.bytesAvailable() : -1;
}

QString TModelHooks::todayText() const
{
    if (TodayText)
        return TodayText();
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

QString TModelHooks::nowTimeText() const
{
    if (NowTimeText)
        return NowTimeText();
    return QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}
