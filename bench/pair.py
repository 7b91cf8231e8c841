#!/usr/bin/env python3
"""Runs one benchmark program of two builds in turn, pinned to one core, and prints
each figure's median over the rounds for both and their ratio.

    bench/pair.py --core 5 --rounds 7 /tmp/before/build/release build/release \\
        rh_bench_game 'Logic|Draw'

Taking turns round by round lets both builds see the same machine: on a shared,
busy machine read the ratio, not the absolute times."""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run(build, program, pattern, core, min_time, counters):
    exe = os.path.join(build, "bench", program)
    cmd = ["taskset", "-c", str(core), exe, "--benchmark_format=json", f"--benchmark_filter={pattern}"]
    if min_time:
        cmd.append(f"--benchmark_min_time={min_time}")
    env = dict(os.environ, RH_PICTURE_CACHE=os.environ.get("RH_PICTURE_CACHE", "off"))
    out = subprocess.run(cmd, check=True, capture_output=True, text=True, env=env).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        figures[b["name"]] = (b["real_time"], b["time_unit"])
        for c in counters:
            if c in b:
                figures[f'{b["name"]} {c}'] = (b[c], "")
    return figures


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("before")
    p.add_argument("after")
    p.add_argument("program")
    p.add_argument("pattern", nargs="?", default=".")
    p.add_argument("--core", type=int, default=0)
    p.add_argument("--rounds", type=int, default=5)
    p.add_argument("--min-time", default="")
    p.add_argument("--counter", action="append", default=[], help="a user counter to report as well")
    a = p.parse_args()
    seen = {"before": {}, "after": {}}
    for _ in range(a.rounds):
        for side in ("before", "after"):
            for name, value in run(getattr(a, side), a.program, a.pattern, a.core, a.min_time, a.counter).items():
                seen[side].setdefault(name, []).append(value)
    print(f"{'figure':60} {'before':>12} {'after':>12} {'after/before':>12}   (median of {a.rounds}, core {a.core})")
    for name, values in seen["before"].items():
        after = seen["after"].get(name)
        b = statistics.median(v for v, _ in values)
        unit = values[0][1]
        if not after:
            print(f"{name:60} {b:12.4g} {'-':>12}")
            continue
        f = statistics.median(v for v, _ in after)
        print(f"{name:60} {b:10.4g}{unit:>2} {f:10.4g}{unit:>2} {f / b if b else float('nan'):12.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
