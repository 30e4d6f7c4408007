# The sample illustrated article: its picture, DAT\KEPES.K2, made from a PNG.
# Its text, DAT\KEPES.K1, is packed with the other articles.
list(APPEND SAMPLE_ISSUE_TOOL_DEPENDS issue-tool)
sample_issue_file(DAT/KEPES.K2 ${CMAKE_CURRENT_SOURCE_DIR}/DAT/KEPES.png $<TARGET_FILE:issue-tool> cga @IN@ @OUT@)
