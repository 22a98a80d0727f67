// The pages of a mapped own family file that a read has passed, handed back while it reads.
#pragma once

#include <QtGlobal>

#include <algorithm>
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
        if (end - m_done >= Step)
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
        m_passed = 0;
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
            const qint64 end = std::min(to, at + Step);
            m_pass(end);
            release(at, end);
            at = end;
        }
        m_passed = std::max(m_passed, to);
    }

    void release(qint64 from, qint64 to)
    {
#ifdef Q_OS_LINUX
        if (m_base && to > from)
            madvise(const_cast<uchar *>(m_base) + from, size_t(to - from), MADV_DONTNEED);
#endif
    }

    static constexpr qint64 Step = qint64(8) << 20;
    const uchar *m_base;
    qint64 m_size;
    qint64 m_done;
    std::function<void(qint64)> m_pass;
    qint64 m_passed = 0; // how far the hook has gone
};

