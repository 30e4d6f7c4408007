# The build's copy of the sample issue drops what was made from a source
# that is gone, and keeps the rest (cmake/StaleOutputs.cmake).
add_test(NAME SampleIssue.DropsOnlyStaleFiles
  COMMAND ${CMAKE_COMMAND} -DMODULE=${PROJECT_SOURCE_DIR}/cmake/StaleOutputs.cmake
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/stale-outputs -P ${CMAKE_CURRENT_SOURCE_DIR}/support/stale_outputs_check.cmake)
