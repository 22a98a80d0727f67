#include "fileformats/WzhTagTexts.h"

#include "model/MyData.h"

#include <vector>

namespace
{

QByteArray folded(QByteArrayView path)
{
    QByteArray f = path.toByteArray();
    for (char &c : f)
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
    return f;
}

} // namespace

TWzhTagTexts::TWzhTagTexts()
{
    static constexpr std::pair<const char *, int> table[] = {
        {"INDI.NAME.SURN", 101},      {"INDI.NAME.GIVN", 102},
        {"INDI.BIRT.DATE", 103},      {"INDI.BIRT.PLAC", 104},
        {"INDI.OCCU", 105},           {"INDI.DEAT.DATE", 113},
        {"INDI.DEAT.PLAC", 114},      {"INDI.RELI", 115},
        {"INDI.CHR.DATE", 116},       {"INDI.CHR.PLAC", 118},
        {"INDI.CHR._GODP", 119},      {"INDI.CHR.ADDR", 117},
        {"INDI.CONF.DATE", 120},      {"INDI.CONF.PLAC", 122},
        {"INDI.CONF.ADDR", 121},      {"INDI.BURI.DATE", 123},
        {"INDI.BURI.PLAC", 124},      {"INDI.CHAN.DATE", 181},
        {"INDI.CHAN.DATE.TIME", 182}, {"INDI._UID", 133},
        {"INDI.NOTE", 131},           {"INDI.SOUR", 132},
        {"INDI.OBJE", 165},           {"INDI.OBJE.FILE", 161},
        {"INDI.OBJE.TITL", 162},      {"INDI.OBJE.FILE._ALTPATH", 164},
    };
    for (const auto &[path, code] : table) {
        m_entries.append({QByteArray(path), code});
        m_folded.insert(folded(path), code);
    }
}

int TWzhTagTexts::Find(QByteArrayView path) const
{
    return m_folded.value(folded(path), -1);
}

const TWzhTagTexts &WzhTagTexts()
{
    static const TWzhTagTexts table;
    return table;
}

int GetWzhFieldCodeOfFullPath(QByteArrayView path)
{
    const int found = WzhTagTexts().Find(path);
    if (found >= 0)
        return found;
    if (path.size() >= 9 && path.startsWith("INDI.")) {
        if (path.endsWith(".NOTE"))
            return 131;
        if (path.endsWith(".SOUR"))
            return 132;
        if (path.endsWith(".OBJE"))
            return 165;
        if (path.size() >= 10 && path.endsWith(".OBJE.FILE"))
            return 161;
    }
    return -1;
}

int GetWzhFieldCodeOfLongPath(bool person, QByteArrayView ending)
{
    // Long enough for every rule on an ending; no table entry is that long.
    return person ? GetWzhFieldCodeOfFullPath(QByteArray("INDI.....").append(ending)) : -1;
}

int GetWzhFieldCodeOfPath(const TMyData *node, QByteArrayView subPath)
{
    if (!node)
        return -1;
    std::vector<const TMyData *> chain;
    for (const TMyData *n = node; n; n = n->GetParent())
        chain.push_back(n);
    QByteArray path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.isEmpty())
            path += '.';
        path += (*it)->GetTag();
    }
    if (!subPath.isEmpty()) {
        path += '.';
        path += subPath;
    }
    return GetWzhFieldCodeOfFullPath(path);
}

int GetWzhFieldCode(const TMyData *node)
{
    return GetWzhFieldCodeOfPath(node, {});
}

int TWzhFieldCodeCache::childPath(int parentPath, TagId tag)
{
    const quint64 key = (quint64(quint32(parentPath + 1)) << 32) | tag;
    Recent &recent = m_recent[size_t((key * 0x9E3779B97F4A7C15ull) >> 56)];
    if (recent.key == key)
        return recent.id;
    const auto it = m_ids.constFind(key);
    if (it != m_ids.constEnd()) {
        recent = {key, it.value()};
        return it.value();
    }
    // Beyond this length no table entry matches and the codes depend on the last ten bytes.
    constexpr qsizetype WholeUpTo = 32;
    constexpr qsizetype Ending = 16;
    PathInfo info{QByteArray(), true, false, -1};
    if (parentPath >= 0) {
        const PathInfo &parent = m_paths[parentPath];
        info = {parent.path + '.', parent.whole, parent.person, -1};
    }
    info.path += TagText(tag);
    if (info.whole && info.path.size() > WholeUpTo) {
        info.whole = false;
        info.person = info.path.startsWith("INDI.");
    }
    if (info.whole) {
        info.code = GetWzhFieldCodeOfFullPath(info.path);
    } else {
        info.path = info.path.right(Ending);
        info.code = GetWzhFieldCodeOfLongPath(info.person, info.path);
    }
    const int id = int(m_paths.size());
    m_paths.append(std::move(info));
    m_ids.insert(key, id);
    recent = {key, id};
    return id;
}
