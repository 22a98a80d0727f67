// The links of records that lead nowhere, listed as "value [TAG]" lines in the order a walk
// meets them. A file of a million persons holds millions of links: the lookups of each link
// are asked for some links ahead, so that their cache misses overlap.
#pragma once

#include "model/RecordList.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

class TAllData;
class TMyData;

class TNullLinkList
{
public:
    TNullLinkList(const TAllData &db, QStringList *log) : m_db(db), m_log(log) {}
    ~TNullLinkList() { Finish(); }

    TNullLinkList(const TNullLinkList &) = delete;
    TNullLinkList &operator=(const TNullLinkList &) = delete;

    /// Walks the node and its subtree; their null links are listed by the next records' or Finish.
    void AddSubtree(const TMyData *root);
    /// Lists the null links still waiting.
    void Finish();

private:
    const TRecordList *firstListTried(const QByteArray &tag);
    void check(const TMyData *link) const;

    const TAllData &m_db;
    QStringList *m_log;
    TLookAhead<const TMyData *> m_ahead;
    // The lists of the tags met so far: a record's links alternate between a few tags.
    struct TagList {
        QByteArray tag;
        const TRecordList *list;
    };
    std::vector<TagList> m_tagLists;
};
