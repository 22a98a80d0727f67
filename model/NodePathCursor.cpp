#include "model/NodePathCursor.h"

TMyData *TNodePathCursor::Add(TMyData *root, QByteArrayView path, qsizetype keptBytes, const QString &value)
{
    if (root != m_root) {
        m_root = root;
        m_trail.clear();
    }
    // A node of the path before serves when its step ends in the part kept and is no last step
    // now: the walk would find it again, since only the last path's end was added since.
    while (!m_trail.empty()) {
        const qsizetype end = m_trail.back().End;
        if (end <= keptBytes && end + 1 < path.size() && path[end] == '.')
            break;
        m_trail.pop_back();
    }
    if (m_trail.empty())
        return root->AddValueAt(path, value, 0, &m_trail);
    const TMyData::TPathStep from = m_trail.back();
    return from.Node->AddValueAt(path, value, from.End + 1, &m_trail);
}
