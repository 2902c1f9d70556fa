#!/usr/bin/env bash
# Builds the optimised benchmark preset, runs every benchmark REPS times and prints one table of
# the medians against their goals; then the figures of whole runs: a single-seed campaign on disk
# (speed-up over real time), the flushes a committed mission costs (strace -c -f), and the
# speed-up of a sweep from one job to one per core, with its records compared byte for byte.
# The machine's load average is printed before and after: on a shared machine every time is
# longer than on an idle one (callgrind's instruction counts are the figure that load leaves
# alone).
#
# Usage: scripts/perf_report.sh [extra benchmark flags]
#   REPS (default 5)            repetitions of each benchmark and of the campaign run
#   CAMPAIGN_MISSIONS (200)     missions of the single-seed campaign
#   SWEEP_SEEDS (60), SWEEP_MISSIONS (100)   the sweep figure; SWEEP_SKIP=1 skips it
#   SWEEP_JOBS (the cores)      the sweep's jobs against one; fewer on a machine busy with other work,
#                               whose goal is then 90% of that many
#   JOBS (6)                    build jobs
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
reps=${REPS:-5}
cmake --preset bench >/dev/null
cmake --build --preset bench -j "${JOBS:-6}" --target fieldops_bench fieldops >/dev/null
out=$(mktemp)
# On disk, in the build folder: the campaign's saves are flushed as a player's are.
work=$(mktemp -d -p build/bench perf-XXXXXX)
trap 'rm -rf "$out" "$work"' EXIT
fieldops=build/bench/src/app/fieldops

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "load average before: $(load) on $(nproc) cores (a machine shared with other builds: figures are upper bounds)"

build/bench/bench/fieldops_bench --benchmark_format=json --benchmark_min_time=0.2 \
  --benchmark_repetitions="$reps" "$@" >"$out" 2>/dev/null
python3 - "$out" "$reps" <<'PY'
import json, sys
data = json.load(open(sys.argv[1]))
reps = int(sys.argv[2])
# name -> (goal text, check on (time in ns, counters))
goals = {
    "BM_EngineFrame/1000": ("< 20 us per frame, 0 allocs", lambda t, c: t < 20_000 and c.get("allocs/frame", 0) == 0),
    "BM_SaveLoadRound": ("<= 5 us per round", lambda t, c: t <= 5_000),
    "BM_MissionSecond/20": ("<= 0.32 ms per simulated second, 0 allocs",
                            lambda t, c: t <= 320_000 and c.get("allocs/second", 0) == 0),
    "BM_MissionSecond/160": ("<= 2.8 ms per simulated second", lambda t, c: t <= 2_800_000),
    "BM_PointerRoute/300": ("<= 2 us per press", lambda t, c: t <= 2_000),
    "BM_Startup": ("<= 5 ms", lambda t, c: t <= 5_000_000),
    "BM_AutoplayMission": (">= 5000x real time", lambda t, c: c.get("speedup", 0) >= 5000),
}
scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}
skip = ("name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
        "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "aggregate_name",
        "aggregate_unit")
