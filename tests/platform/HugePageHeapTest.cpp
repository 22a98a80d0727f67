// The heap on huge pages: when the program starts itself again, with which tunables, and that
// it runs with them while the environment it hands on is the one it was started with.
#include "platform/HugePageHeap.h"
#include "platform/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <vector>

TEST(HugePageHeap, StartsAgainOnlyWhereTheTunableChangesSomething)
{
    struct Case {
        const char *current;
        const char *version;
        const char *mode;
        std::optional<QByteArray> expected;
    };
    const Case cases[] = {
        {nullptr, "2.36", "madvise", QByteArray("glibc.malloc.hugetlb=1")},
        {"", "2.35", "madvise", QByteArray("glibc.malloc.hugetlb=1")},
        {"glibc.malloc.check=3", "2.40", "madvise", QByteArray("glibc.malloc.check=3:glibc.malloc.hugetlb=1")},
        {"glibc.malloc.hugetlb=0", "2.36", "madvise", std::nullopt}, // the user's choice stands
        {nullptr, "2.34", "madvise", std::nullopt},                  // glibc does not know it
        {nullptr, "3.0", "madvise", QByteArray("glibc.malloc.hugetlb=1")},
        {nullptr, "2.36", "always", std::nullopt}, // the heap is on huge pages anyway
        {nullptr, "2.36", "never", std::nullopt},
        {nullptr, "2.36", "", std::nullopt},
        {nullptr, nullptr, "madvise", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HugePageHeapTunables(c.current, c.version, c.mode), c.expected)
            << (c.current ? c.current : "(none)") << " " << (c.version ? c.version : "(none)") << " " << c.mode;
}

namespace
{

// Whether the memory at the address is advised to be backed by huge pages ("hg" among the
// flags of its mapping).
bool onHugePages(const void *address)
{
    QFile file(QStringLiteral("/proc/self/smaps"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const quintptr at = reinterpret_cast<quintptr>(address);
    bool inside = false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QByteArray range = line.left(line.indexOf(' '));
        const qsizetype dash = range.indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const quintptr start = dash > 0 ? range.left(dash).toULongLong(&startOk, 16) : 0;
        const quintptr end = dash > 0 ? range.mid(dash + 1).toULongLong(&endOk, 16) : 0;
        if (startOk && endOk)
            inside = start <= at && at < end;
        else if (inside && line.startsWith("VmFlags:"))
            return line.split(' ').contains("hg");
    }
    return false;
}

} // namespace

// Run by the test below as a program of its own: starts again, then tells what it runs with.
TEST(HugePageHeap, StartedAgainChild)
{
    if (!qEnvironmentVariableIsSet("WZH_HEAP_TEST_CHILD"))
        GTEST_SKIP() << "only run as the child of the test below";
    QFile command(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(command.open(QIODevice::ReadOnly));
    QList<QByteArray> words = command.readAll().split('\0');
    words.removeLast();
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    RestartWithHugePageHeap(argv.data());
    const char *now = std::getenv("GLIBC_TUNABLES");
    const std::vector<char> large(8 << 20, 1); // a block of the size a large family's lists have
    std::printf("heap on huge pages [%s] hands on [%s] marker [%s]\n", onHugePages(large.data()) ? "yes" : "no",
                now ? now : "(none)", std::getenv("WZH_STARTED_WITH_TUNABLES") ? "set" : "(none)");
}

TEST(HugePageHeap, TheProgramRunsWithTheTunableAndHandsOnItsOwnEnvironment)
{
    if (AddressSanitizerBuild)
        GTEST_SKIP() << "under AddressSanitizer the heap is the sanitizer's: glibc's heap tunable has no "
                        "effect on where large blocks lie";
    if (SystemHugePageMode() != "madvise")
        GTEST_SKIP() << "the system backs memory by huge pages only where asked, which it does not here";
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (self.isEmpty())
        GTEST_SKIP() << "the program cannot find itself through /proc/self/exe here";
    for (const QByteArray &given : {QByteArray(), QByteArray("glibc.malloc.check=0")}) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("WZH_HEAP_TEST_CHILD"), QStringLiteral("1"));
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
        if (!given.isEmpty())
            environment.insert(QStringLiteral("GLIBC_TUNABLES"), QString::fromLatin1(given));
        child.setProcessEnvironment(environment);
        child.start(self, {QStringLiteral("--gtest_filter=HugePageHeap.StartedAgainChild")});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        const QByteArray handed = given.isEmpty() ? "(none)" : given;
        EXPECT_TRUE(out.contains("heap on huge pages [yes] hands on [" + handed + "] marker [(none)]"))
            << out.constData();
    }
}
