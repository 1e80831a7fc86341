#!/usr/bin/env bash
# The Debian packages: cpack -G DEB builds velk and, when MPI was found, velk-mpi (with
# velk-evolve-mpi and the example Slurm job alone, so that velk needs no Open MPI); their
# names, versions and dependencies; lintian finds no error in either. Unpacked together
# into a scratch root (dpkg -x), they hold every program with its manual page, which
# agrees with the program's --help, the presets, the desktop file, the icons, the file
# type and the AppStream description, which validate; the installed velk-sim runs an
# installed preset exactly as the build's does; the installed velk, run under Xvfb as
# root and as an ordinary user with a fresh home folder, writes nothing outside its
# state, settings and cache files, and its Open dialog starts in the home folder.
# Usage: bash package.sh BIN_DIR SRC_DIR
set -u
BIN=$1
SRC=$2
LIB=$(cd "$(dirname "$0")/lib" && pwd)
build=$(dirname "$BIN")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$LIB/check.bash"
source "$LIB/manual.bash"
# velk-evolve-mpi starts as a single MPI process without mpirun; Open MPI refuses to run
# as root unless told.
export OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack -G DEB"
  exit 1
fi
# A build without the window (VELK_BUILD_UI=OFF) packages the headless programs only; a
# build without MPI makes no velk-mpi.
window=0
[ -e "$BIN/velk" ] && window=1
mpi=0
[ -e "$BIN/velk-evolve-mpi" ] && mpi=1

# The file names of CPack's DEB-DEFAULT: NAME_VERSION-RELEASE_ARCH.deb.
config_value() { sed -n "s/^set($1 \"\(.*\)\")$/\1/p" "$build/CPackConfig.cmake"; }
version=$(config_value CPACK_PACKAGE_VERSION)-$(config_value CPACK_DEBIAN_PACKAGE_RELEASE)
arch=$(dpkg --print-architecture)
check "the version" grep -Eqx '[0-9]+\.[0-9]+-[0-9]+' <<<"$version"
deb=$work/cpack/velk_${version}_$arch.deb
mpideb=$work/cpack/velk-mpi_${version}_$arch.deb
expected=$(basename "$deb")
[ $mpi -eq 1 ] && expected=$(printf '%s\n' "$(basename "$mpideb")" "$expected")
check "the packages: $(echo $expected)" test "$(cd "$work/cpack" && ls ./*.deb | sed 's|^\./||' | LC_ALL=C sort)" = "$expected"

field() { dpkg-deb -f "$1" "$2"; }
# The packages named in the Depends field of DEB, one a line, without versions.
depends() { field "$1" Depends | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | sort -u; }
# The packages that hold the shared libraries the ELF files FILE... need, one a line.
library_packages() {
  local file lib path owner
  for file in "$@"; do
    for lib in $(objdump -p "$file" | awk '$1 == "NEEDED" {print $2}'); do
      path=$(ldd "$file" | awk -v lib="$lib" '$1 == lib {print $3}')
      owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(realpath "$path")" 2>/dev/null ||
        dpkg -S "/usr$path" 2>/dev/null || echo "nobody's: $path")
      echo "${owner%%:*}"
    done
  done | sort -u
}
# depends_on_all DEB PACKAGES: whether every package of the list (one a line) is among
# the dependencies of DEB.
depends_on_all() {
  local missing
  missing=$(LC_ALL=C comm -23 <(LC_ALL=C sort -u <<<"$2") <(depends "$1" | LC_ALL=C sort))
  [ -z "$missing" ] || echo "not among the dependencies of $(basename "$1"):" $missing
  [ -z "$missing" ]
}

root=$work/root
dpkg-deb -x "$deb" "$root"
check "package name velk" test "$(field "$deb" Package)" = velk
check "velk's version" test "$(field "$deb" Version)" = "$version"
check "velk's description" test "$(field "$deb" Description | wc -l)" -ge 5
deps="libc6 libstdc++6"
[ $window -eq 1 ] && deps="$deps libqt6gui6 libqt6widgets6 libgif7 zlib1g"
for dep in $deps; do
  check "velk depends on $dep" grep -qx "$dep" <<<"$(depends "$deb")"
