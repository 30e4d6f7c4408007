# The program's tests of loaded menu tables read the file issue-tool writes.
foreach(target program_tests program_text_tests)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE menu_file)
    add_dependencies(${target} issue-tool)
  endif()
endforeach()
