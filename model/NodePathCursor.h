// Adding the lines of a record read one after another below its node by their tag paths, in
// time with the length of each line's own step rather than with the depth of the path.
#pragma once

#include "model/MyData.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

/// Remembers the nodes the last added path went through, so that the next path, which shares
/// its first bytes with it, starts below them. Every change to the record's tree between two
/// calls of Add must be followed by Forget.
class TNodePathCursor
{
public:
    /// As root->AddValueAt(path, value), where the first `keptBytes` bytes of the path are
    /// those of the path given last with the same root (0 when there was none).
    TMyData *Add(TMyData *root, QByteArrayView path, qsizetype keptBytes, const QString &value);
    /// Forgets the nodes remembered: the tree was changed otherwise.
    void Forget()
    {
        m_root = nullptr;
        m_trail.clear();
    }

private:
    TMyData *m_root = nullptr;
    std::vector<TMyData::TPathStep> m_trail;
};
