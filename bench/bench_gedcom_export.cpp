// The GEDCOM 5.5.1 export of a whole generated family into a file (character-set check, header,
// sorted records, trailer, the temporary file renamed over the target) at growing sizes, to show
// the time grows linearly.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "localisation/LangDateContext.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "model/RecordList.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace
{

void BM_ExportGedcomFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    TAllData &db = wzhbench::BenchFamily(n);
    db.SetSubmitter(QStringLiteral("Bench Mark"));
    // The generated birth dates are written day first with points: the family's date format,
    // whatever the machine's locale (else every date would go out as a date phrase).
    SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("family.ged"));
    CurrentFamily().FamilyFilePath = target;
    // An opened family has its record lists in xref order (the open sorts them once); the
    // freshly generated one has not, so order it here rather than in the first timed export.
    for (int t = 0; t < db.GetRecordTypeCount(); ++t)
        if (db.GetRecordListAt(t)->Count() > 0)
            db.GetRecordListAt(t)->At(0);
    qint64 bytes = 0;
    for (auto _ : state) {
        const bool utf8 = FamilyNeedsUnicode(CurrentFamily(), db);
        if (!ExportGedcomFile(CurrentFamily(), target, true, utf8, 0)) {
            state.SkipWithError("export failed");
            break;
        }
        bytes = QFileInfo(target).size();
    }
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB_out"] = double(bytes) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_ExportGedcomFile)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
