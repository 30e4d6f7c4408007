# The WebAssembly build (scripts/web makes it in build-web): the page in
# chromium, and every scenario test with each reader run also made by the
# WebAssembly reader under node, whose results must equal the native ones
# byte for byte. Missing while build-web is (skipped with the reason, or
# failed where every test must run: tests/support/missing.sh); scripts/test
# builds it first.
# Once per test run: not in the sanitizer build.
if(READER_SANITIZE)
  return()
endif()
set(READER_WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The WebAssembly build that the web tests check")
add_test(NAME Web.PageInChromium
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/web_page_test.sh ${READER_WEB_BUILD}/site $<TARGET_FILE:reader>
    ${SAMPLE_ISSUE_DIR} $<TARGET_FILE:issue-tool> ${READER_RECIPE_DOCS} ${PROJECT_SOURCE_DIR}/issue)
set_tests_properties(Web.PageInChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
add_test(NAME Web.PageByTouchAndForScreenReaders
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/web_access_test.sh ${READER_WEB_BUILD}/site $<TARGET_FILE:reader>
    ${SAMPLE_ISSUE_DIR})
set_tests_properties(Web.PageByTouchAndForScreenReaders PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
# A test that needs `file` of the WebAssembly build, missing while it is.
function(web_build_test name file timeout command)
  add_test(NAME ${name}
    COMMAND sh -c ". '${CMAKE_CURRENT_SOURCE_DIR}/support/missing.sh'; [ -f '${READER_WEB_BUILD}/${file}' ] || \
      missing 'the WebAssembly build is missing (scripts/web builds it)'; ${command}")
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT ${timeout})
endfunction()
web_build_test(Web.ScenariosUnderNodeEqualTheNativeReader src/reader.js 600
  "READER_TEST_WRAPPER='python3 ${CMAKE_CURRENT_SOURCE_DIR}/support/twin_run.py node ${READER_WEB_BUILD}' $<TARGET_FILE:scenario_tests>")
web_build_test(Web.HeapUnderNode tests/web/heap_check.js 120
  "node --no-experimental-fetch '${READER_WEB_BUILD}/tests/web/heap_check.js'")
