// Replays the fuzz corpus through the fuzz target's entry, so every test run
// covers what the fuzzer found.
#include "common/TestSupport.h"
#include "fuzz/GedcomReadFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

TEST(GedcomReadFuzzCorpus, EveryInputKeepsThePromises)
{
    const QDir corpus(wzhtest::sourceDir() + QStringLiteral("/fuzz/corpus/gedcom_read"));
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_FALSE(names.isEmpty()) << corpus.path().toStdString();
    for (const QString &name : names) {
        QFile f(corpus.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const char *broken = wzhfuzz::FuzzGedcomRead(reinterpret_cast<const uint8_t *>(data.constData()),
                                                     static_cast<size_t>(data.size()));
        EXPECT_EQ(broken, nullptr) << name.toStdString() << ": " << (broken ? broken : "");
    }
}

} // namespace
