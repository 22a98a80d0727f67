#!/usr/bin/env python3
# Stands in for a benchmark program: writes one result, named after the filter's first word,
# for the size the filter asks for, as Google Benchmark's JSON output does.
import json, re, sys

args = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
match = re.match(r"(\w+)\.\*/(\d+)", args["benchmark_filter"])
name, size = match.group(1), match.group(2)
run = {"name": f"{name}/{size}_median", "run_name": f"{name}/{size}", "run_type": "aggregate",
       "aggregate_name": "median", "real_time": 2.0, "cpu_time": 1.0, "time_unit": "ms", "pairs": 7}
with open(args["benchmark_out"], "w") as out:
    json.dump({"benchmarks": [run]}, out)
