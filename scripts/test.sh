#!/usr/bin/env bash
# Installs what is missing, builds Wurzelhain with its tests and runs the whole
# test suite. Extra arguments go to cmake's configure step. The benchmarks are
# built only with WZH_BUILD_BENCH=ON (they never run as tests).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DWZH_BUILD_TESTS=ON -DWZH_BUILD_BENCH="${WZH_BUILD_BENCH:-OFF}" "$@"
export QT_QPA_PLATFORM=offscreen
cd "${WZH_BUILD_DIR:-build}"
ctest --output-on-failure --timeout 600 -j "${WZH_JOBS:-$(nproc)}"
