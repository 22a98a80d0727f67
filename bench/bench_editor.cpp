// The person editor in a generated family of 10,000 to a million persons: showing one person
// and storing it again (the quick-entry page, the notes and sources, the caption with the
// person's place in the chain; in the family's own order and in the chain sorted by name), a
// new person filed into the sorted chain, filling the go-to
// dialog's list of every person, and moving through the facts of one person on the facts page
// (each move stores the fact left and shows the next), and filling the media page of a person
// with 100 large photos (thumbnails read scaled).
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "mainwindow/ProgramFamily.h"

#include "editor/EditorCommands.h"
#include "editor/EingabeForm.h"
#include "editor/FactPanel.h"
#include "editor/MediaPage.h"
#include "editor/PersSuche2Form.h"
#include "editor/PersonMediaPage.h"
#include "localisation/Settings.h"
#include "model/AllData.h"
#include "model/GedcomTagInfo.h"
#include "model/MyData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"
#include "tools/ToolEditorLinks.h"

#include <benchmark/benchmark.h>

#include "foundation/ui/LookupEdit.h"
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

namespace
{
QApplication &application()
{
    return wzhbench::BenchApplication("bench_editor");
}

/// Shows a person and stores it with a typed death date, a person far on each time; with
/// `sortChain` in the chain sorted by name first, as after "Familie sortieren".
void showAndStorePersons(benchmark::State &state, bool sortChain)
{
    application();
    wzhbench::BenchFamily(int(state.range(0)));
    if (sortChain)
        SortPersonChainNoProgress(CurrentFamily());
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

void BM_ShowAndStorePerson(benchmark::State &state)
{
    showAndStorePersons(state, false);
}
BENCHMARK(BM_ShowAndStorePerson)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Registered after the unsorted one: the family of each size stays sorted from here on.
void BM_ShowAndStorePersonSortedChain(benchmark::State &state)
{
    showAndStorePersons(state, true);
}
BENCHMARK(BM_ShowAndStorePersonSortedChain)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

/// One new person linked into the chain sorted by name, as the editor, a new relative and the
/// person choice file it: made, named and born, then placed by halving the chain's order.
/// The persons made stay; a fixed count of them leaves the family as large as it was.
void BM_NewPersonIntoSortedChain(benchmark::State &state)
{
    wzhbench::BenchFamily(int(state.range(0)));
    SortPersonChainNoProgress(CurrentFamily());
    static const QStringList surnames = {QStringLiteral("Weber"), QStringLiteral("Aachen"),
                                         QStringLiteral("Schröder"), QStringLiteral("Zuse")};
    int i = 0;
    for (auto _ : state) {
        auto *person = new TPerson(CurrentFamily().Database);
        person->SetSurname(surnames[i % surnames.size()]);
        person->SetGivenNames(QStringLiteral("Clara"));
        person->SetBirthDate(QStringLiteral("%1.3.%2").arg(1 + i % 28).arg(1700 + i % 300));
        InsertPersonIntoChainSorted(CurrentFamily(), person);
        ++i;
    }
    state.SetLabel("persons: " + std::to_string(state.range(0)));
}
BENCHMARK(BM_NewPersonIntoSortedChain)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200);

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
BENCHMARK(BM_FillGoToList)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The editor on the husband of n families, read from a GEDCOM file, as the navigator's Edit
// button and double-click open it (the tag catalogue with its favourites loaded, the quick-entry
// page and the life-story and relatives lists filled) and as OK closes it: the person stored
// and checked (the plausibility check while entering, its findings window answered). Its time,
// the close's time and the memory it takes beyond the family's.
void BM_EditorOnPartnerOfManyFamilies(benchmark::State &state)
{
    application();
    const int n = int(state.range(0));
    const wzhbench::TWidePersonFamily family(wzhbench::TWideRecord::Families, n);
    TPerson *person = family.Person();
    if (!person) {
        state.SkipWithError("import failed");
        return;
    }
    TGedcomTagInfoSources sources;
    sources.CatalogueFile = QString::fromUtf8(WZH_SOURCE_DIR "/data/GedcomTags.ini");
    sources.LangId = 1031;
    SetGedcomTagInfo(new TGedcomTagInfo(sources));
    InstallToolEditorLinks();
    TGeneralSettings &s = Settings().Allgemein;
    s.InputMode = 1;
    s.InputmodeQuestion = true;
    s.PlausiBeiEingabe = true;
    TEingabeForm &editor = EingabeForm();
    // The check's findings window is closed as soon as it shows; the person is stored.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&editor] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog != &editor)
            dialog->reject();
    });
    answer.start(5);
    QElapsedTimer closing;
    double closeSeconds = 0;
    wzhbench::resetPeakMemory();
    const double before = double(wzhbench::peakMemoryBytes());
    for (auto _ : state) {
        QTimer::singleShot(0, &editor, [&] {
            closing.start();
            editor.SBtnOK->click();
        });
        EditPersonCommand(nullptr, person, StartPageNone);
        closeSeconds += double(closing.nsecsElapsed()) / 1e9;
    }
    state.counters["MB_added"] = (double(wzhbench::peakMemoryBytes()) - before) / (1024.0 * 1024.0);
    state.counters["close_s"] = closeSeconds / double(state.iterations());
    state.counters["us_per_family"] =
        benchmark::Counter(double(n) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ReleaseToolEditorLinks();
    FreeGedcomTagInfo();
}
BENCHMARK(BM_EditorOnPartnerOfManyFamilies)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_MoveThroughFacts(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(10000);
    TGedcomTagInfoSources sources;
    sources.CatalogueFile = QString::fromUtf8(WZH_SOURCE_DIR "/data/GedcomTags.ini");
    sources.LangId = 1031;
    SetGedcomTagInfo(new TGedcomTagInfo(sources));
    TPerson *person = wzhbench::ChainPersons()[5000];
    const char *tags[] = {"OCCU", "RESI", "EVEN", "CHR", "BURI"};
    for (int i = 0; i < int(state.range(0)); ++i) {
        TMyData *fact = person->GetIndiNode()->AddValueAt(tags[i % 5], QStringLiteral("Wert %1").arg(i));
        fact->AddValueAt("DATE", QStringLiteral("%1").arg(1850 + i));
        fact->AddValueAt("PLAC", QStringLiteral("Ort %1").arg(i));
        fact->AddValueAt("NOTE", QStringLiteral("Notiz"));
        fact->AddValueAt("SOUR", QStringLiteral("Quelle"))->AddValueAt("QUAY", QStringLiteral("2"));
        if (i % 5 == 2)
            fact->AddValueAt("TYPE", QStringLiteral("Typ"));
    }
    Settings().Allgemein.InputMode = 2;
    TFactPanel panel(TFactOwner::Person);
    panel.resize(800, 600);
    panel.show();
    panel.ShowPersonFacts(person);
    QList<TMyData *> facts;
    for (int r = 0; r < panel.RowCount(); ++r)
        facts.append(panel.RowNode(r));
    for (auto _ : state) {
        // Every move stores the fact left (a typed place) and shows the next one.
        for (TMyData *fact : facts) {
            panel.FaktPlace->setText(fact->GetValueAt("PLAC"));
            panel.FaktPlace->setModified(true);
            panel.SelectFact(fact);
        }
    }
    state.SetLabel("facts: " + std::to_string(facts.size()));
    FreeGedcomTagInfo();
}
BENCHMARK(BM_MoveThroughFacts)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_MediaPageOf100Photos(benchmark::State &state)
{
    application();
    wzhbench::BenchFamily(1000);
    TPerson *person = wzhbench::ChainPersons()[500];
    QTemporaryDir dir;
    for (int n = 0; n < int(state.range(0)); ++n) {
        const QString path = dir.filePath(QStringLiteral("photo_%1.jpg").arg(n));
        wzhbench::WritePhotoJpeg(path, 3000, 2000, n);
        TMyData *obje = person->GetIndiNode()->AddValueAt("OBJE", QString());
        obje->AddValueAt("FILE", path)->AddValueAt("FORM", QStringLiteral("jpg"));
        obje->AddValueAt("TITL", QStringLiteral("Foto %1").arg(n));
    }
    TPersonMediaPage page;
    page.resize(800, 600);
    page.show();
    for (auto _ : state) {
        page.ShowPerson(nullptr);
        page.ShowPerson(person);
        benchmark::DoNotOptimize(page.Media->Count());
    }
    state.SetLabel("photos: " + std::to_string(page.Media->Count()));
}
BENCHMARK(BM_MediaPageOf100Photos)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
