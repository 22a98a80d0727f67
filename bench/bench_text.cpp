// Text utilities and code-page conversion over a few megabytes of real GEDCOM text.
#include "BenchSupport.h"

#include "foundation/Phonem.h"
#include "foundation/TextEncoding.h"
#include "foundation/TextUtils.h"
#include "platform/CodePages.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace
{

// About 4 MB of lines: the sample files repeated, with names from other scripts mixed in so that
// both branches of the stored-text rule are taken.
const QStringList &sampleLines()
{
    // Built once at the first call and then shared, so reading the files falls into no timed loop
    // as long as callers fetch the lines beforehand.
    static const QStringList lines = [] {
        QStringList base;
        for (const char *name :
             {"/gedcom/charsets/willis.ged", "/gedcom/charsets/Irish+Kings-ANSI-FTM.ged"}) {
            // A file that cannot be opened is skipped. Its lines are split at the line feed, and
            // trimming takes off a carriage return left at the end.
            QFile f(wzhbench::testDataDir() + QLatin1String(name));
            if (f.open(QIODevice::ReadOnly))
                for (const QByteArray &line : f.readAll().split('\n'))
                    base.append(AnsiOrUtf8ToWide(line.trimmed()));
        }
        // Only when neither file gave a line: 1,000 numbered-free NAME lines with an ü, the
        // character 0xFC, stand in for them.
        if (base.isEmpty())
            for (int i = 0; i < 1000; ++i)
                base.append(QStringLiteral("1 NAME Johann Friedrich /M%1ller/").arg(QChar(0xFC)));
        // These three lines are added in either case, so base is never empty and the loop below
        // comes to an end.
        base.append(QString::fromUtf8("1 NAME Łukasz /Wąsowski/"));
        base.append(QString::fromUtf8("1 PLAC Ἀθῆναι, Ελλάδα"));
        base.append(QString::fromUtf8("2 NOTE Dvořák aus Plzeň, \x05Karl\x06 ½ § 3"));
        QStringList all;
        qsizetype chars = 0;
        // The limit is tested only between whole copies of base, so the text ends with a complete
        // copy and may run somewhat over 4 Mi characters. The 1 added per line counts its line
        // break.
        while (chars < 4 * 1024 * 1024) {
            for (const QString &l : base) {
                all.append(l);
                chars += l.size() + 1;
            }
        }
        return all;
    }();
    return lines;
}

// Counts UTF-16 units without line breaks, worked out once. The rates built on it are therefore
// characters per second, although they are shown as bytes.
qsizetype totalChars()
{
    static const qsizetype n = [] {
        qsizetype c = 0;
        for (const QString &l : sampleLines())
            c += l.size();
        return c;
    }();
    return n;
}

// Each line is converted to its stored form and back. Adding up the lengths uses every result, so
// that no conversion can be dropped by the compiler.
void BM_StoredTextRoundTrip(benchmark::State &state)
{
    const QStringList &lines = sampleLines();
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QString &l : lines)
            n += AnsiOrUtf8ToWide(WideToAnsiOrUtf8(l)).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * totalChars());
}
BENCHMARK(BM_StoredTextRoundTrip)->Unit(benchmark::kMillisecond);

void BM_TextNeedsUnicode(benchmark::State &state)
{
    const QStringList &lines = sampleLines();
    for (auto _ : state) {
        int n = 0;
        for (const QString &l : lines)
            n += TextNeedsUnicode(l);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * totalChars());
}
BENCHMARK(BM_TextNeedsUnicode)->Unit(benchmark::kMillisecond);

// Whole-buffer conversion through the own tables (850) and through Qt's converters (1250).
void BM_CodePageBuffer(benchmark::State &state)
{
    // The text is encoded once before the loop, so each pass starts from bytes in the code page,
    // decodes them and encodes the result. The rate counts these bytes once, although they pass in
    // both directions.
    const int cp = int(state.range(0));
    const QString text = sampleLines().join(QLatin1Char('\n'));
    const QByteArray bytes = EncodeCodePage(text, cp);
    for (auto _ : state) {
        const QString wide = DecodeCodePage(bytes, cp);
        benchmark::DoNotOptimize(EncodeCodePage(wide, cp).size());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_CodePageBuffer)->Arg(850)->Arg(1252)->Arg(1250)->Unit(benchmark::kMillisecond);

// Line by line, as an import reads: the converter lookup is paid per line.
void BM_CodePageLines(benchmark::State &state)
{
    const int cp = int(state.range(0));
    QList<QByteArray> encoded;
    qsizetype bytes = 0;
    // Encoding is done beforehand and only the way back to wide text is timed. The bytes are
    // summed here because their number depends on the code page.
    for (const QString &l : sampleLines()) {
        encoded.append(EncodeCodePage(l, cp));
        bytes += encoded.back().size();
    }
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QByteArray &b : encoded)
            n += Utf8OrCodePageToWide(b, cp).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_CodePageLines)->Arg(850)->Arg(1250)->Unit(benchmark::kMillisecond);

void BM_LineUtilities(benchmark::State &state)
{
    const QStringList &lines = sampleLines();
    for (auto _ : state) {
        qsizetype n = 0;
        // Four kinds of work on the same line: picking a field, joining two parts, changing case
        // and replacing text. The rate counts the line once for all of them.
        for (const QString &l : lines) {
            n += GetDelimitedField(l, 2, QLatin1Char(' ')).size();
            n += JoinWithComma(TextBefore(l, QStringLiteral("/")), GetWordAt(l, 1)).size();
            n += CapitalizeWords(l).size();
            n += WideReplaceAll(l, QStringLiteral("name"), QStringLiteral("Name")).size();
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * totalChars());
}
BENCHMARK(BM_LineUtilities)->Unit(benchmark::kMillisecond);

void BM_JoinLinesOfLongNote(benchmark::State &state)
{
    // At most 20,000 lines are joined into one text, which keeps the note well below the whole
    // sample. A shorter sample is taken whole.
    const QString note = sampleLines().mid(0, 20000).join(QLatin1String("\r\n"));
    for (auto _ : state)
        benchmark::DoNotOptimize(JoinLinesWithComma(note).size());
    // The size is doubled because a QChar takes two bytes.
    state.SetBytesProcessed(state.iterations() * note.size() * 2);
}
BENCHMARK(BM_JoinLinesOfLongNote)->Unit(benchmark::kMillisecond);

void BM_Phonemize(benchmark::State &state)
{
    const TPhonem ph;
    QList<QByteArray> words;
    // Only name lines are kept, and mid(7) cuts off the level, tag and blank: "1 NAME Łukasz
    // /Wąsowski/" leaves "Łukasz /Wąsowski/". An entry is thus the whole value of a line, and the
    // item rate counts such values. The conversion to bytes happens here, outside the timing.
    for (const QString &l : sampleLines())
        if (l.startsWith(QLatin1String("1 NAME")) || l.startsWith(QLatin1String("2 SURN")))
            words.append(WideToAnsi(l.mid(7)));
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QByteArray &w : words)
            n += ph.Phonemize(w).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * words.size());
}
BENCHMARK(BM_Phonemize)->Unit(benchmark::kMillisecond);

// Both escapes run over each line in the same pass, so the time is their sum.
void BM_LatexAndJson(benchmark::State &state)
{
    const QStringList &lines = sampleLines();
    for (auto _ : state) {
        qsizetype n = 0;
        for (const QString &l : lines)
            n += TextToLatex(l).size() + EscapeJsonString(l).size();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * totalChars());
}
BENCHMARK(BM_LatexAndJson)->Unit(benchmark::kMillisecond);

} // namespace
