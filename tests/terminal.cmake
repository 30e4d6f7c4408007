# The terminal host's tests read what a terminal shows through libvterm, and
# run the real binaries in tmux.
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
target_link_libraries(test_support PUBLIC PkgConfig::VTERM)
if(TARGET host_tests)
  add_dependencies(host_tests reader reader_text sample_issue)
  # The hosts library runs the program; these tests link the text build.
  target_link_libraries(host_tests PRIVATE program_text)
endif()
if(TARGET render_tests)
  target_link_libraries(render_tests PRIVATE PkgConfig::VTERM)
endif()
