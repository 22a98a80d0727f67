// Small text helpers of the common unit.
#include "model/TextListHelpers.h"

#include "foundation/DateTriples.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "localisation/LangTexts.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/TagPath.h"

#include <QStringList>

namespace
{

TPersonSelectionClearer personSelectionClearer = nullptr;

bool textListHelpersIsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

QString ReplaceAllOccurrences(const QString &text, const QString &search, const QString &replacement)
{
    QString result = text;
    if (search.isEmpty())
        return result;
    if (replacement.contains(search))
        return result.replace(search, replacement);
    // An occurrence the replacement forms with the text before it can start at
    // most search.size() - 1 characters before the replaced place, so the search
    // goes on from there instead of from the beginning.
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = result.indexOf(search, from);
        if (at < 0)
            return result;
        result.replace(at, search.size(), replacement);
        from = std::max<qsizetype>(0, at - search.size() + 1);
    }
}

QString GetFactTypeText(QByteArrayView path)
{
    QString result;
    const QByteArray head = GetTagPathHead(path);
    if (head == "EVEN" || head == "FACT") {
        const QString type = AnsiOrUtf8ToWide(GetTagPathRest(path));
        if (!type.isEmpty()) {
            // The type's name, else its description, else the type itself.
            QString name, description;
            if (const TGedcomTagInfo *info = GetGedcomTagInfo()) {
                for (const bool person : {true, false}) {
                    if (info->GetEventTypeTexts(path, person, name, description) &&
                        !(name.isEmpty() && description.isEmpty()))
                        break;
                }
            }
            result = !name.isEmpty() ? name : !description.isEmpty() ? description : type;
        }
    } else {
        result = LookupLangText(path, false);
    }
    return result.isEmpty() ? AnsiOrUtf8ToWide(path) : result;
}

bool IsAllLetters(QByteArrayView text)
{
    for (const char c : text)
        if (!textListHelpersIsAsciiLetter(c))
            return false;
    return true;
}

bool IsAllLettersOrDateChars(QByteArrayView text)
{
    for (const char c : text)
        if (!textListHelpersIsAsciiLetter(c) && !IsDateDigitChar(QChar::fromLatin1(c)))
            return false;
    return true;
}

QByteArray AddTrailingBackslash(const QByteArray &folder)
{
    return folder.isEmpty() || folder.endsWith('/') ? folder : folder + '/';
}

QString AppendUnlessEndsWith(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix, Qt::CaseSensitive) ? text : text + suffix;
}

bool WideEndsWith(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix, Qt::CaseSensitive);
}

bool WideEndsWithText(const QString &text, const QString &suffix)
{
    return text.endsWith(suffix, Qt::CaseInsensitive);
}

QString EncloseInParentheses(const QString &text)
{
    return text.isEmpty() ? QString() : u'(' + text + u')';
}

void SetPersonSelectionClearer(TPersonSelectionClearer clearer)
{
    personSelectionClearer = clearer;
}

QString GetSelectionSummaryText(const QString &items, bool translate)
{
    if (items.isEmpty())
        return GetLangText("all");
    if (personSelectionClearer)
        personSelectionClearer();
    const QStringList parts = items.split(u'\t');
    constexpr int Shown = 9;
    QString summary;
    const auto add = [&](const QString &item) {
        const QString text = translate ? LookupLangText(item.toUtf8(), false) : item;
        summary = JoinNonEmpty(summary, text, QStringLiteral("\n"));
    };
    for (int i = 0; i < parts.size() && i < Shown; ++i)
        add(parts[i]);
    if (parts.size() == Shown + 1)
        add(parts[Shown]);
    else if (parts.size() > Shown + 1)
        summary += QStringLiteral("\n+") + QString::number(parts.size() - Shown);
    return summary;
}

QString GetPostalAddressText(const TMyData *fact)
{
    if (!fact)
        return {};
    const QString crlf = QStringLiteral("\r\n");
    QString block = fact->GetAddressText();
    const TMyData *addr = fact->FindChild("ADDR");
    const TMyData *source = addr && addr->GetChildCount() > 0 ? addr : fact;
    block = JoinNonEmpty(block, JoinWithBlank(source->GetValueAt("POST"), source->GetValueAt("CITY")), crlf);
    block = JoinNonEmpty(block, source->GetValueAt("STAE"), crlf);
    return JoinNonEmpty(block, source->GetValueAt("CTRY"), crlf);
}

QString GetAddressBlockText(const TMyData *fact)
{
    if (!fact)
        return {};
    QString block = GetPostalAddressText(fact);
    if (block.isEmpty())
        block = fact->GetValueAt("PLAC");
    if (block.isEmpty() && fact->GetValue() != u"Y")
        block = fact->GetValue();
    return block;
}
