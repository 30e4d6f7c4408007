#!/usr/bin/env bash
# Checks that scripts/packages.sh names every Debian package the build needs:
# each pkg-config module the build asks for (as the configuration noted them
# in pkg_config_modules.txt), every module in the closure of their Requires
# and Requires.private, and every CMake package configuration found with
# find_package (the *_DIR entries of CMakeCache.txt), must come (dpkg -S)
# from a package named in READER_BUILD_PACKAGES, which scripts/run installs.
#   package_closure.sh CMAKE_CACHE PKG_CONFIG_MODULES PACKAGES_SH
set -euo pipefail
cache=$1
modules_file=$2
source "$3"

declare -A named=()
for package in "${READER_BUILD_PACKAGES[@]}"; do named[$package]=1; done

failures=0
fail() {
  echo "$*" >&2
  failures=$((failures + 1))
}

# The package that owns `path`, without the architecture; empty when none.
owner() {
  local path=$1 found
  found=$(dpkg-query -S "$path" 2>/dev/null || dpkg-query -S "$(realpath -- "$path")" 2>/dev/null || true)
  # "libfoo-dev:amd64: /usr/lib/..." or "libfoo-dev: /usr/share/..."; diversions are skipped.
  found=$(grep -v '^diversion' <<<"$found" | head -n 1 | cut -d: -f1)
  echo "${found%%,*}"
}

check_owner() {
  local what=$1 path=$2 package
  package=$(owner "$path")
  if [ -z "$package" ]; then
    fail "$what: $path belongs to no Debian package"
  elif [ -z "${named[$package]:-}" ]; then
    fail "$what: $path comes from $package, which scripts/packages.sh does not name"
  else
    echo "ok  $what  $path  $package"
  fi
}

# Each pkg_check_modules call, one a line: "PREFIX REQUIRED IMPORTED_TARGET
# module...", a module perhaps with a version ("glib-2.0>=2.50").
modules=()
while read -r _prefix words; do
  for word in $words; do
    case $word in
      REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL | NO_CMAKE_PATH | NO_CMAKE_ENVIRONMENT_PATH) ;;
      *) modules+=("${word%%[<>=]*}") ;;
    esac
  done
done <"$modules_file"
[ "${#modules[@]}" -gt 0 ] || fail "no pkg-config module found in $modules_file"

declare -A seen=()
queue=("${modules[@]}")
while [ "${#queue[@]}" -gt 0 ]; do
  module=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${seen[$module]:-}" ] && continue
  seen[$module]=1
  if ! pc=$(pkg-config --path "$module" 2>/dev/null); then
    fail "pkg-config module $module: not found"
    continue
  fi
  check_owner "pkg-config module $module" "$pc"
  while read -r required _; do
    [ -n "$required" ] && queue+=("$required")
  done < <(pkg-config --print-requires --print-requires-private "$module")
done

# Package configurations: "GTest_DIR:PATH=/usr/lib/x86_64-linux-gnu/cmake/GTest".
while IFS='=' read -r key directory; do
  name=${key%_DIR:PATH}
  config=$(find "$directory" -maxdepth 1 \( -iname "${name}Config.cmake" -o -iname "${name}-config.cmake" \) | head -n 1)
  [ -n "$config" ] || continue
  check_owner "CMake package $name" "$config"
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$cache")

if [ "$failures" -gt 0 ]; then
  echo "$failures of the build's packages are missing from scripts/packages.sh" >&2
  exit 1
fi
