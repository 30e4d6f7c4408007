# What scripts/fresh-check expects a fresh machine to show is what this build
# shows.
add_test(NAME fresh_check_goldens
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/fresh_check/goldens.sh $<TARGET_FILE:reader> ${SAMPLE_ISSUE_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/fresh_check_goldens ${PROJECT_SOURCE_DIR})
