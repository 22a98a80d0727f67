// The main window with a big generated family: opening its GEDCOM file by name, saving it as
// the program's own file, opening that again, and moving the navigator from person to person
// with the caption, status bar and menu states the window updates on each move.
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "localisation/LangDateContext.h"

#include "fileformats/FamilyFileState.h"
#include "fileformats/GedcomExport.h"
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

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <map>
#include <vector>

namespace
{

// A private home, so the program's settings and recent files stay out of the user's; set
// before anything reads them.
struct TPrivateHome {
    QTemporaryDir home;
    TPrivateHome()
    {
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
            qputenv("QT_FONT_DPI", "96");
    }
} privateHome;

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

QString gedcomPath(int n)
{
    return tempFolder().filePath(QStringLiteral("family%1.ged").arg(n));
}

QString ownPath(int n)
{
    return tempFolder().filePath(QStringLiteral("family%1.wzh").arg(n));
}

// The generated family of n persons as a GEDCOM file, written once.
void writeGedcom(int n)
{
    static std::map<int, bool> written;
    if (written[n])
        return;
    written[n] = true;
    TAllData &db = wzhbench::BenchFamily(n);
    SetFamilyDateFormat({u'.', QByteArrayLiteral("dd.MM.yyyy")});
    QFile file(gedcomPath(n));
    if (!file.open(QIODevice::WriteOnly) ||
        !WriteGedcomFile(file, db, CurrentGedcomExportOptions(gedcomPath(n), true)))
        qFatal("could not write the bench family");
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

bool openByName(const QString &path)
{
    TScriptedMessageBoxes boxes;
    SetFamilyDataChanged(false);
    const bool opened = form().OpenFileByName(path) && FamilyPersonCount() > 0;
    form().AutoSaveTimer->stop();
    return opened;
}

void BM_OpenGedcomByName(benchmark::State &state)
{
    const int n = int(state.range(0));
    application();
    writeGedcom(n);
    form();
    for (auto _ : state) {
        if (!openByName(gedcomPath(n))) {
            state.SkipWithError("open failed");
            break;
        }
    }
    state.counters["persons"] = FamilyPersonCount();
    state.counters["peak_MB"] = double(wzhbench::peakMemoryBytes()) / (1024.0 * 1024.0);
}

void BM_SaveAsOwnFile(benchmark::State &state)
{
    const int n = int(state.range(0));
    application();
    writeGedcom(n);
    if (!openByName(gedcomPath(n))) {
        state.SkipWithError("open failed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(ownPath(n));
        SetFamilyDataChanged(true);
        state.ResumeTiming();
        TScriptedMessageBoxes boxes;
        TScriptedFileDialogs dialogs{ownPath(n)};
        if (!form().SaveAs(FileKindOwn)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["MB_out"] = double(QFile(ownPath(n)).size()) / (1024.0 * 1024.0);
}

void BM_OpenOwnFileByName(benchmark::State &state)
{
    const int n = int(state.range(0));
    if (!QFile::exists(ownPath(n))) {
        state.SkipWithError("no own file (run the save first)");
        return;
    }
    for (auto _ : state) {
        if (!openByName(ownPath(n))) {
            state.SkipWithError("open failed");
            break;
        }
    }
    state.counters["persons"] = FamilyPersonCount();
}

// One step: 100 moves of the navigator through the window to persons spread over the
// family, each followed by the caption, status bar and menu states and the pending paint.
void BM_NavigatorMoves(benchmark::State &state)
{
    const int n = int(state.range(0));
    application();
    writeGedcom(n);
    if (FamilyPersonCount() != n && !openByName(ownPath(n)) && !openByName(gedcomPath(n))) {
        state.SkipWithError("open failed");
        return;
    }
    TMainForm &window = form();
    window.show();
    std::vector<TPerson *> persons;
    const int step = std::max(1, n / 100);
    int i = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily().PersonChainHead); p; p = p->GetNext(), ++i)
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

} // namespace

BENCHMARK(BM_OpenGedcomByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SaveAsOwnFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_OpenOwnFileByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_NavigatorMoves)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);
