// Replays a fuzz target's corpus (fuzz/corpus/<name>) through the target's entry function, so
// every test run covers what the fuzzer found.
#pragma once

#include "common/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace wzhtest
{

using TFuzzEntry = const char *(*)(const uint8_t *data, size_t size);

inline void ExpectCorpusKeepsPromises(const char *corpusName, TFuzzEntry entry)
{
    const QDir corpus(sourceDir() + QStringLiteral("/fuzz/corpus/") + QLatin1String(corpusName));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << corpus.path().toStdString();
    for (const QString &name : names) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const char *broken = entry(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
        EXPECT_EQ(broken, nullptr) << corpusName << "/" << name.toStdString() << ": " << (broken ? broken : "");
    }
}

} // namespace wzhtest
