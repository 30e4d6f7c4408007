# The package list: every pkg-config module the build uses, with its whole
# Requires closure, and every CMake package comes from a package that
# scripts/packages.sh names (in the reader's list for the reader's lookups).
add_test(NAME package_closure
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packages/package_closure.sh
          ${CMAKE_BINARY_DIR}/CMakeCache.txt ${PROJECT_BINARY_DIR}/lookups.txt
          ${PROJECT_SOURCE_DIR}/scripts/packages.sh ${PROJECT_SOURCE_DIR})

# The sample issue's pictures are what the generator draws, byte for byte.
add_test(NAME sample_pictures_reproduce
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/packages/pictures_reproduce.sh
          ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR}/pictures_reproduce)

# Every script answers --help, and refuses unknown options, without starting
# any work.
add_test(NAME Scripts.AnswerHelpWithoutStartingWork
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/help_check.sh ${PROJECT_SOURCE_DIR}/scripts)

# scripts/test finds the skipped tests in ctest's JUnit report, with the
# reasons they printed.
add_test(NAME Scripts.SkippedTestsAreFoundInCtestsReport
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/skipped_tests_check.sh
          ${CMAKE_CURRENT_SOURCE_DIR}/support/skipped_tests.py)

# The fuzz targets' seeds are remade from this build by fuzz/make_seeds.sh,
# as the same files as are kept.
add_test(NAME Scripts.FuzzSeedsRemadeFromTheBuild
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/scripts/fuzz_seeds_check.sh
          ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR} ${CMAKE_CURRENT_BINARY_DIR}/fuzz_seeds)
