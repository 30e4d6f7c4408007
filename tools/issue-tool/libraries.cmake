# Libraries of the picture commands: the reader's PNG files (libpng),
# libimagequant to quantise to 256 colours, and the reader's own PCX reading
# rules.
reader_pkg_check_modules(ISSUE_TOOL_IMAGEQUANT REQUIRED IMPORTED_TARGET imagequant)
target_link_libraries(issue-tool PRIVATE pcx_decoding png_io PkgConfig::ISSUE_TOOL_IMAGEQUANT)
