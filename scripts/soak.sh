#!/usr/bin/env bash
# The soak: long autoplay runs that show the game neither leaks nor grows.
#
#   scripts/soak.sh [MISSIONS]        (default 1000)
#
# 1. Builds `fieldops` with the address sanitizer (which includes the leak checker on Linux) and
#    the undefined-behaviour sanitizer, and lets the bot play MISSIONS missions from a fresh
#    folder: any sanitizer report, or a run that stops early, fails the soak.
# 2. In the plain release build, plays MISSIONS/10 and MISSIONS missions from fresh folders with
#    the same seed (so the long run replays the short one first) and prints the peak resident
#    memory of each and whether the long run's peak is within 10% of the short run's.
#
# Exit status 0 when both hold. Build folders: $FIELDOPS_SANITIZE_BUILD (default
# build/soak-sanitize) and $FIELDOPS_RELEASE_BUILD (default build/release); seed
# $FIELDOPS_SOAK_SEED (default 1). Not part of the per-commit suite: 1,000 missions take a while.
set -euo pipefail
cd "$(dirname "$0")/.."

missions="${1:-1000}"
if ! [[ "$missions" =~ ^[0-9]+$ ]] || [ "$missions" -lt 10 ]; then
  echo "usage: scripts/soak.sh [MISSIONS]   (a whole number, at least 10)" >&2
  exit 2
fi
short=$((missions / 10))
seed="${FIELDOPS_SOAK_SEED:-1}"
sanitize_dir="${FIELDOPS_SANITIZE_BUILD:-build/soak-sanitize}"
release_dir="${FIELDOPS_RELEASE_BUILD:-build/release}"
jobs=$(nproc)

bash scripts/setup.sh
if [ ! -x /usr/bin/time ]; then
  echo "soak: /usr/bin/time is needed for the peak memory (apt-get install time)" >&2
  exit 2
fi

echo "== building (sanitizers: $sanitize_dir, release: $release_dir)"
cmake --preset test -B "$sanitize_dir" -DFIELDOPS_TESTS=OFF >/dev/null
cmake --build "$sanitize_dir" -j "$jobs" --target fieldops >/dev/null
cmake --preset release -B "$release_dir" >/dev/null
cmake --build "$release_dir" -j "$jobs" --target fieldops >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# --- 1. sanitizers -------------------------------------------------------------------------
echo "== $missions missions under the address, leak and undefined-behaviour sanitizers (seed $seed)"
start=$(date +%s)
set +e
ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
  "$sanitize_dir/src/app/fieldops" autoplay --data-dir "$work/sanitize" --missions "$missions" --seed "$seed" \
  >"$work/sanitize.out" 2>"$work/sanitize.err"
code=$?
set -e
elapsed=$(( $(date +%s) - start ))
reports=$(grep -cE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Leak|UndefinedBehavior)Sanitizer" \
  "$work/sanitize.err" || true)
played=$(python3 -c 'import json,sys; print(json.loads(open(sys.argv[1]).readline())["missions"])' \
  "$work/sanitize.out" 2>/dev/null || echo "?")
echo "   exit $code, $played missions played in ${elapsed}s, $reports sanitizer reports"
python3 - "$work/sanitize.out" <<'PY' 2>/dev/null || true
import json, sys
s = json.loads(open(sys.argv[1]).readline())
print(f"   {s['won']} won, {s['lost']} lost, {s['frames']} frames, {s['simulated_seconds']:.0f} simulated seconds, "
      f"open levels {s['open_levels']}, {s['coins']} coins")
PY
if [ "$code" -ne 0 ] || [ "$reports" -ne 0 ] || [ "$played" != "$missions" ]; then
  echo "   FAILED; the end of its standard error:"
  tail -n 40 "$work/sanitize.err" | sed 's/^/   | /'
  status=1
else
  echo "   no report"
fi

# --- 2. peak memory in the release build ---------------------------------------------------
peak_of() {  # missions folder -> peak resident set size in KiB
  local n=$1 folder=$2
  /usr/bin/time -f "%M" -o "$work/time-$n" \
    "$release_dir/src/app/fieldops" autoplay --data-dir "$folder" --missions "$n" --seed "$seed" \
    >"$work/release-$n.out" 2>"$work/release-$n.err" || {
      echo "   the release run of $n missions failed:" >&2
      tail -n 20 "$work/release-$n.err" | sed 's/^/   | /' >&2
      return 1
    }
  tail -n 1 "$work/time-$n"
}
echo "== peak memory in the release build (seed $seed)"
peak_short=$(peak_of "$short" "$work/release-short") || status=1
peak_long=$(peak_of "$missions" "$work/release-long") || status=1
if [ -n "${peak_short:-}" ] && [ -n "${peak_long:-}" ]; then
  python3 - "$short" "$peak_short" "$missions" "$peak_long" <<'PY' || status=1
import sys
short, peak_short, long_, peak_long = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
growth = (peak_long - peak_short) / peak_short * 100.0
within = peak_long <= peak_short * 1.10
print(f"   peak after {short:>5} missions: {peak_short / 1024:8.1f} MiB ({peak_short} KiB)")
print(f"   peak after {long_:>5} missions: {peak_long / 1024:8.1f} MiB ({peak_long} KiB)")
print(f"   growth {growth:+.1f}%: {'within' if within else 'NOT within'} 10%")
sys.exit(0 if within else 1)
PY
fi

echo "== soak $([ "$status" -eq 0 ] && echo passed || echo FAILED) on $(nproc) cores, $(date -u +%Y-%m-%d)"
exit "$status"
