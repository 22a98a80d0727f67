#include "fileformats/GedcomCodePageAccess.h"

#include <QHash>
#include <QMutex>
#include <QStringDecoder>

#include <array>
#include <memory>

namespace gedcomcp
{

namespace
{

struct CodePageName {
    int CodePage;
    const char *Name;
};

// Windows code page numbers that a GEDCOM header may name (CHAR ANSI with
// VERS), with the codec names Qt knows them by.
constexpr CodePageName kNames[] = {
    {437, "IBM437"},        {737, "ibm-737"},       {775, "IBM775"},        {850, "IBM850"},
    {852, "IBM852"},        {855, "IBM855"},        {857, "IBM857"},        {858, "IBM00858"},
    {860, "IBM860"},        {861, "IBM861"},        {862, "IBM862"},        {863, "IBM863"},
    {864, "IBM864"},        {865, "IBM865"},        {866, "IBM866"},        {869, "IBM869"},
    {874, "windows-874"},   {932, "Shift_JIS"},     {936, "GBK"},           {949, "windows-949"},
    {950, "Big5"},          {1250, "windows-1250"}, {1251, "windows-1251"}, {1252, "windows-1252"},
    {1253, "windows-1253"}, {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"},
    {1257, "windows-1257"}, {1258, "windows-1258"}, {10000, "macintosh"},   {20127, "US-ASCII"},
    {20866, "KOI8-R"},      {21866, "KOI8-U"},      {28591, "ISO-8859-1"},  {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"}, {54936, "GB18030"},
};

constexpr int kMultiByte[] = {932, 936, 949, 950, 54936};

using Table = std::array<char16_t, 256>;

// Builds a table by decoding each byte alone; bytes that give no single
// character map to themselves.
std::unique_ptr<Table> buildTable(const char *codecName)
{
    QStringDecoder probe(codecName);
    if (!probe.isValid())
        return nullptr;
    auto table = std::make_unique<Table>();
    for (int b = 0; b < 256; ++b) {
        QStringDecoder decoder(codecName, QStringDecoder::Flag::Stateless);
        const char byte = static_cast<char>(b);
        const QString s = decoder.decode(QByteArrayView(&byte, 1));
        (*table)[b] =
            (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) ? s.at(0).unicode() : char16_t(b);
    }
    return table;
}

struct TableCache {
    QMutex Mutex;
    QHash<int, const Table *> Tables; // never freed: shared for the program's run
};

TableCache &cache()
{
    static TableCache c;
    return c;
}

const char16_t *tableFor(int codePage)
{
    TableCache &c = cache();
    QMutexLocker lock(&c.Mutex);
    auto it = c.Tables.constFind(codePage);
    if (it != c.Tables.constEnd())
        return it.value() ? it.value()->data() : nullptr;
    const Table *table = nullptr;
    if (!IsMultiByteCodePage(codePage)) {
        if (const char *name = CodecNameForCodePage(codePage))
            table = buildTable(name).release();
    }
    c.Tables.insert(codePage, table);
    return table ? table->data() : nullptr;
}

int reverseLookup(const char16_t *table, char16_t c)
{
    if (!table)
        return -1;
    if (c < 0x80 && table[c] == c)
        return c;
    for (int b = 0x80; b < 256; ++b) {
        if (table[b] == c)
            return b;
    }
    for (int b = 0; b < 0x80; ++b) {
        if (table[b] == c)
            return b;
    }
    return -1;
}

} // namespace

const char *CodecNameForCodePage(int codePage)
{
    for (const CodePageName &n : kNames) {
        if (n.CodePage == codePage)
            return n.Name;
    }
    return nullptr;
}

bool IsMultiByteCodePage(int codePage)
{
    for (int cp : kMultiByte) {
        if (cp == codePage)
            return true;
    }
    return false;
}

const char16_t *SingleByteTable(int codePage)
{
    return tableFor(codePage);
}

char16_t Windows1252ToUnicode(unsigned char b)
{
    static const char16_t *table = tableFor(1252);
    return table[b];
}

int UnicodeToWindows1252(char16_t c)
{
    static const char16_t *table = tableFor(1252);
    return reverseLookup(table, c);
}

char16_t MacRomanToUnicode(unsigned char b)
{
    static const char16_t *table = tableFor(10000);
    return table[b];
}

int UnicodeToOem(char16_t c, int codePage)
{
    return reverseLookup(tableFor(codePage), c);
}

} // namespace gedcomcp
