#!/usr/bin/env bash
# Installs the Debian packages the game needs that are not installed yet.
# As root it runs apt-get; otherwise it prints the command to run and stops.
set -euo pipefail

PACKAGES=(
  g++ cmake make ninja-build lld pkg-config ccache clang-format clang-tidy
  libbox2d-dev libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  nlohmann-json3-dev libsqlite3-dev libssl-dev libglm-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-quicksand fonts-dejavu-core fonts-wqy-microhei
  xvfb xauth
  libfontconfig-dev help2man desktop-file-utils appstream dpkg-dev file
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "These packages are missing. Install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
