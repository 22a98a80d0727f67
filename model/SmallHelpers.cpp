/*
 * Wraps C library string and memory calls so that null pointers and zero sizes have a defined
 * result, and adds a locale comparison and a code page conversion on Qt strings. Blocks come from
 * malloc or calloc and must go back through SafeFree, not delete.
 */
#include "model/SmallHelpers.h"

#include "foundation/MessageBox.h"

#include <QStringConverter>

#include <cstdlib>
#include <cstring>
#include <limits>

char *SafeStrCopy(char *buffer, std::size_t bufferSize, const char *source)
{
    if (!buffer || bufferSize == 0)
        return buffer;
    if (!source) {
        buffer[0] = 0;
        return buffer;
    }
    // One byte stays reserved for the ending zero: "Miller" into 5 bytes copies 4 and leaves
    // "Mill".
    const std::size_t n = std::min(std::strlen(source), bufferSize - 1);
    // Unlike memcpy, memmove allows the source to overlap the buffer.
    std::memmove(buffer, source, n);
    buffer[n] = 0;
    return buffer;
}

std::size_t SafeStrLen(const char *text)
{
    return text ? std::strlen(text) : 0;
}

const char *SafeStrChr(const char *text, char c)
{
    if (!text || !*text)
        return nullptr;
    for (const char *p = text; *p; ++p)
        if (*p == c)
            return p;
    return nullptr;
}

const char *NullToEmptyCString(const char *text)
{
    return text ? text : "";
}

int CompareCStringPrefixNoCase(const char *a, const char *b)
{
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    if (aEmpty && bEmpty)
        return 0;
    if (aEmpty)
        return -1;
    if (bEmpty)
        return 1;
    // Only the length of b counts, so the order of the arguments matters: "Smithson" against
    // "smith" gives 0, but "smith" against "Smithson" gives -1.
    const int r = qstrnicmp(a, b, static_cast<uint>(std::strlen(b)));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareWideTextExact(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b);
}

qsizetype WideTextLength(const QString &text)
{
    return text.size();
}

QByteArray AnsiToOemString(const QByteArray &ansi)
{
    // The classic conversion runs through a scratch block of length + 1 bytes;
    // keep its failure rule: no memory, no text.
    void *scratch = CheckedMalloc(static_cast<std::size_t>(ansi.size()) + 1);
    if (!scratch)
        return {};
    SafeFree(scratch);
    QStringDecoder fromAnsi("windows-1252");
    QStringEncoder toOem("IBM850");
    // Qt may lack a converter for either code page; the bytes then come back unconverted.
    if (!fromAnsi.isValid() || !toOem.isValid())
        return ansi;
    const QString wide = fromAnsi.decode(ansi);
    return toOem.encode(wide);
}

void *CheckedMalloc(std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    void *block = std::malloc(size ? size : 1);
    if (!block)
        ShowAppMessage(QStringLiteral("Malloc-Fehler!"));
    return block;
}

void *CheckedCalloc(std::size_t count, std::size_t size)
{
    void *block = nullptr;
    // Dividing tests the product without overflowing it, and the check for size 0 comes first to
    // avoid a division by zero. On overflow the block stays null and takes the failure path below.
    if (size == 0 || count <= std::numeric_limits<std::size_t>::max() / size)
        block = std::calloc(count ? count : 1, size ? size : 1);
    if (!block)
        ShowAppMessage(QStringLiteral("Calloc-Fehler!"));
    return block;
}

void SafeFree(void *block)
{
    std::free(block);
}

int GetTinyTafelDefaultIndex(int)
{
    return 4;
}
