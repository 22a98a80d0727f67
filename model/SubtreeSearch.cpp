/*
 * Walks a node's subtree depth first, following certain links into other records, to find text
 * matching the search terms or to replace text. Both walks skip what IsExcludedFromSearch names,
 * leave out areas whose option is off unless all fields are wanted, and stop at a fixed depth,
 * which also ends circles of links. FindSearchMatch answers a match behind a source or note link
 * with the citing node, while FindSearchMatchNode goes on into the linked record. Replacing runs
 * through Replacer, whose visited records are shared between calls while a TReplaceRunScope lives.
 */
#include "model/SubtreeSearch.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/SearchTerms.h"

namespace
{

// The walks look at nesting depths 0 to 19 (links followed count as a level).
constexpr int SearchDepthLimit = 20;

// The innermost living scope, or null. It is a plain pointer without a lock, so scopes and the
// replacements they cover belong on one thread.
TReplaceRunScope *activeScope = nullptr;

bool subtreeSearchIsOneOf(const QByteArray &tag, std::initializer_list<const char *> tags)
{
    for (const char *t : tags) {
        if (tag == t)
            return true;
    }
    return false;
}

TMyData *subtreeSearchLinkedRecord(const TMyData *node)
{
    const TAllData *db = node->GetDatabase();
    return db ? db->FindRecord(QByteArrayView(node->GetTag()), node->GetValue()) : nullptr;
}

/// The search area option of a tag that has one of its own; null otherwise.
const bool *areaOption(const QByteArray &tag, const TSearchSettings &o)
{
    if (tag == "OCCU")
        return &o.Occu;
    if (tag == "DATE")
        return &o.Dates;
    if (tag == "PLAC")
        return &o.Places;
    if (tag == "SOUR")
        return &o.Sources;
    if (tag == "NOTE")
        return &o.Notes;
    return nullptr;
}

/// The node is the INDI.NAME node of a person's record.
bool isPersonName(const TMyData *node)
{
    // The record must have no parent itself, so a NAME deeper in a person's tree, or in another
    // kind of record, does not count.
    const TMyData *record = node ? node->GetParent() : nullptr;
    return node && node->GetTagId() == KnownTag::NAME && record && !record->GetParent() &&
           record->GetTagId() == KnownTag::INDI;
}

bool insideFamilyRecord(const TMyData *node)
{
    return node->GetRoot()->GetTagId() == KnownTag::FAM;
}

/// The children of the node, each searched by `search`; the first match
/// outside a family record wins, else the last one inside a family record.
template <class Search> TMyData *searchChildren(TMyData *node, Search &&search)
{
    // Matches in families are held back because a later child may match outside one. With matches
    // behind two FAMS links and then in an OCCU, the OCCU wins; without the OCCU, the match of the
    // second family is returned.
    TMyData *familyMatch = nullptr;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TMyData *child = node->GetChild(i);
        if (!child)
            continue;
        TMyData *found = search(child);
        if (!found)
            continue;
        if (!insideFamilyRecord(found))
            return found;
        familyMatch = found;
    }
    return familyMatch;
}

// Resolves a starting node that is itself a link: it follows link after link until it reaches a
// node with text, and hops bounds a circle of links. Unlike FindSearchMatch, it does not search
// the children of a link node.
TMyData *findMatchNode(TMyData *node, bool allFields, int hops)
{
    if (!node || hops >= SearchDepthLimit || IsExcludedFromSearch(node, false))
        return nullptr;
    const TSearchSettings &o = Settings().Search;
    const QByteArray tag = node->GetTag();
    bool inArea = allFields;
    if (const bool *option = areaOption(tag, o)) {
        if (!*option && !allFields)
            return nullptr;
        inArea = true;
    } else if (isPersonName(node->GetParent())) {
        if (!o.Name && !allFields)
            return nullptr;
        inArea = true;
    }
    if (node->ValueIsXref()) {
        if (!subtreeSearchIsOneOf(tag, {"FAMS", "OBJE", "SOUR", "NOTE"}))
            return nullptr;
        TMyData *record = subtreeSearchLinkedRecord(node);
        return record && record != node ? findMatchNode(record, allFields, hops + 1) : nullptr;
    }
    if (inArea && MatchSearchWords(node->GetDatabase(), node->GetValue(), allFields))
        return node;
    // From here the ordinary search takes over with a fresh depth of 0, so links to sources or
    // notes further down are again answered with the citing node.
    return searchChildren(node, [&](TMyData *child) { return FindSearchMatch(child, allFields, 0); });
}

