# The installed reader (cmake --install into a staging folder, as the Debian
# package has it): its files, man pages, desktop entry, bash completion, and
# where an installed reader keeps its settings.
foreach(check files man desktop completion saves)
  add_test(NAME Install.${check}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_check.sh ${check} ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  set_tests_properties(Install.${check} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT_MODIFICATION "LANG=set:C.UTF-8")
endforeach()
