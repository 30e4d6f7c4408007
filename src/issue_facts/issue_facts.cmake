# The few facts the web page's scripts need, read from the headers of this
# folder at configure time, so that they are written only there:
#   READER_SETTINGS_FILE   the settings file's name
#   READER_DATA_FOLDERS    the issue's data folders, a CMake list
#   READER_MAGAZINE_TITLE  the title of the issue
# and reader_write_issue_facts_js(FILE), which writes them as a script that
# defines `issueFacts`.
set(reader_facts_folder ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${reader_facts_folder}/issue_files.h ${reader_facts_folder}/magazine_title.h)

# The string of `inline constexpr std::string_view NAME = "...";` in HEADER.
function(reader_issue_fact variable header name)
  file(STRINGS ${reader_facts_folder}/${header} lines REGEX "std::string_view ${name} = \"")
  if(NOT lines MATCHES "std::string_view ${name} = \"([^\"\\\\]*)\"")
    message(FATAL_ERROR "${header} defines no ${name} as a plain string")
  endif()
  set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

reader_issue_fact(READER_SETTINGS_FILE issue_files.h kSettingsFile)
reader_issue_fact(READER_MAGAZINE_TITLE magazine_title.h kMagazineTitle)
set(READER_DATA_FOLDERS "")
foreach(name kTextFolder kAdventureFolder kPictureFolder)
  reader_issue_fact(folder issue_files.h ${name})
  list(APPEND READER_DATA_FOLDERS ${folder})
endforeach()
# The title goes into HTML as it is.
if(READER_MAGAZINE_TITLE MATCHES "[<>&]")
  message(FATAL_ERROR "the magazine's title needs HTML escapes: ${READER_MAGAZINE_TITLE}")
endif()

function(reader_write_issue_facts_js file)
  list(JOIN READER_DATA_FOLDERS "\", \"" folders)
  set(folders "\"${folders}\"")
  # The first line of the page's script: it keeps the page in strict mode
  # when the two are joined.
  file(CONFIGURE OUTPUT ${file} CONTENT [[
"use strict";
// The issue's facts, from the reader's headers (src/issue_facts).
const issueFacts = Object.freeze({
  settingsFile: "@READER_SETTINGS_FILE@",
  dataFolders: Object.freeze([@folders@]),
  magazineTitle: "@READER_MAGAZINE_TITLE@",
});
]] @ONLY)
endfunction()
