# The window host: SDL2, and a thread for the window's events.
pkg_check_modules(HOSTS_SDL2 REQUIRED IMPORTED_TARGET sdl2)
find_package(Threads REQUIRED)
target_link_libraries(host_window PUBLIC PkgConfig::HOSTS_SDL2 Threads::Threads)
