// The whole GEDCOM import (reading, storing, completion, hand-over) of generated
// files of 100,000 and 1,000,000 persons: files of this bench (about 23 lines a
// person) and files of the shared generator (realistic families, about 19 lines a
// person). Time a person
// must stay the same as the file grows; goal for a million persons on two cores:
// 20 seconds and 3 GB.
//
// Run the sizes one at a time to see each one's peak memory:
//   bench_gedcom_import --benchmark_filter=BM_GedcomImport/1000000
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <map>

#include "BenchSupport.h"
#include "fileformats/FileFormats.h"
#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "mainwindow/ProgramFamily.h"

namespace
{

// Persons 2k-1 and 2k are the couple of family k; persons 4k-1 .. 4k+2 its children.
QByteArray generate(int persons)
{
    QByteArray out;
    out.reserve(qsizetype(persons) * 560);
    out += "0 HEAD\r\n1 SOUR BENCH\r\n2 VERS 1.0\r\n1 GEDC\r\n2 VERS 5.5.1\r\n1 CHAR UTF-8\r\n";
    const int families = persons / 2;
    for (int i = 1; i <= persons; ++i) {
        const QByteArray n = QByteArray::number(i);
        const bool male = i % 2 == 1;
        out += "0 @I" + n + "@ INDI\r\n";
        out += male ? "1 NAME Johann /M\xC3\xBCller/\r\n2 GIVN Johann\r\n2 SURN M\xC3\xBCller\r\n1 SEX M\r\n"
                    : "1 NAME Anna Maria /Schr\xC3\xB6"
                      "der/\r\n2 GIVN Anna Maria\r\n2 SURN Schr\xC3\xB6"
                      "der\r\n1 SEX F\r\n";
        out += "1 BIRT\r\n2 DATE " + QByteArray::number(1 + i % 28) + " MAR " +
               QByteArray::number(1700 + i % 300) + "\r\n2 PLAC Sankt Gallen, Schweiz\r\n";
        out += "1 CHR\r\n2 DATE ABT 1850\r\n2 PLAC Sankt Gallen\r\n";
        out += "1 DEAT\r\n2 DATE 3 JAN 1920\r\n2 PLAC Z\xC3\xBCrich\r\n";
        out += "1 OCCU Weber\r\n";
        if ((i + 1) / 2 <= families)
            out += "1 FAMS @F" + QByteArray::number((i + 1) / 2) + "@\r\n";
        if (i >= 3 && (i + 1) / 4 <= families)
            out += "1 FAMC @F" + QByteArray::number((i + 1) / 4) + "@\r\n";
        out += "1 NOTE Eine Bemerkung mit etwas Text\r\n2 CONT und einer zweiten Zeile\r\n";
        out += "1 CHAN\r\n2 DATE 1 JAN 2020\r\n";
    }
    for (int k = 1; k <= families; ++k) {
        out += "0 @F" + QByteArray::number(k) + "@ FAM\r\n";
        out += "1 HUSB @I" + QByteArray::number(2 * k - 1) + "@\r\n1 WIFE @I" + QByteArray::number(2 * k) +
               "@\r\n";
        for (int c = 4 * k - 1; c <= 4 * k + 2 && c <= persons; ++c)
            out += "1 CHIL @I" + QByteArray::number(c) + "@\r\n";
        out += "1 MARR\r\n2 DATE 1849\r\n2 PLAC Sankt Gallen\r\n";
    }
    out += "0 TRLR\r\n";
    return out;
}

struct GeneratedFile {
    QString Path;
    qint64 Lines = 0;
    qint64 Bytes = 0;
};

const GeneratedFile &generatedFile(int persons)
{
    static QTemporaryDir dir;
    static std::map<int, GeneratedFile> files;
    GeneratedFile &f = files[persons];
    if (f.Path.isEmpty()) {
        const QByteArray text = generate(persons);
        f.Path = dir.filePath(QStringLiteral("persons-%1.ged").arg(persons));
        QFile out(f.Path);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
        f.Lines = text.count('\n');
        f.Bytes = text.size();
    }
    return f;
}

// A file of the shared generator, made on first use; empty path when it could not be made.
const GeneratedFile &generatorFile(int persons)
{
    static QTemporaryDir dir;
    static std::map<int, GeneratedFile> files;
    GeneratedFile &f = files[persons];
    if (f.Path.isEmpty()) {
        const QString path = dir.filePath(QStringLiteral("gen-%1.ged").arg(persons));
        if (!wzhbench::WriteGeneratedGedcom(path, persons).isEmpty())
            return f;
        f.Path = path;
        f.Bytes = QFileInfo(path).size();
    }
    return f;
}

void importFile(benchmark::State &state, const GeneratedFile &file)
{
    const int persons = int(state.range(0));
    if (file.Path.isEmpty()) {
        state.SkipWithError("no generated file");
        return;
    }
    const TMessageBoxHandler previous =
        SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDYES; });
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    int result = 0;
    for (auto _ : state) {
        result = ImportGedcomFile(CurrentFamily(), file.Path, TGedcomImportMode::Open, true);
        state.PauseTiming();
        if (result != 1 || db.GetPersonCount() != persons)
            state.SkipWithError("import failed");
        CloseFamilyData(CurrentFamily());
        state.ResumeTiming();
    }
    AttachDatabase(CurrentFamily(), nullptr);
    SetMessageBoxHandler(previous);
    state.SetItemsProcessed(state.iterations() * persons);
    state.SetBytesProcessed(state.iterations() * file.Bytes);
    state.counters["lines"] = double(file.Lines);
    state.counters["peakMB"] = double(wzhbench::peakMemoryBytes()) / (1024 * 1024);
    state.counters["us_per_person"] =
        benchmark::Counter(double(persons) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_GedcomImport(benchmark::State &state)
{
    importFile(state, generatedFile(int(state.range(0))));
}
BENCHMARK(BM_GedcomImport)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GedcomImportGenerator(benchmark::State &state)
{
    importFile(state, generatorFile(int(state.range(0))));
}
BENCHMARK(BM_GedcomImportGenerator)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// What File > Open does below the window: the import into a fresh family, its hand-over in place
// of the open family and the steps after loading.
void BM_GedcomOpen(benchmark::State &state)
{
    const int persons = int(state.range(0));
    const GeneratedFile &file = generatedFile(persons);
    const TMessageBoxHandler previous =
        SetMessageBoxHandler([](const TMessageBoxRequest &) { return IDYES; });
    TProgramDatabase db;
    AttachDatabase(CurrentFamily(), &db);
    for (auto _ : state) {
        const int read = ReadFamilyFile(CurrentFamily(), file.Path, false);
        state.PauseTiming();
        if (read != persons || db.GetPersonCount() != persons)
            state.SkipWithError("open failed");
        CloseFamilyData(CurrentFamily());
        state.ResumeTiming();
    }
    AttachDatabase(CurrentFamily(), nullptr);
    SetMessageBoxHandler(previous);
    state.SetItemsProcessed(state.iterations() * persons);
    state.counters["peakMB"] = double(wzhbench::peakMemoryBytes()) / (1024 * 1024);
}
BENCHMARK(BM_GedcomOpen)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
