#!/usr/bin/env bash
# velk-sim from the outside: round trips of the shared scenes, --out, the options that
# reach the physics step, --bench, the pictures and the trace, bad use (exit 2, nothing
# written) and failed writes (exit 1, no partial file).
# Usage: bash velk_sim.sh BIN_DIR SRC_DIR
set -u
BIN=$1/velk-sim
SCENES=$2/tests/shared
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"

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
check "--report line" grep -Eqx "\{\"goal\":\"walk\",\"steps\":1000,\"keep_height\":0,\"score\":$num,\"mean_x_moved\":$num,\"highest_lowest_height\":$num,\"lowest_mean_height_ratio\":$num,\"first_contact_step\":[0-9]+,\"mean_height\":$num,\"duty_factor\":$num,\"mean_speed\":$num,\"direction_changes\":[0-9]+\}" <<<"$report"
field() { grep -o "\"$1\":[^,}]*" <<<"$2" | cut -d: -f2; }
check "walk scores the mean X moved" test "$(field score "$report")" = "$(field mean_x_moved "$report")"
check "the Walker walks right" test "${report/\"score\":-/}" = "$report"
left=$("$BIN" "$2/presets/Walker.velk" --report --goal walk-left --steps 200)
check "walk-left scores the move left" test "$(field score "$left")" = "-$(field mean_x_moved "$left")"
check "--steps with --report" grep -q '"steps":200,' <<<"$left"
jump=$("$BIN" "$2/presets/Jumper.velk" --report --goal jump --steps 300)
check "jump scores the highest lowest height" test "$(field score "$jump")" = "$(field highest_lowest_height "$jump")"
check "the Jumper stands on the ground from step 1" test "$(field first_contact_step "$jump")" = 1
reach=$("$BIN" "$2/presets/Walker.velk" --report --goal reach:100)
check "reach:X is reported with its distance" grep -q '^{"goal":"reach:100",' <<<"$reach"
check "the Walker reaches 100 px with steps left" test "$(field score "$reach")" -gt 0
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
# --lanes K: K copies in lock step, lane-steps per second; the first copy is the scene the
# single step gives.
lanes=$("$BIN" "$SCENES/full.velk" --bench --steps 200 --lanes 16)
check "--bench --lanes line" grep -Eqx '[0-9]+ lane-steps/s \(16 lanes, [a-z0-9]+\)' <<<"$lanes"
"$BIN" "$SCENES/rich.velk" --bench --lanes 3 --steps 300 --out "$WORK/lanes.velk" >/dev/null
check "--lanes writes the single step's scene" cmp -s "$WORK/lanes.velk" <("$BIN" "$SCENES/rich.velk" --steps 300)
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
# Pictures are held whole while made: their size is bounded below the view's.
check "a GIF beyond 16384 a side" bad_use "$R" --size 16385x100 --gif "$WORK/bad/a.gif"
check "a PNG beyond 16384 a side" bad_use "$R" --size 100x32767 --png "$WORK/bad/a.png"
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
for goal in fly Walk '' walk,jump reach reach: reach:0 reach:-1 reach:1e2; do
  check "--goal '$goal'" bad_use "$R" --report --goal "$goal"
done
for keep in 1.5 -0.1 abc '' 1e-1; do
  check "--keep-height '$keep'" bad_use "$R" --report --goal walk --keep-height "$keep"
done
for lanes in 0 -1 1.5 abc '' 4097 99999999999999999999; do
  check "--lanes '$lanes'" bad_use "$R" --bench --lanes "$lanes" --out "$O"
done
check "--lanes without value" bad_use "$R" --bench --out "$O" --lanes
check "--lanes without --bench" bad_use "$R" --lanes 8 --out "$O"
check "--report with --lanes" bad_use "$R" --report --goal walk --lanes 8
for opt in --no-ceiling --no-walls --no-auto-reverse --paused --bench "--size 800x400" "--out $O"; do
  # shellcheck disable=SC2086
  check "--report with $opt" bad_use "$R" --report --goal walk $opt
done

