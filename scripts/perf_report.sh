#!/usr/bin/env bash
# Builds the optimised benchmark preset, runs every benchmark once and prints one table of the
# figures against their goals. Usage: scripts/perf_report.sh [extra benchmark flags]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target fieldops_bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
build/bench/bench/fieldops_bench --benchmark_format=json --benchmark_min_time=0.2 "$@" >"$out" 2>/dev/null
python3 - "$out" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
# name -> (goal text, check on (time in ns, counters))
goals = {
    "BM_EngineFrame/1000": ("< 20 us per frame, 0 allocs", lambda t, c: t < 20_000 and c.get("allocs/frame", 0) == 0),
    "BM_SaveLoadRound": ("<= 5 us per round", lambda t, c: t <= 5_000),
    "BM_MissionSecond/20": ("<= 1 ms per simulated second, 0 allocs", lambda t, c: t <= 1_000_000 and c.get("allocs/second", c.get("allocs", 0)) == 0),
    "BM_Startup": ("<= 5 ms", lambda t, c: t <= 5_000_000),
    "BM_AutoplayMission": (">= 1000x real time", lambda t, c: c.get("speedup", 0) >= 1000),
}
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
print(f"{'benchmark':34} {'time':>12}  {'counters':40} goal")
for b in data.get("benchmarks", []):
    if b.get("run_type") == "aggregate":
        continue
    name = b["name"]
    t = b["real_time"] * scale[b.get("time_unit", "ns")]
    counters = {k: v for k, v in b.items() if k not in (
        "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit")}
    ctext = " ".join(f"{k}={v:g}" for k, v in counters.items())
    shown = f"{t/1e3:.2f} us" if t < 1e6 else f"{t/1e6:.3f} ms"
    goal, check = goals.get(name, ("", None))
    verdict = "" if check is None else ("met" if check(t, counters) else "MISSED")
    print(f"{name:34} {shown:>12}  {ctext[:40]:40} {goal} {verdict}")
ctx = data.get("context", {})
print(f"\n{ctx.get('date','')} on {ctx.get('num_cpus','?')} cores, {ctx.get('mhz_per_cpu','?')} MHz")
PY
