# The terminal host in real graphical terminals under Xvfb, whose checks
# count the pictures a fade shows in real time: they run alone, so that the
# other tests' load does not slow the terminals down.
add_executable(graphical_terminal_tests ${CMAKE_CURRENT_SOURCE_DIR}/graphical/terminal_graphical.test.cpp)
target_link_libraries(graphical_terminal_tests PRIVATE test_support window_test_support GTest::gtest_main)
add_dependencies(graphical_terminal_tests reader sample_issue)
gtest_discover_tests(graphical_terminal_tests DISCOVERY_TIMEOUT 60 PROPERTIES RUN_SERIAL TRUE)