class Replacer
{
public:
    Replacer(const QString &search, const QString &replacement, QSet<const TMyData *> &visited, bool countOnly)
        : m_search(search), m_replacement(replacement), m_visited(visited), m_options(Settings().Search),
          m_countOnly(countOnly)
    {
    }

    // Returns the number of changed nodes, not of occurrences: a value holding the search text
    // three times adds 1. In count-only mode the walk and the result are the same, but nothing is
    // written.
    int Replace(TMyData *node, int depth)
    {
        if (!node || depth >= SearchDepthLimit || IsExcludedFromSearch(node, true))
            return 0;
        const bool all = m_options.AllFields;
        const QByteArray tag = node->GetTag();
        // Only records, the nodes without a parent, are remembered. A record shared by several
        // links must be handled once: replacing "Berg" by "Bergen" a second time would give
        // "Bergenen".
        if (!node->GetParent() && !firstVisit(node))
            return 0;
        // The test is on the NAME node itself, so with the option off its value and everything
        // below it stay as they are.
        if (!m_options.Name && !all && isPersonName(node))
            return 0;
        if (const bool *option = areaOption(tag, m_options); option && !*option && !all)
            return 0;
        int count = 0;
        if (!node->ValueIsXref()) {
            const QString old = node->GetValue();
            const QString changed = WideReplaceAll(old, m_search, m_replacement, m_options.UpperLowerCase);
            if (changed != old) {
                if (!m_countOnly)
                    node->SetValue(changed); // a PLAC node moves its place reference
                ++count;
            }
        } else {
            // The xref of a link is never rewritten. For other tags the walk ends here, leaving
            // out the children of the link too.
            if (!subtreeSearchIsOneOf(tag, {"FAMS", "OBJE", "SOUR", "NOTE"}))
                return 0;
            TMyData *record = subtreeSearchLinkedRecord(node);
            if (record && record != node)
                count += Replace(record, depth + 1);
        }
        for (int i = 0; i < node->GetChildCount(); ++i)
            count += Replace(node->GetChild(i), depth + 1);
        return count;
    }

private:
    bool firstVisit(const TMyData *record)
    {
        if (m_visited.contains(record))
            return false;
        m_visited.insert(record);
        return true;
    }

    QString m_search;
    QString m_replacement;
    QSet<const TMyData *> &m_visited;
    TSearchSettings m_options;
    bool m_countOnly;
};

} // namespace

bool IsExcludedFromSearch(const TMyData *node, bool forReplace)
{
    if (!node)
        return true;
    const QByteArray &tag = node->GetTag();
    // Links to persons are cut off here so that the walk does not wander into relatives' records;
    // ASSO stays in for the sake of its children.
    if (node->GetKind() == ValueKind::PersonLink && tag != "ASSO")
        return true;
    if (tag.isEmpty())
        return true;
    if (tag.startsWith('_'))
        return !subtreeSearchIsOneOf(tag, {"_TODO", "_GODP", "_WITN", "_RUFNAME", "_MARNM"});
    if (subtreeSearchIsOneOf(tag, {"CHAN", "AFN", "RFN", "SEX", "FILE", "FAMC", "NMR", "NCHI", "BLOB"}))
        return true;
    // A RIN is never replaced, and is searched only when the setting is 1.
    if (tag == "RIN")
        return forReplace || Settings().Textbausteine.NoAfterName != 1;
    // TYPE is kept only directly below FACT or EVEN; below any other node, or without a parent, it
    // is skipped.
    if (tag == "TYPE") {
        const TMyData *parent = node->GetParent();
        return !parent || !subtreeSearchIsOneOf(parent->GetTag(), {"FACT", "EVEN"});
    }
    return false;
}

