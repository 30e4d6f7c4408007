# The VGA font of the pixel renderer, composed at build time from Debian's
# console fonts into a source file, so no font file is needed at run time.
reader_find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(READER_FONT_DIRS /usr/share/consolefonts /usr/share/kbd/consolefonts)
find_file(READER_CP437_FONT NAMES default8x16.psf.gz default8x16.psf PATHS ${READER_FONT_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_file(READER_LATIN2_FONT NAMES Lat2-VGA16.psf.gz Lat2-VGA16.psf PATHS ${READER_FONT_DIRS} NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT READER_CP437_FONT)
  message(FATAL_ERROR "The CP437 VGA console font default8x16.psf.gz was not found: install the Debian package console-data")
endif()
if(NOT READER_LATIN2_FONT)
  message(FATAL_ERROR "The Latin-2 VGA console font Lat2-VGA16.psf.gz was not found: install the Debian package console-setup-linux")
endif()
set(vga_font_source ${CMAKE_CURRENT_BINARY_DIR}/generated/vga_font.cpp)
set(vga_font_tool ${PROJECT_SOURCE_DIR}/tools/vga-font/compose_vga_font.py)
add_custom_command(OUTPUT ${vga_font_source}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND Python3::Interpreter ${vga_font_tool} ${READER_CP437_FONT} ${READER_LATIN2_FONT} ${vga_font_source}
  DEPENDS ${vga_font_tool} ${READER_CP437_FONT} ${READER_LATIN2_FONT}
  COMMENT "Composing the VGA font from the console fonts" VERBATIM)
target_sources(render PRIVATE ${vga_font_source})
