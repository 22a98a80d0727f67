/*
 * Counts the bytes of a span now mapped into this process, from the kernel's page table; release
 * asks before madvise, which would clear the entries.
 */
#include "fileformats/WzhPassedPages.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>

#include <vector>
#endif

qint64 TWzhPassedPages::MappedPageBytes(const uchar *from, qint64 size)
{
#ifdef Q_OS_LINUX
    // One entry of 8 bytes a page; its top bit says whether the page is mapped in.
    const int pagemap = open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
    if (pagemap < 0)
        return 0;
    const qint64 page = pageSize();
    const quintptr first = quintptr(from) / quintptr(page);
    const qint64 pages = (size + page - 1) / page;
    // A long span is read in rounds: 10000 pages go as 4096, 4096 and 1808.
    std::vector<quint64> entries(std::size_t(std::min<qint64>(pages, 4096)));
    qint64 present = 0;
    for (qint64 done = 0; done < pages;) {
        const qint64 n = std::min<qint64>(pages - done, qint64(entries.size()));
        // Entries are indexed by virtual page number: with 4096-byte pages, address 0x5000 is
        // entry 5, at offset 40.
        const ssize_t got = pread(pagemap, entries.data(), size_t(n) * sizeof(quint64),
                                  off_t((first + quintptr(done)) * sizeof(quint64)));
        // A failed read ends the count, keeping the pages found so far.
        if (got <= 0)
            break;
        const qint64 read = got / qint64(sizeof(quint64));
        for (qint64 i = 0; i < read; ++i)
            present += qint64(entries[std::size_t(i)] >> 63);
        done += read;
    }
    close(pagemap);
    return present * page;
#else
    Q_UNUSED(from);
    Q_UNUSED(size);
    return 0;
#endif
}
