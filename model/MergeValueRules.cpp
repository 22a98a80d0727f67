#include "model/MergeValueRules.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace
{

// Both tables are sorted (plain byte order), so a binary search finds a tag.
constexpr std::array<std::string_view, 30> ValueSubTags = {
    "ABBR", "ADDR", "ADR1", "ADR2", "ADR3", "AGNC", "AUTH", "CAUS",  "CITY",     "CTRY",
    "DATE", "GIVN", "NICK", "NPFX", "NSFX", "OCCU", "PAGE", "PLAC",  "POST",     "PUBL",
    "RELI", "ROLE", "SPFX", "STAE", "SURN", "TEXT", "TITL", "_GODP", "_RUFNAME", "_WITN",
};

constexpr std::array<std::string_view, 62> RepeatableTags = {
    "ADOP", "ANUL", "ASSO", "BAPL", "BAPM", "BARM", "BASM", "BIRT", "BLES", "BURI",  "CALN",  "CAST", "CENS",
    "CHR",  "CHRA", "CONF", "CONL", "CREM", "DEAT", "DIV",  "DIVF", "DSCR", "EDUC",  "EMAIL", "EMIG", "ENDL",
    "ENGA", "EVEN", "FACT", "FCOM", "FONE", "GRAD", "IDNO", "IMMI", "MARB", "MARC",  "MARL",  "MARR", "MARS",
    "NAME", "NATI", "NATU", "NOTE", "OBJE", "OCCU", "ORDN", "PHON", "PROB", "PROP",  "REFN",  "RELI", "RESI",
    "RETI", "ROMN", "SLGC", "SLGS", "SOUR", "SSN",  "TITL", "WILL", "WWW",  "_TODO",
};

static_assert(std::is_sorted(ValueSubTags.begin(), ValueSubTags.end()));
static_assert(std::is_sorted(RepeatableTags.begin(), RepeatableTags.end()));

template <std::size_t N> bool contains(const std::array<std::string_view, N> &table, QByteArrayView tag)
{
    const std::string_view key(tag.data(), std::size_t(tag.size()));
    return std::binary_search(table.begin(), table.end(), key);
}

int numberOrMinusOne(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

bool IsValueSubTag(QByteArrayView tag)
{
    return contains(ValueSubTags, tag);
}

bool IsRepeatableTag(QByteArrayView tag)
{
    return contains(RepeatableTags, tag);
}

QString MergeSexValue(const QString &target, const QString &source)
{
    if (target.isEmpty())
        return source;
    if (source.isEmpty())
        return target;
    const QChar a = target.at(0).toUpper();
    const QChar b = source.at(0).toUpper();
    if (a == u'U')
        return QString(b);
    if (b == u'U' || a == b)
        return QString(a);
    return QStringLiteral("U");
}

QString MergeNumberValue(const QString &target, const QString &source)
{
    const int a = numberOrMinusOne(target);
    const int b = numberOrMinusOne(source);
    return QString::number(a != -1 ? std::max(a, b) : b);
}

bool IsOneTextInOther(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty();
    return a.contains(b) || b.contains(a);
}
