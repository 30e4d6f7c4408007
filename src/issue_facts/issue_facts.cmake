# The few facts the web page's scripts and the project's own scripts need,
# read from the headers of this folder at configure time, so that they are
# written only there:
#   READER_SETTINGS_FILE   the settings file's name
#   READER_DATA_FOLDERS    the issue's data folders, a CMake list
#   READER_MAGAZINE_TITLE  the title of the issue
#   READER_LOGO_PICTURE    the logo's path, with slashes
#   READER_MENU_FILE       the issue's own menu file's name
#   READER_SETTINGS_FILE_SIZE  the settings file's size in bytes
# and reader_write_issue_facts_js(FILE), which writes them as a
# script that defines `issueFacts`, and reader_write_issue_facts_env(FILE),
# which writes the names as NAME=VALUE lines for shell and Python scripts.
set(reader_facts_folder ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${reader_facts_folder}/issue_files.h ${reader_facts_folder}/magazine_title.h)

# The string of `inline constexpr std::string_view NAME = "...";` in HEADER;
# a DOS path's backslashes (each written as two in C++) come as slashes.
function(reader_issue_fact variable header name)
  file(STRINGS ${reader_facts_folder}/${header} lines REGEX "std::string_view ${name} = \"")
  if(NOT lines MATCHES "std::string_view ${name} = \"(([^\"\\\\]|\\\\\\\\)*)\"")
    message(FATAL_ERROR "${header} defines no ${name} as a plain string")
  endif()
  string(REPLACE "\\\\" "/" value "${CMAKE_MATCH_1}")
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

reader_issue_fact(READER_SETTINGS_FILE issue_files.h kSettingsFile)
reader_issue_fact(READER_MAGAZINE_TITLE magazine_title.h kMagazineTitle)
reader_issue_fact(READER_LOGO_PICTURE issue_files.h kLogoPicture)
reader_issue_fact(READER_MENU_FILE issue_files.h kMenuFile)
file(STRINGS ${reader_facts_folder}/issue_files.h size_line REGEX "int kSettingsFileSize = [0-9]+")
if(NOT size_line MATCHES "kSettingsFileSize = ([0-9]+)")
  message(FATAL_ERROR "issue_files.h defines no kSettingsFileSize as a plain number")
endif()
set(READER_SETTINGS_FILE_SIZE ${CMAKE_MATCH_1})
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
  settingsFileSize: @READER_SETTINGS_FILE_SIZE@,
  menuFile: "@READER_MENU_FILE@",
  logoPicture: "@READER_LOGO_PICTURE@",
  dataFolders: Object.freeze([@folders@]),
  magazineTitle: "@READER_MAGAZINE_TITLE@",
});
]] @ONLY)
endfunction()

# For scripts: `source FILE` in bash, or NAME=VALUE lines to split at the
# first "=" in Python. The values are plain names, with no quotes or spaces.
function(reader_write_issue_facts_env file)
  list(GET READER_DATA_FOLDERS 0 text_folder)
  list(GET READER_DATA_FOLDERS 1 adventure_folder)
  list(GET READER_DATA_FOLDERS 2 picture_folder)
  set(facts READER_SETTINGS_FILE=${READER_SETTINGS_FILE} READER_LOGO_PICTURE=${READER_LOGO_PICTURE}
    READER_MENU_FILE=${READER_MENU_FILE}
    READER_TEXT_FOLDER=${text_folder} READER_ADVENTURE_FOLDER=${adventure_folder}
    READER_PICTURE_FOLDER=${picture_folder})
  foreach(fact IN LISTS facts)
    if(NOT fact MATCHES "^[A-Z_]+=[A-Za-z0-9._/-]+$")
      message(FATAL_ERROR "an issue fact is not a plain name: ${fact}")
    endif()
  endforeach()
  list(JOIN facts "\n" lines)
  file(CONFIGURE OUTPUT ${file} CONTENT "# The issue's facts, from the reader's headers (src/issue_facts).\n${lines}\n")
endfunction()
