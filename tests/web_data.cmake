# The web page's data: its .zip reader (src/hosts/web/page/issue_zip.js)
# under node against the native one over the same archives, good, hostile
# and fuzzed (needs only node and python, not the WebAssembly build); and in
# chromium the UTF-8 printout, hostile archives and the service worker.
# Once per test run: not in the sanitizer build.
if(READER_SANITIZE)
  return()
endif()
if(TARGET issue_zip)
  add_executable(zip_tree web_zip/zip_tree.cpp)
  target_link_libraries(zip_tree PRIVATE issue_zip)
  add_test(NAME Web.ZipReaderAgreesWithTheNativeOne
    COMMAND sh -c ". '${CMAKE_CURRENT_SOURCE_DIR}/support/missing.sh'; command -v node >/dev/null || \
      missing 'node is not installed (Debian package nodejs)'; exec node \"$@\"" sh
      ${CMAKE_CURRENT_SOURCE_DIR}/web_zip/zip_reader_check.mjs ${PROJECT_SOURCE_DIR}/src/hosts/web/page/issue_zip.js
      $<TARGET_FILE:zip_tree> ${SAMPLE_ISSUE_DIR} ${CMAKE_BINARY_DIR}/issue_facts.env)
  set_tests_properties(Web.ZipReaderAgreesWithTheNativeOne PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()

set(READER_WEB_BUILD ${PROJECT_SOURCE_DIR}/build-web CACHE PATH "The WebAssembly build that the web tests check")
add_test(NAME Web.PageDataInChromium
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/web_data_test.sh ${READER_WEB_BUILD}/site ${SAMPLE_ISSUE_DIR}
    $<TARGET_FILE:issue-tool> ${CMAKE_CURRENT_SOURCE_DIR}/web_zip)
set_tests_properties(Web.PageDataInChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
