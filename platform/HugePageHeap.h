// The heap on huge pages. glibc asks the system to back its heap by 2 MiB pages only when the
// tunable "glibc.malloc.hugetlb=1" is set as the process starts. A family of a million persons
// fills hundreds of megabytes of heap, and where the system backs memory by huge pages only
// when asked, every 4 KiB page of it costs a fault: the program then starts itself once more
// with the tunable, and gives the environment back as it was, so that programs it starts do
// not inherit it.
#pragma once

#include <QByteArray>

#include <optional>

/// The tunables to start with: the current ones (null: none) with the heap on huge pages
/// added. None when starting again would change nothing: the heap tunable is set already,
/// glibc is older than 2.35, or the system's huge-page mode (the bracketed word of its
/// "enabled" file) is not "madvise".
std::optional<QByteArray> HugePageHeapTunables(const char *current, const char *glibcVersion,
                                               const QByteArray &hugePageMode);

/// The system's huge-page mode ("always", "madvise" or "never"); empty where it says none.
QByteArray SystemHugePageMode();

/// Starts the program again with its heap on huge pages where that pays, as main received
/// argv; returns when it runs so already or cannot start again, with the environment as the
/// program was started with.
void RestartWithHugePageHeap(char **argv);

/// Gives the free memory of the heap back to the system: reading a large family leaves
/// buffers behind that no step after it takes again, which would otherwise stay counted
/// against the program (and raise its peak when the next step needs fresh memory).
void HandBackFreeHeap();
