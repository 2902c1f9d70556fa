#!/usr/bin/env bash
# Builds the optimised benchmark preset, runs every benchmark once and prints one table of the
# figures against their goals, then the speed-up of an autoplay sweep over parallel jobs.
# Usage: scripts/perf_report.sh [extra benchmark flags]
# SWEEP_MISSIONS (default 20) sets the missions per seed of the sweep figure; SWEEP_SKIP=1 skips it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target fieldops_bench fieldops >/dev/null
out=$(mktemp)
sweep_dir=$(mktemp -d)
trap 'rm -rf "$out" "$sweep_dir"' EXIT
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

[ "${SWEEP_SKIP:-0}" = 1 ] && exit 0
# The sweep figure: the same seeds (one per core) from the same played save, once with one job and
# once with a job per core; missions per second from the summary's wall_seconds.
cores=$(nproc)
missions=${SWEEP_MISSIONS:-20}
fieldops=build/bench/src/app/fieldops
"$fieldops" autoplay --data-dir "$sweep_dir/save" --missions 20 --seed 1 >/dev/null 2>&1
sweep() {
  "$fieldops" autoplay --data-dir "$sweep_dir/save" --seeds "1..$cores" --missions "$missions" --jobs "$1" \
    --campaign 2>/dev/null | tail -n 1
}
one=$(sweep 1)
all=$(sweep "$cores")
python3 - "$cores" "$one" "$all" <<'PY'
import json, sys
cores = int(sys.argv[1])
one, every = json.loads(sys.argv[2]), json.loads(sys.argv[3])
rate = lambda s: s["missions"] / s["wall_seconds"]
speedup = rate(every) / rate(one)
print(f"\nautoplay sweep, {one['missions']} missions over {cores} seeds:")
print(f"  --jobs 1: {rate(one):8.1f} missions/s")
print(f"  --jobs {cores}: {rate(every):8.1f} missions/s")
print(f"  speed-up {speedup:.1f}x on {cores} cores (goal: near {cores})")
same = {k: v for k, v in one.items() if k != "wall_seconds"} == {k: v for k, v in every.items() if k != "wall_seconds"}
print(f"  same summary either way: {'yes' if same else 'NO'}")
PY
