#include "fileformats/WzhSpanStore.h"

#include "foundation/HugePageBlocks.h"

#include <cstring>

TWzhSpanStore::TWzhSpanStore()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

TWzhSpanStore::~TWzhSpanStore()
{
    for (char *block : m_blocks)
        UnmapHugePageBlock(block, size_t(BlockBytes));
}

qint64 TWzhSpanStore::readData(char *, qint64)
{
    return -1;
}

qint64 TWzhSpanStore::writeData(const char *data, qint64 len)
{
    qint64 left = std::max<qint64>(len, 0);
    while (left > 0) {
        const qint64 offset = m_size % BlockBytes;
        if (offset == 0 && qint64(m_blocks.size()) * BlockBytes == m_size) {
            m_blocks.reserve(m_blocks.size() + 1); // nothing can throw between mapping and keeping
            m_blocks.push_back(MapHugePageBlock(size_t(BlockBytes)));
        }
        const qint64 n = std::min(left, BlockBytes - offset);
        std::memcpy(m_blocks.back() + offset, data, size_t(n));
        data += n;
        left -= n;
        m_size += n;
    }
    return std::max<qint64>(len, 0);
}
