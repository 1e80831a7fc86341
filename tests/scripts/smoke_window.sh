#!/usr/bin/env bash
# Starts the real velk under Xvfb with a window manager, checks its window, closes it
# through the window manager and checks that the process ends on its own and leaves
# its resume file.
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
trap 'if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi; kill $wm 2>/dev/null || true' EXIT
start_wm
start_velk "$work"
width=$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')
height=$(xwininfo -id "$wid" | awk '/Height:/ {print $2}')
echo "window $wid: ${width}x${height}"
[ "$width" -eq 640 ] || { echo "width $width, expected 640"; exit 1; }
# 473 pixels of client area below the menu bar.
[ "$height" -gt 473 ] && [ "$height" -lt 520 ] || { echo "height $height out of range"; exit 1; }
wmctrl -i -c "$wid"
wait_velk_end
[ -f "$work/resume.velk" ] || { echo "no resume file written"; exit 1; }
# The empty scene with the default settings, as the writer writes it.
resume=$(cat "$work/resume.velk")
[ "$resume" = "G0.4;A0.01;F0.7;B0.4;W0;T0.9;C3;M0;" ] || { echo "resume file holds: $resume"; exit 1; }
echo "resume: $resume"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inner.sh" "$work" "$(realpath "$LIB")"