rows = [b for b in data.get("benchmarks", [])
        if (b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median") or
        (reps <= 1 and b.get("run_type") != "aggregate")]
print(f"\nmedians of {reps} runs (CPU time; wall time beside it)")
print(f"{'benchmark':30} {'cpu':>10} {'wall':>10}  {'counters':44} goal")
for b in rows:
    name = b.get("run_name", b["name"])
    t = b["cpu_time"] * scale[b.get("time_unit", "ns")]
    wall = b["real_time"] * scale[b.get("time_unit", "ns")]
    counters = {k: v for k, v in b.items() if k not in skip}
    ctext = " ".join(f"{k}={v:g}" for k, v in counters.items())
    show = lambda x: f"{x/1e3:.2f} us" if x < 1e6 else f"{x/1e6:.3f} ms"
    goal, check = goals.get(name, ("", None))
    verdict = "" if check is None else ("met" if check(t, counters) else "MISSED")
    print(f"{name:30} {show(t):>10} {show(wall):>10}  {ctext[:44]:44} {goal} {verdict}")
ctx = data.get("context", {})
print(f"{ctx.get('date','')} on {ctx.get('num_cpus','?')} cores, {ctx.get('mhz_per_cpu','?')} MHz")
PY

# A single-seed campaign on disk, as a player's folder: simulated seconds per wall second.
missions=${CAMPAIGN_MISSIONS:-200}
runs=()
cpus=()
for ((i = 0; i < reps; i++)); do
  rm -rf "$work/campaign"
  # The run's CPU time too (user and system), which other work on the machine changes least.
  TIMEFORMAT='%3U %3S'
  { time "$fieldops" autoplay --data-dir "$work/campaign" --campaign --missions "$missions" --seed 1 2>/dev/null |
    tail -n 1 >"$work/run.json"; } 2>"$work/cpu.txt"
  runs+=("$(cat "$work/run.json")")
  cpus+=("$(awk '{print $1 + $2}' "$work/cpu.txt")")
done
python3 - "$missions" "${#runs[@]}" "${runs[@]}" "${cpus[@]}" <<'PY'
import json, statistics, sys
missions, n = sys.argv[1], int(sys.argv[2])
runs = [json.loads(r) for r in sys.argv[3:3 + n]]
speed = sorted(r["simulated_seconds"] / r["wall_seconds"] for r in runs)
print(f"\nautoplay --campaign --missions {missions}, one seed, on disk: median {statistics.median(speed):,.0f}x real time"
      f" ({len(runs)} runs: {', '.join(f'{s:,.0f}x' for s in speed)}; goal >= 5,000x"
      f" {'met' if statistics.median(speed) >= 5000 else 'MISSED'})")
cpu = sorted(r["simulated_seconds"] / float(c) for r, c in zip(runs, sys.argv[3 + n:]) if float(c) > 0)
if cpu:
    print(f"  by CPU time: median {statistics.median(cpu):,.0f}x ({', '.join(f'{s:,.0f}x' for s in cpu)})")
PY

# Flushes per committed mission, and none for a sweep's copies.
if command -v strace >/dev/null; then
  rm -rf "$work/campaign"
  strace -f -c -e trace=fsync,fdatasync,syncfs,sync,sync_file_range -o "$work/strace.txt" \
    "$fieldops" autoplay --data-dir "$work/campaign" --campaign --missions "$missions" --seed 1 >/dev/null 2>&1
  flushes=$(awk '$NF ~ /^(fsync|fdatasync|syncfs|sync|sync_file_range)$/ {n += $4} END {print n + 0}' "$work/strace.txt")
  strace -f -c -e trace=fsync,fdatasync,syncfs,sync,sync_file_range -o "$work/strace-sweep.txt" \
    "$fieldops" autoplay --data-dir "$work/campaign" --seeds 1..4 --jobs 4 --missions 5 >/dev/null 2>&1
  sweepFlushes=$(awk '$NF ~ /^(fsync|fdatasync|syncfs|sync|sync_file_range)$/ {n += $4} END {print n + 0}' \
    "$work/strace-sweep.txt")
  python3 - "$flushes" "$missions" "$sweepFlushes" <<'PY'
import sys
flushes, missions, sweep = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
per = flushes / missions
print(f"flushes (strace -c -f): {flushes} over {missions} committed missions, {per:.2f} per mission"
      f" (goal <= 3 {'met' if per <= 3 else 'MISSED'}); a sweep of 4 seeds x 5 missions: {sweep}"
      f" (goal 0 {'met' if sweep == 0 else 'MISSED'})")
PY
else
  echo "flushes: strace is not installed, not measured"
fi

if [ "${SWEEP_SKIP:-0}" != 1 ]; then
  # The sweep figure: the same seeds from a fresh game, once with one job and once with a job per
  # core; missions per second from the summaries' wall_seconds; the records compared.
  cores=${SWEEP_JOBS:-$(nproc)}
  seeds=${SWEEP_SEEDS:-60}
  sweepMissions=${SWEEP_MISSIONS:-100}
  sweep() {
    "$fieldops" autoplay --data-dir "$work/none" --seeds "1..$seeds" --missions "$sweepMissions" --jobs "$1" \
      --campaign --missions-out "$work/records-$1.jsonl" 2>/dev/null | tail -n 1
  }
  one=$(sweep 1)
  all=$(sweep "$cores")
  same=no
  cmp -s "$work/records-1.jsonl" "$work/records-$cores.jsonl" && same=yes
  python3 - "$cores" "$one" "$all" "$same" <<'PY'
import json, os, sys
cores = int(sys.argv[1])
one, every = json.loads(sys.argv[2]), json.loads(sys.argv[3])
rate = lambda s: s["missions"] / s["wall_seconds"]
speedup = rate(every) / rate(one)
print(f"\nautoplay sweep, {one['missions']} missions over {one.get('seeds', '?')} seeds:")
print(f"  --jobs 1: {rate(one):8.1f} missions/s")
print(f"  --jobs {cores}: {rate(every):8.1f} missions/s")
goal = 0.9 * cores  # 13.5x for 15 jobs on 15 cores
print(f"  speed-up {speedup:.1f}x with {cores} jobs on {os.cpu_count()} cores"
      f" (goal >= {goal:.1f}x {'met' if speedup >= goal else 'MISSED'})")
print(f"  records byte-identical either way: {sys.argv[4]}")
PY
fi
echo "load average after: $(load)"
