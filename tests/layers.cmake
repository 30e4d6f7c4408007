# The layers meet only through the platform: the program includes no host,
# renderer or front-end library header, and the hosts, the renderers and the
# platform include no program header. The code page and the issue's facts
# are libraries of their own at the bottom: the facts include at most the
# code page, the code page nothing of the project.
set(src ${PROJECT_SOURCE_DIR}/src)
# The program's folders, highest first: each one includes only folders that
# come after it, so no two folders include each other.
set(program_folder_order main menu article colours picture screen state)
list(JOIN program_folder_order "|" program_folder_pattern)
list(TRANSFORM program_folder_order PREPEND "${src}/" OUTPUT_VARIABLE program_folder_paths)
list(JOIN program_folder_paths " " program_folder_paths)

add_test(NAME Layers.ProgramIncludesOnlyPlatformHeaders
  COMMAND sh -c "! grep -rnE '#include [<\"](hosts/|render/|issue_zip/|zip\\.h|ncurses|curses|chafa|SDL|CLI/)' ${program_folder_paths}")
add_test(NAME Layers.HostsAndPlatformIncludeNoProgramHeader
  COMMAND sh -c "! grep -rnE '#include \"(${program_folder_pattern})/' \
    ${src}/hosts ${src}/render ${src}/platform ${src}/code_page ${src}/issue_facts ${src}/png_io ${src}/shown_text ${src}/menu_file")
add_test(NAME Layers.CodePageIncludesNothingOfTheProject
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/code_page | grep -v '#include \"code_page/'")
add_test(NAME Layers.IssueFactsIncludeAtMostTheCodePage
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/issue_facts | grep -vE '#include \"(issue_facts|code_page)/'")
# The PNG files (libpng), for the hosts and the tools, know nothing else of
# the project.
add_test(NAME Layers.PngFilesIncludeNothingOfTheProject
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/png_io | grep -v '#include \"png_io/'")
# Only the PNG library calls libpng.
add_test(NAME Layers.OnlyThePngLibraryCallsLibpng
  COMMAND sh -c "! grep -rnE 'png_create_|png_image_|#include <png.h>' ${src} ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/bench \
    ${PROJECT_SOURCE_DIR}/tests --include=*.cpp --include=*.h | grep -v '^${src}/png_io/'")
# The platform sits below the hosts and the renderers; the tools are no host.
add_test(NAME Layers.PlatformIncludesNoHostOrRenderer
  COMMAND sh -c "! grep -rnE '#include \"(hosts|render)/' ${src}/platform")
add_test(NAME Layers.ToolsIncludeNoHost
  COMMAND sh -c "! grep -rnE '#include \"hosts/' ${PROJECT_SOURCE_DIR}/tools")
# The issue's facts are written once, in src/issue_facts: no other source of
# the program, the hosts, the web page, the tools, the benchmarks or the fuzz
# targets spells the settings file, the logo or the title again.
add_test(NAME Layers.IssueFactsWrittenOnce
  COMMAND sh -c "! grep -rnIF --include=*.cpp --include=*.h --include=*.js --include=*.html --exclude-dir=issue_facts --exclude-dir=node_modules \
    -e REVO6.CFG -e LOGO7.PCX -e Quorvantine -e '\"KALAND\"' \
    ${src} ${PROJECT_SOURCE_DIR}/tools ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/fuzz")
# Nor do the scripts of the benchmarks, the fuzz seeds and scripts/: they
# read the build's issue_facts.env (and copy the sample issue by the build's
# sample-issue-files.txt). Prose and the seeds themselves are no code.
add_test(NAME Layers.IssueFactsWrittenOnceInScripts
  COMMAND sh -c "! grep -rnIF --exclude-dir=seeds --exclude-dir=node_modules --exclude=*.md \
    -e REVO6.CFG -e LOGO7.PCX -e Quorvantine -e '\"KALAND\"' \
    ${PROJECT_SOURCE_DIR}/scripts ${PROJECT_SOURCE_DIR}/bench ${PROJECT_SOURCE_DIR}/fuzz")
# The .zip reader gives the platform a plain tree of files: libzip stays
# out of the platform and the program.
add_test(NAME Layers.ZipReaderIncludesOnlyThePlatformAndTheFacts
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/issue_zip | grep -vE '#include \"(issue_zip|platform|issue_facts)/'")
add_test(NAME Layers.PlatformKnowsNoZipLibrary
  COMMAND sh -c "! grep -rnE '#include [<\"](zip\\.h|issue_zip/)' ${src}/platform")
# The filter of shown text stands beside the code page, below everything.
add_test(NAME Layers.ShownTextIncludesOnlyTheCodePage
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/shown_text | grep -vE '#include \"(shown_text|code_page)/'")
# The renderers never reach the platform or a host (the web page's module
# leaves them out of Asyncify's instrumentation for it).
add_test(NAME Layers.RenderersIncludeOnlyRenderAndCodePage
  COMMAND sh -c "! grep -rnE '#include \"' ${src}/render | grep -vE '#include \"(render|code_page)/'")

# Every folder of src/ is a layer of its own or a program folder in the order.
list(JOIN program_folder_order " " program_folder_words)
add_test(NAME Layers.EverySourceFolderHasItsPlace
  COMMAND sh -c "cd ${src} && for folder in */; do case ' code_page issue_facts png_io shown_text issue_zip platform render menu_file hosts ${program_folder_words} ' in \
    *\" \${folder%/} \"*) ;; *) echo \"src/\${folder%/} has no place in the layers\"; exit 1;; esac; done")

set(higher "")
foreach(folder IN LISTS program_folder_order)
  if(higher)
    list(JOIN higher "|" higher_pattern)
    add_test(NAME Layers.ProgramFolderIncludesOnlyLowerOnes.${folder}
      COMMAND sh -c "! grep -rnE '#include \"(${higher_pattern})/' ${src}/${folder}")
  endif()
  list(APPEND higher ${folder})
endforeach()
