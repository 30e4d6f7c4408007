# The Debian packages that building and testing need, and how to get them.
# Sourced by scripts/run and scripts/test.
# Every pkg-config module the build asks for, and every module those require
# (Requires and Requires.private), comes from a package named here: the
# package_closure test checks it. libchafa-dev does not depend on the
# libglib2.0-dev that its chafa.pc requires.
READER_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libchafa-dev libglib2.0-dev libpcre2-dev
  libpng-dev zlib1g-dev libimagequant-dev
  python3 python3-pil fonts-dejavu-core fonts-dejavu-extra
  tmux libvterm-dev
  valgrind util-linux debootstrap
)

missing_packages() {
  local missing=()
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  echo "${missing[@]}"
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get update -qq && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
  else
    echo "Please install these Debian packages first: $missing" >&2
    exit 1
  fi
}
