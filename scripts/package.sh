#!/usr/bin/env bash
# Builds the Debian package: a Release build installed under /usr, in
# build/package, packed by CPack's DEB generator into build/package/dist/.
# Its library dependencies are read off the binary by dpkg-shlibdeps.
# Install it with: apt-get install ./build/package/dist/rubberhook_*.deb
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
dir="$root/build/package"
jobs="${RH_JOBS:-$(nproc 2>/dev/null || echo 2)}"
mkdir -p "$dir"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DRH_WERROR=OFF -DRH_BUILD_TESTS=OFF -DRH_BUILD_BENCH=OFF > "$dir/configure.log" 2>&1 ||
  { cat "$dir/configure.log"; exit 1; }
cmake --build "$dir" -j "$jobs"
rm -rf "$dir/dist"
(cd "$dir" && cpack -G DEB > "$dir/cpack.log" 2>&1) || { cat "$dir/cpack.log"; exit 1; }
deb="$(ls "$dir"/dist/rubberhook_*.deb)"
echo "Built $deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
