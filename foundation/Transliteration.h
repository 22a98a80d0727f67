// Latin letters for Cyrillic and Greek text: the scientific transliteration of Cyrillic (with
// háček letters: Ž, Š, Č, Šč, Ju, Ja) and the Greek letters by their sound (th, ch, ps), for
// outputs whose character set or typesetting cannot show these scripts.
#pragma once

#include <QString>

/// The text with every Cyrillic and Greek letter written in Latin letters; accents of Greek
/// letters are dropped, every other character stays as it is.
QString LatinTransliteration(const QString &text);
/// The Latin letters of the character at `i` of the text (its neighbours decide between "Šč"
/// and "ŠČ"); empty when it is no Cyrillic or Greek letter.
QString LatinLettersAt(const QString &text, qsizetype i);
