# Shared by scripts/play, scripts/test and friends. Source it; do not run it.
set -euo pipefail
ZD_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZD_BUILD=${ZD_BUILD:-$ZD_ROOT/build}
# Parallel jobs for builds and tests; ZD_JOBS=4 shares the machine.
ZD_JOBS=${ZD_JOBS:-$(nproc)}

# Debian packages the build and the tests need.
ZD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-mixer-dev libbullet-dev
  libimgui-dev libstb-dev libsqlite3-dev libcli11-dev libgtest-dev libbenchmark-dev
  fonts-dejavu-core timgm6mb-soundfont libgl1-mesa-dev libgl1-mesa-dri xvfb xauth python3)

zd_install_missing() {
  local missing=()
  for p in "${ZD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

zd_build() {
  local type=${1:-RelWithDebInfo}
  shift || true
  cmake -S "$ZD_ROOT" -B "$ZD_BUILD" -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
  cmake --build "$ZD_BUILD" -j"$ZD_JOBS"
}
