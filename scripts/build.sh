#!/usr/bin/env bash
# Configures and builds one build folder: build.sh <folder> <build type> [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; type="$2"; shift 2
jobs="$(nproc 2>/dev/null || echo 2)"
mkdir -p "$root/$dir"
log="$root/$dir/configure.log"
cmake -S "$root" -B "$root/$dir" -DCMAKE_BUILD_TYPE="$type" "$@" > "$log" 2>&1 || { cat "$log"; exit 1; }
cmake --build "$root/$dir" -j "$jobs"
