# The exported sample issue opened in Debian's chromium through playwright-core
# (installed by scripts/test with npm ci from tests/browser/package-lock.json).
# Skipped, with the reason, when either is missing.
add_test(NAME Browser.ExportedIssueInChromium
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/export_test.sh $<TARGET_FILE:issue-tool> $<TARGET_FILE:reader>
    ${SAMPLE_ISSUE_DIR})
set_tests_properties(Browser.ExportedIssueInChromium PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 180)
# The same site at a phone's and a desktop's size: widths, lines, pictures,
# previous/next, the keyboard, axe-core, the search, the shelf, and the web
# font against the pixel renderer's VGA font.
add_test(NAME Browser.ExportedSiteOnPhoneAndDesktop
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/browser/export_site_test.sh $<TARGET_FILE:issue-tool> ${SAMPLE_ISSUE_DIR}
    $<TARGET_FILE:web_font_table>)
set_tests_properties(Browser.ExportedSiteOnPhoneAndDesktop PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
