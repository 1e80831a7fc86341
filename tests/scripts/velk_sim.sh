#!/usr/bin/env bash
# velk-sim from the outside: round trips of the shared scenes, --out, the options that
# reach the physics step, --bench, and bad use (exit 2, nothing written).
# Usage: bash velk_sim.sh BIN_DIR SRC_DIR
set -u
BIN=$1/velk-sim
SCENES=$2/tests/shared
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passed=0
failed=0

check() {  # check NAME COMMAND...: the command must succeed
  local name=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAIL: $name"
    failed=$((failed + 1))
  fi
}

# Steps 0: the scene comes back byte for byte (the shared scenes are written as the
# writer writes them).
for scene in rich full; do
  "$BIN" "$SCENES/$scene.velk" --steps 0 >"$WORK/$scene.out"
  check "$scene round trip" cmp -s "$SCENES/$scene.velk" "$WORK/$scene.out"
done

# --out writes the same text that goes to stdout otherwise, and nothing else beside it.
mkdir "$WORK/outdir"
"$BIN" "$SCENES/rich.velk" --steps 50 >"$WORK/stdout.velk"
check "--out exits 0" "$BIN" "$SCENES/rich.velk" --steps 50 --out "$WORK/outdir/result.velk"
check "--out writes the scene" cmp -s "$WORK/stdout.velk" "$WORK/outdir/result.velk"
check "--out leaves no temporary file" test "$(ls -A "$WORK/outdir")" = result.velk
check "steps change the scene" test "$(cat "$WORK/stdout.velk")" != "$(cat "$SCENES/rich.velk")"
check "--out prints nothing" test -z "$("$BIN" "$SCENES/rich.velk" --out "$WORK/outdir/again.velk")"
# "-" and /dev/stdout write into standard output itself (a pipe here), which stays what it is.
check "--out - is standard output" cmp -s "$WORK/stdout.velk" <("$BIN" "$SCENES/rich.velk" --steps 50 --out -)
check "--out /dev/stdout writes into the pipe" \
  cmp -s "$WORK/stdout.velk" <("$BIN" "$SCENES/rich.velk" --steps 50 --out /dev/stdout | cat)
check "/dev/stdout is still a link" test -L /dev/stdout

# The window's check marks and the view size reach the step. A vertex above the ceiling and
# one beyond the right wall of the default 640x341 view, after one step:
printf '%s' 'VX100|Y400|D1|H0|U5|C0|R0|P1|;VX700|Y10|D2|H0|U0|C0|R0|P1|;' >"$WORK/box.velk"
box=$("$BIN" "$WORK/box.velk")
check "ceiling holds the vertex at 335" grep -q 'VX100|Y335|' <<<"$box"
check "right wall at 637" grep -q 'VX637|' <<<"$box"
check "auto reverse turns the speed" grep -q ';C-3;' <<<"$box"
check "--no-ceiling" grep -q 'VX100|Y404.356|' <<<"$("$BIN" "$WORK/box.velk" --no-ceiling)"
check "--no-auto-reverse" grep -q ';C3;' <<<"$("$BIN" "$WORK/box.velk" --no-auto-reverse)"
check "--size" grep -q 'VX700|' <<<"$("$BIN" "$WORK/box.velk" --size 1000x500)"
# Without side walls the vertex stays beyond the right edge and the speed never reverses,
# while the ceiling still holds the other one.
nowalls=$("$BIN" "$WORK/box.velk" --no-walls)
check "--no-walls: past the right wall" grep -q 'VX700|' <<<"$nowalls"
check "--no-walls: no auto reverse" grep -q ';C3;' <<<"$nowalls"
check "--no-walls: ceiling still holds" grep -q 'VX100|Y335|' <<<"$nowalls"
# A vertex beyond the left edge moving left keeps going for 10 steps (no gravity, air or
# wind here), and with the walls on it is held at X 0.
printf '%s' 'G0;A0;VX-5|Y100|D1|H0|U0|C0|R0|P1|;' >"$WORK/left.velk"
check "--no-walls: past the left wall" grep -q 'VX-5|' <<<"$("$BIN" "$WORK/left.velk" --no-walls --steps 10)"
check "left wall holds at 0" grep -q 'VX0|' <<<"$("$BIN" "$WORK/left.velk" --steps 10)"
# Paused, a muscle acts at its plain length: its ends move as those of a plain spring do.
muscle='VX100|Y50|D1|H0|U0|C0|R0|P1|;VX160|Y50|D2|H0|U0|C0|R0|P1|;LA1|B2|L60|T0.9|S40|P0|N30|E0|M3|P1|;'
printf '%s' "$muscle" >"$WORK/muscle.velk"
printf '%s' "${muscle/N30/N0}" >"$WORK/spring.velk"
vertices() { grep -o 'V[^;]*;' ; }
paused=$("$BIN" "$WORK/muscle.velk" --steps 20 --paused | vertices)
spring=$("$BIN" "$WORK/spring.velk" --steps 20 | vertices)
pulsing=$("$BIN" "$WORK/muscle.velk" --steps 20 | vertices)
check "--paused: the muscle acts as a plain spring" test "$paused" = "$spring"
check "unpaused the muscle moves its ends" test "$pulsing" != "$spring"

