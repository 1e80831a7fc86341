#!/usr/bin/env bash
# velk-evolve's checkpoints: a search (of muscles or of bodies) stopped after a given
# generation, by SIGTERM, SIGINT or SIGUSR1, by a kill in the middle of a checkpoint's write,
# by a killed MPI process or by one that hangs (given up after --chunk-timeout), and
# resumed on other threads or processes, ends with the best scene, report and log (but its
# seconds) of the search never stopped; a checkpoint of other options or input, or a damaged
# one, is refused with nothing written.
# Usage: bash velk_evolve_resume.sh BIN_DIR SRC_DIR
set -u
EVOLVE=$1/velk-evolve
MPI=$1/velk-evolve-mpi
WALKER=$2/presets/Walker.velk
JUMPER=$2/presets/Jumper.velk
# mpirun refuses to start as root unless told; containers and CI often run as root.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1
# Shared-memory transport only: no network set-up on a single machine.
export OMPI_MCA_btl=self,vader OMPI_MCA_btl_vader_single_copy_mechanism=none
WORK=$(mktemp -d)
# Every group of checks and every search ends within its own bound: wait for them.
trap 'wait; rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"
shopt -s nullglob
seconds_cut() { cut -d, -f1-4 "$1"; }

algorithms=(pso_gen gaco random)
# Fifteen generations of 3 islands x 8: small enough for a table of stops.
small=("$WALKER" --goal walk --steps 100 --population 8 --islands 3 --budget 360 --seed 7)
# Searches of 50 and of 200 generations of 4 x 32, to be signalled in the middle of a
# generation. mpirun passes SIGTERM and SIGINT on only after a delay, and its processes
# must still be searching then: they run the long one trial by trial with the single step
# (--single-step: the same results, slower), and a resume goes on with the lanes.
medium=("$WALKER" --goal walk --steps 1000 --population 32 --islands 4 --budget 6400 --seed 3
  --algorithm pso_gen)
long=("$WALKER" --goal walk --steps 1000 --population 32 --islands 4 --budget 25600 --seed 3
  --algorithm pso_gen)
declare -A generations_of=([medium]=50 [long]=200)
# Eight generations of 8 bodies, each tuned with 32 trials, wheels and new links searched.
body=("$WALKER" --goal walk --steps 100 --body --population 8 --inner-budget 32 --budget 2048
  --new-links 35 --wheels --seed 7)
# Ten generations of 4 x 1000 short trials: much of the time goes to writing checkpoints.
writes=("$WALKER" --goal walk --steps 10 --population 1000 --islands 4 --budget 40000 --seed 3
  --algorithm pso_gen)

# The ways to run a search: velk-evolve on 1 or 8 threads, velk-evolve-mpi on 1 or 3
# processes of one thread, each under a bound.
runners=(threads1 threads8)
if [ -x "$MPI" ]; then
  runners+=(ranks1 ranks3)
else
  echo "velk-evolve-mpi was not built (no MPI found): its cases are left out"
fi
command_of() {  # command_of RUNNER: sets before and after, the words around a search's arguments
  case $1 in
    threads*) before=(timeout -s KILL 120 "$EVOLVE") after=(--threads "${1#threads}") ;;
    ranks*) before=(timeout -s KILL 120 mpirun --oversubscribe -np "${1#ranks}" "$MPI")
      after=(--threads 1) ;;
  esac
}
run_with() {  # run_with RUNNER ARGS...: the search in the foreground
  local before after
  command_of "$1"
  shift
  "${before[@]}" "$@" "${after[@]}"
}
# start_with RUNNER ARGS...: the search in the background; sets run (the pid to wait for) and
# target (the pid of velk-evolve or mpirun, which is sent the signals; empty if none came up).
start_with() {
  local before after name
  command_of "$1"
  shift
  "${before[@]}" "$@" "${after[@]}" &
  run=$!
  name=${before[4]##*/}
  target=
  for _ in $(seq 500); do
    target=$(pgrep -P "$run" -x "$name") && return 0
    sleep 0.01
  done
}
wait_for() {  # wait_for FILE: until FILE exists (false if the search ended or a minute passed)
  for _ in $(seq 3000); do
    [ -e "$1" ] && return 0
    kill -0 "$run" 2>/dev/null || return 1
    sleep 0.02
  done
  return 1
}
ends_within() {  # ends_within SECONDS: the background search ends in time
  for _ in $(seq $(($1 * 50))); do
    kill -0 "$run" 2>/dev/null || return 0
    sleep 0.02
  done
  return 1
}
only_files() {  # only_files DIR NAME...: DIR holds no file but the NAMEs (no temporary left)
  local dir=$1 entry
  shift
  # Globs rather than a program: the trials below call this between a search's writes.
  for entry in "$dir"/* "$dir"/.[!.]* "$dir"/..?*; do
    case " $* " in *" ${entry##*/} "*) ;; *) return 1 ;; esac
  done
}
generations_in() { "$EVOLVE" --status "$1" 2>/dev/null | sed -n 's/^generations //p'; }

