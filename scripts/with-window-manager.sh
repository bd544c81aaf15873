#!/usr/bin/env bash
# Runs a command on the X display in DISPLAY with a window manager (openbox) managing it, as a
# desktop session does: windows are activated and take the focus as they are there. Answers the
# command's exit status.
set -euo pipefail
[ -n "${DISPLAY:-}" ] || { echo "with-window-manager.sh: no DISPLAY" >&2; exit 2; }
ready="$(mktemp -d)"
trap 'rm -rf "$ready"' EXIT
openbox --sm-disable --startup "touch $ready/up" >"$ready/log" 2>&1 &
wm=$!
for _ in $(seq 200); do
  [ -e "$ready/up" ] && break
  kill -0 "$wm" 2>/dev/null || { cat "$ready/log" >&2; echo "with-window-manager.sh: openbox did not start" >&2; exit 2; }
  sleep 0.05
done
[ -e "$ready/up" ] || { echo "with-window-manager.sh: openbox did not come up" >&2; kill "$wm"; exit 2; }
status=0
"$@" || status=$?
kill "$wm" 2>/dev/null || true
wait "$wm" 2>/dev/null || true
exit "$status"
