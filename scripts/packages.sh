# The Debian packages the game needs to build, run and test. Sourced by the
# other scripts; keep it the single list.
KOHANDEZH_PACKAGES=(
  g++ cmake ninja-build pkg-config clang-format
  qt6-base-dev libqt6opengl6-dev qt6-svg-dev qt6-multimedia-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  qcoro-qt6-dev qtkeychain-qt6-dev libtsl-ordered-map-dev libtinygltf-dev nlohmann-json3-dev
  libbenchmark-dev xvfb xauth libgl1-mesa-dri fontconfig fonts-noto-core clang lame
  # libFuzzer and clang's sanitizer runtimes: only a recommendation of clang
  libclang-rt-14-dev
)

# Runs a command as root, through sudo when we are not root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Installs the packages; with "--always" it refreshes the index and installs
# unconditionally (CI), otherwise it only acts when something is missing.
install_packages() {
  local missing=()
  if [ "${1:-}" != "--always" ]; then
    for p in "${KOHANDEZH_PACKAGES[@]}"; do
      dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
  fi
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${KOHANDEZH_PACKAGES[@]}"
}