# The searches never stopped, into $ref/NAME.velk, .json and .csv.
ref=$WORK/ref
mkdir "$ref"
straight() {  # straight NAME GENERATIONS RUNNER ARGS...
  local name=$1 generations=$2 runner=$3
  shift 3
  run_with "$runner" "$@" --out "$ref/$name.velk" --log "$ref/$name.csv" >"$ref/$name.json"
  check "the search $name never stopped ends" test $? -eq 0 -a -s "$ref/$name.json"
  check "the search $name logs $generations generations" \
    test "$(wc -l <"$ref/$name.csv")" -eq $((generations + 1))
}
for alg in "${algorithms[@]}"; do
  straight "small-$alg" 15 threads4 "${small[@]}" --algorithm "$alg"
done
for alg in "${algorithms[@]}"; do
  straight "body-$alg" 8 threads4 "${body[@]}" --algorithm "$alg"
done
straight medium "${generations_of[medium]}" threads4 "${medium[@]}"
straight long "${generations_of[long]}" threads4 "${long[@]}"
# The moments of the cut writes are drawn over the time this search takes as the trials run it.
start_ns=$(date +%s%N)
straight writes 10 threads1 "${writes[@]}" --checkpoint "$ref/writes.ck" --checkpoint-every 1
writes_ms=$((($(date +%s%N) - start_ns) / 1000000 + 1))

# same_as WHAT NAME PREFIX: PREFIX.velk, .json and .csv are those of the search NAME never stopped.
same_log() { [ -s "$2" ] && [ "$(seconds_cut "$1")" = "$(seconds_cut "$2")" ]; }
same_as() {
  check "$1: the best scene of the search never stopped" cmp -s "$ref/$2.velk" "$3.velk"
  check "$1: its report" cmp -s "$ref/$2.json" "$3.json"
  check "$1: its log" same_log "$ref/$2.csv" "$3.csv"
}
# holds CKPT NAME GENERATIONS: the checkpoint loads and holds GENERATIONS generations, with the
# evaluations and best score of that row of the log of the search NAME never stopped.
holds() {
  local status row
  status=$("$EVOLVE" --status "$1") || return 1
  row=$(sed -n "$(($3 + 1))p" "$ref/$2.csv")
  [ "$(sed -n 's/^generations //p' <<<"$status")" = "$3" ] &&
    [ "$(sed -n 's/^evaluations //p' <<<"$status")" = "$(cut -d, -f2 <<<"$row")" ] &&
    [ "$(sed -n 's/^best //p' <<<"$status")" = "$(cut -d, -f3 <<<"$row")" ]
}
log_so_far() {  # log_so_far LOG NAME GENERATIONS: the first rows of the log of the search NAME
  [ -s "$1" ] && [ "$(seconds_cut "$1")" = "$(seconds_cut "$ref/$2.csv" | head -n $(($3 + 1)))" ]
}
# kept_rows LOG RESUMED GENERATIONS: RESUMED goes on from the search that wrote LOG rather than
# starting anew: its first rows hold LOG's, with the seconds taken then.
kept_rows() {
  [ -s "$1" ] && [ "$(cut -d, -f1-5 "$1")" = "$(cut -d, -f1-5 "$2" | head -n $(($3 + 1)))" ]
}
stopped_as() {  # stopped_as WHAT PREFIX NAME GENERATIONS: a stop's message, checkpoint and log
  check "$1: says where its checkpoint is" grep -qF "stopped, resumable: $2.ck" "$2.err"
  check "$1: the checkpoint holds $4 generations" holds "$2.ck" "$3" "$4"
  check "$1: the log so far" log_so_far "$2.csv" "$3" "$4"
}

