# The build's library lookups, noted for the package_closure test
# (tests/packages.cmake), which checks that scripts/packages.sh names the
# Debian package of each one. Every pkg-config and CMake package lookup goes
# through these two; each call is noted as one line of lookups.txt in the
# build folder, written at the end of the configuration:
#   PURPOSE pkg-config PREFIX [REQUIRED] [IMPORTED_TARGET] module...
#   PURPOSE cmake NAME [arguments...]
# PURPOSE is "tests" for the lookups of tests/ and bench/ (built with
# READER_TESTS), "reader" for the rest.

function(reader_lookup_purpose variable)
  string(FIND "${CMAKE_CURRENT_LIST_DIR}/" "${PROJECT_SOURCE_DIR}/tests/" in_tests)
  string(FIND "${CMAKE_CURRENT_LIST_DIR}/" "${PROJECT_SOURCE_DIR}/bench/" in_bench)
  if(in_tests EQUAL 0 OR in_bench EQUAL 0)
    set(${variable} tests PARENT_SCOPE)
  else()
    set(${variable} reader PARENT_SCOPE)
  endif()
endfunction()

function(reader_note_lookup kind)
  reader_lookup_purpose(purpose)
  string(REPLACE ";" " " words "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY READER_LOOKUPS "${purpose} ${kind} ${words}")
endfunction()

# reader_pkg_check_modules(...): pkg_check_modules with the same arguments,
# noted. A macro, so that the results land in the caller's scope.
macro(reader_pkg_check_modules)
  reader_note_lookup(pkg-config ${ARGN})
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(${ARGN})
endmacro()

# reader_find_package(...): find_package with the same arguments, noted.
macro(reader_find_package)
  reader_note_lookup(cmake ${ARGN})
  find_package(${ARGN})
endmacro()

function(reader_write_lookups)
  get_property(lookups GLOBAL PROPERTY READER_LOOKUPS)
  list(JOIN lookups "\n" lines)
  file(WRITE ${PROJECT_BINARY_DIR}/lookups.txt "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL reader_write_lookups)
