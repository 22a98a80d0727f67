// The family records of a database by the number in their xref (@F<n>@), built once
// for one write: a FAMS or FAMC line then finds its family without a lookup by text.
// Lines that name a family in any other form are looked up as usual.
#pragma once

#include <QtGlobal>

#include <span>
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

    /// What a FAMS or FAMC line names: the family record (null when none, as FindRecord
    /// finds it) and its place in the index when the line names it by its number, else -1;
    /// one family has one place, below SlotCount.
    struct THit {
        TMyData *family = nullptr;
        qsizetype slot = -1;
    };
    THit Lookup(const TMyData *link) const;
    qsizetype SlotCount() const { return qsizetype(m_byNumber.size()); }
    /// The families by their places below SlotCount; null for a number no family has.
    std::span<TMyData *const> BySlot() const { return m_byNumber; }
    /// The person's first parent family (its first FAMC line's); none when it has none.
    THit FirstParent(const TPerson *person) const;

private:
    const TAllData &m_db;
    char m_letter = 0; // folded letter of the numbered xrefs of the family list
    std::vector<TMyData *> m_byNumber;
};
