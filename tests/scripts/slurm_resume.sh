#!/usr/bin/env bash
# The example Slurm job, examples/slurm/evolve.sbatch as shipped, on a Slurm cluster of
# this one machine started for this test alone: munged, slurmctld and slurmd with their
# own key, configuration, free ports, state and logs in a scratch folder, stopped by their
# process ids at the end (no system file or daemon is touched). The job runs
# velk-evolve-mpi on two processes; the USR1 that Slurm sends before the time limit (sent
# here with scancel --batch) stops it with a checkpoint, the job requeues itself, starts
# again once its start time is brought forward, resumes from the checkpoint and ends with
# the very best scene and log (but the seconds and rates) of an uninterrupted velk-evolve
# with threads. Skipped, saying so, where Slurm's or MUNGE's programs are missing
# (Debian: slurm-wlm, munge); every wait is bounded.
# Usage: bash slurm_resume.sh BIN_DIR SRC_DIR
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
JOB_SCRIPT=$SRC/examples/slurm/evolve.sbatch
export PATH=$PATH:/usr/sbin:/sbin  # the daemons
for program in munged slurmctld slurmd sbatch scontrol scancel sinfo; do
  if ! command -v "$program" >/dev/null; then
    echo "skipped: $program is missing (Debian: apt-get install slurm-wlm munge)"
    exit 0
  fi
done
if [ ! -x "$BIN/velk-evolve-mpi" ]; then
  echo "skipped: velk-evolve-mpi was not built (no MPI found)"
  exit 0
fi
source "$(dirname "$0")/lib/check.bash"
WORK=$(mktemp -d)
daemons=()  # process ids, stopped last first
job=""

# wait_until SECONDS WHAT COMMAND...: runs COMMAND every tenth of a second until it
# succeeds; fails, saying what it waited for, after SECONDS.
wait_until() {
  local tries=$(($1 * 10)) what=$2
  shift 2
  while ! "$@"; do
    tries=$((tries - 1))
    if [ "$tries" -le 0 ]; then
      echo "FAIL: no $what in time"
      return 1
    fi
    sleep 0.1
  done
}

# The field NAME of the job (JobState, Restarts, ExitCode, ...), as scontrol shows it.
job_field() {
  scontrol show job --oneliner "$job" 2>/dev/null | tr ' ' '\n' | sed -n "s/^$1=//p"
}
# Whether the job's state is one of STATE...
job_in() {
  local state
  state=$(job_field JobState)
  for wanted in "$@"; do [ "$state" = "$wanted" ] && return 0; done
  return 1
}
ENDED=(COMPLETED FAILED CANCELLED TIMEOUT NODE_FAIL OUT_OF_MEMORY BOOT_FAIL DEADLINE PREEMPTED)

process_ended() { ! kill -0 "$1" 2>/dev/null; }
# Stops the process PID: TERM, and KILL if it still runs five seconds later.
stop() {
  kill "$1" 2>/dev/null || return 0
  wait_until 5 "end of process $1" process_ended "$1" >/dev/null ||
    kill -KILL "$1" 2>/dev/null
  wait "$1" 2>/dev/null
}

