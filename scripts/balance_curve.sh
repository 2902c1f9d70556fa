#!/usr/bin/env bash
# The difficulty curve's check: the bot plays 60 seeds of a whole campaign as each player of
# src/content/data/players.json, every seed from a fresh game, a job per core; then the report
# draws every player's win rates under the curve written in src/content/data/curve.json and this
# prints, band by band of five levels, measured against written with the counts and PASS or FAIL
# (exit 1 on FAIL). Writes curve-PLAYER.jsonl (one line per mission) and curve.html here.
#   scripts/balance_curve.sh [--profile NAME]... [--seeds A..B] [--jobs N] [--content-dir DIR]
# Without --profile every player of players.json plays (weak, average, strong). --content-dir
# tries a changed copy of the data before it is built in. FIELDOPS names the program (default:
# the release build).
set -euo pipefail
fieldops=${FIELDOPS:-$(dirname "$0")/../build/release/src/app/fieldops}
profiles=()
seeds=1..60
jobs=$(nproc)
content=()
while [ $# -gt 0 ]; do
  case $1 in
    --profile) profiles+=("${2:?--profile needs a name}"); shift 2;;
    --seeds) seeds=${2:?--seeds needs A..B}; shift 2;;
    --jobs) jobs=${2:?--jobs needs a number}; shift 2;;
    --content-dir) content=(--content-dir "${2:?--content-dir needs a folder}"); shift 2;;
    *) echo "balance_curve.sh: unknown option $1" >&2; exit 2;;
  esac
done
[ ${#profiles[@]} -gt 0 ] || profiles=(weak average strong)
logs=()
# The machine's load beside each sweep's time: on a shared machine the time says little without it.
load() { cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo unknown; }
for profile in "${profiles[@]}"; do
  echo "balance_curve.sh: $profile, seeds $seeds, $jobs jobs, load average $(load)" >&2
  start=$SECONDS
  # A folder that does not exist: every seed starts a fresh game, and a sweep never creates it.
  "$fieldops" autoplay --data-dir /tmp/fieldops-curve-empty --seeds "$seeds" --missions 400 --campaign \
    --profile "$profile" --jobs "$jobs" --missions-out "curve-$profile.jsonl" "${content[@]}" >/dev/null
  echo "balance_curve.sh: $profile took $((SECONDS - start)) s, load average $(load)" >&2
  logs+=("curve-$profile.jsonl")
done
"$fieldops" report "${logs[@]}" --out curve.html --check-curve "${content[@]}"
