// Surname lines and sibling probands of the ancestor and descendant lists.
#include "model/SurnameLines.h"

#include "localisation/LangTexts.h"
#include "localisation/Settings.h"
#include "model/NamesFromText.h"
#include "model/OpenFamily.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <QList>

namespace
{

bool sameSurname(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool siblingsAreProbands()
{
    const TPrintSettings &print = Settings().Druck;
    return print.Geschwister != 0 && print.Liste == 0;
}

/// Same father (any father on the maternal line) and same mother (any mother on
/// the paternal line) as the proband.
bool isMatchingSibling(const TPerson *sibling, const TPerson *father, const TPerson *mother)
{
    const int line = Settings().Druck.Linie;
    return (line == 2 || sibling->GetFather() == father) && (line == 1 || sibling->GetMother() == mother);
}

void markAndGroup(TOpenFamily &family, TPerson *person)
{
    person->Mark = 1;
    family.PersonGroupHead = AddPersonToPersonGroup(family.PersonGroupHead, person, false);
}

} // namespace

bool SurnameLineEndsWithin(const TPerson *person, int generations)
{
    for (int n = generations; person; --n) {
        const TPerson *father = person->GetFather();
        const TPerson *mother = person->GetMother();
        const QString surname = person->GetSurname();
        const TPerson *next = father;
        if (mother && sameSurname(surname, mother->GetSurname()))
            next = mother;
        if (father && sameSurname(surname, father->GetSurname()))
            next = father;
        if (n == 1 || !next)
            return !next;
        person = next;
    }
    return true;
}

bool TPerson::IsSurnameLineParentOf(const TPerson *child) const
{
    if (!child)
        return false;
    const TPerson *father = child->GetFather();
    const TPerson *mother = child->GetMother();
    if (father == this) {
        return !mother || !mother->IsSurnameLineParentOf(child);
    }
    if (mother == this) {
        if (!father)
            return true;
        const QString surname = child->GetSurnameWithPrefix();
        if (MatchesNamePrefix(father->GetSurnameWithPrefix(), surname))
            return false;
        if (MatchesNamePrefix(GetSurnameWithPrefix(), surname))
            return true;
        return !IsMarriedTo(father);
    }
    return false;
}

TPerson *GetLastMatchingSibling(TPerson *proband)
{
    if (!proband || !siblingsAreProbands())
        return proband;
    const TPerson *father = proband->GetFather();
    const TPerson *mother = proband->GetMother();
    const TPerson *parent = father ? father : mother;
    if (!parent)
        return proband;
    TPerson *last = proband;
    const int count = parent->GetChildCount();
    for (int n = 0; n < count; ++n) {
        TPerson *child = parent->GetChild(n);
        if (child && isMatchingSibling(child, father, mother))
            last = child;
    }
    return last;
}

QString AppendSiblingsToListEntry(TOpenFamily &family, const QString &entry, TPerson *proband,
                                  int *siblingCount)
{
    int named = 0;
    if (siblingCount)
        *siblingCount = 0;
    QString text = entry;
    if (!proband)
        return text;
    if (siblingsAreProbands()) {
        const TPerson *father = proband->GetFather();
        const TPerson *mother = proband->GetMother();
        QList<TPerson *> siblings;
        proband->CollectSiblings(siblings);
        for (TPerson *sibling : siblings) {
            if (!sibling || sibling == proband || !isMatchingSibling(sibling, father, mother) ||
                sibling->GetGivenNames().isEmpty())
                continue;
            if (named > 0)
                text += u',';
            text += u' ' + sibling->GetCallNameOrFirstGiven();
            markAndGroup(family, sibling);
            ++named;
        }
    }
    if (siblingCount)
        *siblingCount = named;
    if (named > 0)
        text += u' ' + GetLangText("And");
    const QString given =
        proband->GetGivenNames().isEmpty() ? QStringLiteral("...") : proband->GetCallNameOrFirstGiven();
    const QString surname = proband->GetSurname();
    text += u' ' + given + u' ' + (surname.isEmpty() ? QStringLiteral("...") : surname);
    markAndGroup(family, proband);
    return text;
}
