// The GEDCOM 5.5.1 export of a whole generated family into a file (character-set check, header,
// sorted records, trailer, the temporary file renamed over the target) at growing sizes, to show
// the time grows linearly.
#include "BenchSupport.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/FamilyHeaderTexts.h"
#include "fileformats/GedcomExport.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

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

const QStringList Surnames = {QStringLiteral("Müller"), QStringLiteral("Schmidt"),  QStringLiteral("Weber"),
                              QStringLiteral("Becker"), QStringLiteral("Schröder"), QStringLiteral("Koch")};
const QStringList GivenNames = {QStringLiteral("Anna"), QStringLiteral("Hans Peter"),
                                QStringLiteral("Karl"), QStringLiteral("Sophie"),
                                QStringLiteral("Emil"), QStringLiteral("Clara")};

// n persons in couples with up to three children each; names, birth dates and places, an
// occupation, a note on every tenth person.
std::unique_ptr<TAllData> &benchFamily(int n)
{
    static std::map<int, std::unique_ptr<TAllData>> files;
    auto it = files.find(n);
    if (it != files.end()) {
        SetAllData(it->second.get());
        return it->second;
    }
    for (auto &[size, db] : files) {
        SetAllData(db.get());
        PersonChainHead = nullptr;
        db.reset();
    }
    files.clear();
    auto &db = files[n];
    db = std::make_unique<TAllData>();
    SetAllData(db.get());
    PersonChainHead = nullptr;
    std::mt19937 random(4711);
    std::vector<TPerson *> persons;
    persons.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        auto *p = new TPerson();
        p->SetSurname(Surnames[int(random() % Surnames.size())]);
        p->SetGivenNames(GivenNames[int(random() % GivenNames.size())]);
        p->SetSex(i % 2 == 0 ? SexMale : SexFemale);
        p->SetBirthDate(QStringLiteral("%1.%2.%3")
                            .arg(1 + random() % 28)
                            .arg(1 + random() % 12)
                            .arg(1700 + random() % 300));
        p->SetBirthPlace(QStringLiteral("Ort %1").arg(random() % 1000));
        p->SetOccupation(QStringLiteral("Bauer"));
        if (i % 10 == 0)
            p->SetNote(QStringLiteral("Eine Notiz mit mehreren Zeilen.\r\nZweite Zeile mit @ Zeichen."));
        AppendPersonToChain(p);
        persons.push_back(p);
    }
    int nextChild = 2;
    for (int k = 0; 2 * k + 1 < n; ++k) {
        persons[std::size_t(2 * k)]->SetPartner(0, persons[std::size_t(2 * k + 1)]);
        for (int c = 0; c < 3 && nextChild < n; ++c, ++nextChild)
            persons[std::size_t(2 * k)]->AddChild(persons[std::size_t(nextChild)]);
    }
    return db;
}

void BM_ExportGedcomFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    TAllData &db = *benchFamily(n);
    SetSubmitter(db, QStringLiteral("Bench Mark"));
    QTemporaryDir dir;
    ChosenFileName = dir.filePath(QStringLiteral("family.ged"));
    FamilyFilePath = ChosenFileName;
    qint64 bytes = 0;
    for (auto _ : state) {
        const bool utf8 = FamilyNeedsUnicode(db);
        if (!ExportGedcomFile(true, utf8, 0)) {
            state.SkipWithError("export failed");
            break;
        }
        bytes = QFileInfo(ChosenFileName).size();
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
