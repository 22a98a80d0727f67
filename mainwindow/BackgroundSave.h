// The recovery copy of the open data: a snapshot of the whole family taken on the
// user-interface thread and written into this run's recovery file by a worker
// thread at lower priority, so editing goes on while the copy is written.
#pragma once
#include <QByteArray>
#include <QString>
#include <QThread>
#include <atomic>

class TBackgroundSaveThread : public QThread
{
    Q_OBJECT
public:
    /// A worker that writes `data` into the file at `path`.
    TBackgroundSaveThread(const QString &path, QByteArray data, QObject *parent = nullptr);
    /// Busy from its start until the file is written (or the write failed).
    bool Busy() const { return m_busy.load(); }
    /// Whether the last run wrote the whole file.
    bool Succeeded() const { return m_succeeded.load(); }
    const QString &Path() const { return m_path; }
    /// Starts the worker (Busy is set before it runs).
    void StartSave();

protected:
    void run() override;

private:
    QString m_path;
    QByteArray m_data;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_succeeded{false};
};

/// Writes the bytes into the file so that the file either holds all of them or
/// stays as it was; false when it could not be written.
bool WriteRecoveryFile(const QString &path, const QByteArray &data);
