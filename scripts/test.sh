#!/usr/bin/env bash
# Installs what is missing, builds Wurzelhain with its tests and runs the whole
# test suite. Extra arguments go to cmake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh -DWZH_BUILD_TESTS=ON -DWZH_BUILD_BENCH=ON "$@"
export QT_QPA_PLATFORM=offscreen
cd "${WZH_BUILD_DIR:-build}"
ctest --output-on-failure --timeout 600 -j "${WZH_JOBS:-$(nproc)}"
