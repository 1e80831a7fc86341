#!/usr/bin/env bash
# A crash loses at most the last half minute: the real velk under Xvfb gets a vertex clicked
# into its scene, is killed with SIGKILL 35 seconds later, and a restarted window shows
# the vertex (its resume file holds it; closing the second window writes it again).
set -euo pipefail
LIB=$(dirname "$0")/lib/window.bash
source "$LIB"
work=$(velk_scratch "$1")
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
set -euo pipefail
work=$1
source "$2"
pid=""
trap 'if [ -n "$pid" ]; then kill -9 "$pid" 2>/dev/null || true; fi; kill $wm 2>/dev/null || true' EXIT
start_wm
start_velk "$work"
# One click into empty space of the scene view makes a vertex.
xdotool mousemove --window "$wid" 200 150 click 1
sleep 35
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
pid=""
grep -q 'VX' "$work/resume.velk" || { echo "no vertex in the resume file: $(cat "$work/resume.velk")"; exit 1; }

# The restarted window loads it and, closed normally, writes it back.
start_velk "$work"
wmctrl -i -c "$wid"
wait_velk_end
resume=$(cat "$work/resume.velk")
echo "resume: $resume"
case "$resume" in
  *"VX"*) ;;
  *) echo "the restarted window lost the vertex"; exit 1 ;;
esac
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$work" "$(realpath "$LIB")"
