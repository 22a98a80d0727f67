// GEDCOM line reading over generated files of 2 and 20 million lines: lines a
// second must stay the same as the file grows (goal: 2 million or more).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <map>

#include "BenchSupport.h"
#include "fileformats/GedcomLineFeed.h"
#include "fileformats/GedcomLineReader.h"

namespace
{

// Ten lines a person, the shape of a real export; UTF-8 names with umlauts.
QByteArray generate(qint64 lines, bool ansel)
{
    const QByteArray umlaut = ansel ? QByteArray("M\xE8uller") : QByteArray("M\xC3\xBCller");
    QByteArray out;
    out.reserve(lines * 24);
    out += ansel ? "0 HEAD\r\n1 CHAR ANSEL\r\n" : "0 HEAD\r\n1 CHAR UTF-8\r\n";
    qint64 written = 2;
    for (qint64 i = 1; written < lines - 1; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "0 @I" + n + "@ INDI\r\n";
        out += "1 NAME Johann /" + umlaut + "/\r\n";
        out += "2 GIVN Johann\r\n";
        out += "2 SURN " + umlaut + "\r\n";
        out += "1 SEX M\r\n";
        out += "1 BIRT\r\n";
        out += "2 DATE 12 MAR 1850\r\n";
        out += "2 PLAC Sankt Gallen, Schweiz\r\n";
        out += "1 FAMS @F" + n + "@\r\n";
        out += "1 NOTE Eine Bemerkung mit etwas Text\r\n";
        written += 10;
    }
    out += "0 TRLR\r\n";
    return out;
}

const QByteArray &text(qint64 lines, bool ansel)
{
    static std::map<std::pair<qint64, bool>, QByteArray> cache;
    QByteArray &t = cache[{lines, ansel}];
    if (t.isEmpty())
        t = generate(lines, ansel);
    return t;
}

qint64 readAll(TGedcomLineReader &reader)
{
    reader.DetectEncoding();
    qint64 count = 0;
    while (reader.NextGedcomLine()) {
        const TGEDLine &line = reader.Line();
        if (line.Level == 1 && line.Tag == "CHAR") {
            TGedcomEncoding encoding;
            if (GedcomEncodingFromCharset(line.Value.toLatin1(), encoding))
                reader.SetEncoding(encoding);
        }
        benchmark::DoNotOptimize(line.Value.size());
        ++count;
    }
    return count;
}

void report(benchmark::State &state, qint64 lines, qint64 bytes)
{
    state.SetItemsProcessed(state.iterations() * lines);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["lines"] = double(lines);
    state.counters["peakMB"] = double(wzhbench::peakMemoryBytes()) / (1024 * 1024);
}

// Times `read` (which gives the lines it read) over the data through a device, 1 MiB at a
// time, the way files are read.
template <class Read> void timeReading(benchmark::State &state, QByteArray &data, Read read)
{
    qint64 lines = 0;
    for (auto _ : state) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        TGedcomLineReader reader;
        reader.Open(&buffer);
        lines = read(reader);
    }
    report(state, lines, data.size());
}

void readThroughDevice(benchmark::State &state, QByteArray &data)
{
    timeReading(state, data, [](TGedcomLineReader &reader) { return readAll(reader); });
}

void BM_GedcomReadUtf8(benchmark::State &state)
{
    QByteArray data = text(state.range(0), false);
    readThroughDevice(state, data);
}
BENCHMARK(BM_GedcomReadUtf8)->Arg(2'000'000)->Arg(20'000'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GedcomReadAnsel(benchmark::State &state)
{
    QByteArray data = text(state.range(0), true);
    readThroughDevice(state, data);
}
BENCHMARK(BM_GedcomReadAnsel)->Arg(2'000'000)->Arg(20'000'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_GedcomReadUtf16(benchmark::State &state)
{
    const QString wide = QString::fromUtf8(text(state.range(0), false));
    QByteArray data("\xFF\xFE", 2);
    data.append(reinterpret_cast<const char *>(wide.utf16()), wide.size() * 2);
    readThroughDevice(state, data);
}
BENCHMARK(BM_GedcomReadUtf16)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The records' lines in the import's batches. On one core (taskset) the batches are filled on
// the calling thread: this measures the work of the thread that reads them aside.
void BM_GedcomLineBatches(benchmark::State &state)
{
    QByteArray data = text(state.range(0), false);
    timeReading(state, data, [](TGedcomLineReader &reader) {
        reader.DetectEncoding();
        reader.SetEncoding(TGedcomEncoding::Utf8);
        qint64 lines = 0;
        TGedcomLineFeed feed(reader);
        while (const TGedcomLineBatch *batch = feed.Next())
            lines += qint64(batch->Size());
        return lines;
    });
}
BENCHMARK(BM_GedcomLineBatches)->Arg(2'000'000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
