# Shared by the window's script tests, sourced inside xvfb-run: a window manager, and
# the copy of velk in the scratch folder WORK started and waited for.

# Starts openbox and waits until it runs; sets wm.
start_wm() {
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 1 50); do
    wmctrl -m >/dev/null 2>&1 && break
    sleep 0.1
  done
}

# Starts WORK/velk (its log in WORK/velk.log) and waits for its window, up to 30 s (a
# sanitizer build on two busy cores starts slowly); sets pid and wid.
start_velk() {
  local work=$1
  QT_QPA_PLATFORM=xcb "$work/velk" >>"$work/velk.log" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 1 300); do
    wid=$(xdotool search --onlyvisible --name '^Velk$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no Velk window appeared"; cat "$work/velk.log"; exit 1; }
  sleep 0.5
}

# Waits up to 90 s for velk to end after a close request (a sanitizer build checks the
# whole heap for leaks at exit, slowly on a loaded machine); fails when it does not, or
# when it ends with an error, showing its log either way.
wait_velk_end() {
  for _ in $(seq 1 900); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "velk did not end after the close request"
    cat "$work/velk.log"
    kill "$pid"
    exit 1
  fi
  wait "$pid" || {
    echo "velk exited with an error"
    cat "$work/velk.log"
    exit 1
  }
  pid=""
}

# A scratch copy of the program and its presets, so that the resume file lands there.
# Prints the folder.
velk_scratch() {
  local bin=$1 work
  work=$(mktemp -d)
  cp "$bin/velk" "$bin/velk-build-tree" "$work/"  # a build tree: the resume file beside velk
  cp -r "$bin/presets" "$work/"
  # The Evolve dialog's module, which the window loads from beside it.
  [ ! -e "$bin/libvelk_evolve_dialog.so" ] || cp "$bin/libvelk_evolve_dialog.so" "$work/"
  echo "$work"
}
