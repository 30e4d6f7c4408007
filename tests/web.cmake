# The WebAssembly build (scripts/web makes it in build-web): the page in
# chromium, and every scenario test with each reader run also made by the
# WebAssembly reader under node, whose results must equal the native ones
# byte for byte. Skipped, with the reason, while build-web is missing.
# Once per test run: not in the sanitizer build.
if(READER_SANITIZE)
  return()
endif()
set(READER_WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The WebAssembly build that the web tests check")
add_test(NAME Web.PageInChromium
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/web_page_test.sh ${READER_WEB_BUILD}/site $<TARGET_FILE:reader>
    ${SAMPLE_ISSUE_DIR} $<TARGET_FILE:issue-tool>)
set_tests_properties(Web.PageInChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
add_test(NAME Web.ScenariosUnderNodeEqualTheNativeReader
  COMMAND sh -c "if [ ! -f '${READER_WEB_BUILD}/src/reader.js' ]; then echo 'SKIPPED: the WebAssembly build is missing (scripts/web builds it)'; exit 77; fi; \
    READER_TEST_WRAPPER='python3 ${CMAKE_CURRENT_SOURCE_DIR}/web/wasm_twin.py ${READER_WEB_BUILD}' $<TARGET_FILE:scenario_tests>")
set_tests_properties(Web.ScenariosUnderNodeEqualTheNativeReader PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
add_test(NAME Web.HeapUnderNode
  COMMAND sh -c "if [ ! -f '${READER_WEB_BUILD}/src/heap_check.js' ]; then echo 'SKIPPED: the WebAssembly build is missing (scripts/web builds it)'; exit 77; fi; \
    node --no-experimental-fetch '${READER_WEB_BUILD}/src/heap_check.js'")
set_tests_properties(Web.HeapUnderNode PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
