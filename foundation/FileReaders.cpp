#include "foundation/FileReaders.h"

#include <QIODevice>

#include <cstring>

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

// Where a CSV record ends in the chunk: the first line end outside double quotes, every quote
// opening or closing a quoted stretch (`quoted` goes on from chunk to chunk); `got` for none.
qsizetype csvRecordEnd(const char *chunk, qsizetype got, bool &quoted)
{
    qsizetype i = 0;
    for (; i < got; ++i) {
        const char c = chunk[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && (c == '\n' || c == '\r'))
            break;
    }
    return i;
}

// A record longer than this is read on in one piece of the size it needs: growing it step by
// step would leave copies of it behind in the heap.
constexpr qsizetype LongRecord = qsizetype(1) << 16;

// The rest of a long CSV record from the device's position on (`quoted`: inside a quoted stretch
// there): its end is found first, then its bytes are read into `record` at once.
QByteArray finishLongCsvRecord(QIODevice &device, QByteArray record, bool quoted)
{
    const qint64 resume = device.pos();
    char chunk[ChunkSize];
    qint64 rest = 0;
    char lineEnd = 0;
    for (qsizetype got; !lineEnd && (got = device.read(chunk, ChunkSize)) > 0;) {
        const qsizetype i = csvRecordEnd(chunk, got, quoted);
        rest += i;
        if (i < got)
            lineEnd = chunk[i];
    }
    if (!device.seek(resume))
        return record;
    // Made of the size it needs at once: a record grown to it would have more room than bytes.
    const qsizetype have = record.size();
    QByteArray whole(have + qsizetype(rest), Qt::Uninitialized);
    std::memcpy(whole.data(), record.constData(), size_t(have));
    record = std::move(whole);
    for (qint64 done = 0; done < rest;) {
        const qint64 got = device.read(record.data() + have + done, rest - done);
        if (got <= 0) {
            record.truncate(have + qsizetype(done));
            return record;
        }
        done += got;
    }
    if (lineEnd) {
        device.skip(1);
        skipPartner(device, lineEnd);
    }
    return record;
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
        const qsizetype i = csvRecordEnd(chunk, got, quoted);
        record.append(chunk, i);
        if (i < got) {
            device.skip(i + 1);
            skipPartner(device, chunk[i]);
            return record;
        }
        device.skip(i);
        if (record.size() >= LongRecord && !device.isSequential())
            return finishLongCsvRecord(device, std::move(record), quoted);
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
