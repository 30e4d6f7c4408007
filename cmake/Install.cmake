# `cmake --install` and the Debian package (scripts/package):
#   libexec/quorv-reader/{reader,reader_text,issue-tool}   the programs
#   bin/quorv-reader, quorv-reader-text, quorv-issue-tool  links to them
#   share/quorv-reader/sample-issue/                        the sample issue
#   share/man/man1/                                         the man pages
#   share/applications/, share/icons/hicolor/               the window's desktop entry and icons
#   share/bash-completion/completions/                      from the programs' own option tables
#   share/doc/quorv-reader/                                 copyright and changelog
# The installed names carry a prefix of the magazine's name, so that they
# cannot clash with other packages; the build keeps its own names.
set(install_names reader:quorv-reader reader_text:quorv-reader-text issue-tool:quorv-issue-tool)
set(generated ${PROJECT_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${generated}/bin ${generated}/man)

install(TARGETS reader reader_text issue-tool RUNTIME DESTINATION ${READER_INSTALL_PROGRAM_DIR})
file(RELATIVE_PATH program_from_bin ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${READER_INSTALL_PROGRAM_DIR})
foreach(pair IN LISTS install_names)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 target)
  list(GET pair 1 name)
  file(CREATE_LINK ${program_from_bin}/${target} ${generated}/bin/${name} SYMBOLIC)
  install(FILES ${generated}/bin/${name} DESTINATION ${CMAKE_INSTALL_BINDIR})
endforeach()

foreach(file IN LISTS SAMPLE_ISSUE_FILES)
  get_filename_component(folder ${file} DIRECTORY)
  install(FILES ${SAMPLE_ISSUE_DIR}/${file} DESTINATION ${READER_INSTALL_SAMPLE_DIR}/${folder})
endforeach()

# Man pages from scdoc sources, compressed as Debian keeps them.
find_program(READER_SCDOC scdoc)
find_program(READER_GZIP gzip REQUIRED)
if(NOT READER_SCDOC)
  message(FATAL_ERROR "The man pages need scdoc (the Debian package scdoc)")
endif()
set(man_pages "")
foreach(page quorv-reader.1 quorv-issue-tool.1)
  add_custom_command(OUTPUT ${generated}/man/${page} ${generated}/man/${page}.gz
    COMMAND ${READER_SCDOC} < ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd > ${generated}/man/${page}
    COMMAND ${READER_GZIP} -9nc ${generated}/man/${page} > ${generated}/man/${page}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}.scd
    COMMENT "Making the man page ${page}" VERBATIM)
  list(APPEND man_pages ${generated}/man/${page} ${generated}/man/${page}.gz)
  install(FILES ${generated}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# quorv-reader-text is the same program without pictures: the same page.
file(CREATE_LINK quorv-reader.1.gz ${generated}/man/quorv-reader-text.1.gz SYMBOLIC)
install(FILES ${generated}/man/quorv-reader-text.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Bash completion, made from the programs' own --help, which CLI11 writes
# from the option tables they parse with.
set(completions ${generated}/completion/quorv-reader ${generated}/completion/quorv-reader-text
                ${generated}/completion/quorv-issue-tool)
add_custom_command(OUTPUT ${completions}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/completion
  COMMAND python3 ${PROJECT_SOURCE_DIR}/packaging/make_completion.py ${generated}/completion
          quorv-reader=$<TARGET_FILE:reader> quorv-reader-text=$<TARGET_FILE:reader_text>
          quorv-issue-tool=$<TARGET_FILE:issue-tool>
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/make_completion.py reader reader_text issue-tool
  COMMENT "Making the bash completion from the programs' options" VERBATIM)
install(FILES ${completions} DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorv-reader.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(icon_sizes 16 24 32 48 64 128 256)
set(icons "")
if(TARGET make_window_icon)
  foreach(size IN LISTS icon_sizes)
    set(icon ${generated}/icons/${size}x${size}/quorv-reader.png)
    add_custom_command(OUTPUT ${icon}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/icons/${size}x${size}
      COMMAND make_window_icon ${PROJECT_SOURCE_DIR}/issue/GFX/LOGO7.png ${size} ${icon}
      DEPENDS make_window_icon ${PROJECT_SOURCE_DIR}/issue/GFX/LOGO7.png
      COMMENT "Making the ${size}x${size} icon from the logo" VERBATIM)
    list(APPEND icons ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

add_custom_command(OUTPUT ${generated}/changelog.gz
  COMMAND ${READER_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${generated}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${READER_PACKAGE_NAME})
add_custom_target(install_files ALL DEPENDS ${man_pages} ${completions} ${icons} ${generated}/changelog.gz)

# The Debian package: `cpack -G DEB` in the build folder (scripts/package).
# Its dependencies are dpkg-shlibdeps's; SDL2 (the window host) and libzip
# (.zip issues) are loaded only when used, by their sonames
# (sdl_library.h, zip_library.h), so the package recommends them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${READER_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quorvantine reader developers <reader@quorvantine.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of issue VII of the Quorvantine disk magazine")
# CPack puts the summary first; this is the long description below it.
set(CPACK_PACKAGE_DESCRIPTION "A reimplementation of the MS-DOS reader program of issue VII of the
Hungarian disk magazine Quorvantine: its menus, articles, stories, picture
gallery, colour editor and printing, on an emulated PC, in a terminal or
in a window of its own. It comes with a sample issue and issue-tool, the
tool that makes an issue's files from plain sources.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libzip4")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
