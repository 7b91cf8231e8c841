#!/usr/bin/env bash
# Kill test: plays stage clears headless on one continuing save (the stored
# one-launch plans, stage after stage), kills the game with SIGKILL at a
# random moment of each run, and after each kill checks the data folder with
# rh_save_check: the store opens and passes its integrity check, every record
# decodes, and every clear analytics reported has its stars and its gold;
# and across kills, the save's gold never goes back.
#
#   scripts/killtest.sh [kills] [build dir]     (defaults: 100, build/test)
#   scripts/killtest.sh --flows [kills] [build dir]
#
# With --flows it kills rh_save_flows instead, which runs the save's money
# flows on the real game (clears that move the reward meter, the multiplied
# bonus, visitors, purchases, rewards taken), and checks after every kill
# that gold is what was earned less the prices of what is owned, that every
# bonus the player saw credited is in it, that no visitor paid twice and that
# the meter stands where the stored clears moved it.
#
# Half the kills fall anywhere in a run, half in the moments around the save
# of a clear, where a kill can do harm. A faulty folder is kept under the
# printed folder with the stage and the kill's delay, then the save starts
# afresh so one fault is counted once. RH_KILL_SEED repeats a sequence.
# The build is made when its programs are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
flows=""
if [ "${1:-}" = "--flows" ]; then flows=1; shift; fi
kills="${1:-100}"
case "$kills" in '' | *[!0-9]*) echo "usage: scripts/killtest.sh [kills] [build dir]" >&2; exit 2 ;; esac
build="${2:-build/test}"
game="$root/$build/app/rubberhook"
check="$root/$build/tools/rh_save_check"
driver="$root/$build/tools/rh_save_flows"
if [ ! -x "$game" ] || [ ! -x "$check" ] || [ ! -x "$driver" ]; then
  "$root/scripts/build.sh" "$build" RelWithDebInfo -DRH_WERROR=ON -DRH_BUILD_BENCH=ON > /dev/null
fi
seed="${RH_KILL_SEED:-$(( $(date +%s) % 32768 ))}"
RANDOM=$seed
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work="$(mktemp -d "${TMPDIR:-/tmp}/rh-killtest.XXXXXX")"
data="$work/data"
mkdir -p "$data" "$work/faults" "$work/bin"
# A player who answered the consent screen on an earlier run: no first-launch screen covers the stage.
answer_consent() { printf '{"consentStatus":"Granted"}\n' > "$1/consent.json"; }
answer_consent "$data"
# Copies, so that a rebuild while the test runs changes nothing under it.
cp "$game" "$check" "$driver" "$work/bin/"
ln -s "$root/content" "$work/bin/content"  # found beside the program, as in the build tree
game="$work/bin/rubberhook" check="$work/bin/rh_save_check" driver="$work/bin/rh_save_flows"

now_ms() { date +%s%3N; }

if [ -n "$flows" ]; then
  # An uncut run times the flows (the quickest of three).
  run_ms=""
  for probe_run in 1 2 3; do
    start=$(now_ms)
    "$driver" "$work/probe$probe_run" 1 > /dev/null 2>&1 || { echo "the flows failed on an uncut run" >&2; exit 1; }
    took=$(( $(now_ms) - start ))
    if [ -z "$run_ms" ] || (( took < run_ms )); then run_ms=$took; fi
  done
  echo "seed $seed; a flows run takes ${run_ms} ms; folder $work"
  cut=0 finished=0 unreadable=0 inconsistent=0
  for ((i = 1; cut < kills; i++)); do
    delay=$(( (RANDOM * 32768 + RANDOM) % (run_ms + 1) ))
    "$driver" "$data" "$((seed * 100003 + i))" > "$work/run.log" 2>&1 &
    pid=$!
    sleep "$(printf '%d.%03d' $(( delay / 1000 )) $(( delay % 1000 )))"
    if kill -KILL "$pid" 2> /dev/null; then cut=$((cut + 1)); else finished=$((finished + 1)); fi
    wait "$pid" 2> /dev/null || true
    set +e
    result="$("$check" "$data" "$root/content" --flows)"
    rc=$?
    set -e
    if [ "$rc" -ne 0 ]; then
      keep="$work/faults/$i-after-${delay}ms"
      cp -r "$data" "$keep"
      echo "kill $i (after $delay ms): $result" | tee "$keep/what.txt"
      [ "$rc" -eq 2 ] && unreadable=$((unreadable + 1)) || inconsistent=$((inconsistent + 1))
      rm -rf "$data"
      mkdir -p "$data"
    fi
    # A save that has cleared every stage starts again, so later kills still clear and buy.
    if grep -q 'clears 50 ' <<< "$result"; then rm -rf "$data"; mkdir -p "$data"; fi
  done
  echo "flows kills $cut (and $finished runs that ended first): unreadable $unreadable, inconsistent $inconsistent"
  [ "$unreadable" -eq 0 ] && [ "$inconsistent" -eq 0 ] || { echo "faults kept in $work/faults"; exit 1; }
  rm -rf "$work"
  exit 0
fi

