#include "model/TagStringList.h"

#include "foundation/TextEncoding.h"

#include <QString>

#include <algorithm>

namespace
{

QByteArrayView nameOf(QByteArrayView text)
{
    const qsizetype eq = text.indexOf('=');
    return eq < 0 ? text : text.first(eq);
}

QByteArrayView nameOf(const TTagStringList::Entry &entry)
{
    return entry.NameSize < 0 ? nameOf(entry.Text) : QByteArrayView(entry.Text).first(entry.NameSize);
}

} // namespace

QByteArray TTagStringList::FoldName(QByteArrayView name)
{
    bool ascii = true;
    for (char c : name) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        QByteArray folded(name.data(), name.size());
        for (char &c : folded)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        return folded;
    }
    return AnsiOrUtf8ToWide(name).toCaseFolded().toUtf8();
}

const QByteArray &TTagStringList::At(int i) const
{
    static const QByteArray empty;
    return (i >= 0 && i < Count()) ? m_entries[i].Text : empty;
}

int TTagStringList::ObjectAt(int i) const
{
    return (i >= 0 && i < Count()) ? m_entries[i].Object : -1;
}

void TTagStringList::SetObjectAt(int i, int object)
{
    if (i >= 0 && i < Count())
        m_entries[i].Object = object;
}

QByteArray TTagStringList::NameAt(int i) const
{
    return (i >= 0 && i < Count()) ? nameOf(m_entries[i]).toByteArray() : QByteArray();
}

QByteArray TTagStringList::ValueAt(int i) const
{
    if (i < 0 || i >= Count())
        return QByteArray();
    const QByteArray &text = m_entries[i].Text;
    const qsizetype eq = nameOf(m_entries[i]).size();
    return eq >= text.size() ? QByteArray() : text.mid(eq + 1);
}

void TTagStringList::Add(const QByteArray &text, int object)
{
    m_entries.append({text, object});
    entryAdded();
}

void TTagStringList::AddNameValue(QByteArrayView name, QByteArrayView value, int object)
{
    QByteArray text = name.toByteArray();
    text += '=';
    text += value;
    m_entries.append(Entry{std::move(text), object, name.size()});
    entryAdded();
}

void TTagStringList::entryAdded()
{
    m_sorted = false;
    if (m_indexValid) {
        const QByteArray key = FoldName(nameOf(m_entries.back()));
        if (!m_nameIndex.contains(key))
            m_nameIndex.insert(key, int(m_entries.size() - 1));
    }
}

void TTagStringList::Insert(int i, const QByteArray &text, int object)
{
    if (i < 0 || i >= Count()) {
        Add(text, object);
        return;
    }
    m_entries.insert(i, {text, object});
    m_sorted = false;
    m_indexValid = false;
}

void TTagStringList::Delete(int i)
{
    if (i < 0 || i >= Count())
        return;
    m_entries.removeAt(i);
    m_indexValid = false;
}

void TTagStringList::Clear()
{
    m_entries.clear();
    m_nameIndex.clear();
    m_indexValid = true;
    m_sorted = false;
}

void TTagStringList::Replace(int i, const QByteArray &text)
{
    if (i < 0 || i >= Count())
        return;
    m_entries[i].Text = text;
    m_entries[i].NameSize = -1;
    m_sorted = false;
    m_indexValid = false;
}

void TTagStringList::rebuildIndex() const
{
    m_nameIndex.clear();
    m_nameIndex.reserve(m_entries.size());
    for (int i = 0; i < Count(); ++i) {
        const QByteArray key = FoldName(nameOf(m_entries[i]));
        if (!m_nameIndex.contains(key))
            m_nameIndex.insert(key, i);
    }
    m_indexValid = true;
}

int TTagStringList::IndexOfName(QByteArrayView name) const
{
    if (!m_indexValid)
        rebuildIndex();
    return m_nameIndex.value(FoldName(name), -1);
}

int TTagStringList::IndexOf(QByteArrayView text) const
{
    int i = IndexOfName(nameOf(text));
    if (i < 0)
        return -1;
    const QByteArray folded = FoldName(text);
    for (; i < Count(); ++i) {
        if (FoldName(m_entries[i].Text) == folded)
            return i;
    }
    return -1;
}

QByteArray TTagStringList::Value(QByteArrayView name) const
{
    return ValueAt(IndexOfName(name));
}

void TTagStringList::SetValue(QByteArrayView name, const QByteArray &value)
{
    const int i = IndexOfName(name);
    if (value.isEmpty()) {
        Delete(i);
        return;
    }
    if (i < 0) {
        AddNameValue(name, value);
        return;
    }
    Replace(i, name.toByteArray() + '=' + value);
    m_entries[i].NameSize = name.size();
}

void TTagStringList::Sort()
{
    QList<std::pair<QByteArray, Entry>> keyed;
    keyed.reserve(m_entries.size());
    for (const Entry &e : std::as_const(m_entries))
        keyed.append({FoldName(nameOf(e)), e});
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 0; i < Count(); ++i)
        m_entries[i] = keyed[i].second;
    m_sorted = true;
    m_indexValid = false;
}

QByteArray TTagStringList::CommaText() const
{
    QByteArray out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0)
            out += ',';
        const QByteArray &t = m_entries[i].Text;
        if (t.contains(',') || t.contains(' ') || t.contains('"') || t.isEmpty()) {
            QByteArray quoted = t;
            quoted.replace('"', "\"\"");
            out += '"' + quoted + '"';
        } else {
            out += t;
        }
    }
    return out;
}

void TTagStringList::SetCommaText(QByteArrayView text)
{
    Clear();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        QByteArray item;
        if (i < n && text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
            while (i < n && text[i] != ',')
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != ',')
                ++i;
            item = text.sliced(start, i - start).toByteArray().trimmed();
        }
        if (!item.isEmpty())
            Add(item);
        if (i < n && text[i] == ',')
            ++i;
    }
}

QByteArrayList TTagStringList::Texts() const
{
    QByteArrayList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.append(e.Text);
    return out;
}
