// A fuzz input written to a file of its own, for the readers that take a path.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace wzhfuzz
{

/// The input as a file of the name in a fresh folder; `Ok` false when it could not be written.
struct TFuzzFile {
    QTemporaryDir Dir;
    QString Path;
    QByteArray Bytes;
    bool Ok = false;
    TFuzzFile(const uint8_t *data, size_t size, const QString &name)
        : Bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    {
        Path = WriteAs(name);
        Ok = Dir.isValid() && !Path.isEmpty();
    }
    /// The input once more under another name in the folder (written, not copied: a copy
    /// waits for the disk); empty when it could not be written.
    QString WriteAs(const QString &name) const
    {
        const QString path = Dir.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size() ? path : QString();
    }
};

} // namespace wzhfuzz
