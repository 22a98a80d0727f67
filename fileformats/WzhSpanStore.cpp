#include "fileformats/WzhSpanStore.h"

#include "foundation/HugePageBlocks.h"

#include <cstring>

namespace
{
/// Blocks smaller than a huge page come from the heap: mapped, each would take a whole page.
bool fromHeap(qint64 blockBytes)
{
    return blockBytes < qint64(HugePageBytes);
}
} // namespace

char *TWzhSpanStore::NewBlock() const
{
    return fromHeap(m_blockBytes) ? new char[size_t(m_blockBytes)] : MapHugePageBlock(size_t(m_blockBytes));
}

void TWzhSpanStore::FreeBlock(char *block) const noexcept
{
    if (fromHeap(m_blockBytes))
        delete[] block;
    else
        UnmapHugePageBlock(block, size_t(m_blockBytes));
}

TWzhSpanStore::TWzhSpanStore(qint64 blockBytes) : m_blockBytes(std::max<qint64>(blockBytes, 1))
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TWzhSpanStore::~TWzhSpanStore()
{
    for (const std::vector<char *> *blocks : {&m_blocks, &m_spare})
        for (char *block : *blocks)
            FreeBlock(block);
}

void TWzhSpanStore::LetGoBefore(qint64 offset)
{
    const qint64 firstKept = std::min(offset, m_size) / m_blockBytes;
    const qint64 n = std::min(firstKept - m_firstBlock, qint64(m_blocks.size()));
    if (n <= 0)
        return;
    m_spare.insert(m_spare.end(), m_blocks.begin(), m_blocks.begin() + n);
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + n);
    m_firstBlock += n;
}

qint64 TWzhSpanStore::readData(char *, qint64)
{
    return -1;
}

qint64 TWzhSpanStore::writeData(const char *data, qint64 len)
{
    qint64 left = std::max<qint64>(len, 0);
    while (left > 0) {
        const qint64 offset = m_size % m_blockBytes;
        if (offset == 0 && m_firstBlock + qint64(m_blocks.size()) == m_size / m_blockBytes) {
            m_blocks.reserve(m_blocks.size() + 1); // nothing can throw between mapping and keeping
            if (m_spare.empty()) {
                m_blocks.push_back(NewBlock());
            } else {
                m_blocks.push_back(m_spare.back());
                m_spare.pop_back();
            }
        }
        const qint64 n = std::min(left, m_blockBytes - offset);
        std::memcpy(m_blocks.back() + offset, data, size_t(n));
        data += n;
        left -= n;
        m_size += n;
    }
    return std::max<qint64>(len, 0);
}
