// The walks of the search and the replace over one record's subtree: which
// values lie in the search areas switched on (section "Search"), where the
// current search terms match, and replacing a text in every value of those
// areas. The walks follow FAMS and OBJE links, and by the areas SOUR and NOTE
// links, into the records they name, so that a person's families, media,
// sources and notes count as part of the person. Xref remapping through a table
// is RemapXrefsInNode (AllData.h).
#pragma once

#include <QSet>
#include <QString>

class TMyData;

/// True for the nodes the search (forReplace off) and the replace (on) skip
/// with their subtrees: person links other than ASSO, empty tags, tags with
/// "_" other than _TODO, _GODP, _WITN, _RUFNAME and _MARNM, CHAN, AFN, RFN,
/// SEX, FILE, FAMC, NMR, NCHI, BLOB, a TYPE outside FACT and EVEN, and RIN
/// unless the search looks while the RIN is shown after names.
bool IsExcludedFromSearch(const TMyData *node, bool forReplace);

/// The node where the current search terms match a value in an enabled area,
/// looking down to nesting depth 19; null when none. A match in the person's
/// own data wins over one inside a family record.
TMyData *FindSearchMatch(TMyData *node, bool allFields, int depth);

/// FindSearchMatch from depth 0 gives a node.
bool NodeMatchesSearch(TMyData *node, bool allFields);

/// The node of a person's data where the search matched (the record a link
/// names is searched for the node itself); null when none.
TMyData *FindSearchMatchNode(TMyData *node, bool allFields);

/// One replace run over several records (the replace over all data): while a
/// scope lives, every record is changed at most once, however many links or
/// persons lead to it, so a replacement that contains the search text
/// ("Meier" by "Meier-Schulz") is not applied twice and the count stays right.
/// Scopes may nest; the innermost is in force.
class TReplaceRunScope
{
public:
    TReplaceRunScope();
    ~TReplaceRunScope();
    TReplaceRunScope(const TReplaceRunScope &) = delete;
    TReplaceRunScope &operator=(const TReplaceRunScope &) = delete;

    /// The records changed in this run so far.
    QSet<const TMyData *> Visited;
    /// Only counts the values the run would change, changing none (the question before it).
    bool CountOnly = false;

private:
    TReplaceRunScope *m_outer;
};

/// Replaces each occurrence of the search text in every value below the node
/// that lies in an enabled search area (case told apart only with
/// "UpperLowerCase"); xref values stay, FAMS and OBJE links and, by their
/// areas, SOUR and NOTE links are followed into their records; a changed PLAC
/// value moves its place reference. Returns the number of values changed.
/// Without a scope the call is a run of its own.
int ReplaceInNode(TMyData *node, const QString &search, const QString &replacement);
/// The same from the given nesting depth (nothing at 20 and more).
int ReplaceInSubtree(TMyData *node, const QString &search, const QString &replacement, int depth);
