// Field codes of the own family file: the table from a person's full tag paths
// (INDI.BIRT.DATE) to the codes of the fixed person fields of older files, and
// the lookup of a node's code.
#pragma once

#include "model/TagTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <array>
#include <utility>

class TMyData;

/// The 26 tag paths with their field codes, in the order the table was always
/// built. Paths are looked up without regard to case.
class TWzhTagTexts
{
public:
    TWzhTagTexts();

    int Count() const { return int(m_entries.size()); }
    const QByteArray &Path(int i) const { return m_entries[i].first; }
    int Code(int i) const { return m_entries[i].second; }
    /// Code of the path (case ignored), -1 when it is not in the table.
    int Find(QByteArrayView path) const;

private:
    QList<std::pair<QByteArray, int>> m_entries;
    QHash<QByteArray, int> m_folded;
};

/// The program's one table (made on first use).
const TWzhTagTexts &WzhTagTexts();

/// Field code of a full tag path: the table entry, else for a path of a person
/// ("INDI." and at least 9 characters, case respected) the code of its ending:
/// ".NOTE" 131, ".SOUR" 132, ".OBJE" 165, ".OBJE.FILE" 161; else -1.
int GetWzhFieldCodeOfFullPath(QByteArrayView path);
/// GetWzhFieldCodeOfFullPath of a path that is longer than every table entry, by
/// whether it begins with "INDI." and by its last bytes (at least ten of them).
int GetWzhFieldCodeOfLongPath(bool person, QByteArrayView ending);
/// Field code of the path from the node's record down to the node, followed by
/// the sub-path (when not empty); -1 when it has none.
int GetWzhFieldCodeOfPath(const TMyData *node, QByteArrayView subPath);
/// GetWzhFieldCodeOfPath with an empty sub-path.
int GetWzhFieldCode(const TMyData *node);

/// Field codes of the nodes met in a depth-first walk of one record tree. A
/// node's path is identified by its parent's path and its own tag, so each
/// distinct path is built and looked up once per cache. A path longer than any
/// of the table keeps only its ending, which is all its code depends on: a deep
/// tree costs its depth, not its depth squared.
class TWzhFieldCodeCache
{
public:
    /// Id of the path of a record node with the tag.
    int RootPath(TagId tag) { return childPath(-1, tag); }
    /// Id of the path of a child with the tag below a node whose path has the id.
    int ChildPath(int parentPath, TagId tag) { return childPath(parentPath, tag); }
    int Code(int pathId) const { return m_paths[pathId].code; }

private:
    struct PathInfo {
        QByteArray path; ///< the whole path while it is short, else its last bytes
        bool whole;      ///< `path` is the whole path
        bool person;     ///< the whole path begins with "INDI."
        int code;
    };
    int childPath(int parentPath, TagId tag);

    /// Recently asked paths, in front of the hash: most nodes repeat a few paths.
    struct Recent {
        quint64 key = ~quint64(0);
        int id = -1;
    };
    std::array<Recent, 256> m_recent;
    QHash<quint64, int> m_ids;
    QList<PathInfo> m_paths;
};
