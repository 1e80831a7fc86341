#!/usr/bin/env bash
# Endless and huge inputs through velk-sim and velk-evolve: /dev/zero, /dev/urandom, a 2 GB
# sparse file, a pipe without end and a 100 MB record. Each program must end (a guard kills
# a hang after 60 s), say on standard error that the load's bound cut the input or left
# records out, keep its exit status and output, and stay within 8 MB of the peak memory it
# needs for a small scene.
# Usage: bash input_bounds.sh BIN_DIR SRC_DIR
set -u
SIM=$1/velk-sim
EVOLVE=$1/velk-evolve
SCENES=$2/tests/shared
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"

truncate -s 2G "$WORK/sparse.velk"
# A record of 1 MB between two good ones, and one of 100 MB after a good one.
record() { head -c "$1" /dev/zero | tr '\0' 'Q'; }
{
  printf 'VX10|Y20|D1|;'
  record 1000000
  printf ';VX30|Y40|D2|;'
} >"$WORK/long-record.velk"
{
  printf 'VX10|Y20|D1|;'
  record 100000000
  printf ';VX30|Y40|D2|;'
} >"$WORK/huge-record.velk"
printf 'G0.4;' >"$WORK/small.velk"

# Peak resident memory in KiB of a command, its exit status and its standard error.
run() {  # run NAME COMMAND...: sets status, peak, err
  local name=$1
  shift
  timeout 60 /usr/bin/time -f '%M' -o "$WORK/$name.peak" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  status=$?
  peak=$(tail -n 1 "$WORK/$name.peak" 2>/dev/null)
  [[ "$peak" =~ ^[0-9]+$ ]] || peak=999999999  # killed: no figure
  err=$(cat "$WORK/$name.err")
}

run sim-small "$SIM" "$WORK/small.velk" --steps 1
base_sim=$peak
run evolve-small "$EVOLVE" "$WORK/small.velk" --goal walk
base_evolve=$peak
check "a scene without muscles is bad use for velk-evolve" test "$status" -eq 2

within() { test "$peak" -le $(($1 + 8192)); }

for input in /dev/zero /dev/urandom "$WORK/sparse.velk"; do
  name=$(basename "$input")
  run "sim-$name" "$SIM" "$input" --steps 1
  check "velk-sim $name ends as before (exit 0)" test "$status" -eq 0
  check "velk-sim $name says the bound cut it" grep -q "Only the first 32 MiB were read" <<<"$err"
  check "velk-sim $name says it held no scene text" grep -q "bytes that no scene file has" <<<"$err"
  check "velk-sim $name within 8 MB ($peak against $base_sim KiB)" within "$base_sim"
  [ "$name" = urandom ] ||
    check "velk-sim $name prints the empty scene" cmp -s "$WORK/sim-$name.out" "$WORK/sim-small.out"

  run "evolve-$name" "$EVOLVE" "$input" --goal walk
  check "velk-evolve $name ends as bad use (no muscle)" test "$status" -eq 2
  check "velk-evolve $name says the bound cut it" grep -q "Only the first 32 MiB were read" <<<"$err"
  check "velk-evolve $name within 8 MB ($peak against $base_evolve KiB)" within "$base_evolve"
done

# A pipe that never ends is read up to the bound too.
run sim-pipe bash -c "yes 'QQQQ;' | \"$SIM\" /dev/stdin --steps 1"
check "velk-sim on an endless pipe ends" test "$status" -eq 0
check "velk-sim on an endless pipe says the bound cut it" grep -q "Only the first 32 MiB" <<<"$err"

# The long record is left out and counted; the records around it load.
run sim-long "$SIM" "$WORK/long-record.velk" --steps 0
check "velk-sim reads past a long record" test "$status" -eq 0
check "the records around the long one load" \
  grep -q 'VX10|Y20|D1|.*VX30|Y40|D2|' "$WORK/sim-long.out"
check "the long record is counted" grep -q "1 record was longer than 64 KiB" <<<"$err"
check "the long record is not kept in memory ($peak against $base_sim KiB)" within "$base_sim"
for program in "$SIM" "$EVOLVE"; do
  name=$(basename "$program")
  run "$name-huge" "$program" "$WORK/huge-record.velk" --goal walk
  [ "$name" = velk-sim ] && run "$name-huge" "$program" "$WORK/huge-record.velk" --steps 0
  check "$name: a 100 MB record is cut by the bound" grep -q "Only the first 32 MiB" <<<"$err"
  check "$name: the 100 MB record is counted" grep -q "1 record was longer than 64 KiB" <<<"$err"
  check "$name: the 100 MB record is not kept in memory ($peak KiB)" \
    within "$([ "$name" = velk-sim ] && echo "$base_sim" || echo "$base_evolve")"
done
check "the record before the 100 MB one loads" grep -q 'VX10|Y20|D1|' "$WORK/velk-sim-huge.out"

# A file without any record is said so; a good scene loads without a word.
printf 'a line of text, no scene\n' >"$WORK/plain.txt"
run sim-text "$SIM" "$WORK/plain.txt" --steps 0
check "a text without records is said to hold none" grep -q "holds no scene records" <<<"$err"
run sim-good "$SIM" "$SCENES/rich.velk" --steps 0
check "a scene file loads without a word" test -z "$err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
