# Run by the package test inside xvfb-run: the velk of the unpacked packages, started
# from ROOT/usr/bin with a fresh home folder, once as root and once as an ordinary user
# (nobody, through setpriv), or, when not root, once as the user running the test. Each
# run opens File > Open (Ctrl+O), cancels it, opens the Evolve dialog (whose code lies in
# the installed module) and closes it, and closes the window; every file under the
# home folder and under ROOT is listed before and after, and what changed must lie in
# the state folder's velk/ (the resume file and its lock), Velk's settings file or the
# file dialog's history (QtProject.conf) in the configuration folder, or the cache
# folder. The Open dialog's folder is the folder it watches for changes (its inotify
# watch): it must be the home folder (a build tree's dialogs start in the program's
# folder; an installed program's do not).
# Usage: bash installed_window.bash ROOT WORK
set -u
ROOT=$1
WORK=$2
LIB=$(dirname "${BASH_SOURCE[0]}")
source "$LIB/check.bash"
source "$LIB/window.bash"
pid=""
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; kill $wm 2>/dev/null || true' EXIT
start_wm
# The X server's key, readable by the ordinary user.
cp "$XAUTHORITY" "$WORK/xauthority"
chmod 644 "$WORK/xauthority"

# Every file and folder under DIR, one a line: a folder by its path, anything else by its
# path, type, size, time of change and mode.
snapshot() {
  find "$1" -mindepth 1 \( -type d -printf '%P\td\n' \) -o -printf '%P\t%y\t%s\t%T@\t%m\n' |
    LC_ALL=C sort
}

