# Shared by scripts/run and scripts/test: installs the Debian packages that are missing
# and configures and builds the project.
set -euo pipefail

VELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
VELK_BUILD=${VELK_BUILD:-$VELK_ROOT/build}

# Everything the build, the tests and the screenshots use.
VELK_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libgl-dev libgif-dev zlib1g-dev
  qt6-charts-dev libqt6opengl6-dev
  libgtest-dev googletest libbenchmark-dev
  libpagmo-dev libopenmpi-dev openmpi-bin slurm-wlm munge
  xvfb xauth xdotool x11-utils imagemagick openbox
  desktop-file-utils wmctrl fonts-liberation2
  appstream lintian dpkg-dev file man-db
  clang-format time
  ccache
)

# Every build compiles through ccache, its cache shared by the builds of any checkout on
# the machine (paths below the checkout are hashed relative to it, and the working folder
# not at all), so that CI's clean clones rebuild only what changed.
export CCACHE_BASEDIR="$VELK_ROOT" CCACHE_NOHASHDIR=1
VELK_LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

velk_install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Missing packages: ${missing[*]}; install them as root (no sudo here)." >&2; exit 1; }
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Configures and builds the Release build in VELK_BUILD; compiler warnings are errors when
# VELK_WERROR is ON (scripts/test), not otherwise, whatever an earlier run left cached.
velk_build() {
  velk_install_missing "${VELK_PACKAGES[@]}"
  cmake -S "$VELK_ROOT" -B "$VELK_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVELK_WERROR="${VELK_WERROR:-OFF}" "${VELK_LAUNCHER[@]}" "$@"
  cmake --build "$VELK_BUILD" --parallel "$(nproc)"
}
