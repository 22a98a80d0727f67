#!/usr/bin/env bash
# Times the file steps a user with a big family meets: opening the generated GEDCOM file by
# name, saving it as the program's own file and opening that, at 100 000 and a million persons.
# Each timed step runs in a process of its own after an untimed warm-up of the same step at
# 10 000 persons; every step and size runs WZH_BENCH_RUNS times (3), and one table gives the
# median, the spread of the runs around it (the largest distance of a run from the median), the
# minor page faults and the peak memory of the step, the system time of the whole process (where
# the clearing of fresh pages shows), the processor time of the step (less swayed by other work
# on the machine than the time on the clock) with its spread, and the cost a person at a million
# against that at 100 000. Beside them stands what one read from a random place in memory took
# on the machine around each process (before its pause and after it, read ns with its spread):
# the steps are bound by such reads, so when it moved as much as a step did, the machine moved
# and not the program.
# Last, for the own file open, how often it took the file's bytes from the file (the pages it
# mapped in against the file's size; 1.00x: each byte once).
# A first line says what fresh memory costs on this machine at the time (a virtual machine may
# charge far more for a page the host must first provide): a run is judged against it.
#
#   scripts/bench-files.sh           builds bench_program_files into build-bench first
#   scripts/bench-files.sh BIN_DIR   runs BIN_DIR/bench_program_files as it is, building nothing
#
#   WZH_BENCH_FILES  folder of the generated files and the saved own files, kept between runs
#                    (default ~/.cache/wurzelhain-bench)
#   WZH_BENCH_RUNS   runs of each step and size (default 3)
#   WZH_BENCH_CPUS   processor list for taskset (default: no binding)
#   WZH_BENCH_SIZES  sizes timed (default "100000 1000000"); the first is the ratio's base
#   WZH_BENCH_PAUSE  seconds to wait before each process (default 5): a virtual machine that
#                    reports freed memory to its host gives the pages of the process before back
#                    after a moment, and a step that starts sooner finds some of them still
#                    there, cheaper than fresh ones; after the wait every step starts alike.
#                    Before the wait the files saved are written out and the files the step
#                    opens are read into the system's file cache.
set -euo pipefail
BIN=""
if [ $# -gt 0 ]; then
  BIN="$(cd "$1" && pwd)"
  [ -x "$BIN/bench_program_files" ] || { echo "no bench_program_files in $BIN" >&2; exit 2; }
fi
cd "$(dirname "$0")/.."
FILES="${WZH_BENCH_FILES:-$HOME/.cache/wurzelhain-bench}"
RUNS="${WZH_BENCH_RUNS:-3}"
SIZES="${WZH_BENCH_SIZES:-100000 1000000}"
WARMUP=10000
GENERATOR="${WZH_TESTDATA:-$PWD/../shared/testdata}/../bench/gen_gedcom.py"

if [ -z "$BIN" ]; then
  WZH_BUILD_DIR=build-bench WZH_BUILD_TYPE=RelWithDebInfo WZH_BUILD_TARGET=bench_program_files \
    bash scripts/build.sh -DWZH_BUILD_TESTS=OFF -DWZH_BUILD_BENCH=ON
  BIN="$PWD/build-bench/bin"
fi

mkdir -p "$FILES"
for n in $WARMUP $SIZES; do
  if [ ! -s "$FILES/gen$n.ged" ]; then
    echo "generating $FILES/gen$n.ged" >&2
    python3 "$GENERATOR" -n "$n" -s 1 --eol lf -o "$FILES/gen$n.ged.part" 2>/dev/null
    mv "$FILES/gen$n.ged.part" "$FILES/gen$n.ged"
  fi
done

# The heap on huge pages, as the program starts itself.
export GLIBC_TUNABLES=glibc.malloc.hugetlb=1
export QT_QPA_PLATFORM=offscreen
export WZH_BENCH_FILES="$FILES" WZH_BENCH_ONCE=1
exec python3 - "$BIN/bench_program_files" "$RUNS" "$WARMUP" "${WZH_BENCH_CPUS:-}" \
  "${WZH_BENCH_PAUSE:-5}" $SIZES <<'EOF'
import json, os, statistics, subprocess, sys, tempfile, time

program, runs, warmup, cpus = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
files = os.environ["WZH_BENCH_FILES"]
pause = float(sys.argv[5])
sizes = [int(n) for n in sys.argv[6:]]
steps = [("BM_OpenGedcomByName", "GEDCOM open by name"),
         ("BM_SaveAsOwnFile", "save as own file"),
         ("BM_OpenOwnFileByName", "own file open by name")]

def pinned(command):
    """The command bound to the processors given to the steps, if any."""
    return ["taskset", "-c", cpus] + command if cpus else command

def median_spread(values):
    """The median and the largest distance of a value from it, in per cent of the median."""
    med = statistics.median(values)
    return med, max(abs(x - med) for x in values) / med * 100

def settle_files(step, n):
    """Writes what the steps before saved and reads the files this step opens, so that every
    run finds them in the system's file cache (as a file just saved or opened is): how fast
    the disk is, or whether the system dropped a file from its cache meanwhile, is not the
    program's."""
    os.sync()
    ending = ".wzh" if step == "BM_OpenOwnFileByName" else ".ged"
    for size in (warmup, n):
        with open(os.path.join(files, f"gen{size}{ending}"), "rb") as f:
            while f.read(1 << 24):
                pass

def machine_probe():
    """Nanoseconds one read from a random place in memory takes on the processors given to the
    steps (the program's own probe, in a process of its own): the file steps are bound by such
    reads, and this machine's swing between runs shows in it."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = pinned([program, "--benchmark_filter=^BM_MemoryProbe/",
                          f"--benchmark_out={out.name}", "--benchmark_out_format=json"])
        subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        return json.load(out)["benchmarks"][0]["ns_per_read"]

def run(step, n):
    """One process: the step at the warm-up size, then timed at n."""
    settle_files(step, n)
    probe_before = machine_probe()
    time.sleep(pause)
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = pinned([program, f"--benchmark_filter=^{step}/gen/({warmup}|{n})/",
                          f"--benchmark_out={out.name}", "--benchmark_out_format=json"])
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        errors = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = os.waitstatus_to_exitcode(status)
        if child.returncode != 0:
            sys.exit(f"{step} {n} failed ({child.returncode}): {errors.decode(errors='replace')}")
        result = [b for b in json.load(out)["benchmarks"] if b["name"].startswith(f"{step}/gen/{n}/")]
        if not result or result[0].get("error_occurred"):
            sys.exit(f"{step} {n}: {result[0].get('error_message') if result else 'no result'}")
        b = result[0]
        persons = b.get("persons") or n
        probe_after = machine_probe()
        return {"probe": (probe_before + probe_after) / 2,
                "seconds": b["real_time"] / 1000.0, "cpu": b["cpu_time"] / 1000.0, "faults": b["faults_pp"] * persons,
                "peak": b["peak_MB"], "process_peak": usage.ru_maxrss / 1024.0,
                "system": usage.ru_stime, "read": b.get("file_MB_read", 0) / b["file_MB"] if b.get("file_MB") else None}

def fresh_memory_seconds(megabytes=512):
    """Seconds to touch that much fresh memory a page at a time, scaled to a GiB; in a process
    of its own, as a child's peak memory starts from that of this one."""
    touch = ("import mmap, time\n"
             f"size = {megabytes} << 20\n"
             "block = mmap.mmap(-1, size)\n"
             "started = time.perf_counter()\n"
             "for offset in range(0, size, 4096):\n"
             "    block[offset] = 1\n"
             "print(time.perf_counter() - started)\n")
    return float(subprocess.check_output(pinned([sys.executable, "-c", touch]))) * 1024 / megabytes

print(f"fresh memory on this machine now: {fresh_memory_seconds():.2f} s a GiB", flush=True)

# Rounds of every step and size, so that a slow phase of the machine meets all of them alike.
results = {(s, n): [] for s, _ in steps for n in sizes}
for r in range(runs):
    for n in sizes:
        for step, _ in steps:
            m = run(step, n)
            results[(step, n)].append(m)
            print(f"run {r + 1} {step} {n}: {m['seconds']:.2f} s", file=sys.stderr, flush=True)

print(f"{'step':<24}{'persons':>9}{'median s':>10}{'spread':>8}{'runs s':>22}"
      f"{'us/person':>11}{'faults':>10}{'peak MB':>9}{'proc MB':>9}{'sys s':>7}{'cpu s':>7}{'spread':>8}"
      f"{'read ns':>9}{'spread':>8}{'file read':>10}")
def file_read(rs):
    """How often an open took the bytes of the file it opened (the most of its runs), if told."""
    reads = [m["read"] for m in rs if m["read"] is not None]
    return f"{max(reads):.2f}x" if reads else "-"

median = {}
for step, title in steps:
    for n in sizes:
        rs = results[(step, n)]
        secs = [m["seconds"] for m in rs]
        med, spread = median_spread(secs)
        median[(step, n)] = med
        cpu, cpu_spread = median_spread([m["cpu"] for m in rs])
        probe, probe_spread = median_spread([m["probe"] for m in rs])
        print(f"{title:<24}{n:>9}{med:>10.2f}{spread:>7.1f}%{' '.join(f'{x:.2f}' for x in secs):>22}"
              f"{med / n * 1e6:>11.2f}{statistics.median(m['faults'] for m in rs):>10.0f}"
              f"{max(m['peak'] for m in rs):>9.0f}{max(m['process_peak'] for m in rs):>9.0f}"
              f"{statistics.median(m['system'] for m in rs):>7.2f}{cpu:>7.2f}{cpu_spread:>7.1f}%"
              f"{probe:>9.0f}{probe_spread:>7.1f}%{file_read(rs):>10}")
if len(sizes) > 1:
    base, top = sizes[0], sizes[-1]
    print()
    for step, title in steps:
        ratio = (median[(step, top)] / top) / (median[(step, base)] / base)
        print(f"{title:<24} cost a person at {top} / at {base}: {ratio:.2f}")
EOF
