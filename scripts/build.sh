#!/usr/bin/env bash
# Configures and builds Wurzelhain into build/ (or $WZH_BUILD_DIR), optimised and
# without debug information unless WZH_BUILD_TYPE asks for another build type.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WZH_BUILD_DIR:-build}"
JOBS="${WZH_JOBS:-$(nproc)}"
# Let ccache share results between checkouts in different folders (CI clones anew).
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${WZH_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
