#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the layout and the desktop files.
set -euo pipefail
BIN=$1
SRC=$2
prefix=$(mktemp -d)
build=$(dirname "$BIN")
trap 'rm -rf "$prefix"; rm -f "$build/install_manifest.txt"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/velk bin/velk-sim share/applications/velk.desktop share/mime/packages/velk.xml \
         share/icons/hicolor/scalable/apps/velk.svg; do
  [ -e "$prefix/$f" ] || { echo "missing $f"; exit 1; }
done
for p in MuscleDemo Walker AntiGrav Unicycle Dancer Spike-ball Jumper; do
  [ -f "$prefix/share/velk/presets/$p.velk" ] || { echo "missing preset $p"; exit 1; }
done
# The build tree's marker stays in the build: an installed window keeps its resume file in
# the user's state folder.
[ ! -e "$prefix/bin/velk-build-tree" ] || { echo "the build-tree marker was installed"; exit 1; }
[ -f "$build/bin/velk-build-tree" ] || { echo "no build-tree marker beside the programs"; exit 1; }
desktop-file-validate "$prefix/share/applications/velk.desktop"
# The MIME description names the glob of scene files.
grep -q '<glob pattern="\*.velk"/>' "$prefix/share/mime/packages/velk.xml"
# An installed velk-task finds the installed tasks, which name the installed presets.
[ "$("$prefix/bin/velk-task" list | wc -l)" -ge 12 ] || { echo "velk-task lists no installed tasks"; exit 1; }
"$prefix/bin/velk-task" show walker-flat.task | grep -qx "body-file $prefix/share/velk/presets/Walker.velk" ||
  { echo "an installed task names no installed preset"; exit 1; }
# An installed velk-sim reads the installed presets.
"$prefix/bin/velk-sim" "$prefix/share/velk/presets/Walker.velk" --steps 10 >/dev/null
echo "install layout ok"
