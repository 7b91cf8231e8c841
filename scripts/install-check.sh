#!/usr/bin/env bash
# Installs a build into a scratch prefix and plays from it, as a player or a
# packager would: install-check.sh <build dir> <version> <app id> <configured data dir> <source dir>.
# The installed tree must run with its own content only (the build tree's is
# never reached, even once the installed content is gone), run again after the
# whole prefix is moved, and hold the menu entry, every icon size, the
# metainfo and the manual page, the first two passing their validators.
set -euo pipefail
build="$1" version="$2" id="$3" configured="$4" source="$5"
unset RH_CONTENT_DIR
work="$(mktemp -d "${TMPDIR:-/tmp}/rh-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" || { cat "$work/install.log"; fail "install failed"; }

for f in bin/rubberhook share/rubberhook/Scene/Game.json "share/applications/$id.desktop" \
  "share/metainfo/$id.metainfo.xml" share/man/man6/rubberhook.6.gz "share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -s "$prefix/$f" ] || fail "the installed tree has no $f"
done
for size in 32 64 128 256 512; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [ -s "$icon" ] || fail "no ${size}px icon"
  # The PNG header holds the width and height, big-endian, at bytes 16 and 20.
  dims="$(od -An -tu1 -j16 -N8 "$icon" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')"
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}px icon is $dims"
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "the metainfo does not validate"; }
grep -q "Exec=rubberhook$" "$prefix/share/applications/$id.desktop" || fail "the menu entry does not start rubberhook"
zcat "$prefix/share/man/man6/rubberhook.6.gz" | grep -q 'content\\-dir' || fail "the manual page lacks the options"

# The program names no folder of the source tree to fall back on.
if grep -qaF "$source/content" "$prefix/bin/rubberhook"; then fail "the program has the source tree's content path built in"; fi
[ "$("$prefix/bin/rubberhook" --version)" = "rubberhook $version" ] || fail "--version is not rubberhook $version"

play() {  # play <program> <log>: a second of the game, headless, on a fresh data folder
  rm -rf "$work/data"
  "$1" --headless --seconds 1 --data-dir "$work/data" > "$2" 2>&1
}
play "$prefix/bin/rubberhook" "$work/run.log" || { cat "$work/run.log"; fail "the installed game did not run"; }
grep -q "content $prefix/share/rubberhook," "$work/run.log" || { cat "$work/run.log"; fail "it did not play from its own content"; }

# A content author's folder that holds no content is refused, not skipped over.
if RH_CONTENT_DIR="$work" "$prefix/bin/rubberhook" --headless --seconds 1 --data-dir "$work/data" > "$work/env.log" 2>&1; then
  fail "it ran with RH_CONTENT_DIR naming a folder without content"
fi
grep -q "holds no game content" "$work/env.log" || { cat "$work/env.log"; fail "no clear line for RH_CONTENT_DIR"; }

# A moved prefix still finds its content.
mv "$prefix" "$work/moved"
play "$work/moved/bin/rubberhook" "$work/moved.log" || { cat "$work/moved.log"; fail "the moved tree did not run"; }
grep -q "content $work/moved/share/rubberhook," "$work/moved.log" || fail "the moved tree did not play from its own content"

# With its content gone it says so and stops: the build tree's content is out of its reach.
# (Unless a real install at the configured prefix is there, which it rightly takes.)
[ -f "$configured/Scene/Game.json" ] && { echo "install check: $configured is installed; done"; exit 0; }
mv "$work/moved/share/rubberhook" "$work/content-away"
if play "$work/moved/bin/rubberhook" "$work/gone.log"; then fail "it ran without its content"; fi
grep -q "content was not found" "$work/gone.log" || { cat "$work/gone.log"; fail "no clear line for missing content"; }
echo "install check: the installed tree runs, moves, and holds its desktop files"
