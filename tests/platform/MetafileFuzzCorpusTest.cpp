// Replays the metafile fuzz corpus, and a fixed set of random damages of its seeds, through
// the fuzz targets' own entry function.
#include "fuzz/MetafileFuzz.h"

#include "common/TestSupport.h"

#include <QDir>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace
{

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *RunFuzz(const QByteArray &bytes)
{
    return wzhfuzz::FuzzMetafile(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()));
}

} // namespace

TEST(MetafileFuzzCorpus, EverySeedAndDamageKeepsThePromises)
{
    QRandomGenerator random(2026);
    int seeds = 0;
    for (const char *folder : {"/fuzz/corpus/emf", "/fuzz/corpus/wmf"}) {
        const QDir dir(wzhtest::sourceDir() + QLatin1String(folder));
        for (const QString &name : dir.entryList(QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray seed = ReadAll(dir.filePath(name));
            ASSERT_FALSE(seed.isEmpty());
            ++seeds;
            EXPECT_EQ(RunFuzz(seed), nullptr);
            for (int i = 0; i < 60; ++i) {
                QByteArray damaged = seed;
                // Damage sizes and counts where they sit: whole 32-bit words set to odd values.
                const qsizetype at = qsizetype(random.bounded(quint32(damaged.size() / 4))) * 4;
                static const quint32 values[] = {0, 1, 0x7FFFFFFF, 0xFFFFFFFF, 0x10000, 0x8000};
                const quint32 v = values[random.bounded(6)];
                for (int k = 0; k < 4 && at + k < damaged.size(); ++k)
                    damaged[at + k] = char((v >> (8 * k)) & 0xFF);
                const char *broken = RunFuzz(damaged);
                EXPECT_EQ(broken, nullptr) << "damage at " << at;
            }
        }
    }
    EXPECT_GE(seeds, 8);
}
