/*
 * Takes the bytes of a saved family file apart into sections of coded items, so that tests can
 * compare single items. parseSections does the walk; personSections and findItem narrow its
 * result, and number turns an item's data into a value.
 */
#include "WzhItems.h"

namespace wzhtest
{

void PrintTo(const Item &item, std::ostream *os)
{
    *os << item.code << ":\"";
    for (char c : item.data) {
        // Unsigned, so that a byte such as 0xE4 indexes the hex digits with 14 and 4, not with a
        // negative number.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u < 127 && c != '"' && c != '\\')
            *os << c;
        else {
            const char *hex = "0123456789ABCDEF";
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        }
    }
    *os << '"';
}

QList<Section> parseSections(const QByteArray &bytes)
{
    QList<Section> sections;
    qsizetype pos = 4;
    while (pos < bytes.size()) {
        const int kind = quint8(bytes[pos++]);
        if (kind == 99)
            break;
        Section section{kind, {}};
        while (pos < bytes.size()) {
            const int code = quint8(bytes[pos++]);
            if (code == 1)
                break;
            // Too few bytes for a length end the walk, and the section begun is dropped with its
            // items.
            if (pos + 2 > bytes.size())
                return sections;
            const int length = quint8(bytes[pos]) | (quint8(bytes[pos + 1]) << 8);
            pos += 2;
            section.items.append({code, bytes.mid(pos, length)});
            pos += length;
        }
        sections.append(section);
    }
    // The check section a save writes last stands for no record.
    if (!sections.isEmpty() && sections.last().kind == 5)
        sections.removeLast();
    return sections;
}

QList<Section> personSections(const QList<Section> &sections)
{
    QList<Section> persons;
    for (const Section &s : sections)
        if (s.kind == 3)
            persons.append(s);
    return persons;
}

Item findItem(const Section &section, int code)
{
    for (const Item &item : section.items)
        if (item.code == code)
            return item;
    return {};
}

qint64 number(const QByteArray &data)
{
    quint64 v = 0;
    // From the last byte down: 2C 01 gives 1, then 1 * 256 + 44 = 300; no data gives 0.
    for (qsizetype i = data.size(); i-- > 0;)
        v = (v << 8) | quint8(data[i]);
    return qint64(v);
}

} // namespace wzhtest
