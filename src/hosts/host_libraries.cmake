# The terminal host's libraries: ncursesw for the terminal, libpng for the
# pictures of the kitty and iTerm2 protocols.
pkg_check_modules(NCURSESW REQUIRED IMPORTED_TARGET ncursesw)
pkg_check_modules(HOSTS_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(hosts PUBLIC PkgConfig::NCURSESW PkgConfig::HOSTS_PNG)
target_compile_definitions(hosts PRIVATE NCURSES_WIDECHAR=1)
# PNG snapshots and screenshots: libpng.
pkg_check_modules(HOSTS_PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(hosts PUBLIC PkgConfig::HOSTS_PNG)
# The window host: SDL2's headers, and dlopen to load the library when the
# window host starts. It is never linked: see hosts/window/sdl_library.h.
if(READER_WINDOW_HOST)
  target_include_directories(hosts PUBLIC ${HOSTS_SDL2_INCLUDE_DIRS})
  target_compile_options(hosts PUBLIC ${HOSTS_SDL2_CFLAGS_OTHER})
  target_compile_definitions(hosts PUBLIC READER_HOST_WINDOW=1)
  target_link_libraries(hosts PUBLIC ${CMAKE_DL_LIBS})
endif()
find_package(Threads REQUIRED)
target_link_libraries(hosts PUBLIC Threads::Threads)
