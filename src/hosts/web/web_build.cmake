# The reader under node: the headless host on the machine's own files
# (NODERAWFS), for the tests that compare its snapshots with the native
# reader's.
foreach(target reader reader_text)
  target_link_options(${target} PRIVATE -sASYNCIFY -sEXIT_RUNTIME=1 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=node)
endforeach()

# The web page's reader: only the program, the platform, the pixel renderer
# and the web host; the page (page/) loads it as a module factory.
# What the hosts share comes from an archive, so that only the parts the page
# uses are linked: not the command line and its parser.
add_library(host_common_parts STATIC $<TARGET_OBJECTS:host_common>)
target_link_libraries(host_common_parts PUBLIC platform render menu_file)
# The issue's menu file is read and its title taken once, before the run:
# menu_file and program_run.cpp are compiled for size and without unwinding
# through them (they catch nothing; the run's end, an exception, is caught
# inside pc::RunToEnd). So their string work is not wrapped in Emscripten's
# exception-catching calls through JS, each of which Asyncify would also
# instrument: that halves them.
target_compile_options(menu_file PRIVATE -Oz -fignore-exceptions)
set_source_files_properties(hosts/common/program_run.cpp PROPERTIES COMPILE_OPTIONS "-Oz;-fignore-exceptions")
add_executable(reader_web hosts/web/web_main.cpp)
target_link_libraries(reader_web PRIVATE host_web host_common_parts program_full)
# Linked for size (-Oz after the build type's -O3): the page is what a
# visitor downloads.
# The module's script goes through the Closure Compiler (scripts/web installs
# it from build-tools/), which drops what the page never calls.
find_program(READER_CLOSURE_COMPILER google-closure-compiler
  PATHS ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/build-tools/node_modules/.bin NO_DEFAULT_PATH REQUIRED)
set_property(TARGET reader_web PROPERTY RULE_LAUNCH_LINK
  "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${READER_CLOSURE_COMPILER} --")
set(module_files ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/module_files.js)
# Asyncify instruments every function that might be on the stack when the
# module suspends: by its analysis, each that makes an indirect call or calls
# one that does. asyncify_remove.json names functions that never reach the
# host and so are never below a suspension: allocation, the C++ runtime's
# exceptions and strings, formatting, the renderer and the code page (the
# layers tests keep those two from including the platform or a host), and
# what reads the issue's menu file and title before the run, and the lookup
# of a name in a zipped issue. Left out, they save 60 KB, a third of the
# module.
set(asyncify_remove ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/asyncify_remove.json)
set_property(TARGET reader_web APPEND PROPERTY LINK_DEPENDS ${module_files} ${asyncify_remove})
target_link_options(reader_web PRIVATE -Oz --closure=1 --post-js=${module_files} -sASYNCIFY -sASYNCIFY_REMOVE=@${asyncify_remove} -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sMODULARIZE=1 -sEXPORT_NAME=createReader -sEXPORTED_RUNTIME_METHODS=[addRunDependency,removeRunDependency] -sINCOMING_MODULE_JS_API=[print,printErr,arguments,preRun,page,instantiateWasm]
  -sDYNAMIC_EXECUTION=0 -sTEXTDECODER=2 -sMALLOC=emmalloc -sWASM_BIGINT -sSUPPORT_LONGJMP=0)

# The site: index.html with the issue's title and the page's script inline,
# the scripts through Debian's terser (compressed, local names shortened),
# the module as linked. The page's script starts with the issue's facts
# (issue_facts.js, written from src/issue_facts). The scripts' first line
# asks the browser to compile all their functions at once, while they
# download, instead of each at its first call on the page's thread.
find_program(READER_TERSER terser REQUIRED)
# The module once more through binaryen's optimizer for size, until it
# shrinks no further (a few KB after the link's own pass).
find_program(READER_WASM_OPT wasm-opt REQUIRED)
set(terser ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs ${READER_TERSER}
  --format "preamble='//# allFunctionsCalledOnLoad'")
set(site ${CMAKE_BINARY_DIR}/site)
include(${CMAKE_CURRENT_SOURCE_DIR}/issue_facts/issue_facts.cmake)
find_program(READER_NODE NAMES node nodejs REQUIRED)
set(page_template ${CMAKE_BINARY_DIR}/index.template.html)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/index.html ${page_template} @ONLY)
# The web app manifest, for adding the page to a home screen; its icons and
# the service worker come last (scripts/web), as the worker hashes the site.
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/manifest.webmanifest ${site}/manifest.webmanifest @ONLY)
set(facts_script ${CMAKE_BINARY_DIR}/issue_facts.js)
reader_write_issue_facts_js(${facts_script})
set(page_script ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/reader_page.js)
# The page's .zip reader comes before the page's script, which uses it.
set(zip_script ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/issue_zip.js)
set(offline_script ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/page/offline.js)
set(page_script_min ${CMAKE_BINARY_DIR}/reader_page.min.js)
set(inline_tool ${CMAKE_CURRENT_SOURCE_DIR}/hosts/web/inline_page_script.mjs)
add_custom_command(OUTPUT ${page_script_min}
  COMMAND ${terser} ${facts_script} ${zip_script} ${offline_script} ${page_script} --compress --mangle -o ${page_script_min}
  DEPENDS ${facts_script} ${zip_script} ${offline_script} ${page_script} VERBATIM)
add_custom_command(OUTPUT ${site}/index.html
  COMMAND ${READER_NODE} ${inline_tool} ${page_template} ${page_script_min} ${site}/index.html
  DEPENDS ${inline_tool} ${page_template} ${page_script_min} VERBATIM)
add_custom_target(reader_page ALL DEPENDS ${site}/index.html)
add_custom_command(TARGET reader_web POST_BUILD
  COMMAND ${terser} $<TARGET_FILE_DIR:reader_web>/reader_web.js --compress --mangle -o ${site}/reader_web.js
  COMMAND ${READER_WASM_OPT} -Oz --converge --enable-mutable-globals --enable-sign-ext --enable-bulk-memory
    $<TARGET_FILE_DIR:reader_web>/reader_web.wasm -o ${site}/reader_web.wasm
  VERBATIM)