# Groups of checks run side by side in the background, each into its own file; collect shows
# them in the order they were started and adds up their counts.
JOBS=6
groups=()
group() {  # group TITLE FUNCTION ARGS...
  local out
  out=$WORK/group$(printf %03d ${#groups[@]})
  groups+=("$out")
  while [ "$(jobs -rp | wc -l)" -ge "$JOBS" ]; do wait -n; done
  (
    passed=0 failed=0
    echo "$1"
    shift
    "$@"
    echo "counts $passed $failed"
  ) >"$out.txt" 2>"$out.err" &
}
collect() {
  wait
  local out counts group_passed group_failed
  for out in "${groups[@]}"; do
    grep -v '^counts ' "$out.txt"
    counts=$(grep '^counts ' "$out.txt")
    if [ -z "$counts" ]; then
      echo "FAIL: the group ended early"
      failed=$((failed + 1))
      continue
    fi
    read -r _ group_passed group_failed <<<"$counts"
    passed=$((passed + group_passed))
    failed=$((failed + group_failed))
    [ "$group_failed" -eq 0 ] || sed 's/^/  stderr: /' "$out.err"
  done
  groups=()
}

# A search (small unless SEARCH says body) stopped by --stop-after LAST on one runner and
# resumed on another.
stop_and_resume() {  # stop_and_resume ALGORITHM STOPPER RESUMER LAST [SEARCH]
  local kind=${5:-small}
  local -n search=$kind
  local dir=$WORK/stop-$1-$2-$4${5:+-$5} what="$1 ${5:+$5 }stopped after generation $4 on $2, resumed on $3"
  mkdir "$dir"
  run_with "$2" "${search[@]}" --algorithm "$1" --stop-after "$4" --out "$dir/stop.velk" \
    --log "$dir/stop.csv" --checkpoint "$dir/stop.ck" >/dev/null 2>"$dir/stop.err"
  check "$what: exit 3 at the stop" test $? -eq 3
  stopped_as "$what" "$dir/stop" "$kind-$1" $(($4 + 1))
  run_with "$3" "${search[@]}" --algorithm "$1" --resume "$dir/stop.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: exit 0 at the end" test $? -eq 0
  same_as "$what" "$kind-$1" "$dir/end"
  check "$what: the rows before the stop as they were, seconds and all" \
    kept_rows "$dir/stop.csv" "$dir/end.csv" $(($4 + 1))
}
# Stopped after generation 0 on the first runner, after generation 4 on the second (resumed
# with a checkpoint of its own), then resumed to the end on the third.
stop_twice() {  # stop_twice ALGORITHM FIRST SECOND THIRD
  local dir=$WORK/twice-$1 what="$1 stopped on $2, on $3, ended on $4"
  local search=("${small[@]}" --algorithm "$1")
  mkdir "$dir"
  run_with "$2" "${search[@]}" --stop-after 0 --out "$dir/first.velk" --log "$dir/first.csv" \
    --checkpoint "$dir/first.ck" >/dev/null 2>"$dir/first.err"
  check "$what: exit 3 at the first stop" test $? -eq 3
  stopped_as "$what, first stop" "$dir/first" "small-$1" 1
  run_with "$3" "${search[@]}" --resume "$dir/first.ck" --stop-after 4 --out "$dir/second.velk" \
    --log "$dir/second.csv" --checkpoint "$dir/second.ck" >/dev/null 2>"$dir/second.err"
  check "$what: exit 3 at the second stop" test $? -eq 3
  stopped_as "$what, second stop" "$dir/second" "small-$1" 5
  run_with "$4" "${search[@]}" --resume "$dir/second.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: exit 0 at the end" test $? -eq 0
  same_as "$what" "small-$1" "$dir/end"
  check "$what: the rows before the second stop as they were, seconds and all" \
    kept_rows "$dir/second.csv" "$dir/end.csv" 5
  check "$what: the rows before the first stop as they were, seconds and all" \
    kept_rows "$dir/first.csv" "$dir/end.csv" 1
}

# The search NAME signalled once its first checkpoint is on disk, resumed on 4 threads.
signal_stop() {  # signal_stop RUNNER SIGNAL NAME
  local dir=$WORK/signal-$1-$2 what="SIG$2 to the $3 search on $1" rc generations allowed=3
  local -n chosen=$3
  local slower=()
  case $1 in ranks*) slower=(--single-step) ;; esac
  mkdir "$dir"
  start_with "$1" "${chosen[@]}" "${slower[@]}" --checkpoint "$dir/stop.ck" --checkpoint-every 1 \
    --out "$dir/stop.velk" --log "$dir/stop.csv" >"$dir/stop.json" 2>"$dir/stop.err"
  check "$what: a first checkpoint" wait_for "$dir/stop.ck"
  [ -n "$target" ] && kill -"$2" "$target"
  wait "$run"
  rc=$?
  # mpirun itself ends with 1 after SIGTERM or SIGINT, and with its processes' 3 after SIGUSR1.
  case $1:$2 in ranks*:TERM | ranks*:INT) allowed="1 3" ;; esac
  check "$what: exit $allowed (got $rc)" grep -qw "$rc" <<<"$allowed"
  generations=$(generations_in "$dir/stop.ck")
  check "$what: stopped before the end" test "${generations:-0}" -ge 1 -a \
    "${generations:-0}" -lt "${generations_of[$3]}"
  stopped_as "$what" "$dir/stop" "$3" "${generations:-0}"
  check "$what: no temporary file left" only_files "$dir" stop.ck stop.velk stop.csv stop.json \
    stop.err
  run_with threads4 "${chosen[@]}" --resume "$dir/stop.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: resumed, exit 0" test $? -eq 0
  same_as "$what, resumed" "$3" "$dir/end"
}
# SIGINT twice, GAP seconds apart: the second ends the search at once, whatever it was doing.
interrupt_twice() {  # interrupt_twice GAP
  local dir=$WORK/interrupt-$1 what="SIGINT twice, $1 s apart" rc
  mkdir "$dir"
  start_with threads1 "${writes[@]}" --checkpoint "$dir/stop.ck" --checkpoint-every 1 \
    --out "$dir/stop.velk" --log "$dir/stop.csv" >"$dir/stop.json" 2>"$dir/stop.err"
  check "$what: a first checkpoint" wait_for "$dir/stop.ck"
  if [ -n "$target" ]; then
    kill -INT "$target"
    sleep "$1"
    kill -INT "$target" 2>/dev/null
  fi
  wait "$run"
  rc=$?
  check "$what: killed by SIGINT or stopped (got $rc)" grep -qw "$rc" <<<"130 3"
  check "$what: the checkpoint on disk loads" "$EVOLVE" --status "$dir/stop.ck" >/dev/null
  run_with threads8 "${writes[@]}" --resume "$dir/stop.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: resumed, exit 0" test $? -eq 0
  same_as "$what, resumed" writes "$dir/end"
}