// Returns the node at which the match came about. When all terms are required, their found flags
// gather along the walk, so this is the node that supplied the last missing term, and the order of
// the walk affects which one it is.
TMyData *FindSearchMatch(TMyData *node, bool allFields, int depth)
{
    if (!node || depth >= SearchDepthLimit || IsExcludedFromSearch(node, false))
        return nullptr;
    const TSearchSettings &o = Settings().Search;
    const QByteArray tag = node->GetTag();
    // A node without an area of its own, such as BIRT, is not tested unless allFields is set, but
    // its children are still walked. A person's NAME value is treated the same way: the Name
    // option governs the parts below it.
    bool inArea = allFields;
    auto area = [&](bool option) {
        if (!option && !allFields)
            return false;
        inArea = true;
        return true;
    };
    if (const bool *option = areaOption(tag, o)) {
        if (!area(*option))
            return nullptr;
        if (tag == "SOUR" && o.Sources)
            allFields = true; // everything below a citation counts
    } else if (isPersonName(node->GetParent())) {
        if (!area(o.Name))
            return nullptr;
    } else if (tag == "RESI" && !node->IsValueEmpty()) {
        if (!area(o.Places))
            return nullptr;
    }

    if (node->ValueIsXref()) {
        if (subtreeSearchIsOneOf(tag, {"FAMS", "OBJE"})) {
            TMyData *record = subtreeSearchLinkedRecord(node);
            // For families and media the match inside the record is passed on. If there is none,
            // the search continues with the link's own children.
            if (TMyData *found =
                    record && record != node ? FindSearchMatch(record, allFields, depth + 1) : nullptr)
                return found;
        } else if (subtreeSearchIsOneOf(tag, {"SOUR", "NOTE"})) {
            TMyData *record = subtreeSearchLinkedRecord(node);
            // The linked record is searched with all fields on, because the area of the citing
            // node has already been accepted. The citing node is returned to keep the result
            // within the tree being searched.
            if (record && record != node && FindSearchMatch(record, true, depth + 1))
                return node;
        } else if (tag != "ASSO") {
            // Other links end the search here, whereas an ASSO falls through to its children
            // without its xref being tested.
            return nullptr;
        }
    } else if (inArea && MatchSearchWords(node->GetDatabase(), node->GetValue(), allFields)) {
        return node;
    }
    return searchChildren(node, [&](TMyData *child) { return FindSearchMatch(child, allFields, depth + 1); });
}

bool NodeMatchesSearch(TMyData *node, bool allFields)
{
    return FindSearchMatch(node, allFields, 0) != nullptr;
}

TMyData *FindSearchMatchNode(TMyData *node, bool allFields)
{
    return findMatchNode(node, allFields, 0);
}

// Scopes nest: each keeps its predecessor and restores it when destroyed, so they must end in
// reverse order of creation, as local objects do.
TReplaceRunScope::TReplaceRunScope() : m_outer(activeScope)
{
    activeScope = this;
}

TReplaceRunScope::~TReplaceRunScope()
{
    activeScope = m_outer;
}

int ReplaceInSubtree(TMyData *node, const QString &search, const QString &replacement, int depth)
{
    // A count-only run also fills the scope's visited set, so a writing run that follows needs a
    // new scope or an emptied set, or it would skip those records.
    if (activeScope)
        return Replacer(search, replacement, activeScope->Visited, activeScope->CountOnly).Replace(node, depth);
    // Without a scope the set lasts for this call only. Replacing over several persons therefore
    // needs a scope around the calls, or a family reached from both partners is handled twice.
    QSet<const TMyData *> visited;
    return Replacer(search, replacement, visited, false).Replace(node, depth);
}

int ReplaceInNode(TMyData *node, const QString &search, const QString &replacement)
{
    return ReplaceInSubtree(node, search, replacement, 0);
}
