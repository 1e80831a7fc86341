#!/usr/bin/env bash
# The task suite from the outside: velk-task list and show (on the build's tasks folder,
# the source folder and a folder given), its bad use; velk-evolve --task: bad uses (exit 2,
# one line, nothing written), the same result as the task's scene made by hand with
# velk-course and given with --goal, --steps and --keep-height, velk-evolve-mpi alike on
# one and two ranks; and
# the stored baselines of tests/shared/task_baselines.txt, run again digit for digit.
# Usage: bash velk_task.sh BIN_DIR SRC_DIR
set -u
BIN=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"
TASK=$BIN/velk-task
EVOLVE=$BIN/velk-evolve
field() { grep -o "\"$1\":[^,}]*" | head -1 | cut -d: -f2; }

# velk-task: --help, list (sorted, five columns, the same in the build as in the source),
# show.
help=$("$TASK" --help)
check "velk-task --help" grep -q "^usage: velk-task list" <<<"$help"
check "velk-task -h" test "$("$TASK" -h)" = "$help"
"$TASK" list >"$WORK/list"
check "list exits 0" test $? -eq 0
check "list: at least 12 tasks" test "$(wc -l <"$WORK/list")" -ge 12
check "list: sorted by name" cmp -s <(cut -f1 "$WORK/list") <(cut -f1 "$WORK/list" | LC_ALL=C sort)
check "list: five columns each" test -z "$(awk -F'\t' 'NF != 5' "$WORK/list")"
check "list: 16 hex digits of hash" test -z "$(cut -f2 "$WORK/list" | grep -vxE '[0-9a-f]{16}')"
check "list: the default folder is the build's" cmp -s "$WORK/list" <("$TASK" list "$BIN/tasks")
check "list: the source's tasks are the build's" cmp -s "$WORK/list" <("$TASK" list "$SRC/tasks")
check "list names walker-stairs-up" grep -qxF "$(printf 'walker-stairs-up\t%s\tpresets/Walker.velk\tstairs-up seed 1 length 2000 difficulty 5\twalk' \
  "$(awk '$1 == "walker-stairs-up" { print $2 }' "$SRC/tests/shared/task_baselines.txt")")" "$WORK/list"
"$TASK" show walker-climb.task >"$WORK/show"
check "show exits 0" test $? -eq 0
check "show: the goal" grep -qx "goal climb" "$WORK/show"
check "show: the course" grep -qx "course stairs-up seed 1 length 2000 difficulty 5" "$WORK/show"
check "show: the keep height" grep -qx "keep-height 0.3" "$WORK/show"
check "show: the muscles" grep -qx "muscles inert" "$WORK/show"
check "show: a path as a bare name" cmp -s <(sed 1,2d "$WORK/show" | grep -v body-file) \
  <("$TASK" show "$SRC/tasks/walker-climb.task" | sed 1,2d | grep -v body-file)

# Bad use of velk-task: exit 2, one line, nothing on standard output.
bad() {  # bad PROGRAM EXPECTED-STATUS ARGS...
  local program=$1 status=$2 rc
  shift 2
  (cd "$WORK/bad" && "$program" "$@" >stdout 2>stderr)
  rc=$?
  [ "$rc" -eq "$status" ] && [ ! -s "$WORK/bad/stdout" ] && [ "$(wc -l <"$WORK/bad/stderr")" -eq 1 ] &&
    [ -z "$(ls -A "$WORK/bad" | grep -v '^std')" ]
}
mkdir "$WORK/bad"
check "velk-task without a command" bad "$TASK" 2
check "velk-task unknown command" bad "$TASK" 2 run
check "velk-task unknown option" bad "$TASK" 2 list --all
check "velk-task list of two folders" bad "$TASK" 2 list a b
check "velk-task list of no folder" bad "$TASK" 2 list "$WORK/none"
check "velk-task show of nothing" bad "$TASK" 2 show
check "velk-task show of a missing task" bad "$TASK" 1 show "$WORK/none.task"
printf 'velk-task 1\nbody presets/Walker.velk\n' >"$WORK/short.task"
check "velk-task show of a task without its muscles" bad "$TASK" 1 show "$WORK/short.task"
check "velk-task: the line says what is missing" grep -q "short.task: no muscles line" "$WORK/bad/stderr"

