#include "model/NameLineCheck.h"

#include "model/MyData.h"
#include "model/NamesFromText.h"

#include "foundation/TextUtils.h"

#include <QStringList>

namespace
{

/// The words of a name text as a sorted list, case folded, with the marks other programs set
/// around call names and nicknames, commas, slashes and parentheses taken for blanks.
QStringList nameWords(const QString &text)
{
    QString folded = text.toCaseFolded();
    for (QChar &c : folded) {
        if (c.isSpace() || QStringView(u",\"'<>*\u00B0_/()").contains(c))
            c = u' ';
    }
    QStringList words = folded.split(u' ', Qt::SkipEmptyParts);
    words.sort();
    return words;
}

/// The words without one of each of the other words that they hold.
QStringList without(QStringList words, const QStringList &others)
{
    for (const QString &word : others)
        words.removeOne(word);
    return words;
}

/// The name parts below a NAME node, each tag's values joined by blanks, read in one pass.
struct TNameParts {
    QString Givn, Secg, Surn, Npfx, Spfx, Nsfx, Nick;
};

TNameParts namePartsOf(const TMyData &name)
{
    TNameParts parts;
    for (int i = 0; i < name.GetChildCount(); ++i) {
        const TMyData *child = name.GetChild(i);
        if (!child)
            continue;
        const QByteArray &tag = child->GetTag();
        QString *part = tag == "GIVN"   ? &parts.Givn
                        : tag == "SURN" ? &parts.Surn
                        : tag == "SECG" ? &parts.Secg
                        : tag == "NPFX" ? &parts.Npfx
                        : tag == "SPFX" ? &parts.Spfx
                        : tag == "NSFX" ? &parts.Nsfx
                        : tag == "NICK" ? &parts.Nick
                                        : nullptr;
        if (part)
            *part = JoinWithBlank(*part, child->GetValue());
    }
    return parts;
}

} // namespace

bool NameLineDisagreesWithParts(const TMyData &name)
{
    if (name.IsValueEmpty())
        return false;
    const QString value = name.GetValue();
    if (value.trimmed().isEmpty())
        return false;
    const TNameParts p = namePartsOf(name);
    const QString givn = JoinWithBlank(p.Givn, p.Secg);
    const QString &surn = p.Surn;
    if (givn.isEmpty() && surn.isEmpty())
        return false; // the parts are made from the value
    const QString &npfx = p.Npfx, &spfx = p.Spfx, &nsfx = p.Nsfx, &nick = p.Nick;
    // The usual line, "John /Smith/" with GIVN John and SURN Smith, is seen at once.
    if (npfx.isEmpty() && spfx.isEmpty() && nsfx.isEmpty() &&
        value == givn + QStringLiteral(" /") + surn + u'/')
        return false;

    QString given, surname, suffix;
    SplitGedcomNameValue(value, given, surname, suffix);
    const bool slashed = value.contains(u'/');
    const bool givenFromValue = givn.isEmpty();
    const QString keptGiven = givenFromValue ? given : givn;
    const QString keptSurname = surn.isEmpty() ? surname : surn;
    const QString keptSuffix = nsfx.isEmpty() && givenFromValue && given.isEmpty() ? QString() : nsfx;

    // The whole line holds the words of the parts: slashes put elsewhere, or none at all.
    const QStringList line = nameWords(value);
    const QStringList parts =
        nameWords(QStringList{npfx, keptGiven, spfx, keptSurname, keptSuffix}.join(u' '));
    if (line == parts || without(line, nameWords(nick)) == parts)
        return false;

    // Else each part of the line against the part that is kept.
    if (!given.isEmpty() && !givenFromValue &&
        without(nameWords(given), nameWords(npfx + u' ' + nick)) != nameWords(givn))
        return true;
    if (slashed && !surname.isEmpty() && !surn.isEmpty() &&
        without(nameWords(surname), nameWords(spfx)) != nameWords(surn))
        return true;
    if (!suffix.isEmpty() && !(givenFromValue && given.isEmpty()) && nameWords(suffix) != nameWords(nsfx))
        return true;
    return false;
}