# One search that writes a checkpoint each generation, sent SIGNAL MS milliseconds after its
# start or, with WHEN "mid-write", at the first moment after that a temporary file is seen.
cut_write() {  # cut_write TRIAL SIGNAL MS WHEN
  local dir=$WORK/cut-$1 what="cut $1: SIG$2 at $3 ms, $4" rc temporary=
  local outputs=(cut.ck cut.velk cut.csv cut.json cut.err)
  mkdir "$dir"
  start_with threads1 "${writes[@]}" --checkpoint "$dir/cut.ck" --checkpoint-every 1 \
    --out "$dir/cut.velk" --log "$dir/cut.csv" >"$dir/cut.json" 2>"$dir/cut.err"
  check "$what: the search came up" test -n "$target"
  sleep "$(($3 / 1000)).$(printf %03d $(($3 % 1000)))"
  if [ "$4" = mid-write ]; then
    for _ in $(seq 100000); do
      only_files "$dir" "${outputs[@]}" || { temporary=1 && break; }
      kill -0 "$run" 2>/dev/null || break
    done
  fi
  kill -"$2" "$target" 2>/dev/null
  wait "$run"
  rc=$?
  check "$what: an exit the signal allows (got $rc)" grep -qw "$2:$rc" \
    <<<"TERM:3 TERM:143 TERM:0 KILL:137 KILL:0"
  outcomes+=("$2:$rc${temporary:+ with a temporary file seen}")
  [ "$2" = TERM ] && check "$what: no temporary file left" only_files "$dir" "${outputs[@]}"
  if [ "$rc" -eq 3 ]; then
    check "$what: says where its checkpoint is" grep -qF "stopped, resumable: $dir/cut.ck" \
      "$dir/cut.err"
    check "$what: a checkpoint" test -e "$dir/cut.ck"
  fi
  [ "$rc" -eq 0 ] && same_as "$what, not stopped" writes "$dir/cut"
  [ -e "$dir/cut.ck" ] || return 0
  check "$what: the checkpoint loads" "$EVOLVE" --status "$dir/cut.ck" >/dev/null
  run_with threads8 "${writes[@]}" --resume "$dir/cut.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: resumed, exit 0" test $? -eq 0
  same_as "$what, resumed" writes "$dir/end"
}
# Trials FIRST..LAST, by turns SIGTERM and SIGKILL, at a moment drawn from RANDOM seeded with
# SEED: in the first half of the search and at a write there, or anywhere in it.
cut_writes() {  # cut_writes FIRST LAST SEED
  local trial signal outcomes=()
  RANDOM=$3
  for trial in $(seq "$1" "$2"); do
    signal=KILL
    [ $((trial % 2)) -eq 1 ] && signal=TERM
    if [ $((trial % 4)) -lt 2 ]; then
      cut_write "$trial" "$signal" $((RANDOM % (writes_ms / 2))) mid-write
    else
      cut_write "$trial" "$signal" $((RANDOM % writes_ms)) anywhere
    fi
  done
  # How the trials ended: signal, exit status and whether a temporary file was there.
  printf '%s\n' "${outcomes[@]}" | sort | uniq -c | sed 's/^ */  /'
}

