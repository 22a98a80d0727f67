// One navigator refresh in a generated family of 10,000 to a million persons: moving the centre to
// another person (slots, partners and children, the box texts and pictures through the
// render cache, the markers) and painting the whole panel into an image. And one person
// whose record is wide, a NAME of n given names or n families, shown afresh.
#include "BenchApplication.h"
#include "BenchFamily.h"
#include "BenchSupport.h"
#include "fileformats/GedcomImport.h"
#include "foundation/MessageBox.h"
#include "mainwindow/ProgramFamily.h"

#include "mainwindow/NaviRenderCache.h"
#include "mainwindow/NavigatorView.h"
#include "model/AllData.h"
#include "model/OpenFileState.h"
#include "model/NameFormat.h"
#include "model/Person.h"
#include "model/PersonChain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace
{

QApplication &application()
{
    if (qEnvironmentVariableIsEmpty("QT_FONT_DPI"))
        qputenv("QT_FONT_DPI", "96");
    return wzhbench::BenchApplication("bench_navigator");
}

// The generated family links each child to one parent; the navigator is measured on whole
// pedigrees, so every child also gets its father's wife as mother (once per family made).
void completeParents(int n)
{
    static int doneFor = 0;
    if (doneFor == n)
        return;
    doneFor = n;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext()) {
        TPerson *father = p->GetFather();
        if (father && !p->GetMother())
            if (TPerson *wife = father->GetPartner(0))
                p->SetMother(wife);
    }
}

// Persons spread over the file: each refresh shows another family.
std::vector<TPerson *> centres(int n)
{
    completeParents(n);
    std::vector<TPerson *> out;
    int i = 0;
    for (TPerson *p = GetFirstPersonInChain(CurrentFamily()); p; p = p->GetNext(), ++i)
        if (i % 997 == 500)
            out.push_back(p);
    return out;
}

// One move to another person and one painting of the whole panel; `emptyCache`
// empties the render cache before every move, so every box text is built and every
// mini picture made afresh.
void runRefresh(benchmark::State &state, bool emptyCache)
{
    application();
    wzhbench::BenchFamily(int(state.range(1)));
    const std::vector<TPerson *> persons = centres(int(state.range(1)));
    TNavigatorView view;
    view.resize(1100, 720);
    view.SetGenerations(int(state.range(0)));
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    std::size_t next = 0;
    for (auto _ : state) {
        if (emptyCache)
            NaviRenderCache().ClearNaviCache();
        view.ShowPerson(persons[next++ % persons.size()]);
        QPainter painter(&image);
        view.render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["cached_persons"] = NaviRenderCache().Count();
    const QByteArray shot = qgetenv("WZH_NAVIGATOR_BENCH_SHOT");
    if (!shot.isEmpty() && !emptyCache)
        image.save(QString::fromLocal8Bit(shot) + QString::number(state.range(0)) + QStringLiteral(".png"));
    NaviRenderCache().ClearNaviCache();
}

void BM_NavigatorRefresh(benchmark::State &state)
{
    runRefresh(state, false);
}
// Generations shown, then the persons of the family.
BENCHMARK(BM_NavigatorRefresh)
    ->Args({5, 100000})
    ->Args({6, 100000})
    ->Args({7, 10000})
    ->Args({7, 100000})
    ->Args({7, 1000000})
    ->Unit(benchmark::kMillisecond);

void BM_NavigatorRefreshWithoutCache(benchmark::State &state)
{
    runRefresh(state, true);
}
BENCHMARK(BM_NavigatorRefreshWithoutCache)
    ->Args({7, 10000})
    ->Args({7, 100000})
    ->Args({7, 1000000})
    ->Unit(benchmark::kMillisecond);

// A person read from a GEDCOM file of that shape: the navigator showing it afresh (render
// cache emptied: the name fitted into the centre box, the partner list and the person text),
// or the text alone that grows with the record (the fitted name, the summary text).
enum class TWideRun { Navigator, TextAlone };

void runWidePerson(benchmark::State &state, wzhbench::TWideRecord shape, TWideRun run)
{
    application();
    const int n = int(state.range(0));
    const wzhbench::TWidePersonFamily family(shape, n);
    TPerson *person = family.Person();
    if (!person) {
        state.SkipWithError("import failed");
    } else if (run == TWideRun::Navigator) {
        TNavigatorView view;
        view.resize(1100, 720);
        view.SetGenerations(5);
        for (auto _ : state) {
            NaviRenderCache().ClearNaviCache();
            view.ShowPersonEx(person, false);
            benchmark::DoNotOptimize(view.BoxName({TNavigatorView::TBoxKind::Slot, 1}).size());
        }
        NaviRenderCache().ClearNaviCache();
    } else {
        // The centre box of the navigator at its default size: 16 points, bold, 148 pixels.
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(16);
        font.setBold(true);
        const TNameFitTarget box = TNameFitTarget::ForFont(font, 148);
        for (auto _ : state) {
            const QString text = shape == wzhbench::TWideRecord::GivenNames
                                     ? person->GetNameTextSurnameFirstFitted(box, false)
                                     : person->BuildSummaryText();
            benchmark::DoNotOptimize(text.size());
        }
    }
    if (person)
        state.counters["us_per_item"] =
            benchmark::Counter(double(n) * double(state.iterations()),
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NavigatorManyGivenNames(benchmark::State &state)
{
    runWidePerson(state, wzhbench::TWideRecord::GivenNames, TWideRun::Navigator);
}
BENCHMARK(BM_NavigatorManyGivenNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FittedNameOfManyGivenNames(benchmark::State &state)
{
    runWidePerson(state, wzhbench::TWideRecord::GivenNames, TWideRun::TextAlone);
}
BENCHMARK(BM_FittedNameOfManyGivenNames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NavigatorPartnerInManyFamilies(benchmark::State &state)
{
    runWidePerson(state, wzhbench::TWideRecord::Families, TWideRun::Navigator);
}
BENCHMARK(BM_NavigatorPartnerInManyFamilies)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SummaryTextOfManyFamilies(benchmark::State &state)
{
    runWidePerson(state, wzhbench::TWideRecord::Families, TWideRun::TextAlone);
}
BENCHMARK(BM_SummaryTextOfManyFamilies)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
