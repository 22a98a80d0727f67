// The person editor in a generated family of 100,000 persons: showing one person and storing
// it again (the quick-entry page, the notes and sources, the caption with the person's place
// in the chain), and filling the go-to dialog's list of every person.
#include "BenchFamily.h"

#include "editor/EingabeForm.h"
#include "editor/PersSuche2Form.h"
#include "localisation/Settings.h"
#include "model/OpenFileState.h"
#include "model/Person.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <vector>

namespace
{
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_editor";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_ShowAndStorePerson(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    const std::vector<TPerson *> persons = wzhbench::ChainPersons();
    Settings().Allgemein.InputMode = 1;
    Settings().Allgemein.InputmodeQuestion = true;
    TEingabeForm &editor = EingabeForm();
    size_t i = persons.size() / 2;
    for (auto _ : state) {
        CurrentFamily().CurrentPerson = persons[i];
        editor.ShowPerson();
        // A typed date makes the store write, sort the events and stamp the change.
        editor.TodDatumEdit->setText(QStringLiteral("1.1.1990"));
        editor.TodDatumEdit->setModified(true);
        benchmark::DoNotOptimize(editor.StorePerson(false));
        i = (i + 997) % persons.size();
    }
    state.SetLabel("persons: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_ShowAndStorePerson)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FillGoToList(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    TPersSuche2Form &dialog = PersSuche2Form();
    for (auto _ : state) {
        dialog.SetListStale();
        dialog.FillList();
    }
    state.SetLabel("persons: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_FillGoToList)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
