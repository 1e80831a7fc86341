#!/usr/bin/env bash
# Starts the real velk under Xvfb with a window manager, checks its window, closes it
# through the window manager and checks that the process ends on its own and leaves
# its resume file.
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
trap 'kill $pid $wm 2>/dev/null || true' EXIT
# Wait until the window manager runs.
for _ in $(seq 1 50); do
  wmctrl -m >/dev/null 2>&1 && break
  sleep 0.1
done
QT_QPA_PLATFORM=xcb "$work/velk" >"$work/velk.log" 2>&1 &
pid=$!
wid=""
for _ in $(seq 1 100); do
  wid=$(xdotool search --onlyvisible --name '^Velk$' 2>/dev/null | head -n 1 || true)
  [ -n "$wid" ] && break
  sleep 0.1
done
[ -n "$wid" ] || { echo "no Velk window appeared"; cat "$work/velk.log"; exit 1; }
sleep 0.5
width=$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$wid" | awk '/Height:/ {print $2}')
echo "window $wid: ${width}x${height}"
[ "$width" -eq 640 ] || { echo "width $width, expected 640"; exit 1; }
# 473 pixels of client area below the menu bar.
[ "$height" -gt 473 ] && [ "$height" -lt 520 ] || { echo "height $height out of range"; exit 1; }
wmctrl -i -c "$wid"
for _ in $(seq 1 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "velk did not end after the close request"
  kill "$pid"
  exit 1
fi
wait "$pid" || { echo "velk exited with an error"; exit 1; }
[ -f "$work/resume.velk" ] || { echo "no resume file written"; exit 1; }
# The empty scene with the default settings, as the writer writes it.
resume=$(cat "$work/resume.velk")
[ "$resume" = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;" ] || { echo "resume file holds: $resume"; exit 1; }
pid=""
echo "resume: $resume"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$work"
