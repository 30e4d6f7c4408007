# Libraries of the authoring commands, found through pkg-config. A library
# is looked up once, so that several commands may ask for it here.
if(NOT TARGET PkgConfig::ISSUE_TOOL_PNG)
  pkg_check_modules(ISSUE_TOOL_PNG REQUIRED IMPORTED_TARGET libpng)
endif()
target_link_libraries(issue-tool PRIVATE PkgConfig::ISSUE_TOOL_PNG)
