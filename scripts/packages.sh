# The Debian packages that building and testing need, and how to get them.
# Sourced by the scripts in scripts/; run as `scripts/packages.sh --help` it
# prints the lists.
# What configuring and building the reader, the tools and the sample issue
# need (scripts/run installs only these, and configures without the tests).
# Every pkg-config module the build asks for, and every module those require
# (Requires and Requires.private), comes from a package named here: the
# package_closure test checks it (a -dev package need not depend on the
# packages of the modules its .pc file requires).
# python3-fonttools and python3-brotli draw issue-tool's web font (WOFF2);
# base-files has the GPL version 2 text that issue-tool writes beside it;
# scdoc makes the man pages.
# The window host includes Xlib's, XShm's and XRender's headers (it reaches
# those libraries through SDL2's, never links them).
READER_BUILD_PACKAGES=(
  cmake ninja-build g++ pkg-config
  libcli11-dev
  libncurses-dev libpng-dev zlib1g-dev libimagequant-dev libsdl2-dev libzip-dev
  libx11-dev libxext-dev libxrender-dev
  python3 console-data console-setup-linux libc-bin python3-fonttools python3-brotli base-files
  scdoc
)
# The libraries that building the tests and the benchmarks needs besides
# (READER_TESTS, on in scripts/test): GoogleTest, Google Benchmark, libvterm
# for the terminal tests, Xlib for the window tests.
READER_TEST_BUILD_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
  libx11-dev x11proto-dev libxcb1-dev libxau-dev libxdmcp-dev
)
# What the tests need beyond that (scripts/test). The DejaVu fonts draw the
# sample issue's pictures (tools/make_pictures.py); chafa is the reference of
# bench/picture_quality.py; debootstrap makes scripts/fresh-check's system;
# locales' localedef makes the terminal tests' ISO-8859-2 locale; emscripten,
# binaryen, node-acorn and terser build the web page (scripts/web) that the
# web tests check; openbox and x11-utils' xprop are the window tests' desktop;
# kitty, and foot inside weston's X11 backend, are the graphical terminals of
# the terminal host's tests; man-db and desktop-file-utils check the
# installed man pages and desktop entry.
READER_TEST_PACKAGES=(
  python3-pil python3-numpy fonts-dejavu-core fonts-dejavu-extra
  tmux locales chafa xvfb xterm x11-apps x11-utils openbox xdotool imagemagick kitty foot weston
  valgrind util-linux debootstrap man-db desktop-file-utils
  clang-14 clang-format
  emscripten binaryen node-acorn terser
  chromium nodejs npm
)
READER_PACKAGES=("${READER_BUILD_PACKAGES[@]}" "${READER_TEST_BUILD_PACKAGES[@]}" "${READER_TEST_PACKAGES[@]}")

# What scripts/package needs besides the build's: dpkg-shlibdeps (dpkg-dev)
# and file, which CPack's DEB generator runs, and lintian.
READER_PACKAGE_PACKAGES=(dpkg-dev file lintian)

# What scripts/fuzz needs besides: clang's libFuzzer and sanitizer runtimes.
READER_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# What scripts/bench needs besides: the references it compares with (chafa,
# with numpy and the DejaVu fonts for bench/picture_quality.py) and the tools
# that measure.
READER_BENCH_PACKAGES=(dosbox hyperfine time tmux python3 python3-pil python3-numpy chafa fonts-dejavu-core coreutils)

missing_packages() {
  # One dpkg-query for all of them: scripts/run asks at every start.
  local installed
  installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
    awk '/ install ok installed$/ { printf "%s ", $1 }')"
  local missing=()
  for package in "$@"; do
    # Debian's nodejs leaves npm to a package of its own; other builds of
    # nodejs (NodeSource's) bring it along and conflict with that package.
    [ "$package" = npm ] && command -v npm >/dev/null 2>&1 && continue
    [[ "$installed" == *" $package "* ]] || missing+=("$package")
  done
  echo "${missing[@]}"
}

install_packages() {
  local missing
  missing=$(missing_packages "$@")
  [ -z "$missing" ] && return 0
  echo "Installing Debian packages: $missing"
  # Another apt-get at work (another build installing) is waited for, not
  # taken for a failure.
  local wait=(-o DPkg::Lock::Timeout=600)
  if [ "$(id -u)" -eq 0 ]; then
    apt-get "${wait[@]}" update -qq && DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq $missing
  elif command -v sudo >/dev/null 2>&1; then
    sudo apt-get "${wait[@]}" update -qq &&
      sudo DEBIAN_FRONTEND=noninteractive apt-get "${wait[@]}" install -y -qq $missing
  else
    echo "Please install these Debian packages first: $missing" >&2
    exit 1
  fi
}

# Run rather than sourced: --help prints the lists.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  case ${1:-} in
    -h | --help)
      cat <<'USAGE'
usage: scripts/packages.sh --help

The Debian packages of the build and the tests, sourced by the other
scripts, which install the lists they need when some are missing (as
root, or through sudo):
USAGE
      for list in READER_BUILD_PACKAGES READER_TEST_BUILD_PACKAGES READER_TEST_PACKAGES \
        READER_PACKAGE_PACKAGES READER_FUZZ_PACKAGES READER_BENCH_PACKAGES; do
        declare -n packages=$list
        echo "  $list: ${packages[*]}"
      done
      exit 0
      ;;
    *)
      echo "scripts/packages.sh: sourced by the other scripts; --help prints its lists" >&2
      exit 2
      ;;
  esac
fi
