// The store the own-file writer keeps relation items in: spans read back in any order and
// across blocks, and blocks let go taken again for the bytes that follow.
#include "fileformats/WzhSpanStore.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

namespace
{

QByteArray piecesOf(const TWzhSpanStore &store, qint64 begin, qint64 end, int *pieces = nullptr)
{
    QByteArray out;
    store.ForEachPiece(begin, end, [&](QByteArrayView piece) {
        out += piece;
        if (pieces)
            ++*pieces;
    });
    return out;
}

TEST(WzhSpanStore, SpansComeBackInAnyOrderAcrossBlocks)
{
    TWzhSpanStore store(8);
    const QByteArray spans[] = {"abc", "", "defghijklmnopqrstu", "v", "wxyz0123"};
    std::vector<std::pair<qint64, qint64>> at;
    for (const QByteArray &span : spans) {
        const qint64 begin = store.Size();
        ASSERT_EQ(store.write(span), span.size());
        at.emplace_back(begin, store.Size());
    }
    EXPECT_EQ(store.Size(), 30);
    EXPECT_EQ(store.BlockCount(), 4);
    for (const int i : {4, 2, 0, 3, 1}) {
        SCOPED_TRACE(i);
        int pieces = 0;
        EXPECT_EQ(piecesOf(store, at[size_t(i)].first, at[size_t(i)].second, &pieces), spans[i]);
        // One piece per block the span touches; none for an empty span.
        const qint64 blocks =
            spans[i].isEmpty() ? 0 : (at[size_t(i)].second - 1) / 8 - at[size_t(i)].first / 8 + 1;
        EXPECT_EQ(pieces, blocks);
    }
}

TEST(WzhSpanStore, BlocksLetGoTakeTheBytesThatFollow)
{
    TWzhSpanStore store(8);
    QByteArray all;
    qint64 keptFrom = 0;
    // Rounds of 13 bytes, each let go once read: the store never holds more than three blocks,
    // and the block that holds the start of the next round is kept.
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const qint64 begin = store.Size();
        QByteArray bytes;
        for (int i = 0; i < 13; ++i)
            bytes += char('a' + (round * 13 + i) % 26);
        store.write(bytes);
        all += bytes;
        EXPECT_EQ(piecesOf(store, keptFrom, store.Size()), all.mid(keptFrom));
        EXPECT_EQ(piecesOf(store, begin, store.Size()), bytes);
        EXPECT_LE(store.BlockCount(), 3);
        store.LetGoBefore(store.Size());
        keptFrom = store.Size() - store.Size() % 8;
    }
    EXPECT_EQ(store.Size(), 130);
    // Letting go of bytes before those already let go, or beyond the end, changes nothing.
    store.LetGoBefore(0);
    store.LetGoBefore(1000);
    store.write("xyz");
    EXPECT_EQ(piecesOf(store, 128, 133), all.mid(128) + "xyz");
}

/// The process's address space in kB (VmSize): grows by what is mapped, touched or not.
qint64 mappedKiloBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

TEST(WzhSpanStore, BlocksSmallerThanAHugePageTakeNoPageEach)
{
    // Blocks of a few bytes, as the writer's tests ask for: mapped whole, 300 of them would
    // take 600 MiB of huge pages.
    const qint64 before = mappedKiloBytes();
    if (before < 0)
        GTEST_SKIP() << "no /proc/self/status";
    TWzhSpanStore store(7);
    QByteArray all;
    for (int i = 0; i < 300 * 7; ++i)
        all += char('a' + i % 26);
    ASSERT_EQ(store.write(all), all.size());
    EXPECT_EQ(store.BlockCount(), 300);
    EXPECT_LT(mappedKiloBytes() - before, 16 * 1024);
    EXPECT_EQ(piecesOf(store, 0, store.Size()), all);
}

} // namespace
