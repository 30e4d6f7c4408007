# The two units that parse a command line with CLI11, the reader's options
# (src/hosts/common/host_options.cpp) and issue-tool's command line
# (tools/issue-tool/main.cpp), take several times longer to compile than any
# other: CLI11 is all templates. Each is an object library of its own,
# defined before every other target and waiting for nothing another target
# generates, so that ninja, which starts the jobs that are ready in the order
# of its build file, starts these two first; left where they were, they
# waited for generated files and a busy or small machine ended every build
# on them alone. The targets they belong to take their objects (src/ and
# tools/issue-tool/ leave the files out of their own globs) and lend them
# their compile definitions, read through generator expressions, which add
# no dependency.
add_library(host_options OBJECT ${PROJECT_SOURCE_DIR}/src/hosts/common/host_options.cpp)
target_include_directories(host_options PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(host_options PRIVATE $<TARGET_PROPERTY:host_common,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(host_options PRIVATE CLI11::CLI11)
if(NOT EMSCRIPTEN)
  add_library(issue_tool_main OBJECT ${PROJECT_SOURCE_DIR}/tools/issue-tool/main.cpp)
  target_include_directories(issue_tool_main PRIVATE ${PROJECT_SOURCE_DIR}/tools/issue-tool ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(issue_tool_main PRIVATE $<TARGET_PROPERTY:issue-tool,COMPILE_DEFINITIONS>)
  target_link_libraries(issue_tool_main PRIVATE CLI11::CLI11)
endif()