# The pid of a process of the background job other than rank 0's (the last one found).
other_rank() {
  local process victim=''
  for process in $(pgrep -P "${target:-0}" -x velk-evolve-mpi); do
    grep -qzx 'OMPI_COMM_WORLD_RANK=[1-9][0-9]*' "/proc/$process/environ" && victim=$process
  done
  echo "$victim"
}

# One of the three processes (not rank 0) killed mid-run: the job ends, the checkpoint resumes.
kill_a_process() {
  local dir=$WORK/killed-rank what="a process killed" victim generations
  mkdir "$dir"
  start_with ranks3 "${long[@]}" --single-step --checkpoint "$dir/stop.ck" --checkpoint-every 2 \
    --out "$dir/stop.velk" --log "$dir/stop.csv" >"$dir/stop.json" 2>"$dir/stop.err"
  check "$what: a first checkpoint" wait_for "$dir/stop.ck"
  sleep 0.2
  victim=$(other_rank)
  check "$what: a process other than rank 0 found" test -n "$victim"
  [ -n "$victim" ] && kill -KILL "$victim"
  check "$what: the job ends within a minute" ends_within 60
  wait "$run"
  check "$what: the job fails" test $? -ne 0
  generations=$(generations_in "$dir/stop.ck")
  check "$what: the checkpoint loads, from before the end" test "${generations:-0}" -ge 1 -a \
    "${generations:-0}" -lt "${generations_of[long]}"
  run_with threads4 "${long[@]}" --resume "$dir/stop.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: resumed, exit 0" test $? -eq 0
  same_as "$what, resumed" long "$dir/end"
}

# One of the three processes (not rank 0) stopped (SIGSTOP) mid-run, alive but silent: rank
# 0 gives it up after --chunk-timeout, writes the checkpoint and ends the job.
hang_a_process() {
  local dir=$WORK/hung-rank what="a process that hangs" victim
  mkdir "$dir"
  start_with ranks3 "${long[@]}" --chunk-timeout 2 --checkpoint "$dir/stop.ck" \
    --checkpoint-every 2 --out "$dir/stop.velk" --log "$dir/stop.csv" >"$dir/stop.json" \
    2>"$dir/stop.err"
  check "$what: a first checkpoint" wait_for "$dir/stop.ck"
  victim=$(other_rank)
  check "$what: a process other than rank 0 found" test -n "$victim"
  [ -n "$victim" ] && kill -STOP "$victim"
  check "$what: the job ends within a minute" ends_within 60
  wait "$run"
  check "$what: the job ends with status 3" test $? -eq 3
  check "$what: says which process it gave up" grep -q "sent no scores for 2 s; stopped, resumable" \
    "$dir/stop.err"
  [ -n "$victim" ] && kill -KILL "$victim" 2>/dev/null
  run_with threads4 "${long[@]}" --resume "$dir/stop.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>"$dir/end.err"
  check "$what: resumed, exit 0" test $? -eq 0
  same_as "$what, resumed" long "$dir/end"
}

