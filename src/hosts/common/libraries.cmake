# PNG snapshots and screenshots: libpng. The WebAssembly build has no libpng
# and writes no PNG files.
if(EMSCRIPTEN)
  target_sources(host_common PRIVATE ${CMAKE_CURRENT_LIST_DIR}/png_output_absent.cpp)
else()
  target_sources(host_common PRIVATE ${CMAKE_CURRENT_LIST_DIR}/png_output.cpp)
  target_link_libraries(host_common PUBLIC png_io)
endif()