# Bad use of velk-evolve --task: exit 2, one line, nothing written.
T=$BIN/tasks/walker-stairs-up.task
O=$WORK/bad/out.velk
for args in "--task $T $SRC/presets/Walker.velk" "--task $T --goal walk" "--task $T --steps 10" \
  "--task $T --keep-height 0.3" "--task" "--task $WORK/none.task" "--task $WORK/short.task" \
  "--task - --budget 640"; do
  check "velk-evolve $args" bad "$EVOLVE" 2 $args --out "$O" --budget 640 --islands 1
done
check "velk-evolve --task names the clash" bad "$EVOLVE" 2 --goal jump --task "$T" --out "$O"
check "... in its line" grep -q "no --goal with it" "$WORK/bad/stderr"

# The task's scene by hand: the Walker with its muscles inert, the course added, searched
# with the task's trial given as options: the same scene and report.
awk 'BEGIN { RS = ";" } NF {
  if ($0 ~ /^L/ && $0 !~ /\|N0\|/) { sub(/\|S[0-9-]+\|/, "|S0|"); sub(/\|M[0-9-]+\|/, "|M0|") }
  printf "%s;", $0 }' "$SRC/presets/Walker.velk" >"$WORK/inert.velk"
"$BIN/velk-course" stairs-up "$WORK/inert.velk" --out "$WORK/course.velk"
search=(--budget 640 --islands 1 --threads 2)
"$EVOLVE" --task "$T" "${search[@]}" --out "$WORK/task.velk" >"$WORK/task.json"
check "velk-evolve --task exits 0" test $? -eq 0
"$EVOLVE" "$WORK/course.velk" --goal walk --steps 1000 --keep-height 0.3 "${search[@]}" \
  --out "$WORK/hand.velk" >"$WORK/hand.json"
check "--task: the scene of the options by hand" cmp -s "$WORK/task.velk" "$WORK/hand.velk"
check "--task: the report of the options by hand" cmp -s "$WORK/task.json" "$WORK/hand.json"
if [ -x "$BIN/velk-evolve-mpi" ]; then
  env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
    "$BIN/velk-evolve-mpi" --task "$T" "${search[@]}" --out "$WORK/mpi.velk" >"$WORK/mpi.json"
  check "velk-evolve-mpi --task: the same scene" cmp -s "$WORK/task.velk" "$WORK/mpi.velk"
  check "velk-evolve-mpi --task: the same report" cmp -s "$WORK/task.json" "$WORK/mpi.json"
  # Two ranks: the others get the task's trial from rank 0.
  if command -v mpirun >/dev/null; then
    env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0" \
      mpirun --oversubscribe -np 2 "$BIN/velk-evolve-mpi" --task "$T" --budget 640 --islands 1 \
      --threads 1 --out "$WORK/mpi2.velk" >"$WORK/mpi2.json"
    check "velk-evolve-mpi --task on two ranks: the same scene" cmp -s "$WORK/task.velk" "$WORK/mpi2.velk"
    check "velk-evolve-mpi --task on two ranks: the same report" cmp -s "$WORK/task.json" "$WORK/mpi2.json"
  fi
fi

# The stored baselines, every digit.
while read -r task hash algorithm seed score; do
  case $task in '#'* | '') continue ;; esac
  check "$task: hash $hash" test "$("$TASK" list | awk -F'\t' -v t="$task" '$1 == t { print $2 }')" = "$hash"
  got=$("$EVOLVE" --task "$BIN/tasks/$task.task" "${search[@]}" --seed "$seed" \
    --algorithm "$algorithm" --out /dev/null | field score)
  check "$task $algorithm seed $seed: score $score (got $got)" test "$got" = "$score"
done <"$SRC/tests/shared/task_baselines.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