done
velk_elves=()
for f in "$root"/usr/bin/* "$root"/usr/libexec/velk/* "$root"/usr/lib/*/velk/*; do
  [ -f "$f" ] && velk_elves+=("$f")
done
check "velk depends on the packages of its programs' libraries" \
  depends_on_all "$deb" "$(library_packages "${velk_elves[@]}")"
check "velk depends on no MPI package" \
  test -z "$(depends "$deb" | grep -Ei '^(lib)?(open)?mpi|mpich|mpi-default')"
check "no program of velk needs an MPI library" \
  test -z "$(for f in "${velk_elves[@]}"; do objdump -p "$f"; done | grep -E 'NEEDED +lib(mpi|open-|pmix)')"
check "velk holds no velk-evolve-mpi" test -z "$(dpkg-deb -c "$deb" | grep velk-evolve-mpi)"

if [ $mpi -eq 1 ]; then
  dpkg-deb -x "$mpideb" "$root"
  check "package name velk-mpi" test "$(field "$mpideb" Package)" = velk-mpi
  check "velk-mpi's version" test "$(field "$mpideb" Version)" = "$version"
  check "velk-mpi's description names the cluster" grep -qi 'cluster' <<<"$(field "$mpideb" Description)"
  check "velk-mpi depends on velk (= $version)" \
    grep -qx "velk (= $version)" <<<"$(field "$mpideb" Depends | sed 's/, /\n/g')"
  check "velk-mpi depends on the packages of its program's libraries" \
    depends_on_all "$mpideb" "$(library_packages "$root/usr/bin/velk-evolve-mpi")"
  check "velk-mpi depends on Open MPI's library" grep -q '^libopenmpi' <<<"$(depends "$mpideb")"
  check "velk-mpi recommends mpirun's package" test "$(field "$mpideb" Recommends)" = openmpi-bin
  check "velk-mpi holds velk-evolve-mpi, its manual page, the example Slurm job, copyright and changelog" \
    test "$(dpkg-deb -c "$mpideb" | awk '$1 !~ /^d/ {print $6}' | sort | tr '\n' ' ')" = \
    "./usr/bin/velk-evolve-mpi ./usr/share/doc/velk-mpi/changelog.Debian.gz ./usr/share/doc/velk-mpi/copyright ./usr/share/doc/velk-mpi/examples/slurm/evolve.sbatch ./usr/share/man/man1/velk-evolve-mpi.1.gz "
  check "copyright of velk-mpi" test -s "$root/usr/share/doc/velk-mpi/copyright"
  check "velk-mpi's example Slurm job is the source's" \
    cmp -s "$SRC/examples/slurm/evolve.sbatch" "$root/usr/share/doc/velk-mpi/examples/slurm/evolve.sbatch"
fi

# Every program, with its manual page, which man renders without a warning.
programs="velk-sim velk-evolve velk-course velk-task"
[ $window -eq 1 ] && programs="velk $programs"
[ $mpi -eq 1 ] && programs="$programs velk-evolve-mpi"
for p in $programs; do
  check "$p installed" test -x "$root/usr/bin/$p"
done
if [ $window -eq 1 ]; then
  check "velk-sim's picture program" test -x "$root/usr/libexec/velk/velk-sim-pictures"
  # The Evolve dialog with the optimiser and the chart, which the window loads when the
  # dialog is first opened, in the multiarch library folder; the window itself needs none
  # of their libraries.
  module=$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/velk/libvelk_evolve_dialog.so
  check "the Evolve dialog's module" test -f "$module"
  check "velk needs neither pagmo2, TBB, boost nor Qt Charts" \
    test -z "$(objdump -p "$root/usr/bin/velk" | grep -E 'NEEDED +lib(pagmo|tbb|boost|Qt6Charts)')"
  check "the module needs pagmo2 and Qt Charts" \
    test "$(objdump -p "$module" | grep -cE 'NEEDED +lib(pagmo|Qt6Charts)')" -eq 2
fi
for p in "$root"/usr/bin/*; do
  page="$root/usr/share/man/man1/$(basename "$p").1.gz"
  check "manual page of $(basename "$p")" test -f "$page"
  check "$(basename "$p").1 renders cleanly" test -z "$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)"
done
# The manual pages of the command-line programs say what their --help says: the same
# options with the same texts, the same description and exit status, and a synopsis that
# names every option.
for p in velk-sim velk-evolve velk-course velk-task velk-evolve-mpi; do
  [ -x "$root/usr/bin/$p" ] || continue
  "$root/usr/bin/$p" --help >"$work/$p.help"
  zcat "$root/usr/share/man/man1/$p.1.gz" >"$work/$p.1"
  help_options <"$work/$p.help" >"$work/$p.help.options"
  man_options "$work/$p.1" >"$work/$p.man.options"
  check "$p.1 has the options of $p --help" cmp -s "$work/$p.help.options" "$work/$p.man.options"
  diff "$work/$p.help.options" "$work/$p.man.options"
  check "$p.1 describes $p as its --help does" \
    test "$(help_description <"$work/$p.help")" = "$(man_section "$work/$p.1" DESCRIPTION)"
  check "$p.1 has the exit status of $p --help" \
    test "$(help_exit_status <"$work/$p.help")" = "$(man_section "$work/$p.1" "EXIT STATUS")"
  check "$p.1's synopsis names every option" test "$(man_synopsis_options "$work/$p.1")" = \
    "$(grep -Eo '^--[a-z-]+' "$work/$p.help.options" | grep -vx -- --help | sort -u)"
done
for p in MuscleDemo Walker AntiGrav Unicycle Dancer Spike-ball Jumper; do
  check "preset $p" cmp -s "$SRC/presets/$p.velk" "$root/usr/share/velk/presets/$p.velk"
done
# The task suite: the installed velk-task finds the installed tasks, with the hashes of
# the source's.
check "installed tasks" cmp -s <("$root/usr/bin/velk-task" list) <("$BIN/velk-task" list "$SRC/tasks")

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

# lintian: no error in either package (warnings and notes are listed).
if command -v lintian >/dev/null; then
  debs=("$deb")
  [ $mpi -eq 1 ] && debs+=("$mpideb")
  lintian --allow-root "${debs[@]}" >"$work/lintian.txt" 2>&1
  grep -v '^E: ' "$work/lintian.txt" | grep -E '^[WIN]: ' || true
  check "lintian finds no error" test -z "$(grep '^E: ' "$work/lintian.txt")"
  grep '^E: ' "$work/lintian.txt"
else
  echo "FAIL: lintian is not installed"
  failed=$((failed + 1))
fi

# The installed window, as root and as an ordinary user (who must reach the root and
# the copy of the X server's key in the scratch folder).
if [ $window -eq 1 ]; then
  chmod 755 "$work" "$root"
  check "the installed velk keeps to its own files" \
    xvfb-run -a -s "-screen 0 1280x1024x24" bash "$LIB/installed_window.bash" "$root" "$work"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
