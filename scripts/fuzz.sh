#!/usr/bin/env bash
# Builds the save decoder's libFuzzer target (fuzz preset, clang) and runs it for about SECONDS
# seconds, seeded with the shared save-file fixtures. Fails on any finding; the input that
# caused it is kept in the build folder's fuzz-findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${FIELDOPS_FUZZ_BUILD:-build/fuzz}
shared=${FIELDOPS_SHARED_DIR:-$(pwd)/../shared}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fieldops_fuzz_codec >/dev/null

# The fixtures are read-only and shared: the fuzzer grows its corpus in a folder of its own.
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$shared"/fixtures/save-files/*.bin "$shared"/fixtures/save-files/*.file "$corpus"/
findings="$build/fuzz-findings"
mkdir -p "$findings"

echo "fuzz: running fieldops_fuzz_codec for ${seconds}s" >&2
"$build/fuzz/fieldops_fuzz_codec" \
  -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict=fuzz/save_codec.dict -artifact_prefix="$findings/" -print_final_stats=1 \
  "$corpus" 2>"$build/fuzz.log" || {
  tail -n 60 "$build/fuzz.log" >&2
  echo "fuzz: finding kept in $findings" >&2
  exit 1
}
tail -n 12 "$build/fuzz.log" >&2
