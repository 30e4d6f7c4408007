# The terminal host's libraries: ncursesw for the terminal, libpng for the
# pictures of the kitty and iTerm2 protocols.
reader_pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
reader_pkg_check_modules(HOSTS_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(host_terminal PUBLIC PkgConfig::NCURSESW PkgConfig::HOSTS_PNG)
target_compile_definitions(host_terminal PRIVATE NCURSES_WIDECHAR=1)
