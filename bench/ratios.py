#!/usr/bin/env python3
"""Prints every benchmark of Google Benchmark JSON files whose names end in the image size
("Filter/4096x4096", or "Filter/4096x4096/real_time" from benchmarks timed in real time)
as a ratio of throughput to a baseline of the same size ("memcpy" by default), from the
minimum and the median over repetitions.

    python3 bench/ratios.py cpu.json [baseline]
    python3 bench/ratios.py gl.json GlFilters/NoneFilter
    python3 bench/ratios.py run1.json run2.json run3.json     # the runs' repetitions pooled

Several files of the same program on the same core pool their repetitions, so that the
minimum is the quietest of all of them. The baseline's spread (its median over its minimum)
is printed beside it: where the baseline shares a resource with other work (memcpy of an
image that sits in the shared L3 cache), a wide spread says its median moved with that work,
and the ratio from the minimum is the one to read.
"""
import json
import os
import statistics
import sys
from collections import defaultdict


def repetition_times(paths):
    times = defaultdict(list)
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for run in data["benchmarks"]:
            if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
                continue
            name = run["run_name"]
            if name.endswith("/real_time"):
                name = name[: -len("/real_time")]
            times[name].append(run["real_time"])
    return times


def main():
    paths = [arg for arg in sys.argv[1:] if os.path.isfile(arg)]
    others = [arg for arg in sys.argv[1:] if not os.path.isfile(arg)]
    missing = [arg for arg in others if arg.endswith(".json")]
    if missing:
        sys.exit(f"no such file: {', '.join(missing)}")
    if not paths or len(others) > 1:
        sys.exit(__doc__)
    baseline = others[0] if others else "memcpy"
    times = repetition_times(paths)
    sizes = {}
    for name in times:
        sizes.setdefault(name.rsplit("/", 1)[1], []).append(name)
    for size, names in sizes.items():
        base = times.get(baseline + "/" + size)
        if not base:
            continue
        base_min, base_median = min(base), statistics.median(base)
        print(
            f"{size}  ({baseline}: min {base_min:.3f}, median {base_median:.3f}, spread {base_median / base_min:.2f},"
            f" {len(base)} repetitions)"
        )
        print(f"  {'benchmark':36} {'ratio(min)':>10} {'ratio(median)':>13}")
        for name in names:
            t = times[name]
            print(f"  {name.rsplit('/', 1)[0]:36} {base_min / min(t):10.3f} {base_median / statistics.median(t):13.3f}")


if __name__ == "__main__":
    main()
