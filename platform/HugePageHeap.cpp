#include "platform/HugePageHeap.h"

#include "platform/SanitizerBuild.h"

#include <QFile>

#include <cstdlib>

#include <gnu/libc-version.h>
#include <malloc.h>
#include <unistd.h>

namespace
{

constexpr const char *TunablesName = "GLIBC_TUNABLES";
// Set only between the two starts: "=" and the tunables the program was started with, or "-"
// when it was started without any.
constexpr const char *StartedWithName = "WZH_STARTED_WITH_TUNABLES";
constexpr const char *HeapTunable = "glibc.malloc.hugetlb=1";

bool knowsHeapTunable(const char *glibcVersion)
{
    const QList<QByteArray> parts = QByteArray(glibcVersion ? glibcVersion : "").split('.');
    const int major = parts.value(0).toInt();
    const int minor = parts.value(1).toInt();
    return major > 2 || (major == 2 && minor >= 35);
}

void restoreTunables(const char *startedWith)
{
    if (startedWith[0] == '=')
        setenv(TunablesName, startedWith + 1, 1);
    else
        unsetenv(TunablesName);
    unsetenv(StartedWithName);
}

} // namespace

QByteArray SystemHugePageMode()
{
    QFile file(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    const qsizetype open = text.indexOf('[');
    const qsizetype close = text.indexOf(']', open + 1);
    return open < 0 || close < 0 ? QByteArray() : text.mid(open + 1, close - open - 1);
}

std::optional<QByteArray> HugePageHeapTunables(const char *current, const char *glibcVersion,
                                               const QByteArray &hugePageMode)
{
    if (hugePageMode != "madvise" || !knowsHeapTunable(glibcVersion))
        return std::nullopt;
    const QByteArray now(current ? current : "");
    if (now.contains("glibc.malloc.hugetlb"))
        return std::nullopt;
    return now.isEmpty() ? QByteArray(HeapTunable) : now + ':' + HeapTunable;
}

void RestartWithHugePageHeap(char **argv)
{
    if (const char *startedWith = getenv(StartedWithName)) {
        restoreTunables(QByteArray(startedWith).constData());
        return;
    }
    const char *current = getenv(TunablesName);
    const std::optional<QByteArray> tunables =
        HugePageHeapTunables(current, gnu_get_libc_version(), SystemHugePageMode());
    if (!tunables || !argv || !argv[0])
        return;
    const QByteArray startedWith = current ? QByteArray("=") + current : QByteArray("-");
    setenv(StartedWithName, startedWith.constData(), 1);
    setenv(TunablesName, tunables->constData(), 1);
    execv("/proc/self/exe", argv);
    restoreTunables(startedWith.constData()); // not started again: on as before
}

void HandBackFreeHeap()
{
    if (!AddressSanitizerBuild) // the sanitizer keeps a heap of its own
        malloc_trim(0);
}
