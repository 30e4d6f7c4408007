# The terminal host's libraries: ncursesw for the terminal, libchafa for
# pictures. The text build draws its only picture, the two-colour page, with
# block symbols of its own and links no libchafa (nor glib).
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(CHAFA REQUIRED IMPORTED_TARGET chafa)
target_link_libraries(host_objects PUBLIC PkgConfig::NCURSESW)
target_compile_definitions(host_objects PRIVATE NCURSES_WIDECHAR=1)
target_sources(hosts PRIVATE hosts/terminal/terminal_pictures.cpp)
target_link_libraries(hosts PUBLIC PkgConfig::CHAFA)
target_sources(hosts_text PRIVATE hosts/terminal/terminal_pictures_plain.cpp)
