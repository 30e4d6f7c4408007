# The texts of the issue: every UTF-8 source DAT/NAME.txt or KALAND/NAME.txt
# becomes the article file DAT/NAME or KALAND/NAME, packed by issue-tool.
list(APPEND SAMPLE_ISSUE_TOOL_DEPENDS issue-tool)
foreach(folder DAT KALAND)
  file(GLOB texts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.txt)
  foreach(text IN LISTS texts)
    get_filename_component(name ${text} NAME)
    string(REGEX REPLACE "\\.txt$" "" name ${name})
    sample_issue_file(${folder}/${name} ${text} $<TARGET_FILE:issue-tool> pack @IN@ @OUT@)
  endforeach()
endforeach()
