#!/usr/bin/env bash
# Determinism across builds: the sanitizer build and the plain release build, given the same
# seed and the same save, must print the same autoplay summary (wall-clock seconds aside) and
# leave byte-identical save files.
#
#   scripts/determinism.sh [MISSIONS] [SEED]      (defaults 20 and 7)
#
# The save is made first (a few missions of the release build), so the comparison starts in
# mid-game, with coins to spend and levels open. Build folders: $FIELDOPS_SANITIZE_BUILD (default
# build/soak-sanitize) and $FIELDOPS_RELEASE_BUILD (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."

missions="${1:-20}"
seed="${2:-7}"
if ! [[ "$missions" =~ ^[0-9]+$ && "$seed" =~ ^[0-9]+$ ]] || [ "$missions" -lt 1 ]; then
  echo "usage: scripts/determinism.sh [MISSIONS] [SEED]" >&2
  exit 2
fi
sanitize_dir="${FIELDOPS_SANITIZE_BUILD:-build/soak-sanitize}"
release_dir="${FIELDOPS_RELEASE_BUILD:-build/release}"
jobs=$(nproc)

bash scripts/setup.sh
echo "== building (sanitizers: $sanitize_dir, release: $release_dir)"
cmake --preset test -B "$sanitize_dir" -DFIELDOPS_TESTS=OFF >/dev/null
cmake --build "$sanitize_dir" -j "$jobs" --target fieldops >/dev/null
cmake --preset release -B "$release_dir" >/dev/null
cmake --build "$release_dir" -j "$jobs" --target fieldops >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$release_dir/src/app/fieldops" autoplay --data-dir "$work/save" --missions 3 --seed 1 >/dev/null 2>"$work/save.err" || {
  echo "determinism: making the save failed:" >&2
  cat "$work/save.err" >&2
  exit 1
}
for build in sanitize release; do
  dir="$sanitize_dir"
  [ "$build" = release ] && dir="$release_dir"
  cp -r "$work/save" "$work/$build"
  echo "== $build build: $missions missions, seed $seed"
  ASAN_OPTIONS="detect_leaks=1" "$dir/src/app/fieldops" autoplay --data-dir "$work/$build" --missions "$missions" \
    --seed "$seed" >"$work/$build.out" 2>"$work/$build.err" || {
      echo "determinism: the $build run failed:" >&2
      tail -n 20 "$work/$build.err" >&2
      exit 1
    }
done

status=0
python3 - "$work/sanitize.out" "$work/release.out" <<'PY' || status=1
import json, sys
runs = []
for path in sys.argv[1:]:
    summary = json.loads(open(path).readline())
    wall = summary.pop("wall_seconds")
    runs.append((summary, wall))
(a, wall_a), (b, wall_b) = runs
print(f"   sanitizer build: {a['missions']} missions, {a['won']} won, {a['coins']} coins, {a['frames']} frames, {wall_a:.2f} s")
print(f"   release build:   {b['missions']} missions, {b['won']} won, {b['coins']} coins, {b['frames']} frames, {wall_b:.2f} s")
if a == b:
    print("   summaries identical (wall_seconds aside)")
    sys.exit(0)
for key in sorted(set(a) | set(b)):
    if a.get(key) != b.get(key):
        print(f"   DIFFERENT {key}: sanitizer {json.dumps(a.get(key))[:200]} / release {json.dumps(b.get(key))[:200]}")
sys.exit(1)
PY
for file in GlobalDataFile.file LevelDetailsFile.file WeaponDetailsFile.file prefs.txt; do
  if cmp -s "$work/sanitize/$file" "$work/release/$file"; then
    echo "   $file identical"
  else
    echo "   $file DIFFERENT"
    status=1
  fi
done
echo "== determinism across builds: $([ "$status" -eq 0 ] && echo identical || echo DIFFERENT)"
exit "$status"
