# Fault tests: broken issue files, full and read-only filesystems, a failing
# printer, through the real binaries.
reader_test_folder(fault_tests faults)
if(TARGET fault_tests)
  add_dependencies(fault_tests reader reader_text sample_issue issue-tool)
endif()

# The program run in the test's own process, many times over or reached into
# while it runs: once for each build.
file(GLOB in_process_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/faults/in_process/*.cpp)
foreach(build full text)
  set(target fault_program_${build}_tests)
  add_executable(${target} ${in_process_sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/program/program_host.cpp)
  target_link_libraries(${target} PRIVATE test_support hosts program_${build} GTest::gtest_main)
  add_dependencies(${target} sample_issue)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${build}."
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1")
endforeach()
