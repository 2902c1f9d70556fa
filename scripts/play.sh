#!/usr/bin/env bash
# Sets everything up, builds the optimised game and starts it in this terminal.
# Arguments are passed to `fieldops play` (for example --data-dir DIR --seed N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
log=build/release-build.log
mkdir -p build
echo "Building fieldops (first time: a few minutes)..." >&2
if ! { cmake --preset release && cmake --build --preset release --target fieldops; } >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "play: the build failed; the whole log is in $log" >&2
  exit 1
fi
exec build/release/src/app/fieldops play "$@"
