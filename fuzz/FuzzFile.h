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
        Path = Dir.filePath(name);
        QFile file(Path);
        Ok = Dir.isValid() && file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
    }
};

} // namespace wzhfuzz
