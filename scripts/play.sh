#!/usr/bin/env bash
# Sets everything up, builds the optimised game and starts it: by default `fieldops serve`,
# printing the page's address and opening it in the desktop's browser when there is one;
# with --terminal the game in this terminal (`fieldops play`).
# Other arguments are passed on (for example --data-dir DIR --seed N, or --port N for serve).
# FIELDOPS_EXE=PATH plays that executable instead, without the setup and the build.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
if [ "${1:-}" = "--terminal" ]; then
  mode=play
  shift
fi
exe=${FIELDOPS_EXE:-}
if [ -z "$exe" ]; then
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
fi
if [ "$mode" = play ]; then
  exec "$exe" play "$@"
fi

coproc SERVE { exec "$exe" serve "$@" </dev/null; }
serve_pid=$SERVE_PID
# A coprocess's descriptors do not reach background jobs: its output on a descriptor of our own.
exec {serve_out}<&"${SERVE[0]}"
# Ctrl-C reaches the whole process group; an interrupt, TERM or HUP for this script alone is
# handed on, so the server never outlives it.
trap 'kill -TERM "$serve_pid" 2>/dev/null || true' INT TERM HUP
if ! read -r first <&"$serve_out"; then
  status=0
  wait "$serve_pid" || status=$?
  exit $(( status == 0 ? 1 : status ))
fi
# One line for each address serve answers on, all printed at once.
lines=("$first")
while read -r -t 0.5 line <&"$serve_out"; do
  lines+=("$line")
  [[ $line == serving\ * ]] || break
done
printf '%s\n' "${lines[@]}"
url=${first#serving }
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
  xdg-open "$url" >/dev/null 2>&1 || echo "play: open $url in a browser" >&2
else
  echo "play: open $url in a browser (Ctrl-C saves and quits)" >&2
fi
cat <&"$serve_out" &
# A trapped signal ends `wait` early while the server is still saving: wait again until it is gone.
while :; do
  status=0
  wait "$serve_pid" || status=$?
  kill -0 "$serve_pid" 2>/dev/null || break
done
exit "$status"
