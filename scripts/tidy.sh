#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the sources of a
# configured build (default build/test), one compiler run per core
# (RH_TIDY_JOBS sets how many at once); any finding fails.
# By default it covers game/, app/ and tools/, where most changes land, to keep
# the test command's cost low on a two-core machine; RH_TIDY_ALL=1 adds engine/.
# In a unity build (RH_UNITY, the default) each batch of sources is checked in
# one run, as it is compiled: the headers are parsed and matched once per
# batch rather than once per file. Findings are kept to the sources, as when
# each is checked alone (not their headers, not the batch's own includes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/${1:-build/test}"
jobs="${RH_TIDY_JOBS:-$(nproc 2>/dev/null || echo 2)}"
dirs="game|app|tools"
if [ "${RH_TIDY_ALL:-0}" = "1" ]; then dirs="engine|$dirs"; fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: $build has no compile_commands.json; configure the build first" >&2
  exit 2
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The database's entries for those folders (their sources, and the batches
# made only of them), and the list of the sources findings are kept to.
python3 - "$build/compile_commands.json" "$work" "^$root/($dirs)/.*\\.cpp\$" <<'PY'
import json, re, sys
entries = json.load(open(sys.argv[1]))
wanted = re.compile(sys.argv[3])
kept, sources = [], []
for e in entries:
    f = e["file"]
    if "/Unity/unity_" in f:
        batch = re.findall(r'^#include "([^"]+)"', open(f).read(), re.M)
        if batch and all(wanted.match(s) for s in batch):
            kept.append(e)
            sources += batch
    elif wanted.match(f):
        kept.append(e)
        sources.append(f)
json.dump(kept, open(sys.argv[2] + "/compile_commands.json", "w"), indent=1)
json.dump([{"name": s} for s in sources], open(sys.argv[2] + "/sources.json", "w"))
PY
log="$work/log"
# The database holds GCC's warning options, which clang need not know.
if ! run-clang-tidy -p "$work" -j "$jobs" -quiet -extra-arg=-Wno-unknown-warning-option \
  -header-filter "^$root/($dirs)/.*\\.cpp\$" -line-filter "$(cat "$work/sources.json")" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | grep -v "^[0-9]* warnings generated" || cat "$log"
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "tidy: clean"
