# The reader under node: the headless host on the machine's own files
# (NODERAWFS), for the tests that compare its snapshots with the native
# reader's.
foreach(target reader reader_text)
  target_link_options(${target} PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=node)
endforeach()

# The web page's reader: only the program, the platform, the pixel renderer
# and the web host; the page (page/) loads it as a module factory.
add_executable(reader_web hosts/web/web_main.cpp)
target_link_libraries(reader_web PRIVATE host_web host_common program_full)
target_link_options(reader_web PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_NAME=createReader -sEXPORTED_RUNTIME_METHODS=FS -sINCOMING_MODULE_JS_API=[print,printErr,arguments,preRun,page]
  -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2)
set(page_files index.html reader_page.js)
foreach(file IN LISTS page_files)
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/${file} ${CMAKE_BINARY_DIR}/site/${file} COPYONLY)
endforeach()
add_custom_command(TARGET reader_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:reader_web>/reader_web.js $<TARGET_FILE_DIR:reader_web>/reader_web.wasm
          ${CMAKE_BINARY_DIR}/site/)
