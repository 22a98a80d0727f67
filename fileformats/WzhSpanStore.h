// Bytes made in one order and handed out again by span in another: the own-file writer
// keeps each person's relation items here while it walks the persons as they lie in
// memory, and copies them into the file in the persons' order. The bytes are kept in
// blocks, so a big store never has to be moved as it grows.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <vector>

class TWzhSpanStore : public QIODevice
{
public:
    /// An empty store, open for writing.
    TWzhSpanStore();

    /// Bytes written so far.
    qint64 Size() const { return m_size; }
    /// Hands the bytes of [begin, end) to f, one piece per block they lie in.
    template <class F> void ForEachPiece(qint64 begin, qint64 end, F &&f) const
    {
        size_t b = blockOf(begin);
        while (begin < end && b < m_blocks.size()) {
            const qint64 offset = begin - m_starts[b];
            const qint64 n = std::min<qint64>(end - begin, m_blocks[b].size() - offset);
            f(QByteArrayView(m_blocks[b].constData() + offset, n));
            begin += n;
            ++b;
        }
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    size_t blockOf(qint64 position) const;

    std::vector<QByteArray> m_blocks;
    std::vector<qint64> m_starts; // where each block begins
    qint64 m_size = 0;
};
