# The program's tests of loaded menu tables read the file issue-tool writes.
foreach(target program_tests program_text_tests)
  if(TARGET ${target})
    target_link_libraries(${target} PRIVATE menu_file)
    add_dependencies(${target} issue-tool)
  endif()
endforeach()
# The search folding of issue-tool grep, tested as a unit against Python's
# Unicode data.
if(TARGET tool_tests)
  target_sources(tool_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/issue-tool/text_folding.cpp)
  target_include_directories(tool_tests PRIVATE ${PROJECT_SOURCE_DIR}/tools/issue-tool)
  target_link_libraries(tool_tests PRIVATE code_page)
endif()
