# Libraries of the picture commands: libpng for PNG files, libimagequant to
# quantise to 256 colours, and the reader's own PCX reading rules.
reader_pkg_check_modules(ISSUE_TOOL_PNG REQUIRED IMPORTED_TARGET libpng)
reader_pkg_check_modules(ISSUE_TOOL_IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
target_link_libraries(issue-tool PRIVATE pcx_decoding PkgConfig::ISSUE_TOOL_PNG PkgConfig::ISSUE_TOOL_IMAGEQUANT)
