// Language keys the program builds at run time from a fixed table of words: the tables stand
// here, for the code that builds the keys and for the check that both language files hold them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

/// The twelve words of NAME.TYPE, in the order the name-type box lists them.
const QList<QByteArray> &NameTypeWords();
/// The language key of a NAME.TYPE word: "GEDCOM.NAME.TYPE." and the word.
QByteArray NameTypeLangKey(QByteArrayView word);

/// Every key built from the tables above.
QList<QByteArray> BuiltLangKeys();
