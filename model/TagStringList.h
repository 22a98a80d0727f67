// An 8-bit string list of "name=value" lines (or bare texts) with an integer
// object per entry, looked up by name without regard to case: the lists of the
// tag catalogue.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <QList>

class TTagStringList
{
public:
    struct Entry {
        QByteArray Text;
        int Object = -1;
        /// Bytes of the name when it was given apart (AddNameValue); -1: up to the first "=".
        qsizetype NameSize = -1;
    };

    int Count() const { return int(m_entries.size()); }
    bool IsEmpty() const { return m_entries.isEmpty(); }
    /// Entry text at i; empty when out of range.
    const QByteArray &At(int i) const;
    int ObjectAt(int i) const;
    void SetObjectAt(int i, int object);
    /// The part of entry i before the first "=" (the whole text when it has none).
    QByteArray NameAt(int i) const;
    /// The part of entry i after the first "="; empty when it has none.
    QByteArray ValueAt(int i) const;

    void Add(const QByteArray &text, int object = -1);
    /// Adds "name=value" with the name taken as given: a name that holds "=" itself (a user
    /// type "EVEN.a=b") is found by the whole of it.
    void AddNameValue(QByteArrayView name, QByteArrayView value, int object = -1);
    /// Inserts at i (appended when i is out of range).
    void Insert(int i, const QByteArray &text, int object = -1);
    void Delete(int i);
    void Clear();
    void Replace(int i, const QByteArray &text);

    /// First entry whose whole text equals the text ignoring case, or -1.
    int IndexOf(QByteArrayView text) const;
    /// First entry whose name equals the name ignoring case, or -1.
    int IndexOfName(QByteArrayView name) const;
    bool ContainsName(QByteArrayView name) const { return IndexOfName(name) >= 0; }
    /// Value of the first entry with the name; empty when there is none.
    QByteArray Value(QByteArrayView name) const;
    /// Sets the value of the first entry with the name, or appends name=value;
    /// an empty value deletes the entry.
    void SetValue(QByteArrayView name, const QByteArray &value);

    /// Sorts by name ignoring case; entries of equal name keep their order.
    void Sort();
    bool IsSorted() const { return m_sorted; }

    /// The entries joined with "," (an entry holding a comma, a blank or a
    /// double quote is written in double quotes).
    QByteArray CommaText() const;
    /// Replaces the entries by the items of a comma text (blanks around items
    /// trimmed, empty items skipped, double quotes honoured).
    void SetCommaText(QByteArrayView text);
    QByteArrayList Texts() const;

    /// The form under which names are compared: ASCII upper case, other
    /// text (UTF-8 or Windows-1252) case-folded.
    static QByteArray FoldName(QByteArrayView name);

private:
    void entryAdded();
    void rebuildIndex() const;

    QList<Entry> m_entries;
    bool m_sorted = false;
    mutable QHash<QByteArray, int> m_nameIndex; // folded name -> first entry
    mutable bool m_indexValid = true;
};
