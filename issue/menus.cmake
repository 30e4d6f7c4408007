# The sample issue's menu file MENU.TXT: the built-in table as "issue-tool
# menu" writes it, with a row for the illustrated article (a test keeps the
# two alike).
sample_issue_file(MENU.TXT ${CMAKE_CURRENT_SOURCE_DIR}/MENU.TXT ${CMAKE_COMMAND} -E copy @IN@ @OUT@)
