#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) into build/fuzz and runs each for the given
# seconds (default 60), starting from the seeds in fuzz/corpus/<target>/.
# Prints each target's runs and crashes; exits non-zero when any crashed.
# Inputs that crash are kept in build/fuzz/crashes/<target>/; replay one with
#   build/fuzz/fuzz/fuzz_<target> build/fuzz/crashes/<target>/<file>
# RH_FUZZ_TARGETS="csv record" picks targets; RH_FUZZ_LOG=1 shows log lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
case "$seconds" in '' | *[!0-9]*) echo "usage: scripts/fuzz.sh [seconds]" >&2; exit 2 ;; esac
targets=(${RH_FUZZ_TARGETS:-csv template record script picture})

"$root/scripts/setup.sh"
if ! command -v clang++ > /dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The fuzzers need clang. Install it with:"
    echo "  sudo apt-get install -y clang"
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang
fi

build=build/fuzz
jobs="$(nproc 2>/dev/null || echo 2)"
{ cmake -S "$root" -B "$root/$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DRH_BUILD_FUZZ=ON -DRH_SANITIZE=ON -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF &&
  cmake --build "$root/$build" -j "$jobs" --target "${targets[@]/#/fuzz_}"; } > "$root/$build.log" 2>&1 \
  || { tail -50 "$root/$build.log"; exit 1; }

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/fuzz/lsan.supp:print_suppressions=0}"
failed=0
printf '%-10s %12s %8s\n' target runs crashes
for t in "${targets[@]}"; do
  bin="$root/$build/fuzz/fuzz_$t"
  work="$root/$build/corpus/$t"
  crashes="$root/$build/crashes/$t"
  mkdir -p "$work" "$crashes"
  log="$root/$build/fuzz_$t.log"
  : > "$log"
  runs=0
  found=0
  left="$seconds"
  # libFuzzer stops at the first crash; go on with the time left so one
  # fault does not hide the next.
  while [ "$left" -gt 0 ]; do
    start=$(date +%s)
    set +e
    "$bin" -max_total_time="$left" -timeout="${RH_FUZZ_TIMEOUT:-25}" -rss_limit_mb=2560 -max_len=16384 -print_final_stats=1 \
      -artifact_prefix="$crashes/" "$work" "$root/fuzz/corpus/$t" >> "$log" 2>&1
    rc=$?
    set -e
    n=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
    # Each run of the binary appends its own final figure; sum them as we go.
    runs=$((runs + ${n:-0}))
    sed -i 's/stat::number_of_executed_units:/stat::counted_units:/' "$log"
    [ "$rc" -ne 0 ] && found=$((found + 1))
    left=$((left - ($(date +%s) - start)))
    [ "$rc" -eq 0 ] && break
  done
  printf '%-10s %12s %8s\n' "$t" "$runs" "$found"
  [ "$found" -gt 0 ] && failed=1
done
[ "$failed" -eq 0 ] || echo "Crashing inputs are in $build/crashes/; logs in $build/fuzz_<target>.log"
exit "$failed"
