# The terminal host's tests read what a terminal shows through libvterm, and
# run the real binaries in tmux.
reader_pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
target_link_libraries(test_support PUBLIC PkgConfig::VTERM)
if(TARGET host_tests)
  add_dependencies(host_tests reader reader_text sample_issue)
  # The hosts library runs the program; these tests link the text build.
  target_link_libraries(host_tests PRIVATE program_text)
endif()
if(TARGET render_tests)
  target_link_libraries(render_tests PRIVATE PkgConfig::VTERM)
endif()
# The block-symbol pictures against the chafa command: no worse in 16, 256
# and true colour, measured by bench/picture_quality.py. Missing without
# chafa (skipped, or failed where every test must run).
add_test(NAME TerminalPictureQuality.NoWorseThanChafa
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/support/needs_commands.sh "Debian package chafa" chafa --
                 /usr/bin/python3 ${PROJECT_SOURCE_DIR}/bench/picture_quality.py
                 --cells $<TARGET_FILE:picture_cells> --issue ${SAMPLE_ISSUE_DIR} --terminal 80x25 --check)
set_tests_properties(TerminalPictureQuality.NoWorseThanChafa PROPERTIES SKIP_RETURN_CODE 77)
