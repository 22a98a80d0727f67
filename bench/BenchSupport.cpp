#include "BenchSupport.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace wzhbench {

QString testDataDir()
{
    return QStringLiteral(WZH_BENCH_TESTDATA);
}

long long peakMemoryBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace wzhbench

BENCHMARK_MAIN();
