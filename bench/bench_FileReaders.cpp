// Line and CSV record readers over a large file: time per megabyte must not
// grow with the file or shrink with the line length.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QTemporaryFile>

#include "foundation/FileReaders.h"

namespace
{

QByteArray gedcomLike(int lines)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(lines) * 24);
    for (int i = 0; i < lines; ++i)
        bytes += (i % 3 == 0 ? "0 @I" + QByteArray::number(i) + "@ INDI\r\n"
                             : QByteArray("1 NAME Anna /Muster/\r\n"));
    return bytes;
}

void BM_ReadFileLine(benchmark::State &state)
{
    QTemporaryFile file;
    file.open();
    file.write(gedcomLike(int(state.range(0))));
    file.flush();
    for (auto _ : state) {
        file.seek(0);
        qsizetype count = 0;
        while (!file.atEnd()) {
            benchmark::DoNotOptimize(ReadFileLine(file));
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_ReadFileLine)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ReadCsvRecordAnsi(benchmark::State &state)
{
    QByteArray csv;
    for (int i = 0; i < state.range(0); ++i)
        csv += "Anna;\"Muster; geb. Beispiel\";\"Zeile 1\nZeile 2\";1900\r\n";
    QBuffer buffer(&csv);
    buffer.open(QIODevice::ReadOnly);
    for (auto _ : state) {
        buffer.seek(0);
        while (!buffer.atEnd())
            benchmark::DoNotOptimize(ReadCsvRecordAnsi(buffer));
    }
    state.SetBytesProcessed(state.iterations() * csv.size());
}
BENCHMARK(BM_ReadCsvRecordAnsi)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
