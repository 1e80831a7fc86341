#!/usr/bin/env bash
# --help of every command-line program: it names the program, exits 0 with nothing on
# standard error, and its synopsis and its option lines name the same options (the lines
# come from the option table, the synopsis is written by hand), each line with its default.
# Usage: bash help.sh BIN_DIR SRC_DIR
set -u
BIN=$1
# velk-evolve-mpi starts as a single MPI process without mpirun; Open MPI refuses to run
# as root unless told.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"

programs="velk-sim velk-evolve"
[ -x "$BIN/velk-evolve-mpi" ] && programs="$programs velk-evolve-mpi"
for p in $programs; do
  # Under the sanitizers, Open MPI's allocations need whole stacks for the leak
  # suppressions to recognise them (scripts/lsan.supp); harmless otherwise.
  env_mpi=()
  [ "$p" = velk-evolve-mpi ] && env_mpi=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0")
  "${env_mpi[@]}" "$BIN/$p" --help >"$WORK/help" 2>"$WORK/err"
  check "$p --help exits 0" test $? -eq 0
  check "$p --help writes no error" test ! -s "$WORK/err"
  check "$p --help names $p" grep -q "^usage: $p " "$WORK/help"
  check "$p --help names no other program in its synopsis" \
    test -z "$(sed -n '1,/^$/p' "$WORK/help" | grep -Eo 'velk-[a-z-]+' | grep -vx -- "$p")"
  synopsis=$(sed -n '1,/^$/p' "$WORK/help" | grep -Eo -- '--[a-z-]+' | sort -u)
  described=$(grep -Eo -- '^  --[a-z-]+' "$WORK/help" | sed 's/^  //' | grep -vx -- --help | sort -u)
  check "$p: the synopsis names options" test -n "$synopsis"
  check "$p: the synopsis and the option lines name the same options" \
    test "$synopsis" = "$described"
  for opt in $described; do
    check "$p: $opt has its default" grep -Eq -- "^  $opt .*default" "$WORK/help"
  done
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
