#!/usr/bin/env bash
# A crash loses at most the last half minute: the real velk under Xvfb gets a vertex clicked
# into its scene, is killed with SIGKILL 35 seconds later, and a restarted window shows
# the vertex (its resume file holds it; closing the second window writes it again).
set -euo pipefail
BIN=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that the resume file lands in the scratch folder.
cp "$BIN/velk" "$work/"
cp -r "$BIN/presets" "$work/"

cat > "$work/inner.sh" <<'INNER'
set -euo pipefail
work=$1
openbox >/dev/null 2>&1 &
wm=$!
pid=""
trap 'if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi; kill $wm 2>/dev/null || true' EXIT
for _ in $(seq 1 50); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done

start_velk() {
  QT_QPA_PLATFORM=xcb "$work/velk" >>"$work/velk.log" 2>&1 &
  pid=$!
  wid=""
  for _ in $(seq 1 100); do
    wid=$(xdotool search --onlyvisible --name '^Velk$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no Velk window appeared"; cat "$work/velk.log"; exit 1; }
  sleep 0.5
}

start_velk
# One click into empty space of the scene view makes a vertex.
xdotool mousemove --window "$wid" 200 150 click 1
sleep 35
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
grep -q 'VX' "$work/resume.velk" || { echo "no vertex in the resume file: $(cat "$work/resume.velk")"; exit 1; }

# The restarted window loads it and, closed normally, writes it back.
start_velk
wmctrl -i -c "$wid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
wait "$pid" || { echo "velk exited with an error"; exit 1; }
pid=""
resume=$(cat "$work/resume.velk")
echo "resume: $resume"
case "$resume" in
  *"VX"*) ;;
  *) echo "the restarted window lost the vertex"; exit 1 ;;
esac
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$work"
