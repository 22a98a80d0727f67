// Sends the bytes of a large file on to the disk while it is still being written, so that
// the sync that ends a safe write finds little left to do and the system never holds a
// great many unwritten pages of it.
#pragma once

#include <QtGlobal>

class QIODevice;

class TWriteBack
{
public:
    /// Bytes are sent on every this many bytes.
    static constexpr qint64 Step = qint64(8) << 20;

    /// For devices that are not files on disk nothing is ever sent.
    explicit TWriteBack(QIODevice *device);

    /// Notes that `bytes` more bytes went to the device; once a step is full, the system is
    /// asked to start writing them, without waiting for it.
    void Written(qint64 bytes);

private:
    QIODevice *m_device;
    int m_handle = -1;
    qint64 m_pending = 0;
};
