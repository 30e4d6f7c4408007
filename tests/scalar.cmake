# The build without the SIMD paths (scripts/test makes it in build-scalar
# with -DREADER_SIMD=OFF): every scenario test with each reader run also
# made by that build's reader, whose results must equal these byte for byte.
# Missing while build-scalar is (skipped with the reason, or failed where
# every test must run). Once per test run: not in the sanitizer build, nor
# in a build without SIMD itself.
if(READER_SANITIZE OR NOT READER_SIMD)
  return()
endif()
set(READER_SCALAR_BUILD ${PROJECT_SOURCE_DIR}/build-scalar CACHE PATH
    "The build without SIMD paths whose reader the scenario tests compare")
add_test(NAME Scalar.ScenariosEqualTheSimdReader
  COMMAND sh -c ". '${CMAKE_CURRENT_SOURCE_DIR}/support/missing.sh'; build='${READER_SCALAR_BUILD}'; \
    for binary in reader reader_text; do [ -x \"$build/src/$binary\" ] || \
      missing \"the build without SIMD paths is missing $build/src/$binary (scripts/test builds it)\"; done; \
    grep -qx 'READER_SIMD:BOOL=OFF' \"$build/CMakeCache.txt\" || { echo \"$build is not configured with READER_SIMD=OFF\"; exit 1; }; \
    READER_TEST_WRAPPER=\"python3 ${CMAKE_CURRENT_SOURCE_DIR}/support/twin_run.py native $build\" $<TARGET_FILE:scenario_tests>")
set_tests_properties(Scalar.ScenariosEqualTheSimdReader PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
