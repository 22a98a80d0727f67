// The family records of a database by the number in their xref (@F<n>@), built once
// for one write: a FAMS or FAMC line then finds its family without a lookup by text.
// Lines that name a family in any other form are looked up as usual.
#pragma once

#include <vector>

class TAllData;
class TMyData;
class TPerson;

class TWzhFamilyIndex
{
public:
    /// Indexes the family records of the database as they are now; the database must not
    /// change while the index is used.
    explicit TWzhFamilyIndex(const TAllData &db);

    /// The family record a FAMS or FAMC line names; null when none (as FindRecord finds it).
    TMyData *FamilyOf(const TMyData *link) const;
    /// The person's first parent family (its first FAMC line's); null when none.
    TMyData *FirstParentFamily(const TPerson *person) const;

private:
    const TAllData &m_db;
    char m_letter = 0; // folded letter of the numbered xrefs of the family list
    std::vector<TMyData *> m_byNumber;
};
