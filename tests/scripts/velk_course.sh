#!/usr/bin/env bash
# velk-course from the outside: --help, every kind on a preset (blocks added, side walls
# down, the same bytes from two runs, - and --out alike), the output written whole with
# nothing beside it, bad use (exit 2, one line, nothing written), a course that does not
# fit, a failed write (exit 1), and the Walker meeting a course in velk-sim.
# Usage: bash velk_course.sh BIN_DIR SRC_DIR
set -u
BIN=$1/velk-course
SIM=$1/velk-sim
WALKER=$2/presets/Walker.velk
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib/check.bash"

help=$("$BIN" --help)
check "--help" grep -q "^usage: velk-course KIND" <<<"$help"
"$BIN" --help >/dev/null
check "--help exits 0" test $? -eq 0
check "-h" test "$("$BIN" -h)" = "$help"
for opt in $(grep -o -- '--[a-z-]*' <<<"$(sed -n '1,/^$/p' <<<"$help")" | sort -u); do
  check "--help describes $opt" grep -Eq -- "^  $opt .*default" <<<"$help"
done
for kind in flat stairs-up stairs-down hurdles gaps rough steps-random tunnel; do
  check "--help names $kind" grep -q -- "$kind" <<<"$help"
done

# Every kind: blocks after the Walker's links, the side walls down, the same bytes from
# two runs and from --out as from standard output; --out writes nothing beside the file.
blocks() { tr ';' '\n' <"$1" | grep -c '^K'; }
mkdir "$WORK/out"
for kind in flat stairs-up stairs-down hurdles gaps rough steps-random tunnel; do
  "$BIN" "$kind" "$WALKER" >"$WORK/$kind.stdout"
  check "$kind exits 0" "$BIN" "$kind" "$WALKER" --out "$WORK/out/$kind.velk"
  check "$kind: --out writes what standard output gets" cmp -s "$WORK/$kind.stdout" "$WORK/out/$kind.velk"
  check "$kind: --out - is standard output" cmp -s "$WORK/$kind.stdout" <("$BIN" "$kind" "$WALKER" --out -)
  check "$kind: two runs give the same bytes" cmp -s "$WORK/$kind.stdout" <("$BIN" "$kind" "$WALKER")
  check "$kind: blocks added" test "$(blocks "$WORK/$kind.stdout")" -ge 1
  check "$kind: side walls down" grep -q ';S0;' "$WORK/$kind.stdout"
  check "$kind: the scene reads back as written" cmp -s "$WORK/$kind.stdout" <("$SIM" "$WORK/$kind.stdout" --steps 0)
done
check "--out leaves nothing beside the files" test "$(ls -A "$WORK/out" | wc -l)" -eq 8
# The options reach the course: the seed changes a random kind and not a fixed one, the
# length and the difficulty change the blocks.
check "--seed changes rough" test "$("$BIN" rough --seed 2 "$WALKER")" != "$(cat "$WORK/rough.stdout")"
check "--seed leaves hurdles" test "$("$BIN" hurdles --seed 2 "$WALKER")" = "$(cat "$WORK/hurdles.stdout")"
check "--seed 1 is the default" cmp -s "$WORK/rough.stdout" <("$BIN" rough --seed 1 "$WALKER")
check "--length 4000 doubles the hurdles" test "$("$BIN" hurdles --length 4000 "$WALKER" | tr ';' '\n' | grep -c '^K')" -eq 20
check "--difficulty 5 is the default" cmp -s "$WORK/stairs-up.stdout" <("$BIN" stairs-up --difficulty 5 "$WALKER")
check "--difficulty 8: hurdles 32 high" grep -q 'KX220|Y0|W10|H32|;' <<<"$("$BIN" hurdles --difficulty 8 "$WALKER")"
# The course starts 40 pixels right of the Walker's rightmost vertex (X 180).
check "hurdles start at X 220" grep -q 'KX220|Y0|W10|H20|;' "$WORK/hurdles.stdout"
# A raised start: the platform under the body, the body lifted by its height (Walker's
# lowest vertices stand at Y 0, on the platform at 20).
check "flat: the platform" grep -q 'KX20|Y0|W200|H20|;KX220|Y0|W2000|H20|;' "$WORK/flat.stdout"
check "flat: the body lifted" grep -q 'VX75|Y20|D10|' "$WORK/flat.stdout"
check "flat: nothing else lifted" test "$(grep -o 'VX[^;]*' "$WORK/flat.stdout" | sed 's/|Y[^|]*//')" = \
  "$(grep -o 'VX[^;]*' "$WALKER" | sed 's/|Y[^|]*//')"

