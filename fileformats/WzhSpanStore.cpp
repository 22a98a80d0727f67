#include "fileformats/WzhSpanStore.h"

#include <algorithm>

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
    if (len <= 0)
        return 0;
    m_starts.push_back(m_size);
    m_blocks.emplace_back(data, qsizetype(len));
    m_size += len;
    return len;
}

size_t TWzhSpanStore::blockOf(qint64 position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return after == m_starts.begin() ? 0 : size_t(after - m_starts.begin() - 1);
}
