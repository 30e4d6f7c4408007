# The sample issue's menu files: MENU.TXT, the built-in table as
# "issue-tool menu" writes it, and MENU2.TXT, the same with a row for the
# illustrated article.
list(APPEND SAMPLE_ISSUE_TOOL_DEPENDS issue-tool)
sample_issue_file(MENU.TXT ${PROJECT_SOURCE_DIR}/src/menu/built_in_menu.h $<TARGET_FILE:issue-tool> menu @OUT@)
sample_issue_file(MENU2.TXT ${CMAKE_CURRENT_SOURCE_DIR}/MENU2.TXT ${CMAKE_COMMAND} -E copy @IN@ @OUT@)
