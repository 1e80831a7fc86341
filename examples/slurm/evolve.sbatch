#!/bin/bash
# A long velk-evolve-mpi search as a Slurm job: one process per node, each with a thread
# per core. Two minutes before the job's time is up, Slurm signals the job; the search
# then stops after its last finished generation and leaves a checkpoint, and the job puts
# itself back in the queue, to go on from the checkpoint when it starts again. A search
# that ends within its time ends the job.
#
#   sbatch evolve.sbatch
#
# Set the nodes, cores and time below and the settings after them. Each setting can also
# come from the environment instead, e.g. VELK_IN=Jumper.velk sbatch evolve.sbatch; an
# sbatch option on the command line overrides the #SBATCH line (sbatch --nodes=8 ...).
# Submit from the folder that holds IN: the job runs there and writes its outputs there.
#
#SBATCH --job-name=velk-evolve
#SBATCH --nodes=4
#SBATCH --ntasks-per-node=1
#SBATCH --cpus-per-task=16
#SBATCH --time=12:00:00
#SBATCH --signal=B:USR1@120
#SBATCH --requeue
#SBATCH --open-mode=append
#SBATCH --output=velk-evolve-%j.out

IN=${VELK_IN:-Walker.velk}             # the body whose muscles are searched
OUT=${VELK_OUT:-best.velk}             # the best scene found
LOG=${VELK_LOG:-evolve.csv}            # one row per generation
CHECKPOINT=${VELK_CHECKPOINT:-evolve.checkpoint}  # where a stopped search goes on from
SEARCH=${VELK_SEARCH:---goal walk --keep-height 0.3 --budget 20000000}
MPIRUN=${VELK_MPIRUN:-mpirun --bind-to none}  # one process per task (per node)
LIMIT=${VELK_LIMIT:-718m}              # mpirun's own limit, a little under --time

# A checkpoint left by an earlier start of this job: go on from it.
resume=()
[ -e "$CHECKPOINT" ] && resume=(--resume "$CHECKPOINT")
echo "Start $((${SLURM_RESTART_COUNT:-0} + 1)) of job $SLURM_JOB_ID: ${resume[*]:-a new search}"

# mpirun runs in the background while the shell waits for it, since bash runs a trap only
# between commands: the trap hands Slurm's USR1 on to mpirun (timeout's child), which
# passes it to every process. timeout kills an mpirun that hangs, so that the job ends.
# shellcheck disable=SC2086  # MPIRUN and SEARCH are lists of words
timeout -s KILL "$LIMIT" $MPIRUN velk-evolve-mpi "$IN" $SEARCH \
  --threads "${SLURM_CPUS_PER_TASK:-1}" --out "$OUT" --log "$LOG" \
  --checkpoint "$CHECKPOINT" "${resume[@]}" &
run=$!
signalled=0
trap 'signalled=1; pkill -USR1 -P "$run"' USR1
wait "$run"
status=$?
while [ "$signalled" = 1 ]; do  # the trap cut the wait short: wait for mpirun's end
  signalled=0
  wait "$run"
  status=$?
done

echo "velk-evolve-mpi ended with exit status $status"
# 3: stopped with a checkpoint before the search was done; back to the queue.
[ "$status" -eq 3 ] && scontrol requeue "$SLURM_JOB_ID"
exit "$status"