# Shows the daemons' logs and the job's output, after a failure.
show_logs() {
  local f
  for f in "$WORK"/log/* "$WORK"/job/*.out; do
    [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }
  done
}

cleanup() {
  # A job still running (after a failure) is cancelled first, so that none of its
  # processes outlives slurmd.
  if [ -n "$job" ] && ! job_in "${ENDED[@]}" PENDING; then
    scancel "$job"
    wait_until 30 "end of the cancelled job" job_in "${ENDED[@]}"
  fi
  local i
  for ((i = ${#daemons[@]} - 1; i >= 0; i--)); do stop "${daemons[i]}"; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 1' TERM INT HUP

# A TCP port from 20000 to 32767, below the ephemeral ports of outgoing connections,
# that no socket of this machine uses and that is not BUT.
free_port() {
  local port
  for _ in $(seq 1 1000); do
    port=$((20000 + RANDOM % 12768))
    [ "$port" != "${1:-}" ] || continue
    grep -qi ":$(printf %04X "$port") " /proc/net/tcp /proc/net/tcp6 2>/dev/null || break
  done
  echo "$port"
}

# MUNGE, which Slurm's daemons and commands authenticate with: a key of its own and its
# socket in the scratch folder (--force: the scratch folder's parents are not its own).
start_munge() {
  mkdir -m 700 "$WORK/munge"
  dd if=/dev/urandom of="$WORK/munge/key" bs=1024 count=1 status=none
  chmod 400 "$WORK/munge/key"
  munged --foreground --force --socket="$WORK/munge/socket" --key-file="$WORK/munge/key" \
    --pid-file="$WORK/munge/pid" --log-file="$WORK/log/munged.log" \
    --seed-file="$WORK/munge/seed" 2>/dev/null &
  daemons+=($!)
  wait_until 10 "munged socket" test -S "$WORK/munge/socket"
}

# slurm.conf for one node, this machine with its CPUs as slurmd finds them, with root as
# the Slurm user (as the daemons run) and no cgroups: processes are tracked through their
# parents, tasks are not bound.
write_slurm_conf() {
  local host=$1 node ctld_port
  node=$(slurmd -C | head -n 1 | sed 's/ RealMemory=[0-9]*//')
  ctld_port=$(free_port)
  mkdir -p "$WORK/state" "$WORK/spool"
  cat >"$WORK/slurm.conf" <<EOF
ClusterName=velktest
SlurmctldHost=$host(127.0.0.1)
SlurmUser=root
SlurmdUser=root
SlurmctldPort=$ctld_port
SlurmdPort=$(free_port "$ctld_port")
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket=$WORK/munge/socket
StateSaveLocation=$WORK/state
SlurmdSpoolDir=$WORK/spool
SlurmctldPidFile=$WORK/slurmctld.pid
SlurmdPidFile=$WORK/slurmd.pid
SlurmctldLogFile=$WORK/log/slurmctld.log
SlurmdLogFile=$WORK/log/slurmd.log
MailProg=/bin/true
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
MpiDefault=none
ReturnToService=2
JobRequeue=1
$node NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=$host Default=YES MaxTime=INFINITE State=UP
EOF
}

node_idle() { test "$(sinfo -h -n "$1" -o %T 2>/dev/null)" = idle; }
# The cluster: munged, slurmctld and slurmd, up when the node is idle.
start_slurm() {
  local host
  host=$(hostname -s)
  mkdir "$WORK/log"
  start_munge || return 1
  write_slurm_conf "$host"
  export SLURM_CONF=$WORK/slurm.conf
  # In the foreground (-D), to be stopped by their process ids; they log to their files.
  slurmctld -D -f "$SLURM_CONF" >/dev/null 2>&1 &
  daemons+=($!)
  slurmd -D -f "$SLURM_CONF" -N "$host" >/dev/null 2>&1 &
  daemons+=($!)
  wait_until 30 "idle node" node_idle "$host"
}

if ! start_slurm; then
  show_logs
  exit 1
fi
echo "Slurm: $(sinfo -h -o '%P %a %D %T %N %c CPUs')"

# The search: trials short, generations many, so that the stop comes mid-run; a
# checkpoint every other generation.
search=(--goal walk --steps 2000 --population 16 --islands 4 --budget 19200 --seed 5)
mkdir "$WORK/threads" "$WORK/job"
timeout 120 "$BIN/velk-evolve" "$SRC/presets/Walker.velk" "${search[@]}" --threads 4 \
  --out "$WORK/threads/best.velk" --log "$WORK/threads/evolve.csv" >/dev/null
