// Names in Latin letters for files and programs that cannot hold every letter: Greek and
// Cyrillic spelled out, letters with marks reduced to their base letter.
#pragma once

#include <QString>

#include <functional>

/// The text with every character that `held` refuses spelled in Latin letters where a spelling
/// is known: Greek and Cyrillic letters by LatinTransliteration, its letters with marks then
/// spelled again ("Παπαδόπουλος" gives "Papadopoulos", "Чайковский" gives "Čajkovskij", in
/// ASCII "Cajkovskij"), a letter with marks by its base letter when `held` takes that ("ř" gives
/// "r"), and a few letters without a base letter by their usual spelling ("ł" gives "l", "æ"
/// gives "ae"). Characters without a known spelling stay as they are. A spelling keeps the case
/// of the letter ("Щукин" gives "Ščukin", "ЩУКИН" gives "ŠČUKIN").
QString LatinSpelling(const QString &text, const std::function<bool(QChar)> &held);
