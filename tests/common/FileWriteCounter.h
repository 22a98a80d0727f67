// Counts the writes of one file while it lives, as the system reports them: each time another
// file is renamed onto it (as a safe save does), or it is changed in place and closed (opening
// and closing it without a change, as a look whether it could be written, is none).
#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace wzhtest
{

class FileWriteCounter
{
public:
    explicit FileWriteCounter(const QString &path)
        : m_name(QFileInfo(path).fileName().toLocal8Bit()), m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFileInfo(path).absolutePath().toLocal8Bit().constData(),
                              IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~FileWriteCounter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileWriteCounter(const FileWriteCounter &) = delete;
    FileWriteCounter &operator=(const FileWriteCounter &) = delete;

    /// False when the system gave no way to watch the file.
    bool Watching() const { return m_fd >= 0; }

    /// The writes so far.
    int Writes()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got <= 0)
                break;
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (event->len > 0 && QByteArray(event->name) == m_name)
                    note(event->mask);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return m_writes;
    }

private:
    void note(uint32_t mask)
    {
        if (mask & IN_MODIFY)
            m_changedInPlace = true;
        if ((mask & IN_CLOSE_WRITE) && std::exchange(m_changedInPlace, false))
            ++m_writes;
        if (mask & IN_MOVED_TO)
            ++m_writes;
    }

    QByteArray m_name;
    int m_fd;
    int m_writes = 0;
    bool m_changedInPlace = false;
};

} // namespace wzhtest