# Bad use: exit 2, one line on standard error, nothing on standard output, no file.
mkdir "$WORK/bad"
bad_use() {
  local rc
  "$BIN" "$@" >"$WORK/bad/stdout" 2>"$WORK/bad/stderr"
  rc=$?
  [ "$rc" -eq 2 ] && [ ! -s "$WORK/bad/stdout" ] && [ "$(wc -l <"$WORK/bad/stderr")" -eq 1 ] &&
    [ -z "$(ls -A "$WORK/bad" | grep -v '^std')" ]
}
O=$WORK/bad/out.velk
check "no arguments" bad_use
check "no input file" bad_use flat --out "$O"
check "unknown kind" bad_use stairs "$WALKER" --out "$O"
check "unknown option" bad_use flat "$WALKER" --fast --out "$O"
check "a missing IN" bad_use flat "$WORK/nothere.velk" --out "$O"
check "a folder as IN" bad_use flat "$WORK" --out "$O"
check "two inputs" bad_use flat "$WALKER" "$WALKER" --out "$O"
for bad in "--seed -1" "--seed 4294967296" "--seed x" "--length 499" "--length 100001" \
  "--length 2e3" "--difficulty 0" "--difficulty 11" "--difficulty 0.5" "--seed" "--out"; do
  # shellcheck disable=SC2086
  check "bad number: $bad" bad_use rough "$WALKER" $bad
done
check "unknown kind names the kind" grep -q "KIND needs flat, stairs-up" <<<"$("$BIN" stairs "$WALKER" 2>&1)"
# A course of more blocks than a scene holds is refused, naming the bound.
check "a course that does not fit" bad_use rough --length 100000 "$WALKER" --out "$O"
check "... says why" grep -q "at most 1000" <<<"$("$BIN" rough --length 100000 "$WALKER" 2>&1)"

# A failed write: exit 1, the previous file as it was, no temporary left.
mkdir "$WORK/ro"
printf 'old' >"$WORK/ro/kept.velk"
if [ "$(id -u)" -ne 0 ]; then
  chmod a-w "$WORK/ro"
  "$BIN" flat "$WALKER" --out "$WORK/ro/kept.velk" 2>/dev/null
  check "a folder without write permission exits 1" test $? -eq 1
  chmod u+w "$WORK/ro"
fi
"$BIN" flat "$WALKER" --out "$WORK/nofolder/x.velk" 2>"$WORK/err"
check "a missing folder exits 1" test $? -eq 1
check "... with one line" test "$(wc -l <"$WORK/err")" -eq 1
check "the old file stays" test "$(cat "$WORK/ro/kept.velk")" = old
check "no temporary left" test "$(ls -A "$WORK/ro")" = kept.velk
"$BIN" flat "$WALKER" >/dev/full 2>"$WORK/err"
check "a full standard output exits 1" test $? -eq 1

# The Walker meets the stairs: its run in velk-sim ends short of the run on the floor.
"$BIN" stairs-up "$WALKER" --out "$WORK/stairs.velk"
num() { grep -o '"mean_x_moved":[^,]*' | cut -d: -f2; }
floor=$("$SIM" "$WALKER" --report --goal walk | num)
stairs=$("$SIM" "$WORK/stairs.velk" --report --goal walk | num)
check "the Walker walks on the floor" awk -v m="$floor" 'BEGIN { exit !(m > 200) }'
check "the stairs hold the Walker back" awk -v m="$stairs" -v f="$floor" 'BEGIN { exit !(m > 40 && m < f - 100) }'

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
