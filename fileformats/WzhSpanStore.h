// Bytes made in one order and handed out again by span in another: the own-file writer
// keeps each person's relation items here while it walks the persons as they lie in
// memory, and copies them into the file in the persons' order. The bytes lie in large
// blocks of one size, so the store is never moved as it grows and asks for memory seldom.
#pragma once

#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <vector>

class TWzhSpanStore : public QIODevice
{
public:
    /// An empty store, open for writing.
    TWzhSpanStore();
    ~TWzhSpanStore() override;

    static constexpr qint64 BlockBytes = qint64(16) << 20;

    /// Bytes written so far.
    qint64 Size() const { return m_size; }
    /// Hands the bytes of [begin, end) to f, one piece per block they lie in.
    template <class F> void ForEachPiece(qint64 begin, qint64 end, F &&f) const
    {
        end = std::min(end, m_size);
        while (begin < end) {
            const qint64 offset = begin % BlockBytes;
            const qint64 n = std::min(end - begin, BlockBytes - offset);
            f(QByteArrayView(m_blocks[size_t(begin / BlockBytes)] + offset, n));
            begin += n;
        }
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    std::vector<char *> m_blocks; // huge-page blocks: the store is filled once, page by page
    qint64 m_size = 0;
};
