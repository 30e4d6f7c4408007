# No binary links libzip (nor the libcrypto and libbz2 it needs): the reader
# loads it only when it opens a .zip issue, and issue-tool only when it
# reads one.
add_test(NAME Libraries.NoZipLinked
  COMMAND sh -c "for binary; do ! ldd \"$binary\" | grep -E 'lib(zip|crypto|bz2)' || exit 1; done"
    sh $<TARGET_FILE:reader_text> $<TARGET_FILE:reader> $<TARGET_FILE:issue-tool>)
add_test(NAME Libraries.ZipLoadedOnlyForAZipIssue
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/zip_loading_check.sh
    $<TARGET_FILE:reader> ${CMAKE_CURRENT_SOURCE_DIR}/faults/zip/make_zips.py ${SAMPLE_ISSUE_DIR})
