// The person's part of the main window's search: its data and its relatives' names
// against the current search terms, and the identifier search.
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/Person.h"
#include "model/PersonInternals.h"
#include "model/SearchTerms.h"
#include "model/SubtreeSearch.h"

#include "foundation/TextUtils.h"
#include "localisation/Settings.h"

namespace
{

// The index that goes with a result counts in a different list for each value, so it means nothing
// without the value beside it.
enum class Relative { None, Partner, Child, Sibling };

// Which relative's name matches, and its index (family, child or sibling). Partners are named
// as the navigator names them, children and siblings as their lists do.
Relative matchingRelative(const TPerson *person, bool allFields, int &index)
{
    const TSearchSettings &options = Settings().Search;
    // Partners are tried before children and children before siblings, and the first hit returns,
    // so a matching partner hides a matching child. Each loop runs from the last entry down: with
    // matches at 0 and 2, index becomes 2. allFields overrules the three options.
    if (options.Spouses || allFields)
        for (int i = person->GetFamilyCount() - 1; i >= 0; --i)
            if (const TPerson *partner = person->GetPartner(i);
                partner && MatchSearchWords(person->Database(), partner->GetDisplayName(), allFields)) {
                index = i;
                return Relative::Partner;
            }
    if (options.Children || allFields) {
        QList<TPerson *> children;
        person->CollectChildren(children);
        // The signed counter starts at -1 for an empty list and the loop is skipped. Null entries
        // are passed over but still counted, so index fits the full list.
        for (qsizetype i = children.size() - 1; i >= 0; --i)
            if (children[i] && MatchSearchWords(person->Database(), children[i]->GetChildListName(), allFields)) {
                index = int(i);
                return Relative::Child;
            }
    }
    if (options.Siblings || allFields) {
        QList<TPerson *> siblings;
        person->CollectSiblings(siblings);
        for (qsizetype i = siblings.size() - 1; i >= 0; --i)
            if (siblings[i] && MatchSearchWords(person->Database(), siblings[i]->GetChildListName(), allFields)) {
                index = int(i);
                return Relative::Sibling;
            }
    }
    // index keeps the caller's value here, so the result has to be checked before index is used.
    return Relative::None;
}

bool identifierMatches(const QString &identifier, const QString &word, int mode, bool withCase)
{
    if (mode == 0) {
        return withCase ? identifier.contains(word) : identifier.toLower().contains(word.toLower());
    }
    // Modes 1 to 3 are start, whole and end of the identifier; any other number matches nothing.
    if (mode < 1 || mode > 3)
        return false;
    QString id = identifier;
    bool isNumber = false;
    word.trimmed().toLongLong(&isNumber);
    // A word that reads as a whole number is compared with the identifier's digits, so in mode 2
    // the word 12 finds I12. A number too large for 64 bits fails the conversion and is compared
    // with the whole identifier, as text is.
    if (isNumber)
        id = ExtractDigits(id);
    const Qt::CaseSensitivity cs = withCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (mode == 1)
        return id.startsWith(word, cs);
    if (mode == 2)
        return id.compare(word, cs) == 0;
    return id.endsWith(word, cs);
}

} // namespace

bool TPerson::MatchesSearch(bool allFields)
{
    TMyData *record = GetIndiNode();
    if (!record)
        return false;
    // The marks belong to the database and not to the person, so they are cleared before each
    // person is tested. The record and the relatives are then tested without another reset between
    // them.
    if (TAllData *db = Database())
        db->SetSearchTermMarks(false);
    if (NodeMatchesSearch(record, allFields))
        return true;
    int index = 0;
    return matchingRelative(this, allFields, index) != Relative::None;
}

TMyData *TPerson::FindSearchMatchNode(bool allFields)
{
    TMyData *record = GetIndiNode();
    if (!record)
        return nullptr;
    if (TAllData *db = Database())
        db->SetSearchTermMarks(false);
    // The leading :: is needed: without it the name would mean this method, which hides the free
    // function.
    if (TMyData *node = ::FindSearchMatchNode(record, allFields))
        return node;
    int index = 0;
    switch (matchingRelative(this, allFields, index)) {
    case Relative::Partner:
        // matchingRelative counted partners by family number, so its index also picks the family.
        return GetFamily(index);
    case Relative::Child:
        return GetFamilyOfChild(index);
    case Relative::Sibling:
        // Whichever sibling matched, the node is the record's first FAMC child; index is not used.
        return NthChildWithOwnTag(record, KnownTag::FAMC, 0);
    case Relative::None:
        break;
    }
    return nullptr;
}

bool TPerson::MatchesIdentifierSearch() const
{
    const TSearchSettings &options = Settings().Search;
    const int source = Settings().Textbausteine.NoAfterName;
    QStringList identifiers;
    // Any other source leaves the list empty, and the search then finds nothing.
    if (source == 0) {
        identifiers.append(GetSurname());
    } else if (source == 1) {
        QString rin = GetValueAt("RIN");
        // Only a RIN with a colon is cut: X:I12 is compared as I12, while I12 stays whole.
        if (Settings().Textbausteine.ShortenRINs && rin.contains(u':'))
            rin = TextAfter(rin, u':');
        identifiers.append(rin);
    } else if (source == 2) {
        for (int i = GetTagCount("REFN") - 1; i >= 0; --i)
            identifiers.append(GetNthTagValue("REFN", i));
    }
    const TAllData *db = Database();
    if (!db)
        return false;
    for (const QString &identifier : identifiers)
        for (const TSearchTerm &term : db->SearchTerms)
            if (identifierMatches(identifier, term.Text, options.KzOptions, options.UpperLowerCase))
                return true;
    return false;
}
