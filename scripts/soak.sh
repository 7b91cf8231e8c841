#!/usr/bin/env bash
# Sanitizer soak: rh_soak's random plays (stage after stage of the stage
# table, random launches, random taps on whatever screen is up) in the
# AddressSanitizer + UndefinedBehaviorSanitizer build, split over the cores.
#
#   scripts/soak.sh [runs] [build dir]     (defaults: 200, build/sanitize)
#
# A run a sanitizer stops is counted, its report kept, and the soak goes on
# with the next run. RH_SOAK_SEED repeats a soak; RH_SOAK_JOBS sets the workers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-200}"
case "$runs" in '' | *[!0-9]*) echo "usage: scripts/soak.sh [runs] [build dir]" >&2; exit 2 ;; esac
build="${2:-build/sanitize}"
"$root/scripts/build.sh" "$build" Debug -DRH_WERROR=ON -DRH_SANITIZE=ON -DRH_BUILD_BENCH=OFF > "$root/$build.log" 2>&1 \
  || { tail -50 "$root/$build.log"; exit 1; }
soak="$root/$build/tools/rh_soak"
seed="${RH_SOAK_SEED:-$(( $(date +%s) % 100000 ))}"
jobs="${RH_SOAK_JOBS:-$(nproc 2>/dev/null || echo 2)}"
(( jobs > runs )) && jobs=$(( runs > 0 ? runs : 1 ))
out="$(mktemp -d "${TMPDIR:-/tmp}/rh-soak.XXXXXX")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"

# Worker w plays runs [from, to); after a stopped run it starts again past it.
worker() {
  local w="$1" from="$2" to="$3" reports=0 last
  while (( from < to )); do
    if "$soak" --seed "$seed" --first "$from" --runs $(( to - from )) > "$out/w$w.out" 2> "$out/w$w.err"; then
      cat "$out/w$w.out" >> "$out/w$w.all"
      break
    fi
    cat "$out/w$w.out" >> "$out/w$w.all"
    last=$(grep -o '^run [0-9]*' "$out/w$w.out" | tail -1 | grep -o '[0-9]*$' || echo "$from")
    reports=$(( reports + 1 ))
    { echo "== run $last (seed $seed): replay with $build/tools/rh_soak --seed $seed --first $last --runs 1"
      cat "$out/w$w.err"; } >> "$out/reports.txt"
    from=$(( last + 1 ))
  done
  echo "$reports" > "$out/w$w.reports"
}

start=$(date +%s)
per=$(( (runs + jobs - 1) / jobs ))
for ((w = 0; w < jobs; w++)); do
  from=$(( w * per )); to=$(( from + per > runs ? runs : from + per ))
  (( from < to )) && worker "$w" "$from" "$to" &
done
wait
reports=0 opened=0 launches=0 taps=0 played=0
for f in "$out"/w*.reports; do [ -e "$f" ] && reports=$(( reports + $(cat "$f") )); done
played=$(cat "$out"/w*.all 2>/dev/null | grep -c '^run ' || true)
while read -r _ _ l _ t; do
  opened=$((opened + 1)); launches=$((launches + l)); taps=$((taps + t))
done < <(cat "$out"/w*.all 2>/dev/null | grep '^  played: ' || true)
notopened=$(cat "$out"/w*.all 2>/dev/null | grep -c 'not opened' || true)
echo "soak seed $seed: runs $played (stages opened $opened, not opened $notopened), launches $launches, taps $taps, sanitizer reports $reports, $(( $(date +%s) - start )) s"
if (( reports > 0 || notopened > 0 )); then
  echo "reports and logs kept in $out"
  exit 1
fi
rm -rf "$out"
