#!/usr/bin/env bash
# Soaks the game under ASan and UBSan: random launches (and random taps on
# the screens after) over every stage of the stage table, each run its own
# process, and counts the runs that ended with a sanitizer report or a crash.
#   scripts/soak.sh [runs] [sanitizer build dir]    (defaults: 200, build/sanitize)
# The build dir is made with:
#   scripts/build.sh build/sanitize Debug -DRH_SANITIZE=ON -DRH_BUILD_BENCH=OFF
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs=${1:-200}
build=${2:-$root/build/sanitize}
tool="$build/tools/rh_soak_run"
[[ -x $tool ]] || { echo "soak: $tool is not built (cmake --build $build)" >&2; exit 2; }
# Mode and stage of every row of the stage table, in order.
mapfile -t stages < <(tail -n +2 "$root/content/Table/Table_Stage.csv" | tr -d '\r\357\273\277' |
  awk -F, 'NF >= 3 { count[$1]++; print $1 " " count[$1] }')
data=$(mktemp -d)
logs=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
bad=0
for ((i = 1; i <= runs; i++)); do
  read -r mode stage <<< "${stages[$(((i - 1) % ${#stages[@]}))]}"
  if ! "$tool" --data-dir "$data/run" --mode "$mode" --stage "$stage" --seed "$i" > "$logs/$i.log" 2>&1 ||
    grep -qE "runtime error|ERROR: (Address|Leak)Sanitizer" "$logs/$i.log"; then
    bad=$((bad + 1))
    echo "run $i (mode $mode stage $stage seed $i): see $logs/$i.log"
  else
    rm -f "$logs/$i.log"
  fi
done
echo "runs $runs over ${#stages[@]} stages, sanitizer reports or crashes $bad"
((bad == 0))
