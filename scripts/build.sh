#!/usr/bin/env bash
# Configures and builds Wurzelhain into build/ (or $WZH_BUILD_DIR), optimised and
# without debug information unless WZH_BUILD_TYPE asks for another build type.
# WZH_BUILD_TARGET builds that one target only.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WZH_BUILD_DIR:-build}"
JOBS="${WZH_JOBS:-$(nproc)}"
source scripts/ccache-env.sh
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${WZH_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS" ${WZH_BUILD_TARGET:+--target "$WZH_BUILD_TARGET"}
