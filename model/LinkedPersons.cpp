#include "model/LinkedPersons.h"

#include "model/AllData.h"
#include "model/MyData.h"
#include "model/NodePrefetch.h"
#include "model/RecordList.h"

#include "foundation/HugePageBlocks.h"

#include <algorithm>
#include <functional>
#include <utility>

void ResolvePersonLinks(const TAllData &db, std::span<TMyData *const> links)
{
    TBigVector<std::pair<const TMyData *, TMyData *>> found; // person record, link
    found.reserve(links.size());
    auto lookUp = [&db, &found](TMyData *link) {
        if (const TMyData *record = db.FindLinkedPersonNode(link->RawValue()))
            found.emplace_back(record, link);
    };
    const TRecordList *persons = db.GetRecordList("INDI");
    TLookAhead<TMyData *> ahead;
    for (TMyData *link : links) {
        if (link && !link->GetLinkedPersonCache() && !link->IsValueEmpty())
            PushLinkLookup(ahead, persons, link->RawValue(), link, lookUp);
    }
    ahead.Finish(lookUp);
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return std::less<>()(a.first, b.first); });
    constexpr std::size_t RecordsAhead = 8;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + RecordsAhead < found.size())
            __builtin_prefetch(found[i + RecordsAhead].first);
        found[i].second->SetLinkedPersonCache(found[i].first->GetOwnerPersonField());
    }
}

void ResolveFamilyLinks(const TAllData &db, std::span<TMyData *const> families, std::span<const TagId> tags)
{
    TBigVector<TMyData *> links;
    for (const TMyData *family : families) {
        const int n = family ? family->GetChildCount() : 0;
        for (int k = 0; k < n; ++k) {
            TMyData *line = family->GetChild(k);
            if (line && std::find(tags.begin(), tags.end(), line->GetTagId()) != tags.end())
                links.push_back(line);
        }
    }
    ResolvePersonLinks(db, links);
}
