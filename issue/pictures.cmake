# The pictures of the issue: every GFX/NAME.png becomes GFX/NAME.PCX.
file(GLOB picture_pngs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/GFX/*.png)
list(APPEND SAMPLE_ISSUE_TOOL_DEPENDS issue-tool)
foreach(png IN LISTS picture_pngs)
  get_filename_component(name ${png} NAME_WE)
  sample_issue_file(GFX/${name}.PCX ${png} $<TARGET_FILE:issue-tool> pcx @IN@ @OUT@)
endforeach()
