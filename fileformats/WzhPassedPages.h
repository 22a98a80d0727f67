// The pages of a mapped own family file that a read has passed, handed back while it reads.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
#endif

/// The pages of a mapped file that the read has passed are handed back (they come again
/// from the file cache should they be needed), so that the whole file does not stay in
/// memory beside the family built from it.
class TWzhPassedPages
{
public:
    /// The pages from `from` on (the first whole one) are handed back; those before stay.
    TWzhPassedPages(const uchar *base, qint64 size, qint64 from = 0)
        : m_base(base), m_size(size), m_done(roundUp(from))
    {
    }

    /// Hands back the whole pages before the position, in steps of a few megabytes.
    void Before(qint64 position)
    {
        const qint64 end = std::min(position, m_size) / pageSize() * pageSize();
        if (end - m_done >= StepBytes())
            handBack(m_done, end);
    }
    /// Hands back every page; the next Before starts again at the file's start.
    void All()
    {
        handBack(0, m_size);
        m_done = 0;
    }
    const uchar *Base() const { return m_base; }

    /// Called with a position before the pages in front of it are handed back (in steps of a
    /// few megabytes), so that other work over the bytes reads them while they are at hand.
    void SetPassHook(std::function<void(qint64)> hook)
    {
        m_pass = std::move(hook);
        m_passed = m_done;
    }

    /// The bytes handed back in a step, a whole number of pages (a few megabytes; tests make
    /// it smaller).
    static qint64 &StepBytes()
    {
        static qint64 step = qint64(8) << 20;
        return step;
    }

    /// While on, the bytes of the pages the reads mapped in from the file are counted, each
    /// time a page was mapped in, as the system's page table tells when the page is handed back
    /// (for benchmarks: how often a read took the file's bytes, against its size). Off by default.
    static void CountMappedBytes(bool on) { counting().store(on, std::memory_order_relaxed); }
    static qint64 MappedBytes() { return mapped().load(std::memory_order_relaxed); }
    static void ResetMappedBytes() { mapped().store(0, std::memory_order_relaxed); }

    /// Told of every span of pages handed back (offsets in the file), on the thread that hands
    /// them back. For tests; empty: nobody is told.
    static std::function<void(qint64 from, qint64 to)> &HandBackObserver()
    {
        static std::function<void(qint64, qint64)> observer;
        return observer;
    }

private:
    static qint64 roundUp(qint64 position)
    {
        return (std::max<qint64>(position, 0) + pageSize() - 1) / pageSize() * pageSize();
    }

    static qint64 pageSize()
    {
#ifdef Q_OS_LINUX
        static const qint64 page = std::max<qint64>(sysconf(_SC_PAGESIZE), 1);
        return page;
#else
        return 4096;
#endif
    }

    void handBack(qint64 from, qint64 to)
    {
        m_done = to;
        if (!m_pass) {
            release(from, to);
            return;
        }
        // The hook goes over what it has not seen yet (pages another reader handed back too), a
        // step at a time, each step's pages handed back after it.
        for (qint64 at = std::min(from, m_passed); at < to;) {
            const qint64 end = std::min(to, at + StepBytes());
            m_pass(end);
            release(at, end);
            at = end;
        }
        m_passed = std::max(m_passed, to);
    }

    void release(qint64 from, qint64 to)
    {
#ifdef Q_OS_LINUX
        if (!m_base || to <= from)
            return;
        if (HandBackObserver())
            HandBackObserver()(from, to);
        if (counting().load(std::memory_order_relaxed))
            mapped().fetch_add(MappedPageBytes(m_base + from, to - from), std::memory_order_relaxed);
        madvise(const_cast<uchar *>(m_base) + from, size_t(to - from), MADV_DONTNEED);
#endif
    }

    /// The bytes of the pages of the span (page-aligned) that are mapped in now.
    static qint64 MappedPageBytes(const uchar *from, qint64 size);
    static std::atomic<bool> &counting()
    {
        static std::atomic<bool> on{false};
        return on;
    }
    static std::atomic<qint64> &mapped()
    {
        static std::atomic<qint64> bytes{0};
        return bytes;
    }

    const uchar *m_base;
    qint64 m_size;
    qint64 m_done;
    std::function<void(qint64)> m_pass;
    qint64 m_passed = 0; // how far the hook has gone
};

