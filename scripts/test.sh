#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and runs every test;
# then builds again with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs the tests there too (RH_SKIP_SANITIZE=1 skips that second pass). The
# sources must match .clang-format first (scripts/check-format.sh --fix), and
# pass .clang-tidy after the first build (scripts/tidy.sh). A short kill test
# follows the first pass and a short soak the second.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Each step's start, and the seconds since the first, for reading a slow run's log.
started=$SECONDS
step() { echo "== $(date -u +%H:%M:%S) +$((SECONDS - started)) s: $*"; }
step "set-up"
"$root/scripts/setup.sh"
step "format check"
"$root/scripts/check-format.sh"
jobs="$(nproc 2>/dev/null || echo 2)"

run_suite() {
  local dir="$1"
  # Tests need no display or sound device; keep stray drivers from being tried.
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    ctest --test-dir "$root/$dir" --output-on-failure -j "$jobs"
}

step "build build/test"
"$root/scripts/build.sh" build/test RelWithDebInfo -DRH_WERROR=ON -DRH_BUILD_BENCH=ON -DRH_DEBUG_INFO=lines
step "suite build/test"
run_suite build/test
# The static checks the sources pass (.clang-tidy); RH_SKIP_TIDY=1 leaves them out.
if [ "${RH_SKIP_TIDY:-0}" != "1" ]; then step "tidy"; "$root/scripts/tidy.sh" build/test; fi
# A short kill test: the game killed at random moments keeps every clear it reported.
step "kill test"
"$root/scripts/killtest.sh" 20 build/test
# And over purchases, bonuses, visitors and rewards taken: the books balance after every kill.
"$root/scripts/killtest.sh" --flows 20 build/test

if [ "${RH_SKIP_SANITIZE:-0}" != "1" ]; then
  step "build build/sanitize"
  "$root/scripts/build.sh" build/sanitize Debug -DRH_WERROR=ON -DRH_SANITIZE=ON -DRH_BUILD_BENCH=OFF -DRH_DEBUG_INFO=lines
  step "suite build/sanitize"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_suite build/sanitize
  # A short sanitizer soak: random plays over random stages, random taps on every screen.
  step "soak"
  "$root/scripts/soak.sh" "${RH_SOAK_RUNS:-16}"
fi
step "done"
echo "All tests passed."
