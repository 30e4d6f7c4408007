# The exported site's web font: the pixel renderer's VGA font (the Debian
# console fonts, see src/render/vga_font.cmake) drawn as outlines by
# python3-fonttools into a WOFF2 file (python3-brotli), compiled into
# issue-tool, which writes it beside the pages.
set(web_font_python "")
foreach(candidate IN ITEMS ${Python3_EXECUTABLE} /usr/bin/python3)
  execute_process(COMMAND ${candidate} -c "import fontTools.fontBuilder, brotli" RESULT_VARIABLE failed
    OUTPUT_QUIET ERROR_QUIET)
  if(NOT failed)
    set(web_font_python ${candidate})
    break()
  endif()
endforeach()
if(NOT web_font_python)
  message(FATAL_ERROR "issue-tool's web font needs Python's fontTools and brotli: install the Debian packages python3-fonttools and python3-brotli")
endif()
add_executable(web_font_table ${PROJECT_SOURCE_DIR}/tools/vga-font/web_font_table.cpp)
target_include_directories(web_font_table PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(web_font_table PRIVATE code_page render)
set(web_font_dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(web_font_script ${PROJECT_SOURCE_DIR}/tools/vga-font/make_web_font.py)
add_custom_command(OUTPUT ${web_font_dir}/export_font_data.cpp ${web_font_dir}/vga.woff2
  COMMAND ${CMAKE_COMMAND} -E make_directory ${web_font_dir}
  COMMAND web_font_table > ${web_font_dir}/web_font_table.txt
  COMMAND ${web_font_python} ${web_font_script} ${web_font_dir}/web_font_table.txt ${web_font_dir}/export_font_data.cpp
    ${web_font_dir}/vga.woff2
  DEPENDS web_font_table ${web_font_script}
  COMMENT "Drawing the VGA font as the exported site's web font" VERBATIM)
target_sources(issue-tool PRIVATE ${web_font_dir}/export_font_data.cpp)

# The font's licence travels with it: console-data's fonts are under the
# GPL version 2, whose text every Debian system has (base-files).
find_file(READER_GPL2_TEXT GPL-2 PATHS /usr/share/common-licenses NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT READER_GPL2_TEXT)
  message(FATAL_ERROR "The GPL version 2 text /usr/share/common-licenses/GPL-2 was not found: install the Debian package base-files")
endif()
set(font_notice ${PROJECT_SOURCE_DIR}/tools/vga-font/font_notice.txt)

# The site's script and style sheet, kept as files of their own in site/,
# and the web font's licence.
set(site_files "kSiteScript=${CMAKE_CURRENT_SOURCE_DIR}/site/site.js|kSiteStyle=${CMAKE_CURRENT_SOURCE_DIR}/site/site.css")
string(APPEND site_files "|kFontNotice=${font_notice}|kGpl2Text=${READER_GPL2_TEXT}")
add_custom_command(OUTPUT ${web_font_dir}/export_assets_data.cpp
  COMMAND ${CMAKE_COMMAND} -DOUT=${web_font_dir}/export_assets_data.cpp -DNAMESPACE=export_site
    "-DFILES=${site_files}" -P ${CMAKE_CURRENT_SOURCE_DIR}/site/embed_files.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/site/site.js ${CMAKE_CURRENT_SOURCE_DIR}/site/site.css
    ${font_notice} ${READER_GPL2_TEXT} ${CMAKE_CURRENT_SOURCE_DIR}/site/embed_files.cmake
  COMMENT "Embedding the exported site's script, style sheet and font licence" VERBATIM)
target_sources(issue-tool PRIVATE ${web_font_dir}/export_assets_data.cpp)