# The one-launch plans: "mode stage angle" (angle in degrees, 0 up, 90 left).
mapfile -t plans < <(sed -n 's/^ *{\([0-9]*\), \([0-9]*\), "\([0-9]*\)"},.*/\1 \2 \3/p' "$root/tools/StagePlans.h")
[ "${#plans[@]}" -gt 0 ] || { echo "no stage plans found in tools/StagePlans.h" >&2; exit 1; }

# A drag from the joystick's centre the plan's way, far enough to launch.
script_for() {
  awk -v a="$1" 'BEGIN { r = 107; d = a * 3.14159265358979 / 180;
    printf "4 drag 0.5 0.75 %.4f %.4f 0.4\n12 quit\n", 0.5 - sin(d) * r / 540, 0.75 - cos(d) * r / 960 }'
}

# Uncut runs of the first plan time a run and the moment its clear is saved
# (the quickest of three: the first pays for cold caches).
read -r mode stage angle <<< "${plans[0]}"
script_for "$angle" > "$work/script"
run_ms="" clear_ms=""
for probe_run in 1 2 3; do
  probe="$work/probe$probe_run"
  mkdir -p "$probe"
  answer_consent "$probe"
  start=$(now_ms)
  "$game" --headless --data-dir "$probe" --stage "$mode-$stage" --script "$work/script" > "$work/probe.log" 2>&1 &
  pid=$!
  saved=""
  while kill -0 "$pid" 2> /dev/null; do
    if [ -z "$saved" ] && grep -q '"StageClear"' "$probe/analytics.jsonl" 2> /dev/null; then
      saved=$(( $(now_ms) - start ))
    fi
    sleep 0.005
  done
  wait "$pid" || { echo "the game failed on an uncut run:"; tail -20 "$work/probe.log"; exit 1; }
  took=$(( $(now_ms) - start ))
  # A quick run can save its clear and exit between two looks: the file still says so.
  if [ -z "$saved" ] && grep -q '"StageClear"' "$probe/analytics.jsonl" 2> /dev/null; then saved=$took; fi
  if [ -z "$saved" ]; then
    echo "stage $mode-$stage was not cleared by its plan on an uncut run; see $work/probe.log" >&2
    exit 1
  fi
  if [ -z "$run_ms" ] || (( took < run_ms )); then run_ms=$took; clear_ms=$saved; fi
done
echo "seed $seed; a run takes ${run_ms} ms, its clear is saved by ${clear_ms} ms; folder $work"

cut=0 finished=0 unreadable=0 lost=0 clears=0 earlier=0 last_gold=0
# Runs that end before their kill do not count as kills: go on until enough were cut short.
for ((i = 1; cut < kills; i++)); do
  read -r mode stage angle <<< "${plans[$(( (i - 1) % ${#plans[@]} ))]}"
  script_for "$angle" > "$work/script"
  if (( RANDOM % 2 )); then
    delay=$(( RANDOM * 32768 + RANDOM ))
    delay=$(( delay % (run_ms + 1) ))
  else
    lo=$(( clear_ms > 400 ? clear_ms - 400 : 0 ))
    delay=$(( lo + RANDOM % 600 ))
  fi
  "$game" --headless --data-dir "$data" --stage "$mode-$stage" --script "$work/script" > "$work/run.log" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $(( delay / 1000 )) $(( delay % 1000 )))"
  if kill -KILL "$pid" 2> /dev/null; then cut=$((cut + 1)); else finished=$((finished + 1)); fi
  wait "$pid" 2> /dev/null || true
  set +e
  result="$("$check" "$data" "$root/content")"
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    keep="$work/faults/$i-stage-$mode-$stage-after-${delay}ms"
    cp -r "$data" "$keep"
    cp "$work/script" "$work/run.log" "$keep/"
    echo "kill $i (stage $mode-$stage, after $delay ms): $result" | tee "$keep/what.txt"
    [ "$rc" -eq 2 ] && unreadable=$((unreadable + 1)) || lost=$((lost + 1))
    rm -rf "$data"
    mkdir -p "$data"
  fi
  # Across kills on one save, gold never goes back (nothing here spends it).
  gold=$(grep -o ' gold -\?[0-9]*' <<< "$result" | grep -o -- '-\?[0-9]*$' || echo 0)
  if [ "$rc" -eq 0 ] && (( gold < last_gold )); then
    keep="$work/faults/$i-stage-$mode-$stage-after-${delay}ms"
    cp -r "$data" "$keep"
    echo "kill $i (stage $mode-$stage, after $delay ms): gold went back from $last_gold to $gold" | tee "$keep/what.txt"
    lost=$((lost + 1))
    rc=1
    rm -rf "$data"
    mkdir -p "$data"
  fi
  last_gold=$(( rc == 0 ? gold : 0 ))
  now=$(grep -o 'clears [0-9]*' <<< "$result" | grep -o '[0-9]*' || echo 0)
  if [ "$rc" -ne 0 ]; then earlier=$((earlier + now)); now=0; fi
  clears=$((earlier + now))
done
echo "kills $cut (and $finished runs that ended first): unreadable $unreadable, lost clears $lost, clears reported $clears"
[ "$unreadable" -eq 0 ] && [ "$lost" -eq 0 ] || { echo "faults kept in $work/faults"; exit 1; }
rm -rf "$work"