# refused RUNNER WHAT CKPT ARGS...: --resume CKPT refused with exit 2 and one line, the
# checkpoint, the log already there and the folder as they were.
refusals=0
refused() {
  local runner=$1 what="refused on $1: $2" ckpt=$3 dir lines
  shift 3
  refusals=$((refusals + 1))
  dir=$WORK/refused-$refusals
  mkdir "$dir"
  echo "a log kept" >"$dir/kept.csv"
  [ -e "$ckpt" ] && cp "$ckpt" "$dir/kept.ck"
  run_with "$runner" "$@" --resume "$ckpt" --out "$dir/best.velk" --log "$dir/kept.csv" \
    --checkpoint "$dir/new.ck" >"$dir/out" 2>"$dir/err"
  check "$what: exit 2" test $? -eq 2
  case $runner in
    threads*) lines=$(wc -l <"$dir/err") ;;
    ranks*) lines=$(grep -c '^velk-evolve-mpi: ' "$dir/err") ;;
  esac
  check "$what: one line on standard error" test "$lines" -eq 1
  check "$what: nothing on standard output" test ! -s "$dir/out"
  check "$what: nothing written" only_files "$dir" kept.csv kept.ck out err
  check "$what: the log left as it was" test "$(cat "$dir/kept.csv")" = "a log kept"
  [ -e "$dir/kept.ck" ] &&
    check "$what: the checkpoint left as it was" cmp -s "$ckpt" "$dir/kept.ck"
}
status_refused() {  # status_refused WHAT CKPT: --status says one line and exits 2
  "$EVOLVE" --status "$2" >"$WORK/status.out" 2>"$WORK/status.err"
  check "--status of $1: exit 2" test $? -eq 2
  check "--status of $1: one line, nothing on standard output" \
    test "$(wc -l <"$WORK/status.err")" -eq 1 -a ! -s "$WORK/status.out"
}
flip() {  # flip FILE OFFSET COPY: COPY is FILE with one bit of the byte at OFFSET changed
  local byte
  cp "$1" "$3"
  byte=$(od -An -tu1 -j "$2" -N1 "$1")
  printf '%b' "\\0$(printf %03o $((byte ^ 1)))" | dd of="$3" bs=1 seek="$2" conv=notrunc status=none
}
changed() {  # changed OPTION VALUE: sets search to the base search's arguments with OPTION VALUE
  local i=0 found=
  search=()
  while [ "$i" -lt "${#base[@]}" ]; do
    if [ "${base[i]}" = "$1" ]; then
      search+=("$1" "$2") found=1 i=$((i + 2))
    else
      search+=("${base[i]}") i=$((i + 1))
    fi
  done
  [ -n "$found" ] || search+=("$1" "$2")
}
refusal_cases() {
  local dir=$WORK/refusals size option value offset length mpi_runner=threads1 search
  local base=("${small[@]}" --algorithm pso_gen)
  [ -x "$MPI" ] && mpi_runner=ranks3
  mkdir "$dir"
  run_with threads1 "${base[@]}" --stop-after 2 --out "$dir/base.velk" --checkpoint "$dir/base.ck" \
    2>/dev/null
  changed --seed 8
  run_with threads1 "${search[@]}" --stop-after 2 --out "$dir/seed8.velk" \
    --checkpoint "$dir/seed8.ck" 2>/dev/null
  check "the checkpoints to refuse are there" test -s "$dir/base.ck" -a -s "$dir/seed8.ck"
  # What the refusals take resumes.
  run_with threads1 "${base[@]}" --resume "$dir/base.ck" --out "$dir/end.velk" \
    --log "$dir/end.csv" >"$dir/end.json" 2>/dev/null
  same_as "the checkpoint to refuse, resumed as it was made" small-pso_gen "$dir/end"

  for runner in threads1 $mpi_runner; do
    refused "$runner" "a missing checkpoint" "$dir/none.ck" "${base[@]}"
    refused "$runner" "another seed's checkpoint" "$dir/seed8.ck" "${base[@]}"
  done
  refused threads1 "another input's checkpoint" "$dir/base.ck" "$JUMPER" "${base[@]:1}"
  while read -r option value; do
    changed "$option" "$value"
    refused threads1 "$option $value" "$dir/base.ck" "${search[@]}"
  done <<'OPTIONS'
--seed 8
--algorithm gaco
--budget 480
--population 9
--islands 2
--goal jump
--steps 99
--keep-height 0.3
--links all
OPTIONS
  status_refused "a missing checkpoint" "$dir/none.ck"
  size=$(stat -c %s "$dir/base.ck")
  for length in 0 1 $((size / 2)) $((size - 2)); do
    head -c "$length" "$dir/base.ck" >"$dir/cut-$length.ck"
    refused threads1 "a checkpoint cut to $length bytes" "$dir/cut-$length.ck" "${base[@]}"
    status_refused "a checkpoint cut to $length bytes" "$dir/cut-$length.ck"
  done
  for offset in 0 50 $((size / 2)) $((size - 5)); do
    flip "$dir/base.ck" "$offset" "$dir/flip-$offset.ck"
    refused threads1 "a bit changed at byte $offset" "$dir/flip-$offset.ck" "${base[@]}"
    status_refused "a bit changed at byte $offset" "$dir/flip-$offset.ck"
  done
  refused "$mpi_runner" "a bit changed at byte $((size / 2))" "$dir/flip-$((size / 2)).ck" \
    "${base[@]}"
}

