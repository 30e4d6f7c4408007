# The window host's tests run the real binary on an Xvfb server of their
# own and read its screen back; they check glyphs against the console font
# file itself.
reader_find_package(ZLIB REQUIRED)
reader_pkg_check_modules(TEST_X11 REQUIRED IMPORTED_TARGET x11)
file(GLOB window_test_support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/window/*.cpp)
add_library(window_test_support STATIC ${window_test_support})
target_link_libraries(window_test_support PUBLIC test_support hosts PkgConfig::TEST_X11 ZLIB::ZLIB)
target_compile_definitions(window_test_support PUBLIC CP437_FONT_FILE="${READER_CP437_FONT}"
                                                      LATIN2_FONT_FILE="${READER_LATIN2_FONT}")
if(TARGET host_tests)
  target_link_libraries(host_tests PRIVATE window_test_support)
endif()
# Preloaded into the reader by a window test, to hold back the wake-ups its
# event loop sends itself (see the file).
add_library(late_wake_ups MODULE ${CMAKE_CURRENT_SOURCE_DIR}/support/preload/late_wake_ups.cpp)
target_include_directories(late_wake_ups PRIVATE ${TEST_X11_INCLUDE_DIRS})
target_link_libraries(late_wake_ups PRIVATE ${CMAKE_DL_LIBS})
if(TARGET host_tests)
  target_compile_definitions(host_tests PRIVATE LATE_WAKE_UPS_LIBRARY="$<TARGET_FILE:late_wake_ups>")
  add_dependencies(host_tests late_wake_ups)
endif()
