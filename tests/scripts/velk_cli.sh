#!/usr/bin/env bash
# velk's command line: --help and -h print the usage with the one optional FILE, --version
# prints "velk" and the project's version, each exits 0 at once with nothing on standard
# error; an unknown option or a second FILE is said in one line on standard error and ends
# with status 2. None of them reaches the window system: without a display they still work,
# and a copy of velk in a build tree of its own writes no resume file.
# Usage: bash velk_cli.sh BIN_DIR SRC_DIR
set -u
BIN=$1
SRC=$2
source "$(dirname "$0")/lib/window.bash"
source "$(dirname "$0")/lib/check.bash"
WORK=$(velk_scratch "$BIN")
trap 'rm -rf "$WORK"' EXIT
VELK=$WORK/velk
# Nothing here may touch the user's settings or state.
export XDG_CONFIG_HOME=$WORK/config XDG_STATE_HOME=$WORK/state
version=$(sed -n 's/^project(velk VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")
check "the project has a version" test -n "$version"

# run NAME ARGS...: velk on the offscreen platform, ended after 10 s if it does not end
# itself; sets status, out and err.
run() {
  local name=$1
  shift
  QT_QPA_PLATFORM=offscreen timeout 10 "$VELK" "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  status=$?
  out=$(cat "$WORK/$name.out")
  err=$(cat "$WORK/$name.err")
}

for option in --help -h; do
  run help "$option"
  check "$option exits 0" test "$status" -eq 0
  check "$option writes no error" test -z "$err"
  check "$option names the usage" test "$(head -n 1 <<<"$out")" = "Usage: velk [options] [FILE]"
  check "$option describes --help" grep -Eq -- '^  -h, --help +[A-Z]' <<<"$out"
  check "$option describes --version" grep -Eq -- '^  --version +[A-Z]' <<<"$out"
  check "$option describes FILE" grep -Eq -- '^  FILE +[A-Z]' <<<"$out"
  check "$option shows none of Qt's own options" test -z "$(grep -e '-platform' -e '-style' <<<"$out")"
done

run version --version
check "--version exits 0" test "$status" -eq 0
check "--version writes no error" test -z "$err"
check "--version prints velk $version" test "$out" = "velk $version"

# Bad use: one line on standard error, nothing on standard output, status 2.
bad() {
  local name=$1 line=$2
  shift 2
  run "$name" "$@"
  check "$name exits 2" test "$status" -eq 2
  check "$name prints nothing on standard output" test -z "$out"
  check "$name says one line" test "$(wc -l <"$WORK/$name.err")" -eq 1
  check "$name says: $line" test "$err" = "$line"
}
bad bogus "velk: unknown option '--bogus' (try --help)" --bogus
bad single-dash "velk: unknown option '-bogus' (try --help)" -bogus
bad after-a-file "velk: unknown option '--bogus' (try --help)" a.velk --bogus
bad two-files "velk: more than one file ('a.velk', 'b.velk') (try --help)" a.velk b.velk

# None of them started the window: no resume file and no lock beside the program.
check "no resume file written" test ! -e "$WORK/resume.velk"
check "no lock file made" test ! -e "$WORK/resume.velk.lock"

# Without any display, where a window could not even be tried.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$VELK" --version \
  >"$WORK/nodisplay.out" 2>"$WORK/nodisplay.err"
check "--version without a display exits 0" test $? -eq 0
check "--version without a display prints the version" \
  test "$(cat "$WORK/nodisplay.out")" = "velk $version"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 10 "$VELK" --bogus \
  >/dev/null 2>"$WORK/nodisplay.err"
check "--bogus without a display exits 2" test $? -eq 2

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
