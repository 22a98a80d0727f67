#include "foundation/WriteBack.h"

#include <QFileDevice>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>

#include <string>
#endif

/// A thread that syncs a file whenever it is asked to. It syncs through a file description of
/// its own: an error the system reports to it is reported again to the writer's own final
/// sync, which alone decides whether the write succeeded.
class TBackgroundSync
{
public:
    /// Null when the file cannot be opened a second time or no thread can be started.
    static std::unique_ptr<TBackgroundSync> Open(int handle)
    {
#ifdef Q_OS_LINUX
        const std::string path = "/proc/self/fd/" + std::to_string(handle);
        const int own = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (own < 0)
            return nullptr;
        try {
            return std::unique_ptr<TBackgroundSync>(new TBackgroundSync(own));
        } catch (const std::exception &) { // no thread to be had: the final sync does it all
            ::close(own);
        }
#else
        Q_UNUSED(handle);
#endif
        return nullptr;
    }

    ~TBackgroundSync()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
#ifdef Q_OS_LINUX
        ::close(m_handle);
#endif
    }

    void Ask()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_asked = true;
        }
        m_wake.notify_one();
    }

    int Done() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_done;
    }

private:
    explicit TBackgroundSync(int handle) : m_handle(handle), m_thread([this] { run(); }) {}

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_asked || m_stop; });
            if (m_stop)
                return;
            m_asked = false;
            lock.unlock();
#ifdef Q_OS_LINUX
            ::fdatasync(m_handle);
#endif
            lock.lock();
            ++m_done;
        }
    }

    int m_handle;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_asked = false;
    bool m_stop = false;
    int m_done = 0;
    std::thread m_thread; // last: it starts once everything above is set
};

TWriteBack::TWriteBack(QIODevice *device, qint64 syncStep) : m_device(device), m_syncStep(syncStep)
{
    if (const auto *file = qobject_cast<const QFileDevice *>(device))
        m_handle = file->handle();
}

TWriteBack::~TWriteBack() = default;

int TWriteBack::SyncsDone() const
{
    return m_sync ? m_sync->Done() : 0;
}

void TWriteBack::Written(qint64 bytes)
{
    if (m_handle < 0)
        return;
    m_pending += bytes;
    if (m_pending < Step)
        return;
#ifdef Q_OS_LINUX
    const qint64 end = m_device->pos();
    const qint64 length = std::min(m_pending, end);
    if (length > 0)
        ::sync_file_range(m_handle, end - length, length, SYNC_FILE_RANGE_WRITE);
    m_unsynced += m_pending;
    if (m_syncStep > 0 && m_unsynced >= m_syncStep) {
        m_unsynced = 0;
        if (!m_sync)
            m_sync = TBackgroundSync::Open(m_handle);
        if (m_sync)
            m_sync->Ask();
        else
            m_syncStep = 0; // the file cannot be opened again: the final sync does it all
    }
#endif
    m_pending = 0;
}
