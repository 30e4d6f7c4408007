# The Debian packages that building and testing need, and how to get them.
# Sourced by scripts/run and scripts/test.
READER_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev
  libncurses-dev libpng-dev libimagequant-dev libsdl2-dev
  python3 python3-pil python3-numpy fonts-dejavu-core fonts-dejavu-extra
  tmux libvterm-dev locales chafa xvfb xterm x11-apps xdotool imagemagick
  valgrind util-linux
  console-data console-setup-linux libc-bin
  clang-14 clang-format
  libx11-dev zlib1g-dev
  emscripten binaryen node-acorn terser
  chromium nodejs
)
# Debian's nodejs leaves npm to a package of its own; other builds of nodejs
# (NodeSource's) bring it along and conflict with that package.
command -v npm >/dev/null 2>&1 || READER_PACKAGES+=(npm)

# What scripts/bench needs besides: the references it compares with and the
# tools that measure.
READER_BENCH_PACKAGES=(dosbox hyperfine time tmux python3 python3-pil coreutils)

missing_packages() {
  local missing=()
  for package in "$@"; do
    # A nodejs package that brings its own npm (NodeSource's) conflicts with Debian's npm.
    [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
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
