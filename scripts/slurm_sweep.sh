#!/usr/bin/env bash
# Runs a sweep of `fieldops autoplay` as a Slurm array job: task I (from 0) plays part I+1 of N
# equal parts of the seeds (`--shard I+1/N`) with as many jobs as the task has CPUs, and writes
# its mission log to OUT/part-I.jsonl. Once every task has ended (sbatch --wait) the parts are
# merged, in order, into OUT/missions.jsonl, the records one machine's sweep of the same seeds
# writes, and into OUT/report.html.
#
#   scripts/slurm_sweep.sh --tasks N --out DIR [--program FIELDOPS] [--cpus-per-task C]
#                          [--sbatch "MORE SBATCH OPTIONS"] -- AUTOPLAY-OPTIONS...
#
# AUTOPLAY-OPTIONS are autoplay's own, --seeds A..B among them (--data-dir, --missions,
# --campaign, ...); the script adds --shard, --jobs and --missions-out. OUT must be reachable
# from every node (a shared folder), and so must the program and the data folder.
# Exit status: 0 when every task and the merge succeeded, 1 otherwise, 2 for a usage error.
set -euo pipefail

usage() {
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

tasks=""
out=""
program="$(command -v fieldops || true)"
cpus=1
extra=""
while [ $# -gt 0 ]; do
  case "$1" in
    --tasks) tasks="${2:-}"; shift 2 ;;
    --out) out="${2:-}"; shift 2 ;;
    --program) program="${2:-}"; shift 2 ;;
    --cpus-per-task) cpus="${2:-}"; shift 2 ;;
    --sbatch) extra="${2:-}"; shift 2 ;;
    --) shift; break ;;
    -h|--help) usage ;;
    *) echo "slurm_sweep: unknown option '$1'" >&2; usage ;;
  esac
done
case "$tasks" in ''|*[!0-9]*|0) echo "slurm_sweep: --tasks needs a number of tasks, 1 or more" >&2; exit 2 ;; esac
case "$cpus" in ''|*[!0-9]*|0) echo "slurm_sweep: --cpus-per-task needs a number, 1 or more" >&2; exit 2 ;; esac
[ -n "$out" ] || { echo "slurm_sweep: --out DIR is needed" >&2; exit 2; }
[ -n "$program" ] && [ -x "$program" ] || { echo "slurm_sweep: no fieldops program (--program PATH)" >&2; exit 2; }
command -v sbatch >/dev/null || { echo "slurm_sweep: sbatch is not on PATH (Debian: slurm-wlm)" >&2; exit 2; }
for arg in "$@"; do
  case "$arg" in
    --shard|--shard=*|--jobs|--jobs=*|--missions-out|--missions-out=*)
      echo "slurm_sweep: $arg is the script's to set" >&2; exit 2 ;;
  esac
done

mkdir -p "$out"
out="$(cd "$out" && pwd)"
program="$(cd "$(dirname "$program")" && pwd)/$(basename "$program")"
rm -f "$out"/part-*.jsonl "$out"/task-*.log "$out"/missions.jsonl

# The task: its part of the seeds, its log, its summary line.
cat >"$out/task.sh" <<'TASK'
#!/bin/sh
part=$((SLURM_ARRAY_TASK_ID + 1))
exec "$FIELDOPS_PROGRAM" autoplay "$@" --shard "$part/$FIELDOPS_TASKS" --jobs "${SLURM_CPUS_PER_TASK:-1}" \
  --missions-out "$FIELDOPS_OUT/part-$SLURM_ARRAY_TASK_ID.jsonl" >"$FIELDOPS_OUT/summary-$SLURM_ARRAY_TASK_ID.json"
TASK
chmod +x "$out/task.sh"

echo "slurm_sweep: $tasks tasks of $cpus CPUs each, logs in $out" >&2
status=0
# shellcheck disable=SC2086  # $extra is a list of options
FIELDOPS_PROGRAM="$program" FIELDOPS_TASKS="$tasks" FIELDOPS_OUT="$out" \
  sbatch --wait --array="0-$((tasks - 1))" --cpus-per-task="$cpus" --job-name=fieldops-sweep \
    --output="$out/task-%a.log" --export=ALL $extra "$out/task.sh" "$@" >&2 || status=$?
if [ "$status" -ne 0 ]; then
  echo "slurm_sweep: the array job failed (sbatch exit $status); see $out/task-*.log" >&2
  exit 1
fi

parts=()
for ((i = 0; i < tasks; i++)); do
  [ -f "$out/part-$i.jsonl" ] || { echo "slurm_sweep: task $i left no mission log" >&2; exit 1; }
  parts+=("$out/part-$i.jsonl")
done
cat "${parts[@]}" >"$out/missions.jsonl"
"$program" report "${parts[@]}" --out "$out/report.html" >&2
echo "slurm_sweep: $(wc -l <"$out/missions.jsonl") missions in $out/missions.jsonl and $out/report.html" >&2
