#include "model/Islands.h"

#include "model/OpenFamily.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <algorithm>

QList<TIsland> FindIslands(const TOpenFamily &family)
{
    TPerson *first = GetFirstPersonInChain(family);
    for (TPerson *p = first; p; p = p->GetNext())
        p->Group = 0;
    // The search for the next unmarked person goes on from the last one found.
    int groups = 0;
    for (TPerson *p = first; p; p = p->GetNext()) {
        if (p->Group == 0)
            p->MarkRelatedPersons(++groups);
    }
    QList<TIsland> islands(groups);
    for (int i = 0; i < groups; ++i)
        islands[i].Group = i + 1;
    for (TPerson *p = first; p; p = p->GetNext())
        ++islands[p->Group - 1].Size;
    std::stable_sort(islands.begin(), islands.end(),
                     [](const TIsland &a, const TIsland &b) { return a.Size > b.Size; });
    return islands;
}

QList<TPerson *> IslandMembers(const TOpenFamily &family, int group)
{
    QList<TPerson *> members;
    for (TPerson *p = GetFirstPersonInChain(family); p; p = p->GetNext()) {
        if (p->Group == group)
            members.append(p);
    }
    return members;
}
