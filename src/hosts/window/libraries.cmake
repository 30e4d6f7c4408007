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
# The window's icon, made at build time from the issue's logo.
add_executable(make_window_icon ${CMAKE_CURRENT_LIST_DIR}/build-tools/make_window_icon.cpp)
target_include_directories(make_window_icon PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(make_window_icon PRIVATE png_io)
set(window_icon_logo ${PROJECT_SOURCE_DIR}/issue/GFX/LOGO7.png)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/hosts/window/window_icon.h
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated/hosts/window
  COMMAND make_window_icon ${window_icon_logo} ${CMAKE_CURRENT_BINARY_DIR}/generated/hosts/window/window_icon.h
  DEPENDS make_window_icon ${window_icon_logo}
  COMMENT "Making the window's icon from the logo")
target_sources(host_window PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/hosts/window/window_icon.h)
target_include_directories(host_window PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
