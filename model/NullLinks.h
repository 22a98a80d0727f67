// The links of records that lead nowhere, listed as "value [TAG]" lines in the order a walk
// meets them. A file of a million persons holds millions of links: the lookups of each link
// are asked for some links ahead, so that their cache misses overlap.
#pragma once

#include "model/RecordList.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstddef>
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
    /// AddSubtree of the list's record i, when it is there and listed under an xref.
    void AddRecordAt(const TRecordList &list, int i);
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

/// The null links of every record with an xref, in the order TAllData::ListNullLinks lists them,
/// listed in chunks of records that one or more threads take in turn: a thread that is done with
/// other work joins in. The record lists must stay as they are (and settled) until all are done.
class TNullLinkChunks
{
public:
    explicit TNullLinkChunks(const TAllData &db, int recordsPerChunk = 8192);
    TNullLinkChunks(const TNullLinkChunks &) = delete;
    TNullLinkChunks &operator=(const TNullLinkChunks &) = delete;

    /// Lists chunks not taken yet until none is left; several threads may work at once.
    void Work();
    /// The links of all chunks in order; once every Work has returned.
    QStringList Links() const;

private:
    struct Chunk {
        int type;
        int from;
        int to;
    };
    const TAllData &m_db;
    std::vector<Chunk> m_chunks;
    std::vector<QStringList> m_logs;
    std::atomic<std::size_t> m_next{0};
};
