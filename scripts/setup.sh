#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures and builds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVI_BUILD_DIR:-$here/build}"

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-translations-l10n libsqlcipher-dev libgmp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-crosextra-carlito fonts-wine fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool openbox poppler-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Instalando: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"
