#!/usr/bin/env bash
# A sweep through a real Slurm: a one-node cluster made here (munged, slurmctld and slurmd with
# their state in a temporary folder), a 4-task array job run by scripts/slurm_sweep.sh, and its
# merged records compared with the same sweep on this machine alone. Everything it started is
# stopped and removed at the end. Exit 77 (skipped), saying why, where no cluster can be made
# here: not root, no Slurm, or its daemons cannot run on this machine (a container without the
# rights they need); once the cluster runs, any fault of the sweep fails the test.
#
#   tests/e2e/slurm_sweep_test.sh FIELDOPS SLURM_SWEEP_SCRIPT
set -euo pipefail

fieldops="$1"
script="$2"

skip() {
  echo "skipped: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "a Slurm cluster of one's own needs root"
for tool in munged mungekey slurmctld slurmd sbatch scontrol sinfo; do
  command -v "$tool" >/dev/null || skip "$tool is missing (scripts/setup.sh installs slurm-wlm and munge)"
done

work="$(mktemp -d "${TMPDIR:-/tmp}/fieldops-slurm-XXXXXX")"
chmod 755 "$work"
pids=()
cleanup() {
  set +e
  if [ -n "${SLURM_CONF:-}" ]; then
    scancel --quiet --name=fieldops-sweep 2>/dev/null
  fi
  for f in "$work/slurmd.pid" "$work/slurmctld.pid" "$work/munge/munged.pid"; do
    [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null
  done
  sleep 1
  for f in "$work/slurmd.pid" "$work/slurmctld.pid" "$work/munge/munged.pid"; do
    [ -f "$f" ] && kill -9 "$(cat "$f")" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

logs() {
  for log in "$work"/*.log "$work"/munge/*.log "$work"/out/task-*.log; do
    [ -f "$log" ] && { echo "--- $log"; tail -n 30 "$log"; }
  done
}
fail() {
  echo "FAILED: $*"
  logs
  exit 1
}
# The cluster itself would not come up: a fact of this machine, not of the sweep.
no_cluster() {
  echo "skipped: no one-node Slurm cluster can run on this machine: $*"
  logs
  exit 77
}

# Two free ports for the controller and the node daemon.
read -r ctld_port node_port < <(python3 -c '
import socket
s = [socket.socket() for _ in range(2)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')

# munge: a key of its own and a socket in the folder.
mkdir -p "$work/munge" "$work/state" "$work/spool"
chmod 700 "$work/munge"
mungekey --create --keyfile="$work/munge/munge.key" >/dev/null 2>&1 ||
  dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 400 "$work/munge/munge.key"
munged --force --key-file="$work/munge/munge.key" --socket="$work/munge/munge.socket" \
  --pid-file="$work/munge/munged.pid" --log-file="$work/munge/munged.log" \
  --seed-file="$work/munge/munged.seed" || no_cluster "munged did not start"

node="$(hostname -s)"
cpus="$(nproc)"
export SLURM_CONF="$work/slurm.conf"
cat >"$SLURM_CONF" <<CONF
ClusterName=fieldopstest
SlurmctldHost=$node(127.0.0.1)
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$work/munge/munge.socket
SlurmctldPort=$ctld_port
SlurmdPort=$node_port
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
SchedulerType=sched/backfill
MpiDefault=none
ReturnToService=2
JobCompType=jobcomp/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
SlurmctldTimeout=30
SlurmdTimeout=30
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus State=UNKNOWN
PartitionName=fieldops Nodes=$node Default=YES MaxTime=INFINITE State=UP
CONF

slurmctld -f "$SLURM_CONF" -i || no_cluster "slurmctld did not start"
slurmd -f "$SLURM_CONF" || no_cluster "slurmd did not start"
ready=""
for _ in $(seq 1 150); do
  state="$(sinfo -h -N -o '%T' 2>/dev/null | head -n 1 || true)"
  case "$state" in idle*|mixed*|allocated*) ready=1; break ;; esac
  sleep 0.2
done
[ -n "$ready" ] || no_cluster "its node never became ready (state '${state:-none}')"

sweep=(--data-dir "$work/fresh" --seeds 1..9 --missions 2)
# Two CPUs per task: the four tasks run side by side on the one node.
bash "$script" --tasks 4 --cpus-per-task 2 --out "$work/out" --program "$fieldops" -- "${sweep[@]}" ||
  fail "the array job did not run through"
"$fieldops" autoplay "${sweep[@]}" --jobs 4 --missions-out "$work/local.jsonl" >/dev/null 2>"$work/local.log" ||
  fail "the local sweep failed"

[ "$(wc -l <"$work/local.jsonl")" -eq 18 ] || fail "the local sweep wrote $(wc -l <"$work/local.jsonl") records, not 18"
cmp "$work/out/missions.jsonl" "$work/local.jsonl" || fail "the merged records differ from the local sweep's"
# The report of the parts is the report of the whole, but for the names of the logs read.
"$fieldops" report "$work/local.jsonl" --out "$work/local.html" >/dev/null
strip() { sed -E 's/[0-9]+ missions from [0-9]+ logs?: [^<]*//' "$1"; }
cmp <(strip "$work/out/report.html") <(strip "$work/local.html") || fail "the merged report differs from the local one"
echo "a 4-task array job on a one-node Slurm gave the local sweep's 18 records, byte for byte"
