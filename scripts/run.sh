#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program on the data folder data/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVI_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sin pantalla gráfica: se inicia en una pantalla virtual (Xvfb)."
  exec xvfb-run -a "$build/tarvi"
fi
exec "$build/tarvi"
