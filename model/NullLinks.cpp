#include "model/NullLinks.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodePrefetch.h"
#include "model/WalkStack.h"

#include <algorithm>

void TNullLinkList::AddSubtree(const TMyData *root)
{
    if (!m_log || !root)
        return;
    auto listIfNull = [this](const TMyData *link) { check(link); };
    TWalkStack<const TMyData *> stack;
    stack.push(root);
    while (!stack.empty()) {
        const TMyData *n = stack.top();
        stack.pop();
        // Only a link can be a null link, and only a Latin-1 one is asked for ahead.
        if (n->ValueIsXref()) {
            const TNodeValue &value = n->RawValue();
            const TRecordList *list = value.isLatin1() ? firstListTried(n->GetTag()) : nullptr;
            PushLinkLookup(m_ahead, list, value, n, listIfNull);
        }
        for (int i = n->GetChildCount() - 1; i >= 0; --i) {
            if (const TMyData *c = n->GetChild(i))
                stack.push(c);
        }
    }
}

void TNullLinkList::Finish()
{
    m_ahead.Finish([this](const TMyData *link) { check(link); });
}

// The list a link's lookup tries first: the records of its own tag, else the persons.
const TRecordList *TNullLinkList::firstListTried(const QByteArray &tag)
{
    for (const TagList &known : m_tagLists) {
        if (known.tag == tag)
            return known.list;
    }
    // The list of a family link's tag is the families' (GetRecordList maps it as FindRecord does).
    const TRecordList *list = m_db.GetRecordList(QByteArrayView(tag));
    if (!list)
        list = m_db.GetRecordList("INDI");
    if (m_tagLists.size() < 16)
        m_tagLists.push_back({tag, list});
    return list;
}

void TNullLinkList::check(const TMyData *link) const
{
    if (link->IsNullLink())
        m_log->append(link->GetValue() + QStringLiteral(" [") + QString::fromLatin1(link->GetTag()) +
                      QLatin1Char(']'));
}

void TMyData::ListNullLinks(QStringList *log) const
{
    // Without a database no link is a null link.
    if (const TAllData *db = GetDatabase()) {
        TNullLinkList links(*db, log);
        links.AddSubtree(this);
    }
}

void TNullLinkList::AddRecordAt(const TRecordList &list, int i)
{
    if (TMyData *record = list.At(i); record && !list.XrefAt(i).isEmpty())
        AddSubtree(record);
}

TNullLinkChunks::TNullLinkChunks(const TAllData &db, int recordsPerChunk) : m_db(db)
{
    for (int t = 0; t < db.GetRecordTypeCount(); ++t) {
        const int count = db.GetRecordListAt(t)->Count();
        for (int from = 0; from < count; from += recordsPerChunk)
            m_chunks.push_back({t, from, std::min(count, from + recordsPerChunk)});
    }
    m_logs.resize(m_chunks.size());
}

void TNullLinkChunks::Work()
{
    for (;;) {
        const std::size_t at = m_next.fetch_add(1, std::memory_order_relaxed);
        if (at >= m_chunks.size())
            return;
        const Chunk &chunk = m_chunks[at];
        const TRecordList *list = m_db.GetRecordListAt(chunk.type);
        TNullLinkList links(m_db, &m_logs[at]);
        for (int i = chunk.from; i < chunk.to; ++i)
            links.AddRecordAt(*list, i);
    }
}

QStringList TNullLinkChunks::Links() const
{
    QStringList all;
    for (const QStringList &log : m_logs)
        all += log;
    return all;
}
