#!/usr/bin/env bash
# Kills the game with SIGKILL at random moments while it clears stages on a
# continuing save, and after every kill checks what a next launch would find:
# the store opens whole, every record decodes, every clear reported in
# analytics has its stars and its gold (gold never goes back, and grows when
# the clears do).
#   scripts/killtest.sh [kills] [build dir]     (defaults: 100, build/test)
set -euo pipefail
kills=${1:-100}
build=${2:-build/test}
run="$build/tools/rh_kill_run"
check="$build/tools/rh_save_check"
for tool in "$run" "$check"; do
  [[ -x $tool ]] || { echo "killtest: $tool is not built (cmake --build $build)" >&2; exit 2; }
done
data=$(mktemp -d)
bin=$(mktemp -d)
trap 'rm -rf "$data" "$bin"' EXIT
# Copies, so that a rebuild while the test runs changes nothing under it.
cp "$run" "$check" "$bin/"
run="$bin/$(basename "$run")" check="$bin/$(basename "$check")"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
unreadable=0 lost=0 lastClears=0 lastGold=0
for ((i = 1; i <= kills; i++)); do
  "$run" --data-dir "$data" --seed "$i" > /dev/null 2>&1 &
  pid=$!
  # Anywhere from start-up to the middle of a later stage.
  sleep "$(awk -v s="$RANDOM" 'BEGIN { srand(s); printf "%.2f", 0.2 + rand() * 3 }')"
  kill -KILL "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  if ! out=$("$check" "$data"); then
    echo "kill $i: $out"
    [[ $out == *unreadable* ]] && unreadable=$((unreadable + 1)) || lost=$((lost + 1))
    continue
  fi
  read -r _ clears _ gold <<< "$out"
  if ((gold < lastGold || (clears > lastClears && gold <= lastGold))); then
    echo "kill $i: lost gold: clears $lastClears -> $clears, gold $lastGold -> $gold"
    lost=$((lost + 1))
  fi
  lastClears=$clears lastGold=$gold
done
echo "kills $kills, unreadable $unreadable, lost clears $lost (clears reported $lastClears, gold $lastGold)"
((unreadable == 0 && lost == 0))
