// Values of the family data without mark characters.
#include "foundation/TextMarks.h"

#include <algorithm>

namespace
{
bool isMark(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 1 && u < 32 && u != 9 && u != 10 && u != 13;
}
} // namespace

QString BlankMarkCharacters(const QString &text)
{
    if (std::none_of(text.cbegin(), text.cend(), isMark))
        return text;
    QString out = text;
    for (QChar &c : out) {
        if (isMark(c))
            c = u' ';
    }
    return out;
}
