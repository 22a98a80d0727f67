#!/usr/bin/env bash
# Two filters of one benchmark program given to scripts/bench-commands.sh: the table holds the
# results of both at every size.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="$(mktemp -d)"
trap 'rm -rf "$bin"' EXIT
cp "$here/bench_stub.py" "$bin/bench_stub"
chmod +x "$bin/bench_stub"
table="$(WZH_BENCH_SIZES="10 20" WZH_BENCH_RUNS=1 bash "$here/../../scripts/bench-commands.sh" "$bin" \
  bench_stub:BM_First bench_stub:BM_Second 2>/dev/null)"
echo "$table"
for name in BM_First BM_Second; do
  grep -q "^| $name | 2 ms | 2 ms | 0.50 (0.50) |" <<<"$table" || { echo "missing $name"; exit 1; }
done
