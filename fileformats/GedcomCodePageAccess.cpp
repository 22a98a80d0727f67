/*
 * Answers byte-to-character and character-to-byte questions for single-byte code pages from
 * 256-entry tables. A table is built on the first request for its code page, kept in a map behind
 * a mutex and handed out as a bare pointer. The two Windows-1252 functions bypass these tables and
 * call the platform conversions directly.
 */
#include "fileformats/GedcomCodePageAccess.h"

#include "platform/CodePages.h"

#include <QMutex>

#include <array>
#include <map>
#include <memory>

namespace gedcomcp
{

namespace
{

constexpr int kMultiByte[] = {932, 936, 949, 950, 51932, 51949, 54936, 65001};

using Table = std::array<char16_t, 256>;

// Each byte decoded alone; a byte that gives no single character stands for itself.
std::unique_ptr<Table> buildTable(int codePage)
{
    auto table = std::make_unique<Table>();
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString s = DecodeCodePage(QByteArrayView(&byte, 1), codePage);
        (*table)[b] =
            (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) ? s.at(0).unicode() : char16_t(b);
    }
    return table;
}

struct TableCache {
    QMutex Mutex;
    std::map<int, std::unique_ptr<Table>> Tables; // null: not a single-byte code page
};

// The lock covers both lookup and building, so two threads cannot build the same table. Entries
// are never removed, so the pointer outlives the lock. A null entry remembers a refused code page.
const char16_t *tableFor(int codePage)
{
    static TableCache cache;
    QMutexLocker lock(&cache.Mutex);
    auto it = cache.Tables.find(codePage);
    if (it == cache.Tables.end()) {
        std::unique_ptr<Table> table;
        if (IsCodePageAvailable(codePage) && !IsMultiByteCodePage(codePage))
            table = buildTable(codePage);
        it = cache.Tables.emplace(codePage, std::move(table)).first;
    }
    return it->second ? it->second->data() : nullptr;
}

} // namespace

bool IsMultiByteCodePage(int codePage)
{
    for (int cp : kMultiByte) {
        if (cp == codePage)
            return IsCodePageAvailable(codePage);
    }
    return false;
}

const char16_t *SingleByteTable(int codePage)
{
    return tableFor(codePage);
}

char16_t Windows1252ToUnicode(unsigned char b)
{
    return AnsiByteToWide(b);
}

int UnicodeToWindows1252(char16_t c)
{
    return WideCharToAnsiByte(c);
}

char16_t MacRomanToUnicode(unsigned char b)
{
    // The static keeps the pointer, so later calls skip the mutex.
    static const char16_t *table = tableFor(kMacRomanCodePage);
    return table[b];
}

int UnicodeToCodePage(char16_t c, int codePage)
{
    const char16_t *table = tableFor(codePage);
    if (!table)
        return -1;
    // ASCII that maps to itself skips the search; otherwise the lowest matching byte wins.
    if (c < 0x80 && table[c] == c)
        return c;
    for (int b = 0; b < 256; ++b) {
        if (table[b] == c)
            return b;
    }
    return -1;
}

} // namespace gedcomcp
