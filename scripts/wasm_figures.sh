#!/usr/bin/env bash
# The WebAssembly build's figures: the cost of one mission second with 20 enemies in the wasm
# build (under node) next to the native one (BM_MissionSecond/20, bench preset), and the static
# site's first load as a static host sends it (gzip).
#
#   ./scripts/wasm_figures.sh [SITE_DIR]    # default build/site, built first when missing
set -euo pipefail
cd "$(dirname "$0")/.."
site=${1:-build/site}
jobs=${FIELDOPS_JOBS:-$(nproc)}
[ -f "$site/wasm/fieldops.wasm" ] || bash scripts/site.sh "$site"
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$jobs" --target fieldops_bench >/dev/null
native=$(build/bench/bench/fieldops_bench --benchmark_filter='BM_MissionSecond/20$' --benchmark_format=json \
  --benchmark_min_time=2 2>/dev/null | python3 -c 'import json,sys; b=json.load(sys.stdin)["benchmarks"][0]; print(b["real_time"])')
wasm=$(FIELDOPS_SITE="$site" node --input-type=module -e "
  import { loadWasmGame } from './web/tests/wasm_game.mjs';
  const game = await loadWasmGame(process.env.FIELDOPS_SITE);
  console.log(game.ccall('fo_mission_second_ms', 'number', ['number', 'number'], [20, 60]));
" | tail -1)
python3 - "$native" "$wasm" "$site" <<'PY'
import sys, pathlib, gzip, os
native, wasm, site = float(sys.argv[1]), float(sys.argv[2]), pathlib.Path(sys.argv[3])
print(f"one mission second, 20 enemies: native {native:.2f} ms, wasm (node) {wasm:.2f} ms: {wasm / native:.2f}x (goal at most 2x)")
packed = sum(len(p.read_bytes()) if p.suffix == '.png' else len(gzip.compress(p.read_bytes(), 9))
             for p in site.rglob('*') if p.is_file() and p.name != '.fieldops-site')
print(f"the site's first load: {packed / 1e6:.2f} MB compressed (gzip -9; goal at most 4 MB)")
print(f"load average: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
PY
