// What the search word list fuzz target does with one input; shared by the libFuzzer build
// (fuzz_search_words.cpp) and the test that replays the corpus.
//
// Promises checked: the list reads; no term is empty or holds a line end; the terms written
// read back as the same terms.
#pragma once

#include "fuzz/FuzzFile.h"
#include "model/SearchTerms.h"

#include <QStringList>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzSearchWords(const uint8_t *data, size_t size)
{
    const TFuzzFile file(data, size, QStringLiteral("words.txt"));
    if (!file.Ok)
        return nullptr;
    QStringList terms;
    if (!ReadSearchWordList(file.Path, terms))
        return "an existing list does not read";
    for (const QString &term : terms) {
        if (term.isEmpty() || term.contains(u'\n') || term.contains(u'\r'))
            return "an empty term or one with a line end";
    }
    const QString again = file.Dir.filePath(QStringLiteral("again.txt"));
    if (!WriteSearchWordList(again, terms))
        return "the terms cannot be written";
    QStringList back;
    if (!ReadSearchWordList(again, back) || back != terms)
        return "the terms written read back as others";
    return nullptr;
}

} // namespace wzhfuzz
