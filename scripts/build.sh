#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> <build type> [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; type="$2"; shift 2
jobs="$(nproc 2>/dev/null || echo 2)"
mkdir -p "$root/$dir"
log="$root/$dir/configure.log"
# Ninja when it is there: it starts a module's sources before the modules it
# links are archived, where make waits target by target. A folder keeps the
# generator it was first configured with.
generator=()
if [ ! -f "$root/$dir/CMakeCache.txt" ] && command -v ninja > /dev/null; then generator=(-G Ninja); fi
cmake -S "$root" -B "$root/$dir" "${generator[@]}" -DCMAKE_BUILD_TYPE="$type" "$@" > "$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$root/$dir" -j "$jobs"
