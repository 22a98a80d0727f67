#include "foundation/FileReaders.h"

#include <QIODevice>

namespace
{

// Bytes looked at per step. Small, so that each byte is copied a bounded number
// of times however short the lines are (the device buffers its reads anyway).
constexpr qsizetype ChunkSize = 512;

// After a line end `first` has been consumed: consume its partner of a CR LF
// or LF CR pair, when it follows.
void skipPartner(QIODevice &device, char first)
{
    char next = 0;
    if (device.peek(&next, 1) != 1)
        return;
    if ((first == '\n' && next == '\r') || (first == '\r' && next == '\n'))
        device.skip(1);
}

} // namespace

QByteArray ReadFileLineLimited(QIODevice &device, qsizetype maximum)
{
    QByteArray line;
    if (maximum == 0)
        return line;
    char chunk[ChunkSize];
    for (;;) {
        const qsizetype got = device.peek(chunk, ChunkSize);
        if (got <= 0)
            return line; // the end of the device ends the line
        // How many bytes this line may still take, its line end included.
        const qsizetype budget = maximum < 0 ? got : qMin(got, maximum - line.size());
        qsizetype i = 0;
        while (i < budget && chunk[i] != '\n' && chunk[i] != '\r')
            ++i;
        line.append(chunk, i);
        if (i < budget) {
            device.skip(i + 1);
            skipPartner(device, chunk[i]);
            return line;
        }
        device.skip(i);
        if (maximum > 0 && line.size() >= maximum)
            return line; // a longer line comes back in pieces
    }
}

QByteArray ReadFileLine(QIODevice &device)
{
    return ReadFileLineLimited(device, -1);
}

QByteArray ReadCsvRecordAnsi(QIODevice &device)
{
    QByteArray record;
    bool quoted = false;
    char chunk[ChunkSize];
    for (;;) {
        const qsizetype got = device.peek(chunk, ChunkSize);
        if (got <= 0)
            return record; // the end of the file ends the record and any quoted stretch
        qsizetype i = 0;
        for (; i < got; ++i) {
            const char c = chunk[i];
            if (c == '"')
                quoted = !quoted;
            else if (!quoted && (c == '\n' || c == '\r'))
                break;
        }
        record.append(chunk, i);
        if (i < got) {
            device.skip(i + 1);
            skipPartner(device, chunk[i]);
            return record;
        }
        device.skip(i);
    }
}

namespace
{

bool readWideChar(QIODevice &device, char16_t &c)
{
    char bytes[2];
    if (device.read(bytes, 2) != 2)
        return false;
    c = char16_t(quint8(bytes[0]) | (quint8(bytes[1]) << 8));
    return true;
}

bool peekWideChar(QIODevice &device, char16_t &c)
{
    char bytes[2];
    if (device.peek(bytes, 2) != 2)
        return false;
    c = char16_t(quint8(bytes[0]) | (quint8(bytes[1]) << 8));
    return true;
}

} // namespace

QString ReadCsvRecordWide(QIODevice &device)
{
    QString record;
    bool quoted = false;
    char16_t c = 0;
    while (readWideChar(device, c)) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (!quoted && (c == u'\n' || c == u'\r')) {
            char16_t next = 0;
            if (peekWideChar(device, next) &&
                ((c == u'\n' && next == u'\r') || (c == u'\r' && next == u'\n')))
                device.skip(2);
            return record;
        }
        record.append(QChar(c));
    }
    return record;
}
