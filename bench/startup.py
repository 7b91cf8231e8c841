#!/usr/bin/env python3
"""Times the game's start as whole processes for two builds in turn, pinned to one core:
from exec to exit of `rubberhook --headless --seconds 0.8 --stage 1-1` (the lobby, the
loading overlay closing over it, and stage 1-1 placed at 0.75 s of game time and played
for its first frames), and prints the minimum and median of each and their ratio.

    bench/startup.py --core 3 --pairs 11 /tmp/before/build/release build/release
    bench/startup.py --cold ...     # every run starts with an empty picture cache
    bench/startup.py --args "--headless --seconds 0.1 --stage 1-1" ...   # the lobby's first frames

Each build gets its own data folder (a returning player's, with the day's stage proven)
and picture cache folder under one scratch folder, removed at the end. The warm figure
runs with the pictures cached by an earlier run; the cold one empties the cache first.
Taking turns run by run lets both builds see the same machine: read the ratio first."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def timed(cmd, env):
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed ({status})")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("before")
    p.add_argument("after")
    p.add_argument("--core", type=int, default=0)
    p.add_argument("--pairs", type=int, default=11)
    p.add_argument("--cold", action="store_true", help="empty the picture cache before every run")
    p.add_argument("--args", default="--headless --seconds 0.8 --stage 1-1", help="the game's options")
    a = p.parse_args()
    scratch = tempfile.mkdtemp(prefix="rubberhook-startup-")
    try:
        sides = {}
        for side in ("before", "after"):
            exe = os.path.join(getattr(a, side), "app", "rubberhook")
            data = os.path.join(scratch, side, "data")
            cache = os.path.join(scratch, side, "pictures")
            os.makedirs(data)
            with open(os.path.join(data, "consent.json"), "w") as f:
                f.write('{"consentStatus":"Granted"}\n')
            env = dict(os.environ, RH_PICTURE_CACHE=cache, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
            cmd = ["taskset", "-c", str(a.core), exe, "--data-dir", data] + a.args.split()
            # The lobby proves the day's stage once: let that and the first drawing happen here.
            subprocess.run([exe, "--data-dir", data, "--headless", "--screen", "lobby", "--seconds", "0.5"],
                           env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            sides[side] = (cmd, env, cache, [], [])
        for _ in range(a.pairs):
            for side in ("before", "after"):
                cmd, env, cache, walls, cpus = sides[side]
                if a.cold:
                    shutil.rmtree(cache, ignore_errors=True)
                wall, cpu = timed(cmd, env)
                walls.append(wall * 1000)
                cpus.append(cpu * 1000)
        kind = "cold picture cache" if a.cold else "warm picture cache"
        print(f"{a.args}, {kind}, {a.pairs} pairs on core {a.core}, ms")
        print(f"{'':8} {'wall min':>9} {'wall med':>9} {'cpu min':>9} {'cpu med':>9}")
        for side in ("before", "after"):
            _, _, _, walls, cpus = sides[side]
            print(f"{side:8} {min(walls):9.1f} {statistics.median(walls):9.1f} {min(cpus):9.1f} "
                  f"{statistics.median(cpus):9.1f}")
        wb, wa = sides["before"][3], sides["after"][3]
        ratios = [x / y for x, y in zip(wa, wb)]
        print(f"after/before wall, median of pairs: {statistics.median(ratios):.3f}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
