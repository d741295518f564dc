#!/usr/bin/env python3
"""Prints every benchmark of a Google Benchmark JSON file whose names end in the image size
("Filter/4096x4096", or "Filter/4096x4096/real_time" from benchmarks timed in real time)
as a ratio of throughput to a baseline of the same size ("memcpy" by default), from the
minimum and the median over repetitions.

    python3 bench/ratios.py cpu.json [baseline]
    python3 bench/ratios.py gl.json GlFilters/NoneFilter
"""
import json
import statistics
import sys
from collections import defaultdict


def main():
    path = sys.argv[1]
    baseline = sys.argv[2] if len(sys.argv) > 2 else "memcpy"
    with open(path) as f:
        data = json.load(f)
    times = defaultdict(list)
    for run in data["benchmarks"]:
        if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
            continue
        name = run["run_name"]
        if name.endswith("/real_time"):
            name = name[: -len("/real_time")]
        times[name].append(run["real_time"])
    sizes = {}
    for name in times:
        sizes.setdefault(name.rsplit("/", 1)[1], []).append(name)
    for size, names in sizes.items():
        base = times.get(baseline + "/" + size)
        if not base:
            continue
        base_min, base_median = min(base), statistics.median(base)
        print(f"{size}  ({baseline}: min {base_min:.3f}, median {base_median:.3f})")
        print(f"  {'benchmark':36} {'ratio(min)':>10} {'ratio(median)':>13}")
        for name in names:
            t = times[name]
            print(f"  {name.rsplit('/', 1)[0]:36} {base_min / min(t):10.3f} {base_median / statistics.median(t):13.3f}")


if __name__ == "__main__":
    main()