# --report runs the optimiser's trial and prints one JSON line of its measures.
num='-?[0-9][0-9.e+-]*'
report=$("$BIN" "$2/presets/Walker.velk" --report --goal walk)
check "--report line" grep -Eqx "\{\"goal\":\"walk\",\"steps\":1000,\"keep_height\":0,\"score\":$num,\"mean_x_moved\":$num,\"highest_lowest_height\":$num,\"lowest_mean_height_ratio\":$num\}" <<<"$report"
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | cut -d: -f2; }
check "walk scores the mean X moved" test "$(field score "$report")" = "$(field mean_x_moved "$report")"
check "the Walker walks right" test "${report/\"score\":-/}" = "$report"
left=$("$BIN" "$2/presets/Walker.velk" --report --goal walk-left --steps 200)
check "walk-left scores the move left" test "$(field score "$left")" = "-$(field mean_x_moved "$left")"
check "--steps with --report" grep -q '"steps":200,' <<<"$left"
jump=$("$BIN" "$2/presets/Jumper.velk" --report --goal jump --steps 300)
check "jump scores the highest lowest height" test "$(field score "$jump")" = "$(field highest_lowest_height "$jump")"
# A stick standing on its end falls over: --keep-height 0.3 scores it 0.
stick='VX100|Y0|D1|H0|U0|C0|R0|P1|;VX110|Y100|D2|H0|U0|C0|R0|P1|;LA1|B2|L100.4988|T0.9|S40|P0|N0|E0|M180|P1|;'
printf '%s' "$stick" >"$WORK/stick.velk"
lying=$("$BIN" "$WORK/stick.velk" --report --goal walk --steps 300)
kept=$("$BIN" "$WORK/stick.velk" --report --goal walk --steps 300 --keep-height 0.3)
check "a falling stick moves right" test "$(field score "$lying")" != 0
check "--keep-height rejects lying down" test "$(field score "$kept")" = 0
check "--keep-height is reported" grep -q '"keep_height":0.3,' <<<"$kept"
# The trial has no side walls: a vertex past the right wall keeps going.
printf '%s' 'G0;A0;VX630|Y100|D1|H2|U0|C0|R0|P1|;' >"$WORK/edge.velk"
check "--report runs without walls" grep -q '"mean_x_moved":20,' <<<"$("$BIN" "$WORK/edge.velk" --report --goal walk --steps 10)"

# --bench prints one line of steps per second instead of the scene.
bench=$("$BIN" "$SCENES/full.velk" --bench --steps 2000)
check "--bench line" grep -Eqx '[0-9]+ steps/s' <<<"$bench"
help=$("$BIN" --help)
check "--help" grep -q "^usage: velk-sim" <<<"$help"
# Every option of the synopsis has a line of its own with its default.
for opt in $(grep -o -- '--[a-z-]*' <<<"$(sed -n '1,/^$/p' <<<"$help")" | sort -u); do
  check "--help describes $opt" grep -Eq -- "^  $opt .*default" <<<"$help"
done

# Bad use: exit 2, one line on stderr, nothing on stdout, no file written.
mkdir "$WORK/bad"
bad_use() {
  local out="$WORK/bad/out.velk" rc
  "$BIN" "$@" >"$WORK/bad/stdout" 2>"$WORK/bad/stderr"
  rc=$?
  [ "$rc" -eq 2 ] && [ ! -s "$WORK/bad/stdout" ] && [ ! -e "$out" ] &&
    [ "$(wc -l <"$WORK/bad/stderr")" -eq 1 ] && [ -z "$(ls -A "$WORK/bad" | grep -v '^std')" ]
}
O="$WORK/bad/out.velk"
R="$SCENES/rich.velk"
check "no arguments" bad_use
check "unknown option" bad_use "$R" --fast --out "$O"
check "missing input" bad_use "$WORK/none.velk" --out "$O"
check "input is a folder" bad_use "$WORK" --out "$O"
check "two inputs" bad_use "$R" "$R" --out "$O"
for steps in -1 1.5 abc '' 1e3 99999999999999999999; do
  check "--steps '$steps'" bad_use "$R" --steps "$steps" --out "$O"
done
check "--steps without value" bad_use "$R" --out "$O" --steps
for size in 0x341 640x0 640 640x x341 axb 640x341x2 40000x300 -640x341; do
  check "--size '$size'" bad_use "$R" --size "$size" --out "$O"
done
check "--out without value" bad_use "$R" --out
check "--report without --goal" bad_use "$R" --report
check "--goal without --report" bad_use "$R" --goal walk --out "$O"
check "--keep-height without --report" bad_use "$R" --keep-height 0.3 --out "$O"
for goal in fly Walk '' walk,jump; do
  check "--goal '$goal'" bad_use "$R" --report --goal "$goal"
done
for keep in 1.5 -0.1 abc '' 1e-1; do
  check "--keep-height '$keep'" bad_use "$R" --report --goal walk --keep-height "$keep"
done
for opt in --no-ceiling --no-walls --no-auto-reverse --paused --bench "--size 800x400" "--out $O"; do
  # shellcheck disable=SC2086
  check "--report with $opt" bad_use "$R" --report --goal walk $opt
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
