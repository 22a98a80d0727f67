#include "foundation/WriteBack.h"

#include <QFileDevice>

#include <algorithm>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

TWriteBack::TWriteBack(QIODevice *device) : m_device(device)
{
    if (const auto *file = qobject_cast<const QFileDevice *>(device))
        m_handle = file->handle();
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
#endif
    m_pending = 0;
}
