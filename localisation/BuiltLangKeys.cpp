#include "localisation/BuiltLangKeys.h"

const QList<QByteArray> &NameTypeWords()
{
    static const QList<QByteArray> words = {"aka",     "birth",     "immigrant", "maiden",
                                            "married", "pseudonym", "religious", "adoption",
                                            "divorce", "estate",    "unified",   "variant"};
    return words;
}

QByteArray NameTypeLangKey(QByteArrayView word)
{
    return QByteArrayLiteral("GEDCOM.NAME.TYPE.") + word.toByteArray();
}

QList<QByteArray> BuiltLangKeys()
{
    QList<QByteArray> keys;
    for (const QByteArray &word : NameTypeWords())
        keys << NameTypeLangKey(word);
    return keys;
}
