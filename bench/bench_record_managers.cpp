// The source manager, the address book and the task manager in a generated family of 10,000 to a
// million persons with 6,000 sources (5,000 of them cited), a residence and a task on every fifth
// person: opening each window, and removing the sources nobody cites.
#include "BenchApplication.h"
#include "BenchFamily.h"

#include "foundation/MessageBox.h"
#include "managers/Adressen.h"
#include "managers/Quellenverwaltung.h"
#include "managers/Tasks.h"
#include "model/AllData.h"
#include "model/MyData.h"
#include "model/OpenFamily.h"
#include "mainwindow/ProgramFamily.h"
#include "model/Person.h"
#include "tools/DelListForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

namespace
{

constexpr int CitedSources = 5000;
constexpr int UnusedSources = 1000;

QApplication &application()
{
    return wzhbench::BenchApplication("bench_record_managers");
}

// The record goes into the database of the current family, so the wanted family must have been
// made current before. The title is stored under both ABBR and TITL.
TMyData *newSource(const QString &title)
{
    TMyData *source = CurrentFamily().Database->NewRecord("SOUR");
    source->SetValueAt("ABBR", title);
    source->SetValueAt("TITL", title);
    return source;
}

void addUnusedSources()
{
    for (int i = 0; i < UnusedSources; ++i)
        newSource(QStringLiteral("Ungenutzt %1").arg(i));
}

/// The family with its sources, residences and tasks, once.
void managerFamily(int n)
{
    // Holds only the size prepared last. A repeated call with that size returns before a second
    // set of sources and tasks is added, but BenchFamily runs first in either case, so the family
    // is the current one on return.
    static int made = 0;
    wzhbench::BenchFamily(n);
    if (made == n)
        return;
    std::vector<TMyData *> sources;
    for (int i = 0; i < CitedSources; ++i)
        sources.push_back(newSource(QStringLiteral("Kirchenbuch %1").arg(i)));
    addUnusedSources();
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    for (size_t i = 0; i < persons.size(); ++i) {
        TMyData *indi = persons[i]->GetIndiNode();
        // The citation goes under the birth, or directly under the person where no birth is
        // recorded. The sources are dealt out in turn: person 5000 cites source 0 again, so 10,000
        // persons cite each of the 5,000 sources twice. With fewer than 5,000 persons some of
        // these would stay uncited.
        TMyData *birth = indi->FindChild("BIRT");
        (birth ? birth : indi)->AddChild("SOUR", QString::fromLatin1(sources[i % sources.size()]->GetXref()));
        // As i is a multiple of 5 here, the values repeat in a small set: i % 100 gives the 20
        // years 1900, 1905 to 1995, i % 300 gives 60 addresses and i % 50 gives 10 task texts.
        // Every third task, where i is a multiple of 15, is completed.
        if (i % 5 == 0) {
            TMyData *resi = indi->AddChild("RESI");
            resi->AddChild("DATE", QStringLiteral("%1").arg(1900 + int(i % 100)));
            resi->AddChild("ADDR", QStringLiteral("Hauptstraße %1").arg(i % 300));
            TMyData *task = indi->AddChild("_TODO");
            task->AddChild("DESC", QStringLiteral("Kirchenbuch prüfen %1").arg(i % 50));
            task->AddChild("PRTY", QString::number(i % 9));
            task->AddChild("STAT", i % 3 == 0 ? QStringLiteral("completed") : QStringLiteral("open"));
        }
    }
    made = n;
}

// The family is prepared and the window fetched before the loop, so the time covers loading the
// list and showing the window.
void BM_OpenSourceManager(benchmark::State &state)
{
    application();
    managerFamily(int(state.range(0)));
    TQuellenverwaltungForm &window = QuellenverwaltungForm();
    for (auto _ : state) {
        window.LoadSourceList();
        window.ListPreloaded = true;
        window.show();
        benchmark::DoNotOptimize(window.CurrentSource);
        // Hiding is not timed, but it is needed: show() on a window still visible would do nothing
        // in the next pass.
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["sources"] = double(window.SourceCount());
}
BENCHMARK(BM_OpenSourceManager)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each pass needs uncited sources to remove, and the confirmations have to be answered without a
// user: the timer clicks the list dialog, the scripted answer serves the message box.
void BM_RemoveUnusedSources(benchmark::State &state)
{
    application();
    managerFamily(int(state.range(0)));
    TQuellenverwaltungForm &window = QuellenverwaltungForm();
    QTimer yes;
    yes.setInterval(5);
    // The timer repeats, so ticks before the dialog is up do no harm: the cast gives null when no
    // modal widget is active or it is of another type. The wait for the next tick, about 5 ms, is
    // part of the measured time.
    QObject::connect(&yes, &QTimer::timeout, [] {
        if (auto *dialog = qobject_cast<TDelListForm *>(QApplication::activeModalWidget()))
            dialog->ButtonYes->click();
    });
    yes.start();
    bool first = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Preparing a family already adds a set of uncited sources, so only the later passes add
        // another 1,000, outside the timing.
        if (!first)
            addUnusedSources();
        first = false;
        window.show();
        TScriptedMessageBoxes boxes{IDOK};
        state.ResumeTiming();
        window.SourceUnusedDelClick();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["sources"] = double(window.SourceCount());
}
BENCHMARK(BM_RemoveUnusedSources)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenAddressBook(benchmark::State &state)
{
    application();
    managerFamily(int(state.range(0)));
    TAdressenForm &window = AdressenForm();
    for (auto _ : state) {
        window.FillRows();
        // The first row is selected before the window is shown, so the time includes showing the
        // details of one address.
        window.SelectAddress(window.AddressAt(0));
        window.show();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(window.RowCount());
}
BENCHMARK(BM_OpenAddressBook)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Works like the address book benchmark: fill, select the first task and show are timed, hiding is
// not.
void BM_OpenTaskManager(benchmark::State &state)
{
    application();
    managerFamily(int(state.range(0)));
    TTasksForm &window = TasksForm();
    for (auto _ : state) {
        window.FillRows();
        window.SelectRow(window.IndiTaskDataTree->topLevelItem(0));
        window.show();
        state.PauseTiming();
        window.hide();
        state.ResumeTiming();
    }
    state.counters["rows"] = double(window.RowCount());
}
BENCHMARK(BM_OpenTaskManager)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
