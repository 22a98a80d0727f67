// The place manager in a generated family of 10,000 to a million persons with some thousands of places:
// opening the window on all places, and removing the places that the file uses nowhere.
#include "BenchApplication.h"
#include "BenchFamily.h"

#include "foundation/MessageBox.h"
#include "managers/Ortsverwaltung.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "model/PlaceIndex.h"
#include "tools/DelListForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace
{

// Times showing the place manager's window and its command that deletes unused places. Both
// benchmarks use the same window and the same generated family, which placeFamily gives extra
// death places once per size. The removal run adds unused records before each timed click, because
// the click before has taken the earlier ones away, and a timer answers the dialog that would
// otherwise block.
constexpr int UnusedPlaces = 2000;

QApplication &application()
{
    return wzhbench::BenchApplication("bench_place_manager");
}

/// The family with 4,000 death places beside the 1,000 birth places, once.
void placeFamily(int n)
{
    static int made = 0;
    wzhbench::BenchFamily(n);
    if (made == n)
        return;
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    // Every fifth person gets a death place, with numbers starting again after 4,000: index 20,000
    // gets Sterbeort 0 again. A family of 10,000 persons reaches numbers 0 to 1999.
    for (size_t i = 0; i < persons.size(); i += 5)
        persons[i]->SetDeathPlace(QStringLiteral("Sterbeort %1").arg((i / 5) % 4000));
    made = n;
}

/// Place records that nobody uses, and the index built afresh.
void addUnusedPlaces()
{
    TAllData *db = CurrentFamily().Database;
    for (int i = 0; i < UnusedPlaces; ++i) {
        const QByteArray xref = db->CreateRecordWithNewXref("_LOC");
        db->FindRecord("_LOC", QByteArrayView(xref))->SetValueAt("NAME", QStringLiteral("Wüstung %1").arg(i));
    }
    // The records were added directly to the database, so the index is filled again to take them
    // in.
    FillPlaceIndex(CurrentFamily(), true);
}

void BM_OpenPlaceManager(benchmark::State &state)
{
    application();
    placeFamily(int(state.range(0)));
    FillPlaceIndex(CurrentFamily(), true);
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    for (auto _ : state) {
        window.show();
        benchmark::DoNotOptimize(window.OrtsnameEdit);
        // Hiding is not timed, but it must happen so that the next show() opens the window again.
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["places"] = double(CurrentFamily().PlaceNameIndex.size());
}
BENCHMARK(BM_OpenPlaceManager)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RemoveUnusedPlaces(benchmark::State &state)
{
    application();
    placeFamily(int(state.range(0)));
    TOrtsverwaltungForm &window = OrtsverwaltungForm();
    QTimer yes;
    yes.setInterval(5);
    // The click handler below waits in a modal dialog, whose event loop lets this timer fire and
    // press Yes. Ticks with no such dialog open do nothing. The wait for a tick, up to about 5 ms,
    // is part of the measured time.
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<TDelListForm *>(QApplication::activeModalWidget()))
            dialog->ButtonYes->click();
    });
    yes.start();
    for (auto _ : state) {
        state.PauseTiming();
        addUnusedPlaces();
        window.show();
        // The scripted OK answer is set up anew for each iteration and lasts until the end of the
        // loop body.
        TScriptedMessageBoxes boxes{IDOK};
        state.ResumeTiming();
        window.PlaceUnusedDelClick();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    // Read after the last removal, so this is the size of the index once the unused places have
    // been dealt with.
    state.counters["places"] = double(CurrentFamily().PlaceNameIndex.size());
}
BENCHMARK(BM_RemoveUnusedPlaces)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
