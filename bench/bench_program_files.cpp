// The main window with big families, the generated bench family and a file of the shared
// GEDCOM generator: opening the GEDCOM file by name, saving it as the program's own file,
// opening that again (up to a million persons, with the peak memory of each step), adding a
// second file through the window's command, and moving the navigator from person to person
// with the caption, status bar and menu states the window updates on each move.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "localisation/LangDateContext.h"
#include "mainwindow/ProgramFamily.h"

#include "fileformats/FamilyFileDispatch.h"
#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
#include "fileformats/GedcomImport.h"
#include "fileformats/WzhPassedPages.h"
#include "foundation/AppFolders.h"
#include "foundation/MessageBox.h"
#include "foundation/ui/FileDialogs.h"
#include "localisation/Settings.h"
#include "localisation/SettingsStore.h"
#include "mainwindow/FamilyFileIo.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ProgramServices.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <vector>

#include <time.h>

namespace
{

// The program's settings and recent files stay out of the user's.
wzhbench::TPrivateHome privateHome;

// The application, like the window, is never destroyed: Qt's teardown after main's end
// meets statics that are already gone.
QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_program_files";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

QTemporaryDir &tempFolder()
{
    static QTemporaryDir folder;
    return folder;
}

// Where the files of the runs lie: WZH_BENCH_FILES names a folder kept between runs (a script
// times each step in a process of its own, and the own file one step saves is the next step's
// input), else a temporary folder of this process.
QString fileFolder()
{
    static const QString kept = qEnvironmentVariable("WZH_BENCH_FILES");
    return kept.isEmpty() ? tempFolder().path() : kept;
}

// Timed runs a step: with WZH_BENCH_ONCE set, one each (a script repeats the process instead).
int timedRuns(int persons)
{
    if (qEnvironmentVariableIsSet("WZH_BENCH_ONCE"))
        return 1;
    return persons >= 1000000 ? 1 : 2;
}

// Where a family of n persons comes from: the generated bench family, or a file made by the
// shared GEDCOM generator (realistic families: few places with very many users, shared notes
// and sources, remarriages).
enum TSource { BenchSource = 0, GeneratorSource = 1 };

QString sourceName(int source)
{
    return source == BenchSource ? QStringLiteral("bench") : QStringLiteral("gen");
}

QString gedcomPath(int source, int n)
{
    return fileFolder() + QStringLiteral("/%1%2.ged").arg(sourceName(source)).arg(n);
}

QString ownPath(int source, int n)
{
    return fileFolder() + QStringLiteral("/%1%2.wzh").arg(sourceName(source)).arg(n);
}

double peakMegabytes()
{
    return double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

// Fresh pages a person of the timed runs: unlike the times, this does not vary with other work
// on the machine.
void countFaults(benchmark::State &state, long long faults)
{
    const double personRuns = double(FamilyPersonCount()) * double(state.iterations());
    if (personRuns > 0)
        state.counters["faults_pp"] = double(faults) / personRuns;
}

TMainForm &form();

// The family of n persons of the bench as a GEDCOM file, written once; the window's family is
// closed before and after, so the generated persons do not stay in memory beside the read ones.
bool writeBenchGedcom(int n)
{
    form().ResetToNewFamily();
    TAllData &db = wzhbench::BenchFamily(n);
    SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
    const QString path = gedcomPath(BenchSource, n);
    QFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && WriteGedcomFile(CurrentFamily(), file, CurrentGedcomExportOptions(CurrentFamily(), path, true));
    file.close();
    form().ResetToNewFamily();
    return written;
}

// The GEDCOM file of a source and size, made on first use; an empty text when it is there.
QString ensureGedcom(int source, int n)
{
    static std::map<std::pair<int, int>, QString> made;
    const auto key = std::make_pair(source, n);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    QString problem;
    const bool madeBefore = QFileInfo(gedcomPath(source, n)).size() > 0; // by a run before
    if (!madeBefore && source == BenchSource)
        problem = writeBenchGedcom(n) ? QString() : QStringLiteral("could not write the bench family");
    else if (!madeBefore)
        problem = wzhbench::WriteGeneratedGedcom(gedcomPath(GeneratorSource, n), n);
    made[key] = problem;
    return problem;
}

// The quiet program with one main window, as the main-window tests set it up. The window
// lives until the process ends: its close reaches caches that end before function statics.
TMainForm &form()
{
    application();
    static TMainForm *window = nullptr;
    if (!window) {
        ResetFamilyDataLinks();
        ResetFamilyFileFormats();
        SetOpenFamilyFileName(QString());
        StoreShowAgainAnswer(TShowAgainFlag::ShowGedcomReport, false);
        StoreShowAgainAnswer(TShowAgainFlag::Info, false);
        Settings().Allgemein.ShowWelcomePage = false;
        InstallProgramServices();
        window = new TMainForm();
        window->SetStartArguments({QStringLiteral("wurzelhain")});
        window->resize(1200, 800);
        window->FormShow();
        window->TippTimer->stop();
        window->AutoSaveTimer->stop();
    }
    return *window;
}

// Where the time of an open goes: the GEDCOM import ends with its last call to the import's
// windows (progress closed, normal cursor), the own-file reader with its last progress report
// (counted as import_us), the after-load steps end where the family is
// announced open; what follows is the window's own work. Processor time of this process from
// the start of the open, so that other work on the machine counts less than it would in wall time.
struct TOpenSteps {
    qint64 Start = 0;
    qint64 ImportEnd = -1;
    qint64 AfterLoadEnd = -1;
    static qint64 now()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
    qint64 elapsed() const { return now() - Start; }
};

TOpenSteps &openSteps()
{
    static TOpenSteps steps;
    static const bool watching = [] {
        TGedcomImportHooks &hooks = GedcomImportHooks();
        hooks.ProgressClose = [close = hooks.ProgressClose] {
            if (close)
                close();
            steps.ImportEnd = steps.elapsed();
        };
        hooks.BusyCursor = [busy = hooks.BusyCursor](bool on) {
            if (busy)
                busy(on);
            steps.ImportEnd = steps.elapsed();
        };
        // The own-file reader reports the whole of one once its read is done.
        auto &progress = FamilyFileHooks().Progress;
        progress = [report = progress](qint64 position, qint64 maximum) {
            if (report)
                report(position, maximum);
            if (position == 1 && maximum == 1)
                steps.ImportEnd = steps.elapsed();
        };
        auto &opened = FileDispatchHooks().FamilyOpened;
        opened = [announce = opened] {
            steps.AfterLoadEnd = steps.elapsed();
            if (announce)
                announce();
        };
        return true;
    }();
    (void)watching;
    return steps;
}

// The file the open family was read from; a save under another name leaves it.
QString &familyReadFrom()
{
    static QString path;
    return path;
}

bool openByName(const QString &path)
{
    TScriptedMessageBoxes boxes;
    SetFamilyDataChanged(false);
    familyReadFrom().clear();
    const bool opened = form().OpenFileByName(path) && FamilyPersonCount() > 0;
    form().AutoSaveTimer->stop();
    if (opened)
        familyReadFrom() = path;
    return opened;
}

// With WZH_BENCH_SETTLE=<seconds>, waits after the family before is closed. A virtual machine
// may hand memory its guest has freed back to the host after a moment (free page reporting),
// and pages taken anew from the host cost far more than pages just freed: without the wait an
// open of 100 k persons mostly gets the just-freed pages of the family before, one of a million
// mostly the host's. With it, both sizes start as after a start of the program.
void settleFreedMemory()
{
    const int seconds = qEnvironmentVariableIntValue("WZH_BENCH_SETTLE");
    if (seconds > 0)
        QThread::sleep(static_cast<unsigned long>(seconds));
}

// Opens a file through the window as the user does after starting the program: no family is
// open before, so the peak memory is that of the one family read.
void openFresh(benchmark::State &state, const QString &path)
{
    TOpenSteps &steps = openSteps();
    double importSeconds = 0;
    double afterLoadSeconds = 0;
    double before = 0;
    long long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form().ResetToNewFamily();
        settleFreedMemory();
        wzhbench::resetPeakMemory();
        before = peakMegabytes();
        steps.ImportEnd = steps.AfterLoadEnd = -1;
        state.ResumeTiming();
        steps.Start = TOpenSteps::now();
        const long long faultsBefore = wzhbench::minorPageFaults();
        if (!openByName(path)) {
            state.SkipWithError("open failed");
            return;
        }
        faults += wzhbench::minorPageFaults() - faultsBefore;
        if (steps.ImportEnd >= 0 && steps.AfterLoadEnd > steps.ImportEnd) {
            importSeconds += double(steps.ImportEnd) / 1e9;
            afterLoadSeconds += double(steps.AfterLoadEnd - steps.ImportEnd) / 1e9;
        }
    }
    // The GEDCOM import and the after-load steps alone, in microseconds a person.
    const double personRuns = double(FamilyPersonCount()) * double(state.iterations());
    if (importSeconds > 0 && personRuns > 0) {
        state.counters["import_us"] = importSeconds * 1e6 / personRuns;
        state.counters["after_us"] = afterLoadSeconds * 1e6 / personRuns;
    }
    state.counters["persons"] = FamilyPersonCount();
    countFaults(state, faults);
    state.counters["peak_MB"] = peakMegabytes();
    // What the open added to the process as it stood before: peak_MB less the program itself.
    state.counters["added_MB"] = peakMegabytes() - before;
    state.counters["us_per_person"] =
        benchmark::Counter(double(FamilyPersonCount()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_OpenGedcomByName(benchmark::State &state, int source)
{
    const int n = int(state.range(0));
    application();
    form();
    if (const QString problem = ensureGedcom(source, n); !problem.isEmpty()) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    openFresh(state, gedcomPath(source, n));
}

// Saves the open family as the own file through the window's Save As, as often as asked.
void saveAsOwnFile(benchmark::State &state, int source, int n)
{
    wzhbench::resetPeakMemory();
    // The family's own memory before the save: what the save adds is peak_MB less this.
    const double before = peakMegabytes();
    long long faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(ownPath(source, n));
        SetFamilyDataChanged(true);
        state.ResumeTiming();
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{ownPath(source, n)};
        const long long faultsBefore = wzhbench::minorPageFaults();
        if (!form().SaveAs(FileKindOwn)) {
            state.SkipWithError("save failed");
            return;
        }
        faults += wzhbench::minorPageFaults() - faultsBefore;
    }
    countFaults(state, faults);
    state.counters["MB_out"] = double(QFile(ownPath(source, n)).size()) / (1024.0 * 1024.0);
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["before_MB"] = before;
    state.counters["us_per_person"] =
        benchmark::Counter(double(FamilyPersonCount()) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SaveAsOwnFile(benchmark::State &state, int source)
{
    const int n = int(state.range(0));
    application();
    if (const QString problem = ensureGedcom(source, n); !problem.isEmpty()) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    // The open before it left this family open; else it is opened now.
    if (CurrentFamily().FamilyFilePath != MakePortablePath(gedcomPath(source, n)) &&
        CurrentFamily().FamilyFilePath != MakePortablePath(ownPath(source, n)) &&
        !openByName(gedcomPath(source, n))) {
        state.SkipWithError("open failed");
        return;
    }
    saveAsOwnFile(state, source, n);
}

// The save of a family read from its own file, whose persons lie in memory in the chain's order.
void BM_SaveOwnFileAgain(benchmark::State &state, int source)
{
    const int n = int(state.range(0));
    application();
    if ((familyReadFrom() != ownPath(source, n) || FamilyPersonCount() == 0) &&
        !(QFile::exists(ownPath(source, n)) && openByName(ownPath(source, n)))) {
        state.SkipWithError("no own file (run the save first)");
        return;
    }
    saveAsOwnFile(state, source, n);
}

// Beside the times: the file's size and how much of it the open took from the file a run, as
// the pages it mapped in (a page mapped in again after it was handed back counts again).
void BM_OpenOwnFileByName(benchmark::State &state, int source)
{
    const int n = int(state.range(0));
    if (!QFile::exists(ownPath(source, n))) {
        state.SkipWithError("no own file (run the save first)");
        return;
    }
    TWzhPassedPages::ResetMappedBytes();
    TWzhPassedPages::CountMappedBytes(true);
    openFresh(state, ownPath(source, n));
    TWzhPassedPages::CountMappedBytes(false);
    constexpr double MiB = 1024.0 * 1024.0;
    state.counters["file_MB"] = double(QFileInfo(ownPath(source, n)).size()) / MiB;
    if (state.iterations() > 0)
        state.counters["file_MB_read"] =
            double(TWzhPassedPages::MappedBytes()) / MiB / double(state.iterations());
}

// One step: 100 moves of the navigator through the window to persons spread over the
// family, each followed by the caption, status bar and menu states and the pending paint.
void BM_NavigatorMoves(benchmark::State &state)
{
    const int n = int(state.range(0));
    application();
    if (const QString problem = ensureGedcom(BenchSource, n); !problem.isEmpty()) {
        state.SkipWithError(qPrintable(problem));
        return;
    }
    if (FamilyPersonCount() != n && !openByName(ownPath(BenchSource, n)) &&
        !openByName(gedcomPath(BenchSource, n))) {
        state.SkipWithError("open failed");
        return;
    }
    TMainForm &window = form();
    window.show();
    std::vector<TPerson *> persons;
    const int step = std::max(1, n / 100);
    int i = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext(), ++i)
        if (i % step == step / 2)
            persons.push_back(p);
    QElapsedTimer clock;
    qint64 nanoseconds = 0;
    for (auto _ : state) {
        clock.start();
        for (TPerson *p : persons) {
            window.ShowPerson(p);
            window.UpdateCaptionAndStatusBar();
            window.UpdateMenuStates();
            QApplication::processEvents();
        }
        nanoseconds += clock.nsecsElapsed();
    }
    state.counters["moves"] = double(persons.size());
    state.counters["ms_per_move"] =
        double(nanoseconds) / 1e6 / double(std::max<std::size_t>(1, persons.size() * state.iterations()));
}

// Adds a second file to the open one through the window's "Hinzufügen..." command: the file of
// the generator open (not timed), the bench family's file of the same size named in the file
// dialog, the question whether to merge duplicates answered no.
void BM_AddSecondFileThroughWindow(benchmark::State &state)
{
    const int n = int(state.range(0));
    application();
    for (int source : {GeneratorSource, BenchSource})
        if (const QString problem = ensureGedcom(source, n); !problem.isEmpty())
            return state.SkipWithError(qPrintable(problem));
    QAction *add = form().findChild<QAction *>(QStringLiteral("DateiHinzufgen"));
    if (!add)
        return state.SkipWithError("no add command");
    long long boxCount = 0;
    for (auto _ : state) {
        state.PauseTiming();
        form().ResetToNewFamily();
        const bool opened = openByName(gedcomPath(GeneratorSource, n));
        wzhbench::resetPeakMemory();
        state.ResumeTiming();
        if (!opened)
            return state.SkipWithError("open failed");
        TScriptedMessageBoxes boxes{IDNO};
        TScriptedFileDialogs dialogs{gedcomPath(BenchSource, n)};
        add->trigger();
        boxCount += boxes.Count();
        if (dialogs.Count() != 1)
            return state.SkipWithError("the file dialog was not shown");
    }
    state.counters["persons"] = FamilyPersonCount();
    state.counters["boxes"] = double(boxCount) / double(state.iterations());
    state.counters["peak_MB"] = peakMegabytes();
}

} // namespace

BENCHMARK(BM_AddSecondFileThroughWindow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// For each source and size the four steps in the order a user takes them: open the GEDCOM
// file, save it as the program's own file, open that, save it again. Runs of a million persons take one
// iteration (as do all with WZH_BENCH_ONCE).
const bool registered = [] {
    for (int source : {BenchSource, GeneratorSource}) {
        for (int n : {10000, 100000, 1000000}) {
            const int iterations = timedRuns(n);
            const std::string suffix = "/" + sourceName(source).toStdString();
            benchmark::RegisterBenchmark(("BM_OpenGedcomByName" + suffix).c_str(), BM_OpenGedcomByName,
                                         source)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            benchmark::RegisterBenchmark(("BM_SaveAsOwnFile" + suffix).c_str(), BM_SaveAsOwnFile, source)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            benchmark::RegisterBenchmark(("BM_OpenOwnFileByName" + suffix).c_str(), BM_OpenOwnFileByName,
                                         source)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
            benchmark::RegisterBenchmark(("BM_SaveOwnFileAgain" + suffix).c_str(), BM_SaveOwnFileAgain,
                                         source)
                ->Arg(n)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(iterations);
        }
    }
    return true;
}();

// One person whose record is wide, opened through the window: a NAME of n given names or a
// husband in n families (0: the bad-input file of that shape itself).
void BM_OpenWideRecord(benchmark::State &state, wzhbench::TWideRecord shape)
{
    const int n = int(state.range(0));
    application();
    form();
    const bool names = shape == wzhbench::TWideRecord::GivenNames;
    const char *const kind = names                                      ? "names"
                             : shape == wzhbench::TWideRecord::Children ? "children"
                                                                        : "families";
    QString path = wzhbench::testDataDir() + (names ? QStringLiteral("/badinput/gedcom_name_8000_given_names.ged")
                                                    : QStringLiteral("/badinput/gedcom_person_in_20000_families.ged"));
    if (n > 0) {
        path = fileFolder() + QStringLiteral("/wide-%1-%2.ged").arg(QLatin1String(kind)).arg(n);
        if (!wzhbench::WriteWideRecordGedcom(path, shape, n)) {
            state.SkipWithError("no file");
            return;
        }
    }
    openFresh(state, path);
    const int items = n > 0 ? n : (names ? 8000 : 20000);
    state.counters["us_per_item"] = benchmark::Counter(double(items) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_OpenWideRecord, given_names, wzhbench::TWideRecord::GivenNames)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_OpenWideRecord, families, wzhbench::TWideRecord::Families)
    ->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
// One couple with n children: the cost a child stays the same from ten thousand to a million.
BENCHMARK_CAPTURE(BM_OpenWideRecord, children, wzhbench::TWideRecord::Children)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// An own file of the old format with one family of n children: the children listed by their
// father in the order opposite to theirs, or siblings without parents. The cost a child stays
// the same from ten thousand to a million.
void BM_OpenOldWideFamily(benchmark::State &state, wzhbench::TOldWideFamily shape)
{
    const int n = int(state.range(0));
    application();
    form();
    const bool siblings = shape == wzhbench::TOldWideFamily::Siblings;
    const QString path =
        fileFolder() + QStringLiteral("/old-%1-%2.wzh").arg(siblings ? "siblings" : "children").arg(n);
    if (!wzhbench::WriteWideOldOwnFile(path, shape, n)) {
        state.SkipWithError("no file");
        return;
    }
    openFresh(state, path);
    state.counters["us_per_child"] = benchmark::Counter(
        double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    form().ResetToNewFamily();
    QFile::remove(path);
}
void oldWideSizes(benchmark::internal::Benchmark *b)
{
    b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);
}
BENCHMARK_CAPTURE(BM_OpenOldWideFamily, children, wzhbench::TOldWideFamily::Children)->Apply(oldWideSizes);
BENCHMARK_CAPTURE(BM_OpenOldWideFamily, siblings, wzhbench::TOldWideFamily::Siblings)->Apply(oldWideSizes);

// One person whose name holds n MB of given names, in a CSV cell or a GEDCOM NAME line, opened
// through the window: the peak memory against the file's size (file_MB).
void BM_OpenHugeName(benchmark::State &state, bool csv)
{
    const qsizetype bytes = qsizetype(state.range(0)) << 20;
    application();
    form();
    const QString path =
        fileFolder() + QStringLiteral("/huge-name-%1.%2").arg(state.range(0)).arg(csv ? "csv" : "ged");
    {
        static const char *const names[] = {"Hans", "Karl", "Wilhelm", "Friedrich", "Otto", "Maximilian"};
        QByteArray text =
            csv ? QByteArray("NAME;SEX\n")
                : QByteArray("0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME ");
        text.reserve(bytes + 64);
        for (int i = 0; text.size() < bytes; ++i)
            text += QByteArray(names[i % 6]) + ' ';
        text += csv ? "Viel;M\n" : "/Viel/\n1 SEX M\n0 TRLR\n";
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            state.SkipWithError("no file");
            return;
        }
    }
    openFresh(state, path);
    const double fileMegabytes = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["file_MB"] = fileMegabytes;
    state.counters["times_file"] = state.counters["added_MB"] / fileMegabytes;
    form().ResetToNewFamily();
}
BENCHMARK_CAPTURE(BM_OpenHugeName, csv, true)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_OpenHugeName, gedcom, false)
    ->Arg(4)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// How long one read from a random place in memory takes on this machine now: a walk along a
// random cycle through 128 MiB, the best of three walks. The file steps are bound by such reads
// (their nodes lie far apart), so their figures are read against it: a run timed while this
// moved measured the machine as much as the program.
void BM_MemoryProbe(benchmark::State &state)
{
    constexpr std::size_t Slots = (std::size_t(128) << 20) / sizeof(quint32);
    constexpr int Reads = 1'500'000;
    std::vector<quint32> next(Slots);
    std::iota(next.begin(), next.end(), 0u);
    std::mt19937 random(81);
    for (std::size_t i = Slots - 1; i > 0; --i) // one cycle through every slot
        std::swap(next[i], next[std::uniform_int_distribution<std::size_t>(0, i - 1)(random)]);
    double best = 0;
    for (auto _ : state) {
        for (int walk = 0; walk < 3; ++walk) {
            QElapsedTimer clock;
            clock.start();
            quint32 at = 0;
            for (int k = 0; k < Reads; ++k)
                at = next[at];
            benchmark::DoNotOptimize(at);
            const double ns = double(clock.nsecsElapsed()) / Reads;
            best = best > 0 ? std::min(best, ns) : ns;
        }
    }
    state.counters["ns_per_read"] = best;
}

BENCHMARK(BM_MemoryProbe)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK(BM_NavigatorMoves)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
