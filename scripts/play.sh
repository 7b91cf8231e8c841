#!/usr/bin/env bash
# Installs what is missing, builds the release build and starts the game.
# Options after the script name go to the game (see rubberhook --help).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build/release Release -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF
exec "$root/build/release/app/rubberhook" "$@"
