# The illustrated article's handler runs under the headless host on the
# sample pair, in both builds.
foreach(target program_tests program_text_tests)
  if(TARGET ${target})
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/program/program_host.cpp)
    target_link_libraries(${target} PRIVATE hosts)
    add_dependencies(${target} sample_issue)
  endif()
endforeach()
