#include "localisation/EventDetailTexts.h"

#include "foundation/PlaceTexts.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"

#include <QStringList>

QString AppendEventDetails(const QString &text, const QString &label, const QString &place,
                           const QString &date, const QString &suffix, bool forceLabel, bool placeBeforeDate)
{
    const bool hasDetails = !place.isEmpty() || !date.isEmpty();
    QString result = text;
    if (hasDetails && !result.isEmpty() && !result.endsWith(QLatin1Char('\n')))
        result += QLatin1String(", ");
    if (!label.isEmpty() && (hasDetails || forceLabel))
        result += label;
    if (hasDetails) {
        const QString tidyPlace = CleanPlaceText(place);
        const QString &first = placeBeforeDate ? tidyPlace : date;
        const QString &second = placeBeforeDate ? date : tidyPlace;
        if (!first.isEmpty())
            result = JoinWithBlank(result, first);
        if (!second.isEmpty())
            result = JoinWithBlank(result, second);
    }
    return JoinWithBlank(result, suffix);
}

QString AppendEventDetailsShort(const QString &text, const QString &label, const QString &place,
                                const QString &date, bool placeBeforeDate)
{
    return AppendEventDetails(text, label, place, date, QString(), false, placeBeforeDate);
}

QString AppendEventDetailsForced(const QString &text, const QString &label, const QString &place,
                                 const QString &date, bool forceLabel, bool placeBeforeDate)
{
    return AppendEventDetails(text, label, place, date, QString(), forceLabel, placeBeforeDate);
}

QString AppendEventDetailsSuffix(const QString &text, const QString &label, const QString &place,
                                 const QString &date, const QString &suffix, bool placeBeforeDate)
{
    return AppendEventDetails(text, label, place, date, suffix, false, placeBeforeDate);
}

QString TranslateKeyList(const QString &text)
{
    QStringList items;
    SplitCommaList(text, items);
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        QString translated;
        for (int w = CountWords(items[i]) - 1; w >= 0; --w)
            translated =
                JoinNonEmpty(GetLangText(GetWordAt(items[i], w).toUtf8()), translated, QStringLiteral(" "));
        items[i] = translated;
    }
    QString result;
    for (const QString &item : items)
        result += item + QLatin1String("\r\n");
    return RemoveTrailingLineBreak(result);
}
