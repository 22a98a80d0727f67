#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them. Name benchmark
# executables (bench_text, ...) to run only those; default: all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
WZH_BUILD_DIR=build-bench WZH_BUILD_TYPE=Release bash scripts/build.sh -DWZH_BUILD_TESTS=OFF -DWZH_BUILD_BENCH=ON
names=("$@")
if [ "${#names[@]}" -eq 0 ]; then
  for b in build-bench/bin/bench_*; do names+=("$(basename "$b")"); done
fi
for n in "${names[@]}"; do
  echo "== $n"
  "build-bench/bin/$n" --benchmark_counters_tabular=true
done