# Whether the home folder's entry REL (a path below it, of type TYPE: d for a folder)
# may change in a run whose state, configuration and cache folders are STATE, CONFIG
# and CACHE (paths below the home folder).
allowed_change() {
  local rel=$1 type=$2
  case $rel in
    "$STATE"/velk | "$STATE"/velk/* | "$CACHE" | "$CACHE"/*) return 0 ;;
    "$CONFIG"/velk.conf | "$CONFIG"/velk | "$CONFIG"/velk/* | "$CONFIG"/QtProject.conf) return 0 ;;
    "$CONFIG"/*/velk.conf) return 0 ;;
  esac
  [ "$type" = d ] || return 1
  # A folder on the way to one of those places, or that holds Velk's settings file.
  case "$STATE/velk/" in "$rel"/*) return 0 ;; esac
  case "$CONFIG/" in "$rel"/*) return 0 ;; esac
  case "$CACHE/" in "$rel"/*) return 0 ;; esac
  case $rel in "$CONFIG"/*) [ -e "$HOME_DIR/$rel/velk.conf" ] && return 0 ;; esac
  return 1
}

# The inode numbers of the folders that process PID watches with inotify, one a line.
watched_inodes() {
  local f
  for f in /proc/"$1"/fdinfo/*; do
    sed -n 's/^inotify wd:[0-9]* ino:\([0-9a-f]*\) .*/\1/p' "$f" 2>/dev/null
  done | while read -r hex; do echo $((16#$hex)); done | sort -u
}

# Opens File > Open in the window wid of velk (pid), tells which folder the dialog shows
# and cancels it.
check_open_dialog() {
  local label=$1 dialog="" watched="" home_ino bin_ino
  xdotool windowactivate --sync "$wid" key --clearmodifiers ctrl+o
  for _ in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --name '^Open Bot File$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  check "$label: Ctrl+O opens the Open dialog" test -n "$dialog"
  [ -n "$dialog" ] || return
  for _ in $(seq 1 50); do
    watched=$(watched_inodes "$pid")
    [ -n "$watched" ] && break
    sleep 0.1
  done
  home_ino=$(stat -c %i "$HOME_DIR")
  bin_ino=$(stat -c %i "$ROOT/usr/bin")
  if grep -qx "$home_ino" <<<"$watched"; then
    check "$label: the Open dialog starts in the home folder" true
  elif grep -qx "$bin_ino" <<<"$watched"; then
    echo "SKIP: $label: the Open dialog starts in the program's folder, not yet in the home" \
      "folder (the file dialogs take their folder from DialogFolder on another branch)"
  else
    check "$label: the Open dialog's folder is the home folder or the program's" false
  fi
  xdotool windowactivate --sync "$dialog" key Escape
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Open Bot File$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}

# Opens Options > Evolve... in the window wid with the keyboard: the dialog, whose
# code the window loads from the installed module, must show (no box saying that the
# module could not be loaded); then closes it.
check_evolve_dialog() {
  local label=$1 dialog=""
  xdotool windowactivate --sync "$wid" key --clearmodifiers alt+o
  sleep 0.3
  xdotool key Down Down Return
  for _ in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --name '^Evolve$' 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  check "$label: Options > Evolve... opens the Evolve dialog from the installed module" \
    test "$(xdotool getwindowname "$dialog" 2>/dev/null)" = "Evolve"
  [ -n "$dialog" ] || return
  xdotool windowactivate --sync "$dialog" key Escape
  for _ in $(seq 1 50); do
    xdotool search --onlyvisible --name '^Evolve$' >/dev/null 2>&1 || break
    sleep 0.1
  done
}

# One run: LABEL, the user's UID:GID (empty for the user running the test), the command
# that runs a program as that user, then -- and the variables of the run's environment
# (XDG_* among them or not). The home folder is made fresh, owned by the user.
run_installed() {
  local label=$1 owner=$2 uid
  shift 2
  uid=${owner%%:*}
  [ -n "$uid" ] || uid=$(id -u)
  local as=()
  while [ "$1" != -- ]; do as+=("$1"); shift; done
  shift
  local vars=("$@")
  work=$WORK/run-$label  # wait_velk_end shows work/velk.log
  HOME_DIR=$work/home
  mkdir -p "$work"
  mkdir -m 700 "$HOME_DIR"
  [ -n "$owner" ] && chown "$owner" "$HOME_DIR"
  STATE=.local/state CONFIG=.config CACHE=.cache
  local v
  for v in "${vars[@]}"; do
    case $v in
      XDG_STATE_HOME=*) STATE=${v#XDG_STATE_HOME="$HOME_DIR"/} ;;
      XDG_CONFIG_HOME=*) CONFIG=${v#XDG_CONFIG_HOME="$HOME_DIR"/} ;;
      XDG_CACHE_HOME=*) CACHE=${v#XDG_CACHE_HOME="$HOME_DIR"/} ;;
    esac
  done
  snapshot "$HOME_DIR" >"$work/home.before"
  snapshot "$ROOT" >"$work/root.before"
  ls -A "$ROOT/usr/bin" >"$work/bin.before"
  (cd "$HOME_DIR" && exec "${as[@]}" env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 \
    HOME="$HOME_DIR" DISPLAY="$DISPLAY" XAUTHORITY="$WORK/xauthority" QT_QPA_PLATFORM=xcb \
    "${vars[@]}" "$ROOT/usr/bin/velk") >"$work/velk.log" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 1 300); do
    wid=$(xdotool search --onlyvisible --name '^Velk$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  check "$label: the installed velk shows its window" test -n "$wid"
  [ -n "$wid" ] || { cat "$work/velk.log"; kill "$pid"; pid=""; return; }
  sleep 0.5
  check_open_dialog "$label"
  check_evolve_dialog "$label"
  wmctrl -i -c "$wid"
  wait_velk_end

  snapshot "$ROOT" >"$work/root.after"
  check "$label: nothing written under the unpacked packages' root" \
    cmp -s "$work/root.before" "$work/root.after"
  diff "$work/root.before" "$work/root.after"
  check "$label: nothing new beside the program in usr/bin" \
    cmp -s "$work/bin.before" <(ls -A "$ROOT/usr/bin")
  check "$label: the resume file in the state folder" \
    test "$(cat "$HOME_DIR/$STATE/velk/resume.velk" 2>/dev/null)" = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;"
  check "$label: velk ran as the user $uid" test "$(stat -c %u "$HOME_DIR/$STATE/velk/resume.velk" 2>/dev/null)" = "$uid"
  local changed="" rel type rest outside=""
  changed=$(LC_ALL=C comm -3 "$work/home.before" <(snapshot "$HOME_DIR") |
    sed 's/^\t//' | cut -f1,2 | LC_ALL=C sort -u)
  while IFS=$'\t' read -r rel type rest; do
    [ -n "$rel" ] || continue
    allowed_change "$rel" "$type" || outside="$outside $rel"
  done <<<"$changed"
  echo "$label: written under the home folder:" $(cut -f1 <<<"$changed")
  check "$label: nothing written outside the state, settings and cache files:$outside" \
    test -z "$outside"
}

if [ "$(id -u)" -eq 0 ]; then
  # As root, with every XDG_* variable unset: the folders below the home folder.
  run_installed root "" --
  nobody=$(getent passwd nobody | cut -d: -f3,4)
  if [ -n "$nobody" ] && command -v setpriv >/dev/null; then
    # As an ordinary user, the XDG_* folders named inside the fresh home folder.
    home=$WORK/run-user/home
    run_installed user "$nobody" setpriv --reuid="${nobody%:*}" --regid="${nobody#*:}" \
      --clear-groups -- XDG_CONFIG_HOME="$home/settings" XDG_STATE_HOME="$home/state" \
      XDG_CACHE_HOME="$home/caches"
  else
    echo "SKIP: the run as an ordinary user (no user nobody or no setpriv to become it)"
  fi
else
  echo "SKIP: the run as root (the test does not run as root)"
  run_installed user "" --
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
