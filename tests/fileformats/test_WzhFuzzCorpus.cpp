// Replays the own family file fuzz corpus, and a fixed set of random
// mutations of its files, through the fuzz target's entry: no crash, and
// every promise of the reader and writer kept.
#include "common/TestSupport.h"
#include "fuzz/WzhReadFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace
{

QDir corpusDir()
{
    return QDir(wzhtest::sourceDir() + QStringLiteral("/fuzz/corpus/wzh"));
}

QByteArray wzhFuzzCorpusReadFile(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char *run(const QByteArray &data)
{
    return wzhfuzz::FuzzWzhRead(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
}

/// One random change: a byte changed to a random or a structural value, bytes
/// inserted, removed or repeated, the file cut short, or an item length made huge.
QByteArray mutate(QByteArray data, std::mt19937 &rng)
{
    const auto pick = [&rng](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qint64>(0, n - 1)(rng));
    };
    if (data.isEmpty())
        return QByteArray(1, char(pick(256)));
    const qsizetype at = pick(data.size());
    static const char structural[] = {0x00,      0x01,       0x02,       0x03,      0x04,
                                      0x63,      char(0xC3), char(0xFF), char(191), char(192),
                                      char(195), char(196),  char(197),  char(204)};
    switch (pick(7)) {
    case 0:
        data[at] = char(pick(256));
        break;
    case 1:
        data[at] = structural[pick(sizeof structural)];
        break;
    case 2:
        data.insert(at, QByteArray(int(1 + pick(8)), char(pick(256))));
        break;
    case 3:
        data.remove(at, 1 + pick(16));
        break;
    case 4:
        data.insert(at, data.mid(pick(data.size()), 1 + pick(64)));
        break;
    case 5:
        data.truncate(at);
        break;
    default:
        data[at] = char(0xFF);
        if (at + 1 < data.size())
            data[at + 1] = char(0xFF);
        break;
    }
    return data;
}

TEST(WzhFuzzCorpus, EveryInputKeepsThePromises)
{
    const QDir corpus = corpusDir();
    const QStringList names = corpus.entryList(QDir::Files);
    ASSERT_GE(names.size(), 8) << corpus.path().toStdString();
    for (const QString &name : names) {
        const char *broken = run(wzhFuzzCorpusReadFile(corpus.filePath(name)));
        EXPECT_EQ(broken, nullptr) << name.toStdString() << ": " << (broken ? broken : "");
    }
}

TEST(WzhFuzzCorpus, RandomMutationsKeepThePromises)
{
    // A fixed count keeps the normal run short; WZH_FUZZ_MUTATIONS asks for a deeper one.
    const int count = qEnvironmentVariableIsSet("WZH_FUZZ_MUTATIONS")
                          ? qEnvironmentVariableIntValue("WZH_FUZZ_MUTATIONS")
                          : 400;
    std::mt19937 rng(20240601);
    const QDir corpus = corpusDir();
    for (const char *seed : {"valid-small.wzh", "old-version-105.wzh", "damaged-count-and-odd-items.wzh",
                             "header-only.wzh", "newer-version.wzh"}) {
        const QByteArray original = wzhFuzzCorpusReadFile(corpus.filePath(QString::fromLatin1(seed)));
        ASSERT_FALSE(original.isEmpty()) << seed;
        for (int i = 0; i < count; ++i) {
            QByteArray data = original;
            const int changes = 1 + int(rng() % 4);
            for (int c = 0; c < changes; ++c)
                data = mutate(data, rng);
            const char *broken = run(data);
            ASSERT_EQ(broken, nullptr) << seed << " mutation " << i << ": " << broken << "\n"
                                       << data.toBase64().toStdString();
        }
    }
}

} // namespace
