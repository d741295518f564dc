#!/usr/bin/env python3
"""Prints, for every benchmark of a Google Benchmark JSON file whose name holds "/OLD/",
the time of the same name with "/NEW/" in its place as a ratio to it, from the minimum and
the median over repetitions (run with --benchmark_repetitions=5 or more). With --cpu the
CPU time of the timing thread is read instead of the real time: on a loaded machine, with
llvmpipe drawing in that thread (LP_NUM_THREADS=0), it holds steadier.

    python3 bench/pair_ratios.py chain.json 1.0 0.5       # each look at 0.5 against 1.0
    python3 bench/pair_ratios.py chain.json single chain  # a chain against its single runs
    python3 bench/pair_ratios.py --cpu chain.json 1.0 0.5
"""
import json
import statistics
import sys
from collections import defaultdict


def times_by_name(path, key):
    with open(path) as f:
        data = json.load(f)
    times = defaultdict(list)
    aggregates = defaultdict(dict)
    for run in data["benchmarks"]:
        if run.get("error_occurred"):
            continue
        name = run["run_name"]
        if run.get("run_type", "iteration") == "iteration":
            times[name].append(run[key])
        else:
            aggregates[name][run["aggregate_name"]] = run[key]
    # Repetitions reported as aggregates only carry their min and median.
    result = {}
    for name in set(times) | set(aggregates):
        if times[name]:
            result[name] = (min(times[name]), statistics.median(times[name]))
        elif "min" in aggregates[name] and "median" in aggregates[name]:
            result[name] = (aggregates[name]["min"], aggregates[name]["median"])
    return result


def main():
    args = sys.argv[1:]
    key = "real_time"
    if args and args[0] == "--cpu":
        key = "cpu_time"
        args = args[1:]
    path, old, new = args
    times = times_by_name(path, key)
    print(f"  {'benchmark':56} {'ratio(min)':>10} {'ratio(median)':>13}")
    for name in sorted(times):
        if f"/{old}/" not in name:
            continue
        other = name.replace(f"/{old}/", f"/{new}/")
        if other not in times:
            continue
        (old_min, old_median), (new_min, new_median) = times[name], times[other]
        print(f"  {other:56} {new_min / old_min:10.3f} {new_median / old_median:13.3f}")


if __name__ == "__main__":
    main()
