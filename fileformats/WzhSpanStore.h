// Bytes made in one order and handed out again by span in another: the own-file writer
// keeps the relation items of a range of persons here while it walks them as they lie in
// memory, and copies them into the file in the persons' order. The bytes lie in blocks of one
// size (huge pages from a huge page on, else the heap's), so the store is never moved as it
// grows; blocks whose bytes were all handed out are taken again for the bytes that follow, so
// it asks for memory seldom.
#pragma once

#include <QByteArrayView>
#include <QIODevice>

#include <algorithm>
#include <vector>

class TWzhSpanStore : public QIODevice
{
public:
    /// An empty store of blocks of the size, open for writing.
    explicit TWzhSpanStore(qint64 blockBytes);
    ~TWzhSpanStore() override;

    qint64 BlockBytes() const { return m_blockBytes; }
    /// Bytes written so far (those let go included): the offset the next byte gets.
    qint64 Size() const { return m_size; }
    /// Blocks the store holds, those kept for reuse included.
    qsizetype BlockCount() const { return qsizetype(m_blocks.size() + m_spare.size()); }

    /// Hands the bytes of [begin, end) to f, one piece per block they lie in; begin lies at
    /// or after the last offset given to LetGoBefore.
    template <class F> void ForEachPiece(qint64 begin, qint64 end, F &&f) const
    {
        end = std::min(end, m_size);
        while (begin < end) {
            const qint64 offset = begin % m_blockBytes;
            const qint64 n = std::min(end - begin, m_blockBytes - offset);
            f(QByteArrayView(m_blocks[size_t(begin / m_blockBytes - m_firstBlock)] + offset, n));
            begin += n;
        }
    }

    /// The bytes before the offset are not asked for again: the blocks that hold only such
    /// bytes take the bytes written next.
    void LetGoBefore(qint64 offset);

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 len) override;

private:
    char *NewBlock() const;
    void FreeBlock(char *block) const noexcept;

    const qint64 m_blockBytes;
    std::vector<char *> m_blocks; // blocks in the order of the bytes they hold
    std::vector<char *> m_spare;  // blocks let go, kept for the bytes to come
    qint64 m_firstBlock = 0;      // the number of the first block in m_blocks, counted from offset 0
    qint64 m_size = 0;
};
