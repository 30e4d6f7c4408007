# The terminal host's libraries: ncursesw for the terminal, libpng for the
# pictures of the kitty and iTerm2 protocols.
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(HOSTS_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(hosts PUBLIC PkgConfig::NCURSESW PkgConfig::HOSTS_PNG)
target_compile_definitions(hosts PRIVATE NCURSES_WIDECHAR=1)
# PNG snapshots and screenshots: libpng.
pkg_check_modules(HOSTS_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(hosts PUBLIC PkgConfig::HOSTS_PNG)
# The window host: SDL2.
pkg_check_modules(HOSTS_SDL2 REQUIRED IMPORTED_TARGET sdl2)
target_link_libraries(hosts PUBLIC PkgConfig::HOSTS_SDL2)
find_package(Threads REQUIRED)
target_link_libraries(hosts PUBLIC Threads::Threads)
