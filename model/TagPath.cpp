#include "model/TagPath.h"

#include <algorithm>
#include <utility>

QByteArray GetTagPathHead(QByteArrayView path)
{
    const qsizetype dot = path.indexOf('.');
    return (dot < 0 ? path : path.first(dot)).toByteArray();
}

QByteArray GetTagPathRest(QByteArrayView path)
{
    const qsizetype dot = path.indexOf('.');
    return dot < 0 ? QByteArray() : path.sliced(dot + 1).toByteArray();
}

QByteArray GetTagPathLast(QByteArrayView path)
{
    const qsizetype dot = path.lastIndexOf('.');
    return (dot < 0 ? path : path.sliced(dot + 1)).toByteArray();
}

void TLevelTagPath::Step(int level, QByteArrayView name)
{
    const int keep = level - 1;
    if (keep <= 0) {
        m_path.truncate(0);
        m_dots.clear();
    } else if (static_cast<size_t>(keep) <= m_dots.size()) {
        m_path.truncate(m_dots[keep - 1] + 1);
        m_dots.resize(keep);
    } else if (!m_path.isEmpty()) {
        m_dots.push_back(m_path.size());
        m_path.append('.');
    }
    m_kept = std::min(m_kept, m_path.size());
    for (qsizetype k = 0; k < name.size(); ++k) {
        if (name[k] == '.')
            m_dots.push_back(m_path.size() + k);
    }
    m_path.append(name);
}

void TLevelTagPath::Clear()
{
    m_path.truncate(0);
    m_dots.clear();
    m_kept = 0;
}

qsizetype TLevelTagPath::TakeKeptBytes()
{
    return std::exchange(m_kept, m_path.size());
}
