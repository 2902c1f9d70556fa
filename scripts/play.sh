#!/usr/bin/env bash
# Sets everything up, builds the optimised game and starts it: by default `fieldops serve`,
# printing the page's address and opening it in the desktop's browser when there is one;
# with --terminal the game in this terminal (`fieldops play`).
# Other arguments are passed on (for example --data-dir DIR --seed N, or --port N for serve).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
if [ "${1:-}" = "--terminal" ]; then
  mode=play
  shift
fi
bash scripts/setup.sh
log=build/release-build.log
mkdir -p build
echo "Building fieldops (first time: a few minutes)..." >&2
if ! { cmake --preset release && cmake --build --preset release --target fieldops; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "play: the build failed; the whole log is in $log" >&2
  exit 1
fi
exe=build/release/src/app/fieldops
if [ "$mode" = play ]; then
  exec "$exe" play "$@"
fi

coproc SERVE { exec "$exe" serve "$@" </dev/null; }
serve_pid=$SERVE_PID
# Ctrl-C reaches the whole process group; a TERM or HUP for this script is handed on.
trap 'kill -TERM "$serve_pid" 2>/dev/null || true' TERM HUP
if ! read -r first <&"${SERVE[0]}"; then
  wait "$serve_pid" || exit $?
  exit 1
fi
echo "$first"
url=${first#serving }
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
  xdg-open "$url" >/dev/null 2>&1 || echo "play: open $url in a browser" >&2
else
  echo "play: open $url in a browser (Ctrl-C saves and quits)" >&2
fi
cat <&"${SERVE[0]}" &
status=0
wait "$serve_pid" || status=$?
exit "$status"
