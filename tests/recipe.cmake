# The docs' recipe for a new issue, which tests/hosts/recipe_issue.test.cpp
# and the web page's browser test run as written.
set(READER_RECIPE_DOCS ${PROJECT_SOURCE_DIR}/docs/authoring.md)
if(TARGET host_tests)
  target_compile_definitions(host_tests PRIVATE RECIPE_DOCS_FILE="${READER_RECIPE_DOCS}")
endif()
