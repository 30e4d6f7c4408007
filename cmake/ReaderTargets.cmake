# Every folder of the program, platform and hosts is one library made of the
# .cpp files it holds, so new files need no list edits.
function(reader_folder_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()
