// A million DATE values each way: GEDCOM to display form and back, and their sort strings.
// The values are those of the public sample files (or a built-in mix when they are missing),
// repeated up to a million.
#include "BenchSupport.h"

#include "foundation/DateContext.h"
#include "foundation/DateFormat.h"
#include "foundation/DateSort.h"
#include "foundation/DisplayDateGedcom.h"
#include "foundation/GedcomDateDisplay.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace
{

// Both value lists have this length, so the three benchmarks convert the same number of dates per
// iteration.
constexpr int ValueCount = 1000000;

TDateContext BenchContext()
{
    TDateContext c;
    c.shortDateFormat = MakeFullDateFormat(QStringLiteral("dd.MM.yy"), u'.');
    // The position in this list is the keyword's index in keywordVariants, so the order must not
    // change. Each entry is split at its commas: the first gives keyword 0 four variants, "ca.",
    // "circa", "etwa" and "um".
    const char *words[DateKeywordCount] = {
        "ca.,circa,etwa,um", "geschätzt,gesch.", "errechnet,err.", "vor", "nach", "von,vom", "und", "bis",
        "zw.,zwischen",      "interpretiert",    "seit,ab"};
    for (int i = 0; i < DateKeywordCount; ++i)
        c.keywordVariants[i] = QString::fromUtf8(words[i]).split(u',');
    c.monthNames = QString::fromUtf8("Januar,Februar,März,April,Mai,Juni,Juli,August,September,Oktober,"
                                     "November,Dezember")
                       .split(u',');
    return c;
}

QStringList SampleDates()
{
    QStringList values;
    // Takes the value of a DATE line at any level: "2 DATE 5 JAN 1900" gives "5 JAN 1900". The
    // line is trimmed before matching, so a DATE without a value has lost the space the pattern
    // needs and is left out.
    static const QRegularExpression dateLine(QStringLiteral("^\\s*\\d+\\s+DATE (.*)$"));
    for (QDirIterator it(wzhbench::testDataDir() + QStringLiteral("/gedcom"), {QStringLiteral("*.ged")},
                         QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Latin-1 maps every byte to a character, so a line in any encoding can be matched,
            // and trimming removes the carriage return of CRLF files.
            const auto match = dateLine.match(QString::fromLatin1(line).trimmed());
            if (match.hasMatch())
                values.append(match.captured(1));
        }
    }
    // This also keeps the list from being empty, which the modulo below relies on.
    if (values.isEmpty()) {
        values = {QStringLiteral("5 JAN 1900"),
                  QStringLiteral("ABT 1850"),
                  QStringLiteral("BET 1900 AND 1910"),
                  QStringLiteral("FROM MAR 1801 TO 12 DEC 1805"),
                  QStringLiteral("@#DJULIAN@ 1 MAR 1700"),
                  QStringLiteral("(after the war)"),
                  QStringLiteral("BEF 17 AUG 1788"),
                  QStringLiteral("1699/00")};
    }
    QStringList million;
    million.reserve(ValueCount);
    // The current length picks the next value, so the list repeats in order: with the 8 built-in
    // values, entry 8 is value 0 again. More than a million samples are cut to the first million.
    while (million.size() < ValueCount)
        million.append(values.at(million.size() % values.size()));
    return million;
}

const QStringList &GedcomValues()
{
    static const QStringList values = SampleDates();
    return values;
}

// The display forms are made from GedcomValues() with the same context the benchmarks use, so
// entry i here matches entry i there. The list is built on the first call and then kept.
const QStringList &DisplayValues()
{
    static const QStringList values = [] {
        const TDateContext context = BenchContext();
        QStringList display;
        display.reserve(ValueCount);
        for (const QString &value : GedcomValues())
            display.append(GedcomDateToDisplay(context, value));
        return display;
    }();
    return values;
}

void BM_GedcomDateToDisplay(benchmark::State &state)
{
    const TDateContext context = BenchContext();
    // Fetched before the loop, so reading the sample files is not timed.
    const QStringList &values = GedcomValues();
    for (auto _ : state) {
        for (const QString &value : values)
            benchmark::DoNotOptimize(GedcomDateToDisplay(context, value));
    }
    // Makes the library report dates per second, not only the time for a whole pass over the
    // million.
    state.SetItemsProcessed(state.iterations() * values.size());
}

void BM_DisplayDateToGedcom(benchmark::State &state)
{
    const TDateContext context = BenchContext();
    // The first call converts the whole list, which must happen outside the timed loop.
    const QStringList &values = DisplayValues();
    for (auto _ : state) {
        for (const QString &value : values)
            benchmark::DoNotOptimize(DisplayDateToGedcom(context, value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

// Sort strings are made from the display form, not from the GEDCOM values.
void BM_DateSortString(benchmark::State &state)
{
    const TDateContext context = BenchContext();
    const QStringList &values = DisplayValues();
    for (auto _ : state) {
        for (const QString &value : values)
            benchmark::DoNotOptimize(DateSortString(context, value));
    }
    state.SetItemsProcessed(state.iterations() * values.size());
}

} // namespace

BENCHMARK(BM_GedcomDateToDisplay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DisplayDateToGedcom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DateSortString)->Unit(benchmark::kMillisecond);
