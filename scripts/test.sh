#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the widget tests on the offscreen
# platform, then the suites that need a real X display (ctest label UnderX) on a virtual X
# server with a window manager, as a desktop session gives them. Both parts always run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARVI_BUILD_DIR:-$here/build}"
"$here/scripts/setup.sh"
cd "$build"
status=0
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 -LE UnderX || status=1
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" "$here/scripts/with-window-manager.sh" \
  ctest --output-on-failure --timeout 300 -L UnderX --no-tests=error || status=1
exit "$status"
