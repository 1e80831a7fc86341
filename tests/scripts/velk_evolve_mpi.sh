#!/usr/bin/env bash
# velk-evolve-mpi with 1 and 3 processes on this machine: the same best scene, log (but its
# seconds) and report as velk-evolve with threads, for each algorithm on one island and on
# four, and for batches that leave short chunks; bad use exits 2 with nothing written.
# Usage: bash velk_evolve_mpi.sh BIN_DIR SRC_DIR
set -u
MPI=$1/velk-evolve-mpi
EVOLVE=$1/velk-evolve
WALKER=$2/presets/Walker.velk
if [ ! -x "$MPI" ]; then
  echo "velk-evolve-mpi was not built (no MPI found): nothing to compare"
  exit 0
fi
# mpirun refuses to start as root unless told; containers and CI often run as root.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# Shared-memory transport only: no network set-up on a single machine.
export OMPI_MCA_btl=self,vader OMPI_MCA_btl_vader_single_copy_mechanism=none
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"
seconds_cut() { cut -d, -f1-4 "$1"; }

# One island (ten generations of 16) and four (ten generations of 4 x 8, a migration after
# generation 10 of the last), on 1 and 3 processes.
one=(--steps 200 --budget 160 --population 16 --islands 1)
four=(--steps 200 --budget 320 --population 8 --islands 4)
for alg in gaco pso_gen random; do
  for size in one four; do
    declare -n sizes=$size
    args=("$WALKER" --goal walk --algorithm "$alg" --keep-height 0.3 --seed 5 "${sizes[@]}")
    "$EVOLVE" "${args[@]}" --threads 2 --out "$WORK/t.velk" --log "$WORK/t.csv" >"$WORK/t.json"
    for np in 1 3; do
      what="$alg, $size island(s), $np process(es)"
      mpirun --oversubscribe -np "$np" "$MPI" "${args[@]}" --threads 1 --out "$WORK/m.velk" \
        --log "$WORK/m.csv" >"$WORK/m.json" 2>"$WORK/m.err"
      check "$what: mpirun exits 0" test $? -eq 0
      check "$what: same best scene" cmp -s "$WORK/t.velk" "$WORK/m.velk"
      check "$what: same log" test "$(seconds_cut "$WORK/t.csv")" = "$(seconds_cut "$WORK/m.csv")"
      check "$what: same report" cmp -s "$WORK/t.json" "$WORK/m.json"
      check "$what: ten generations logged" test "$(wc -l <"$WORK/m.csv")" -eq 11
    done
    unset -n sizes
  done
done
# A batch smaller than the processes leaves some ranks an empty slice.
"$EVOLVE" "$WALKER" --goal jump --steps 50 --budget 8 --population 8 --islands 1 --out "$WORK/t.velk" >/dev/null
mpirun --oversubscribe -np 3 "$MPI" "$WALKER" --goal jump --steps 50 --budget 8 --population 8 \
  --islands 1 --threads 4 --out "$WORK/m.velk" >/dev/null 2>&1
check "uneven slices" cmp -s "$WORK/t.velk" "$WORK/m.velk"
# Batches of 50 over 3 one-thread processes: chunks of 16 and a last one of 2, handed out
# as ranks become free, so that some ranks score several chunks of a batch.
uneven=("$WALKER" --goal walk --steps 100 --budget 200 --population 50 --islands 1 --seed 3)
"$EVOLVE" "${uneven[@]}" --threads 3 --out "$WORK/t.velk" --log "$WORK/t.csv" >/dev/null
mpirun --oversubscribe -np 3 "$MPI" "${uneven[@]}" --threads 1 --out "$WORK/m.velk" \
  --log "$WORK/m.csv" >/dev/null 2>&1
check "uneven chunks: same best scene" cmp -s "$WORK/t.velk" "$WORK/m.velk"
check "uneven chunks: same log" test "$(seconds_cut "$WORK/t.csv")" = "$(seconds_cut "$WORK/m.csv")"

# Bad use: exit 2 from every rank, one line from rank 0, nothing written.
mkdir "$WORK/bad"
mpirun --oversubscribe -np 3 "$MPI" "$WALKER" --goal fly --out "$WORK/bad/o.velk" \
  >"$WORK/bad.out" 2>"$WORK/bad.err"
check "bad use exits 2" test $? -eq 2
check "bad use: one line" test "$(grep -c '^velk-evolve-mpi: ' "$WORK/bad.err")" -eq 1
check "bad use: nothing written" test -z "$(ls -A "$WORK/bad")" -a ! -s "$WORK/bad.out"
mpirun --oversubscribe -np 3 "$MPI" "$WORK/none.velk" --goal walk --out "$WORK/bad/o.velk" \
  >/dev/null 2>&1
check "missing input exits 2" test $? -eq 2

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
