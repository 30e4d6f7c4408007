# The window host: SDL2's headers, and dlopen to load the library when the
# window host starts; it is never linked (see sdl_library.h). A thread for
# the window's events.
if(NOT HOSTS_SDL2_FOUND)
  message(FATAL_ERROR "The window host needs SDL2's headers (libsdl2-dev)")
endif()
target_include_directories(host_window PUBLIC ${HOSTS_SDL2_INCLUDE_DIRS})
target_compile_options(host_window PUBLIC ${HOSTS_SDL2_CFLAGS_OTHER})
reader_find_package(Threads REQUIRED)
target_link_libraries(host_window PUBLIC ${CMAKE_DL_LIBS} Threads::Threads)
