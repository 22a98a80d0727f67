// The chain sort's keys: each person's sort name trimmed and case-folded, the table of
// distinct names it is looked up in, and birth keys decoded once per distinct date text.
// Both tables are asked ahead for the slot a lookup will read, so that a walk over many
// persons need not wait for each lookup in turn.
#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <vector>

class TPerson;
struct TDateContext;

/// The person's sort name ("surname, given names", see GetPersonSortName) case-folded, as
/// GetPersonSortName(person).toCaseFolded() gives it. Written into buffer when both name
/// values are Latin-1 text (the common case), else into spare; the view points into one of them.
QStringView FoldedPersonSortName(const TPerson *person, QVarLengthArray<char16_t, 64> &buffer,
                                 QString &spare);

/// Distinct names in the order they were first met, each found by its characters.
class TSortNameTable
{
public:
    static quint32 Hash(QStringView name);
    /// Asks for the slot that a lookup of a name of this hash reads first.
    void Prefetch(quint32 hash) const;
    /// Index of the name, added at the end when new.
    int IndexOf(QStringView name, quint32 hash);
    int IndexOf(QStringView name) { return IndexOf(name, Hash(name)); }
    /// The names by index.
    std::vector<QString> Names() const;

private:
    struct Slot {
        quint32 Hash = 0;
        quint32 Index = 0; // index + 1; 0 is free
        quint32 Offset = 0;
        quint32 Length = 0;
    };
    void grow();

    std::vector<Slot> m_slots;
    std::vector<char16_t> m_chars;
    std::vector<Slot> m_byIndex;
};

/// Birth keys (GetPersonBirthSortKey) of many persons in one date context: a date text met
/// before is not decoded again.
class TBirthKeyCache
{
public:
    /// The date text of one person, read ahead of its lookup.
    struct TDateText {
        quint64 Low = 0;
        quint64 High = 0; // byte 15: length + 1; 0: the key is known already
        int Key = 0;
    };

    explicit TBirthKeyCache(const TDateContext &context) : m_context(context) {}
    /// Reads the person's birth (else christening) date text and asks for its slot.
    TDateText Read(const TPerson *person);
    int KeyOf(const TDateText &text);
    int KeyOf(const TPerson *person) { return KeyOf(Read(person)); }

private:
    struct Slot {
        quint64 Low = 0;
        quint64 High = 0; // 0 when free
        int Key = 0;
    };
    void grow();
    std::size_t slotOf(quint64 low, quint64 high) const;

    const TDateContext &m_context;
    std::vector<Slot> m_slots;
    std::size_t m_used = 0;
};
