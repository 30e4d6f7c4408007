# The terminal host's libraries: ncursesw for the terminal, the PNG files
# (libpng) for the pictures of the kitty and iTerm2 protocols.
reader_pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
target_link_libraries(host_terminal PUBLIC PkgConfig::NCURSESW png_io)
target_compile_definitions(host_terminal PRIVATE NCURSES_WIDECHAR=1)
