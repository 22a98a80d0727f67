#!/usr/bin/env bash
# Times whole-family commands at 10 000, 100 000 and a million persons and prints one table:
# the median of the runs at each size and the cost a person at the largest size against that
# at the one before it (1.0 for a command that grows with the family), for the wall clock and for
# the processor time, and the benchmark's own counters (pairs, findings, peak memory ...) at the
# largest size. Each benchmark and size runs in a process of its own, so that a size's file is made
# once for the benchmarks of it. Benchmarks with a fixed number of iterations are found as well.
#
#   scripts/bench-commands.sh                 every command below, built into build-bench first
#   scripts/bench-commands.sh BIN_DIR bench_name[:filter] ...
#     e.g. scripts/bench-commands.sh build-bench/bin bench_duplicates bench_editor:BM_ShowAndStorePerson
#   WZH_BENCH_SIZES  sizes (default "10000 100000 1000000"); each benchmark must offer them
#   WZH_BENCH_RUNS   runs of each benchmark and size (default 3; with 1 the run is its own median)
#   WZH_BENCH_CPUS   processor list for taskset, e.g. 13,14 (default: no binding)
set -euo pipefail
if [ $# -eq 0 ]; then
  cd "$(dirname "$0")/.."
  WZH_BUILD_DIR=build-bench WZH_BUILD_TYPE=Release bash scripts/build.sh -DWZH_BUILD_TESTS=OFF -DWZH_BUILD_BENCH=ON >&2
  # Every command over the whole family: the plausibility check, the duplicate search, the
  # bulk tools, the lists, the record and place managers, the search, the recovery copy, the
  # navigator and the editor's person steps.
  set -- build-bench/bin bench_plausi bench_duplicates bench_bulk_tools bench_lists bench_record_managers \
    bench_place_manager bench_search bench_recovery bench_navigator bench_editor
fi
BIN="$1"
shift
SIZES="${WZH_BENCH_SIZES:-10000 100000 1000000}"
RUNS="${WZH_BENCH_RUNS:-3}"
PIN=()
[ -n "${WZH_BENCH_CPUS:-}" ] && PIN=(taskset -c "$WZH_BENCH_CPUS")
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export WZH_TESTDATA="${WZH_TESTDATA:-$(cd "$(dirname "$0")/../.." && pwd)/shared/testdata}"
# Each argument writes files of its own (numbered in the order given), so that two filters of
# one benchmark keep both their results.
k=0
for spec in "$@"; do
  k=$((k + 1))
  name="${spec%%:*}"
  filter="${spec#*:}"
  [ "$filter" = "$spec" ] && filter="."
  for n in $SIZES; do
    echo "$name${filter:+ ($filter)} at $n" >&2
    result="$OUT/$(printf %03d "$k")-$name-$n"
    "${PIN[@]}" "$BIN/$name" --benchmark_filter="${filter}.*/${n}(/iterations:[0-9]+)?\$" --benchmark_repetitions="$RUNS" \
      --benchmark_out="$result.json" --benchmark_out_format=json >/dev/null 2>"$result.err" ||
      echo "$name at $n failed: $(tail -1 "$result.err")" >&2
  done
done
python3 - "$OUT" $SIZES <<'PYTHON'
import glob, json, re, sys
out, sizes = sys.argv[1], sys.argv[2:]
medians, cpu, counters = {}, {}, {}
skip = {"real_time", "cpu_time", "iterations", "repetitions", "repetition_index", "threads",
        "per_family_instance_index", "family_index", "time_unit", "items_per_second"}
kept = 0
for path in sorted(glob.glob(out + "/*.json")):
    try:
        runs = json.load(open(path))["benchmarks"]
    except (ValueError, KeyError):
        print("no results in " + path.rpartition("/")[2], file=sys.stderr)
        continue
    kept += 1
    # With one run of each there is no median: the run itself stands for it.
    single = not any(run.get("aggregate_name") == "median" for run in runs)
    for run in runs:
        if run.get("aggregate_name") != "median" and not (single and run.get("run_type") == "iteration"):
            continue
        name, _, size = re.sub(r"/iterations:\d+$", "", run["run_name"]).rpartition("/")
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[run.get("time_unit", "ns")]
        medians.setdefault(name, {})[size] = run["real_time"] * scale
        cpu.setdefault(name, {})[size] = run["cpu_time"] * scale
        if size == sizes[-1]:
            counters[name] = ", ".join("%s %.4g" % (k, v) for k, v in run.items()
                                       if isinstance(v, (int, float)) and not isinstance(v, bool) and k not in skip)
# Every result file read must show in the table: a run name met in two files stands once.
if kept and not medians:
    sys.exit("no benchmark results")
def shown(ms):
    return "%.3g ms" % ms if ms < 1000 else "%.3g s" % (ms / 1000)
def ratio(by_size):
    a, b = by_size.get(sizes[-2]), by_size.get(sizes[-1])
    return "%.2f" % ((b / int(sizes[-1])) / (a / int(sizes[-2]))) if a and b else ""
print("| command | " + " | ".join(sizes) + " | cost a person %s / %s (processor) | processor time at %s | counters at %s |"
      % (sizes[-1], sizes[-2], sizes[-1], sizes[-1]))
print("|---" * (len(sizes) + 4) + "|")
for name, by_size in medians.items():
    cells = [shown(by_size[s]) if s in by_size else "" for s in sizes]
    last = cpu[name].get(sizes[-1])
    print("| %s | %s | %s (%s) | %s | %s |" % (name, " | ".join(cells), ratio(by_size), ratio(cpu[name]),
                                               shown(last) if last else "", counters.get(name, "")))
PYTHON
