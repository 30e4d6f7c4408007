#!/usr/bin/env bash
# Checks that scripts/packages.sh names every Debian package the build needs:
# each pkg-config module the build asks for (as the configuration noted its
# lookups in lookups.txt: cmake/Lookups.cmake), every module in the closure
# of their Requires and Requires.private, and every CMake package
# configuration found with find_package (the *_DIR entries of
# CMakeCache.txt), must come (dpkg -S) from a package named there: in
# READER_BUILD_PACKAGES, which scripts/run installs, for the reader's
# lookups; in it or READER_TEST_BUILD_PACKAGES for those of the tests and
# benchmarks. Every lookup of the sources goes through the noting functions.
#   package_closure.sh CMAKE_CACHE LOOKUPS PACKAGES_SH SOURCE_DIR
set -euo pipefail
cache=$1
lookups=$2
source "$3"
source_dir=$4

declare -A reader_named=() tests_named=()
for package in "${READER_BUILD_PACKAGES[@]}"; do reader_named[$package]=1 tests_named[$package]=1; done
for package in "${READER_TEST_BUILD_PACKAGES[@]}"; do tests_named[$package]=1; done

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

# check_owner PURPOSE WHAT PATH
check_owner() {
  local purpose=$1 what=$2 path=$3 package list
  package=$(owner "$path")
  if [ "$purpose" = reader ]; then
    list=READER_BUILD_PACKAGES
    [ -n "$package" ] && [ -n "${reader_named[$package]:-}" ] && list=
  else
    list="READER_BUILD_PACKAGES or READER_TEST_BUILD_PACKAGES"
    [ -n "$package" ] && [ -n "${tests_named[$package]:-}" ] && list=
  fi
  if [ -z "$package" ]; then
    fail "$what: $path belongs to no Debian package"
  elif [ -n "$list" ]; then
    fail "$what ($purpose): $path comes from $package, which scripts/packages.sh does not name in $list"
  else
    echo "ok  $what ($purpose)  $path  $package"
  fi
}

# The lookups, one a line: "PURPOSE pkg-config PREFIX REQUIRED
# IMPORTED_TARGET module..." (a module perhaps with a version,
# "glib-2.0>=2.50") or "PURPOSE cmake NAME arguments...".
declare -A cmake_purpose=()
modules=()
while read -r purpose kind name words; do
  [ -n "${purpose:-}" ] || continue
  case $kind in
    pkg-config)
      for word in $words; do
        case $word in
          REQUIRED | QUIET | IMPORTED_TARGET | GLOBAL | NO_CMAKE_PATH | NO_CMAKE_ENVIRONMENT_PATH) ;;
          *) modules+=("$purpose ${word%%[<>=]*}") ;;
        esac
      done
      ;;
    cmake) [ "${cmake_purpose[$name]:-}" = reader ] || cmake_purpose[$name]=$purpose ;;
    *) fail "$lookups: a lookup of unknown kind: $purpose $kind $name $words" ;;
  esac
done <"$lookups"
[ "${#modules[@]}" -gt 0 ] || fail "no pkg-config module found in $lookups"

# A module the reader needs is checked as the reader's, whoever else needs it.
declare -A seen=()
queue=()
for entry in "${modules[@]}"; do [ "${entry%% *}" = reader ] && queue+=("$entry"); done
for entry in "${modules[@]}"; do [ "${entry%% *}" = reader ] || queue+=("$entry"); done
while [ "${#queue[@]}" -gt 0 ]; do
  purpose=${queue[0]%% *}
  module=${queue[0]#* }
  queue=("${queue[@]:1}")
  [ -n "${seen[$module]:-}" ] && continue
  seen[$module]=1
  if ! pc=$(pkg-config --path "$module" 2>/dev/null); then
    fail "pkg-config module $module ($purpose): not found"
    continue
  fi
  check_owner "$purpose" "pkg-config module $module" "$pc"
  while read -r required _; do
    [ -n "$required" ] && queue+=("$purpose $required")
  done < <(pkg-config --print-requires --print-requires-private "$module")
done

# Package configurations: "GTest_DIR:PATH=/usr/lib/x86_64-linux-gnu/cmake/GTest".
# One that no lookup of the sources asked for is a dependency of one the
# reader asked for, and so the reader's.
while IFS='=' read -r key directory; do
  name=${key%_DIR:PATH}
  config=$(find "$directory" -maxdepth 1 \( -iname "${name}Config.cmake" -o -iname "${name}-config.cmake" \) | head -n 1)
  [ -n "$config" ] || continue
  check_owner "${cmake_purpose[$name]:-reader}" "CMake package $name" "$config"
done < <(grep -E '^[A-Za-z0-9_]+_DIR:PATH=/' "$cache")

# Every lookup is noted: none calls pkg_check_modules or find_package itself.
while IFS= read -r line; do
  fail "a lookup that is not noted (use reader_pkg_check_modules or reader_find_package): $line"
done < <(cd "$source_dir" && grep -rnE --include=CMakeLists.txt --include='*.cmake' \
  '^[[:space:]]*(pkg_check_modules|find_package)[[:space:]]*\(' CMakeLists.txt cmake src tools issue tests bench fuzz |
  grep -v '^cmake/Lookups.cmake:' || true)

if [ "$failures" -gt 0 ]; then
  echo "$failures of the build's packages are missing from scripts/packages.sh" >&2
  exit 1
fi