# Pictures and the trace (a velk-sim built without the renderer refuses them as bad use).
F="$SCENES/full.velk"
if "$BIN" "$R" --steps 0 --trace /dev/null 2>/dev/null; then
  mkdir "$WORK/pics"
  P="$WORK/pics"
  check "--png exits 0" "$BIN" "$F" --steps 3 --png "$P/a.png"
  check "--png writes a PNG" test "$(head -c 8 "$P/a.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a
  check "--png - is the same picture" cmp -s "$P/a.png" <("$BIN" "$F" --steps 3 --png -)
  check "--size sets the picture's size" grep -q "PNG image data, 300 x 200," <<<"$("$BIN" "$F" --size 300x200 --png - | file -b -)"
  check "--size sets the GIF's size" grep -q "GIF image data, version 89a, 123 x 45" <<<"$("$BIN" "$F" --size 123x45 --steps 2 --gif - | file -b -)"
  # A link is followed to the file it names, which is made when missing; /dev/stdout is
  # written into the pipe it names.
  ln -s "$P/linked.png" "$P/link.png"
  "$BIN" "$F" --steps 3 --png "$P/link.png"
  check "--png through a link" test -L "$P/link.png" -a -f "$P/linked.png"
  check "--png through a link writes the picture" cmp -s "$P/a.png" "$P/linked.png"
  check "--png /dev/stdout" cmp -s "$P/a.png" <("$BIN" "$F" --steps 3 --png /dev/stdout | cat)
  rm "$P/link.png" "$P/linked.png"
  check "--png prints no scene" test -z "$("$BIN" "$F" --steps 3 --png "$P/b.png")"
  check "--gif writes a GIF89a" test "$("$BIN" "$F" --steps 4 --gif - | head -c 6)" = GIF89a
  check "--trace - has a header" test "$("$BIN" "$R" --steps 2 --trace - | head -1)" = step,vertex,x,y
  check "--trace rows every step from 0" test "$("$BIN" "$R" --steps 2 --trace - | cut -d, -f1 | sort -u | tr '\n' ' ')" = "0 1 2 step "
  check "--every for the trace" test "$("$BIN" "$R" --steps 10 --every 5 --trace - | cut -d, -f1 | sort -u | tr '\n' ' ')" = "0 10 5 step "
  "$BIN" "$R" --steps 30 --png "$P/c.png" --gif "$P/c.gif" --trace "$P/c.csv" --out "$P/c.velk"
  check "all outputs at once" test -s "$P/c.png" -a -s "$P/c.gif" -a -s "$P/c.csv" -a -s "$P/c.velk"
  check "--out beside the pictures is the scene" cmp -s "$P/c.velk" <("$BIN" "$R" --steps 30)
  check "pictures leave no temporary" test "$(ls -A "$P" | grep -c '^\.')" -eq 0
  check "--handles changes the picture" test "$("$BIN" "$F" --png - | md5sum)" != "$("$BIN" "$F" --png - --handles | md5sum)"
  check "--no-links changes the picture" test "$("$BIN" "$F" --png - | md5sum)" != "$("$BIN" "$F" --png - --no-links | md5sum)"
  check "--no-vertices changes the picture" test "$("$BIN" "$F" --png - | md5sum)" != "$("$BIN" "$F" --png - --no-vertices | md5sum)"

  # The pictures' camera: --zoom 1 is the view without it; --zoom and --follow change the
  # pictures, never the run.
  WALKER="$2/presets/Walker.velk"
  check "--zoom 1 draws as without it" cmp -s <("$BIN" "$F" --png -) <("$BIN" "$F" --png - --zoom 1)
  check "--zoom changes the picture" test "$("$BIN" "$F" --png - | md5sum)" != "$("$BIN" "$F" --png - --zoom 2 | md5sum)"
  check "--follow makes a GIF" "$BIN" "$WALKER" --steps 400 --no-walls --follow --zoom 0.5 \
    --gif "$P/follow.gif" --out "$P/follow.velk" --trace "$P/follow.csv"
  check "--follow writes a GIF89a" test "$(head -c 6 "$P/follow.gif")" = GIF89a
  check "--follow changes the pictures" test "$(md5sum <"$P/follow.gif")" != "$("$BIN" "$WALKER" --steps 400 --no-walls --zoom 0.5 --gif - | md5sum)"
  check "--follow and --zoom leave the scene as it is" cmp -s "$P/follow.velk" <("$BIN" "$WALKER" --steps 400 --no-walls)
  check "--follow and --zoom leave the trace as it is" cmp -s "$P/follow.csv" <("$BIN" "$WALKER" --steps 400 --no-walls --trace -)
  check "--follow makes a PNG" "$BIN" "$WALKER" --steps 100 --follow --zoom 4 --png "$P/follow.png"
  check "--follow at the walls' span draws as without it" cmp -s <("$BIN" "$WALKER" --steps 50 --follow --png -) <("$BIN" "$WALKER" --steps 50 --png -)
  # A scene saved without walls (S0) is pictured as a run with --no-walls: ground marks.
  sed 's/;M0;/;M0;S0;/' "$WALKER" >"$P/open-walker.velk"
  check "S0 and --no-walls draw alike" cmp -s <("$BIN" "$P/open-walker.velk" --steps 60 --follow --png -) <("$BIN" "$WALKER" --steps 60 --follow --no-walls --png -)
  check "without walls the ground is marked" test "$("$BIN" "$WALKER" --png - | md5sum)" != "$("$BIN" "$WALKER" --no-walls --png - | md5sum)"

  # velk-sim runs pictures in velk-sim-pictures beside it; without that program it says so.
  if [ -x "$1/velk-sim-pictures" ]; then
    mkdir "$WORK/alone"
    cp "$BIN" "$WORK/alone/velk-sim"
    "$WORK/alone/velk-sim" "$F" --png "$WORK/alone/a.png" 2>"$WORK/alone.err"
    check "without velk-sim-pictures: exit 1" test $? -eq 1
    check "without velk-sim-pictures: one line" grep -qx "velk-sim: cannot start velk-sim-pictures for the pictures: No such file or directory" "$WORK/alone.err"
    check "without velk-sim-pictures: no picture" test ! -e "$WORK/alone/a.png"
    check "velk-sim itself loads no Qt" test -z "$(ldd "$BIN" | grep -i qt)"
  fi

  # Bad use of the new options.
  B="$WORK/bad"
  for opt in --png --gif --trace; do
    check "$opt without value" bad_use "$R" "$opt"
    check "$opt ''" bad_use "$R" "$opt" ''
    check "$opt with --report" bad_use "$R" --report --goal walk "$opt" "$B/x"
    check "$opt with --bench" bad_use "$R" --bench "$opt" "$B/x"
  done
  for every in 0 -1 abc 1.5 '' 1e3 1000000000001; do
    check "--every '$every'" bad_use "$R" --trace "$B/t.csv" --every "$every"
  done
  check "--every without value" bad_use "$R" --trace "$B/t.csv" --every
  check "--every without --gif or --trace" bad_use "$R" --png "$B/p.png" --every 2
  for fps in 0 51 abc 2.5 '' -5; do
    check "--fps '$fps'" bad_use "$R" --gif "$B/g.gif" --fps "$fps"
  done
  check "--fps without --gif" bad_use "$R" --trace "$B/t.csv" --fps 10
  for opt in --handles --no-vertices --no-links; do
    check "$opt without a picture" bad_use "$R" --trace "$B/t.csv" "$opt"
    check "$opt alone" bad_use "$R" "$opt" --out "$O"
  done
  for opt in --follow "--zoom 2"; do
    # shellcheck disable=SC2086
    check "$opt without a picture" bad_use "$R" --trace "$B/t.csv" $opt
    # shellcheck disable=SC2086
    check "$opt alone" bad_use "$R" $opt --out "$O"
  done
  for zoom in 0 0.2 0.249 4.01 5 -1 abc '' 1e0 nan inf; do
    check "--zoom '$zoom'" bad_use "$R" --png "$B/p.png" --zoom "$zoom"
  done
  check "--zoom without value" bad_use "$R" --png "$B/p.png" --zoom
  check "two outputs on standard output" bad_use "$R" --png - --gif -
  check "--out - and --trace -" bad_use "$R" --out - --trace -
  check "two outputs into one file" bad_use "$R" --png "$B/same" --gif "$B/same"
  check "--out and --png into one file" bad_use "$R" --out "$B/same" --png "$B/same"

  # A failed write exits 1, says so in one line and leaves no partial regular file; a file
  # that was there stays as it was.
  mkdir "$WORK/fail"
  write_fails() {
    local rc
    "$@" >"$WORK/fail.stdout" 2>"$WORK/fail.stderr"
    rc=$?
    [ "$rc" -eq 1 ] && [ "$(wc -l <"$WORK/fail.stderr")" -eq 1 ] &&
      grep -q '^velk-sim: cannot write ' "$WORK/fail.stderr" &&
      [ "$(ls -A "$WORK/fail" | tr '\n' ' ')" = "old.gif " ]
  }
  printf old >"$WORK/fail/old.gif"
  check "--png into a missing folder" write_fails "$BIN" "$F" --png "$WORK/fail/none/a.png"
  check "--gif into a full device" write_fails "$BIN" "$F" --gif /dev/full
  check "--trace into a folder" write_fails "$BIN" "$F" --trace "$WORK/fail"
  check "--png fine, --gif into a missing folder" write_fails "$BIN" "$F" --png "$WORK/fail/ok.png" --gif "$WORK/fail/none/a.gif"
  # Files larger than 64 KiB cannot be written (EFBIG instead of the signal): the GIF and
  # the trace fail mid-way, the small PNG beside them does not appear either.
  limited() { (trap '' XFSZ; ulimit -f 64; "$@"); }
  check "--gif over the size limit" write_fails limited "$BIN" "$F" --steps 400 --gif "$WORK/fail/big.gif"
  check "--gif over a file that was there" write_fails limited "$BIN" "$F" --steps 400 --gif "$WORK/fail/old.gif"
  check "the file that was there is intact" test "$(cat "$WORK/fail/old.gif")" = old
  check "--trace over the limit, --png beside it" write_fails limited "$BIN" "$F" --steps 100 --trace "$WORK/fail/t.csv" --png "$WORK/fail/ok.png"
