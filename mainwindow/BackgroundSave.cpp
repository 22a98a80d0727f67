/*
 * Writes a byte snapshot to a file on a low-priority thread and reports state and result through
 * atomic flags.
 */
#include "mainwindow/BackgroundSave.h"

#include "platform/SaveFiles.h"

bool WriteRecoveryFile(const QString &path, const QByteArray &data)
{
    return SaveWholeFile(path, data);
}

TBackgroundSaveThread::TBackgroundSaveThread(const QString &path, QByteArray data, QObject *parent)
    : QThread(parent), m_path(path), m_data(std::move(data))
{
}

void TBackgroundSaveThread::StartSave()
{
    m_busy = true;
    m_succeeded = false;
    start(QThread::LowPriority);
}

void TBackgroundSaveThread::run()
{
    try {
        m_succeeded = WriteRecoveryFile(m_path, m_data);
    } catch (...) {
        m_succeeded = false;
    }
    m_data.clear();
    // Cleared last, so whoever sees the thread idle also finds the final result.
    m_busy = false;
}
