#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over the sources of a
# configured build (default build/test), one file per core (RH_TIDY_JOBS sets
# how many at once); any finding fails.
# By default it covers game/, app/ and tools/, where most changes land, to keep
# the test command's cost low on a two-core machine; RH_TIDY_ALL=1 adds engine/.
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
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/($dirs)/.*\\.cpp\$" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | grep -v "^[0-9]* warnings generated" || cat "$log"
  echo "tidy: findings above (checks in .clang-tidy)" >&2
  exit 1
fi
echo "tidy: clean"
