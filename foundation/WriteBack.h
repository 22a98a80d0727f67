// Sends the bytes of a large file on to the disk while it is still being written, so that
// the sync that ends a safe write finds little left to do and the system never holds a
// great many unwritten pages of it.
#pragma once

#include <QtGlobal>

#include <memory>

class QIODevice;
class TBackgroundSync;

class TWriteBack
{
public:
    /// Bytes are sent on every this many bytes.
    static constexpr qint64 Step = qint64(8) << 20;
    /// Every this many bytes, what was sent is also made durable, on a thread of its own.
    static constexpr qint64 DefaultSyncStep = qint64(64) << 20;

    /// For devices that are not files on disk nothing is ever sent.
    explicit TWriteBack(QIODevice *device, qint64 syncStep = DefaultSyncStep);
    /// Waits for a sync that is still running.
    ~TWriteBack();
    TWriteBack(const TWriteBack &) = delete;
    TWriteBack &operator=(const TWriteBack &) = delete;

    /// Notes that `bytes` more bytes went to the device; once a step is full, the system is
    /// asked to start writing them, without waiting for it. Once a sync step is full, a thread
    /// of its own asks the system to make the file durable so far, so that the disk's own
    /// cache is emptied while the file grows rather than all at the final sync.
    void Written(qint64 bytes);

    /// Syncs that have been completed so far.
    int SyncsDone() const;

private:
    QIODevice *m_device;
    int m_handle = -1;
    qint64 m_pending = 0;
    qint64 m_syncStep;
    qint64 m_unsynced = 0;
    std::unique_ptr<TBackgroundSync> m_sync;
};
