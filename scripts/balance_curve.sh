#!/usr/bin/env bash
# The difficulty curve's check: the bot plays 60 seeds of a whole campaign, each from a fresh game,
# a job per core, and the report draws it. Writes curve.jsonl (one line per mission) and
# curve.html in the current folder. The figures in the README come from this command; the curve
# itself is written down in src/content/data/README.md.
#   scripts/balance_curve.sh [--content-dir DIR]    (a changed copy of the data, not yet built in)
# FIELDOPS names the program (default: the release build).
set -euo pipefail
fieldops=${FIELDOPS:-$(dirname "$0")/../build/release/src/app/fieldops}
# A folder that does not exist: every seed starts a fresh game, and a sweep never creates it.
"$fieldops" autoplay --data-dir /tmp/fieldops-curve-empty --seeds 1..60 --missions 400 --campaign \
  --jobs "$(nproc)" --missions-out curve.jsonl "$@"
"$fieldops" report curve.jsonl --out curve.html
