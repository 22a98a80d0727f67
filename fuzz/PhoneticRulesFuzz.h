// What the phonetic rules fuzz target does with one input; shared by the libFuzzer build
// (fuzz_phonetic_rules.cpp) and the test that replays the corpus.
//
// Promises checked: the rules load from the bytes; every rule kept holds a "="; coding texts
// with them either works or refuses a rule with an empty pattern (EPhonemError).
#pragma once

#include "foundation/Phonem.h"

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

/// Runs one input; returns null when every promise held, else what broke.
inline const char *FuzzPhoneticRules(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TPhonem phonem;
    if (!phonem.LoadFromStream(buffer))
        return "the rules do not load from memory";
    for (const QByteArray &rule : phonem.Rules()) {
        if (!rule.contains('='))
            return "a rule without \"=\" was kept";
    }
    try {
        for (const QByteArray &text : {QByteArray("Schmidt"), QByteArray("M\xFCller-Lüdenscheidt"),
                                        bytes.left(40), QByteArray()})
            phonem.Phonemize(text);
        phonem.PhonemizeWide(QString::fromUtf8(bytes.left(40)));
        phonem.SetInput("Meier");
    } catch (const EPhonemError &) {
        // a rule with an empty pattern: refused, as documented
    }
    return nullptr;
}

} // namespace wzhfuzz
