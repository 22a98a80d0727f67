// Shared helpers of the benchmarks: test data location and peak memory.
#pragma once

#include <QString>

namespace wzhbench {

/// Folder of the public sample files beside the project.
QString testDataDir();

/// Peak resident memory of this process in bytes (VmHWM), 0 when unknown.
long long peakMemoryBytes();

} // namespace wzhbench
