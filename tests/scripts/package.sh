#!/usr/bin/env bash
# The Debian package: cpack -G DEB builds it from the build, it unpacks into a scratch
# root (dpkg -x), holds every program with its manual page, the presets, the desktop
# file, the icons, the file type and the AppStream description, which validate; the
# installed velk-sim runs an installed preset exactly as the build's does; lintian finds
# no error.
# Usage: bash package.sh BIN_DIR SRC_DIR
set -u
BIN=$1
SRC=$2
build=$(dirname "$BIN")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/check.bash"

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
debs=("$work"/cpack/velk_*.deb)
check "one package" test ${#debs[@]} -eq 1 -a -f "${debs[0]}"
deb=${debs[0]}
root=$work/root
dpkg-deb -x "$deb" "$root"

field() { dpkg-deb -f "$deb" "$1"; }
check "package name" test "$(field Package)" = velk
check "version" grep -Eqx '[0-9]+\.[0-9]+-[0-9]+' <<<"$(field Version)"
# A build without the window (VELK_BUILD_UI=OFF) packages the headless programs only.
window=0
[ -e "$BIN/velk" ] && window=1
deps="libc6 libstdc++6"
[ $window -eq 1 ] && deps="$deps libqt6gui6 libqt6widgets6 libgif7 zlib1g"
for dep in $deps; do
  check "depends on $dep" grep -q "\b$dep\b" <<<"$(field Depends)"
done

# Every program, with its manual page, which man renders without a warning.
programs="velk-sim velk-evolve"
[ $window -eq 1 ] && programs="velk $programs"
for p in $programs; do
  check "$p installed" test -x "$root/usr/bin/$p"
done
if [ $window -eq 1 ]; then
  check "velk-sim's picture program" test -x "$root/usr/libexec/velk/velk-sim-pictures"
fi
check "velk-evolve-mpi when built" test ! -e "$BIN/velk-evolve-mpi" -o -x "$root/usr/bin/velk-evolve-mpi"
for p in "$root"/usr/bin/*; do
  page="$root/usr/share/man/man1/$(basename "$p").1.gz"
  check "manual page of $(basename "$p")" test -f "$page"
  check "$(basename "$p").1 renders cleanly" test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
done
for p in MuscleDemo Walker AntiGrav Unicycle Dancer Spike-ball Jumper; do
  check "preset $p" cmp -s "$SRC/presets/$p.velk" "$root/usr/share/velk/presets/$p.velk"
done

# Desktop file, file type, icons at their sizes and the SVG, AppStream description.
desktop=$root/usr/share/applications/velk.desktop
check "desktop file" desktop-file-validate "$desktop"
check "desktop file names the scene type" grep -qx 'MimeType=application/x-velk-scene;' "$desktop"
check "MIME type of .velk" grep -q '<glob pattern="\*.velk"/>' "$root/usr/share/mime/packages/velk.xml"
for s in 16 22 24 32 48 64 128 256 512; do
  icon=$root/usr/share/icons/hicolor/${s}x$s/apps/velk.png
  check "icon ${s}x$s" grep -q "PNG image data, $s x $s," <<<"$(file -b "$icon")"
done
check "scalable icon" grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/velk.svg"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
check "one metainfo file" test ${#metainfo[@]} -eq 1 -a -f "${metainfo[0]}"
check "metainfo validates" appstreamcli validate --no-net --pedantic "${metainfo[0]}"
check "metainfo has screenshots" test "$(grep -c '<screenshot' "${metainfo[0]}")" -ge 1
check "metainfo has release notes" grep -q '<release version=.*' "${metainfo[0]}"
check "metainfo launches the desktop file" grep -q '<launchable type="desktop-id">velk.desktop<' "${metainfo[0]}"
check "copyright" test -s "$root/usr/share/doc/velk/copyright"

# The installed velk-sim on an installed preset: the scene and the picture the build's
# velk-sim gives.
walker=$root/usr/share/velk/presets/Walker.velk
check "installed velk-sim runs a preset" "$root/usr/bin/velk-sim" "$walker" --steps 40 --out "$work/walker.velk"
check "the same scene as the build's" cmp -s "$work/walker.velk" <("$BIN/velk-sim" "$SRC/presets/Walker.velk" --steps 40)
if [ $window -eq 1 ]; then
  check "the same picture as the build's" cmp -s <("$root/usr/bin/velk-sim" "$walker" --steps 40 --png -) \
    <("$BIN/velk-sim" "$SRC/presets/Walker.velk" --steps 40 --png -)
fi

# lintian: no error (warnings and notes are listed).
if command -v lintian >/dev/null; then
  lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1
  grep -v '^E: ' "$work/lintian.txt" | grep -E '^[WIN]: ' || true
  check "lintian finds no error" test -z "$(grep '^E: ' "$work/lintian.txt")"
  grep '^E: ' "$work/lintian.txt"
else
  echo "FAIL: lintian is not installed"
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