check "velk-evolve with threads exits 0" test $? -eq 0
generations=$(($(wc -l <"$WORK/threads/evolve.csv") - 1))
cp "$SRC/presets/Walker.velk" "$WORK/job/"

# mpirun refuses to start as root unless told; shared memory only between the processes.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
export OMPI_MCA_btl=self,vader OMPI_MCA_btl_vader_single_copy_mechanism=none
# The example, submitted from the job's folder (sbatch passes the environment on), on the
# one node: two processes in the place of its one task, each with a thread per CPU of
# the task (two).
submit() {
  (cd "$WORK/job" && PATH=$BIN:$PATH VELK_IN=Walker.velk VELK_OUT=best.velk \
    VELK_LOG=evolve.csv VELK_CHECKPOINT=evolve.checkpoint \
    VELK_SEARCH="${search[*]} --checkpoint-every 2" \
    VELK_MPIRUN="mpirun --oversubscribe --bind-to none -np 2" VELK_LIMIT=120 \
    sbatch --parsable --nodes=1 --cpus-per-task=2 "$JOB_SCRIPT")
}
# The job from its start to its end: the stop at the first checkpoint, the requeue (the
# generations logged by then in stopped_rows) and the second start.
after_second() { [ "$EPOCHSECONDS" -gt "$1" ]; }
checkpoint_or_end() { test -s "$WORK/job/evolve.checkpoint" || ! job_in RUNNING; }
run_job() {
  wait_until 30 "start of the job" job_in RUNNING "${ENDED[@]}" &&
    wait_until 60 "first checkpoint" checkpoint_or_end || return 1
  scancel --signal=USR1 --batch "$job"
  wait_until 60 "requeue of the stopped job" job_in PENDING "${ENDED[@]}" || return 1
  stopped_state="$(job_field JobState) $(job_field Restarts)"
  stopped_rows=$(($(wc -l <"$WORK/job/evolve.csv") - 1))
  # slurmd refuses to launch a job whose credential dates from the second in which it
  # killed the job's last start (its times are whole seconds): the start time is brought
  # forward once that second is over.
  local requeued=$EPOCHSECONDS
  wait_until 3 "next second" after_second "$requeued" || return 1
  scontrol update jobid="$job" starttime=now
  wait_until 120 "end of the job" job_in "${ENDED[@]}"
}
job=$(submit)
job=${job%%;*}
stopped_state="" stopped_rows=0
check "sbatch takes the job" test -n "$job"
[ -n "$job" ] && run_job
output=$WORK/job/velk-evolve-$job.out
check "the stopped job is back in the queue, once restarted" test "$stopped_state" = "PENDING 1"
check "stopped mid-run ($stopped_rows of $generations generations logged)" \
  test "$stopped_rows" -ge 1 -a "$stopped_rows" -lt "$generations"
check "the job completes" test "$(job_field JobState) $(job_field ExitCode)" = "COMPLETED 0:0"
check "its first start stops resumable" \
  test "$(grep -c 'stopped, resumable: evolve.checkpoint$' "$output")" -eq 1
check "its first start, a new search, stops with 3 and the second resumes and ends with 0" \
  test "$(grep -E '^(Start|velk-evolve-mpi ended)' "$output")" = "$(printf '%s\n' \
  "Start 1 of job $job: a new search" "velk-evolve-mpi ended with exit status 3" \
  "Start 2 of job $job: --resume evolve.checkpoint" "velk-evolve-mpi ended with exit status 0")"
check "the best scene of velk-evolve" cmp -s "$WORK/threads/best.velk" "$WORK/job/best.velk"
check "the log of velk-evolve" cmp -s <(cut -d, -f1-4 "$WORK/threads/evolve.csv") \
  <(cut -d, -f1-4 "$WORK/job/evolve.csv")
echo "The job: $stopped_rows of $generations generations logged when it stopped;" \
  "$(job_field JobState) after $(job_field RunTime) of its last start"
[ "$failed" -eq 0 ] || show_logs

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