# Every algorithm stopped after generations 0, 1 and 4 on every runner, each stop resumed on
# another runner (in turn each of the others).
stops=(0 1 4)
others=$((${#runners[@]} - 1))
for alg in "${algorithms[@]}"; do
  for r in "${!runners[@]}"; do
    for k in "${!stops[@]}"; do
      resumer=${runners[(r + 1 + k % others) % ${#runners[@]}]}
      group "$alg: stopped after generation ${stops[k]} on ${runners[r]}, resumed on $resumer" \
        stop_and_resume "$alg" "${runners[r]}" "$resumer" "${stops[k]}"
    done
  done
  group "$alg: stopped twice, then ended" stop_twice "$alg" threads1 "${runners[-1]}" threads8
  group "$alg body search: stopped after generation 1 on threads1, resumed on ${runners[-1]}" \
    stop_and_resume "$alg" threads1 "${runners[-1]}" 1 body
  group "$alg body search: stopped after generation 4 on ${runners[-1]}, resumed on threads8" \
    stop_and_resume "$alg" "${runners[-1]}" threads8 4 body
done
signals=("threads1 TERM medium" "threads8 USR1 medium" "threads1 INT medium")
[ -x "$MPI" ] && signals+=("ranks3 TERM long" "ranks3 USR1 long" "ranks3 INT long")
for case in "${signals[@]}"; do
  read -r runner signal name <<<"$case"
  group "SIG$signal to the $name search on $runner" signal_stop "$runner" "$signal" "$name"
done
for gap in 0 0.005 0.02; do
  group "SIGINT twice, $gap s apart" interrupt_twice "$gap"
done
for first in 1 11 21 31 41; do
  group "checkpoint writes cut short: trials $first to $((first + 9))" \
    cut_writes "$first" $((first + 9)) $((4000 + first))
done
if [ -x "$MPI" ]; then
  group "one of three processes killed" kill_a_process
  group "one of three processes hung" hang_a_process
fi
group "resumes refused" refusal_cases
collect

# Where they stopped, every runner left the same best scene so far.
for alg in "${algorithms[@]}"; do
  for last in "${stops[@]}"; do
    for runner in "${runners[@]:1}"; do
      check "$alg stopped after generation $last: the same best so far on $runner" \
        cmp -s "$WORK/stop-$alg-${runners[0]}-$last/stop.velk" \
        "$WORK/stop-$alg-$runner-$last/stop.velk"
    done
  done
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
