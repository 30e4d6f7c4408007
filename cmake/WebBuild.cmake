# The WebAssembly build with Emscripten. The end of a run unwinds as a C++
# exception, so exceptions are on everywhere; the blocking key read suspends
# the module through Asyncify (the page works without SharedArrayBuffer).
# Bulk memory: block copies and fills are one instruction each, not loops
# (every browser of the last years, and node, have it).
set(web_options -fexceptions -mbulk-memory)
add_compile_options(${web_options})
add_link_options(${web_options})

# CLI11 is header-only: the node build of the reader uses the machine's
# headers, seen through a folder that holds nothing else.
set(cli11_include ${CMAKE_BINARY_DIR}/cli11-include)
file(MAKE_DIRECTORY ${cli11_include})
if(NOT EXISTS ${cli11_include}/CLI)
  file(CREATE_LINK /usr/include/CLI ${cli11_include}/CLI SYMBOLIC)
endif()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cli11_include})
