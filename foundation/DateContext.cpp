/*
 * Resolves the words and texts of a date context, falling back to the GEDCOM words where the
 * language supplies none. Word builds on Variants, which builds on GedcomKeywordOf, and each
 * lookup uses the enum value or status index as array position.
 */
#include "foundation/DateContext.h"

#include "foundation/DateFormat.h"

const char *GedcomKeywordOf(TDateKeyword keyword)
{
    static constexpr std::array<const char *, DateKeywordCount> words = {
        "ABT", "EST", "CAL", "BEF", "AFT", "FROM", "AND", "TO", "BET", "INT", "FROM"};
    return words[static_cast<int>(keyword)];
}

QStringList TDateContext::Variants(TDateKeyword keyword) const
{
    const QStringList &list = keywordVariants[static_cast<int>(keyword)];
    if (!list.isEmpty() || keyword == TDateKeyword::From2)
        return list;
    return {QString::fromLatin1(GedcomKeywordOf(keyword))};
}

QString TDateContext::Word(TDateKeyword keyword) const
{
    // FROM2 has no fallback in Variants, so it is redirected here; FROM always yields at least its
    // GEDCOM word.
    if (keyword == TDateKeyword::From2 && keywordVariants[static_cast<int>(keyword)].isEmpty())
        return Word(TDateKeyword::From);
    return Variants(keyword).value(0);
}

QString TDateContext::LdsText(int index) const
{
    if (index < 0 || index >= LdsStatusCount)
        return {};
    if (!ldsTexts[index].isEmpty())
        return ldsTexts[index];
    return QString::fromLatin1(LdsStatusWords[index].gedcom);
}

TDateContext WithShortDateFormat(const TDateContext &context, const QString &format, QChar separator)
{
    TDateContext copy = context;
    copy.dateSeparator = separator;
    // The format must already use this separator, as it is split there.
    copy.shortDateFormat = MakeFullDateFormat(format, separator);
    return copy;
}
