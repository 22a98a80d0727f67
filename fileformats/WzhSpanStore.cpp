#include "fileformats/WzhSpanStore.h"

#include <cstring>

TWzhSpanStore::TWzhSpanStore()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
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
        if (offset == 0 && qint64(m_blocks.size()) * BlockBytes == m_size)
            m_blocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(BlockBytes)));
        const qint64 n = std::min(left, BlockBytes - offset);
        std::memcpy(m_blocks.back().get() + offset, data, size_t(n));
        data += n;
        left -= n;
        m_size += n;
    }
    return std::max<qint64>(len, 0);
}
