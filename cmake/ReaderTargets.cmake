# Every folder of the program, platform and hosts is one library made of the
# .cpp files it holds, so new files need no list edits.
function(reader_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# Every pkg_check_modules call is noted, one a line ("PREFIX REQUIRED
# IMPORTED_TARGET module..."), and written to pkg_config_modules.txt in the
# build folder at the end of the configuration, for the package_closure test
# (tests/packages.cmake).
macro(pkg_check_modules)
  string(REPLACE ";" " " reader_pkg_config_call "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY READER_PKG_CONFIG_ARGUMENTS "${reader_pkg_config_call}")
  _pkg_check_modules(${ARGN})
endmacro()
function(reader_write_pkg_config_modules)
  get_property(arguments GLOBAL PROPERTY READER_PKG_CONFIG_ARGUMENTS)
  list(JOIN arguments "\n" lines)
  file(WRITE ${PROJECT_BINARY_DIR}/pkg_config_modules.txt "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL reader_write_pkg_config_modules)
