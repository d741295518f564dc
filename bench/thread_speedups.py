#!/usr/bin/env python3
"""Prints, for every benchmark of Google Benchmark JSON files run on the engine's threads
("Filter/threads:N/4096x4096"), its speed-up over the same benchmark on one thread
("Filter/4096x4096") from the same files, from the minimum and the median over repetitions,
and its throughput against memcpy of the same size on one thread.

    python3 bench/thread_speedups.py cpu.json [more.json ...]   # the runs' repetitions pooled
"""
import os
import re
import statistics
import sys

from ratios import repetition_times


def main():
    paths = sys.argv[1:]
    if not paths or not all(os.path.isfile(path) for path in paths):
        sys.exit(__doc__)
    times = repetition_times(paths)
    print(f"  {'benchmark':44} {'one thread min/median':>22} {'N threads min/median':>21}"
          f" {'speed-up(min)':>13} {'(median)':>8} {'x memcpy(min)':>13}")
    for name in sorted(times):
        threaded = re.fullmatch(r"(.*)/threads:(\d+)/([^/]+)", name)
        if not threaded:
            continue
        filter_name, size = threaded.group(1), threaded.group(3)
        one, many = times.get(f"{filter_name}/{size}"), times[name]
        if not one:
            continue
        copy = times.get(f"memcpy/{size}")
        against_copy = f"{min(copy) / min(many):13.2f}" if copy else f"{'-':>13}"
        print(f"  {name:44} {min(one):10.2f} {statistics.median(one):10.2f}  {min(many):10.2f}"
              f" {statistics.median(many):10.2f} {min(one) / min(many):13.2f}"
              f" {statistics.median(one) / statistics.median(many):8.2f} {against_copy}")


if __name__ == "__main__":
    main()
