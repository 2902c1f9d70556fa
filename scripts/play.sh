#!/usr/bin/env bash
# Sets everything up, builds the optimised game and starts it in this terminal.
# Arguments are passed to `fieldops play` (for example --data-dir DIR --seed N).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target fieldops >/dev/null
exec build/release/src/app/fieldops play "$@"