else
  check "--png without the renderer is bad use" bad_use "$R" --png "$WORK/bad/p.png"
fi

# The scene's side walls (S0: none) decide the run unless --walls or --no-walls says.
printf '%s' 'S0;VX700|Y10|D1|H0|U0|C0|R0|P1|;' >"$WORK/open.velk"
printf '%s' 'VX700|Y10|D1|H0|U0|C0|R0|P1|;' >"$WORK/walled.velk"
check "S0 lets a vertex beyond the right wall" grep -q 'VX700|' <("$BIN" "$WORK/open.velk")
check "S0 is written back" grep -q ';M0;S0;V' <("$BIN" "$WORK/open.velk")
check "--walls puts them back for the run" grep -q 'VX637|' <("$BIN" "$WORK/open.velk" --walls)
check "a scene with walls holds the vertex" grep -q 'VX637|' <("$BIN" "$WORK/walled.velk")
check "--no-walls takes them away for the run" grep -q 'VX700|' <("$BIN" "$WORK/walled.velk" --no-walls)
check "--no-walls writes no S record" bash -c "! \"$BIN\" \"$WORK/walled.velk\" --no-walls | grep -q 'S0'"
check "--walls and --no-walls together" bad_use "$WORK/walled.velk" --walls --no-walls

# A scene beyond the sliders' ranges runs to infinities, which the file holds as 0: said.
printf '%s' 'G0.4;B-7.9;VX100|Y100|D1|H0|U0|C0|R0|P1|;VX150|Y100|D2|H0|U0|C0|R0|P1|;LA1|B2|L30|T45|S0|P0|N0|E0|M0|P1|;' >"$WORK/wild.velk"
"$BIN" "$WORK/wild.velk" --steps 1000 >"$WORK/wild.out" 2>"$WORK/wild.err"
check "values written as 0 are said" \
  grep -q "^velk-sim: standard output: 4 values that were not a finite number" "$WORK/wild.err"
check "and written as 0" grep -q 'H0|U0|' "$WORK/wild.out"
"$BIN" "$SCENES/rich.velk" --steps 50 >/dev/null 2>"$WORK/tame.err"
check "a tame scene is written without a word" test ! -s "$WORK/tame.err"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
