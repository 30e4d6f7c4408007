cmake_minimum_required(VERSION 3.20)
# Run by the test SampleIssue.DropsOnlyStaleFiles (see stale_outputs.cmake):
# reader_drop_stale_outputs, as the build calls it for build/sample-issue,
# on a folder that holds every kind of file it meets.
include(${MODULE})
set(work ${WORK})
file(REMOVE_RECURSE ${work})
set(issue ${work}/issue)
set(outside ${work}/outside)
file(MAKE_DIRECTORY ${issue}/DAT ${issue}/GFX/OLD ${outside})
foreach(file DAT/KEEP.DAT DAT/OLD.DAT GFX/OLD.PCX REVO6.CFG LPT1.PRN)
  file(WRITE ${issue}/${file} "${file}")
endforeach()
foreach(file X.DAT TARGET.DAT ESCAPE.DAT)
  file(WRITE ${outside}/${file} "${file}")
endforeach()
file(CREATE_LINK ${outside} ${issue}/LINKED SYMBOLIC)
file(CREATE_LINK ${outside}/TARGET.DAT ${issue}/DAT/LINK.DAT SYMBOLIC)
file(CREATE_LINK ${issue} ${work}/issue-link SYMBOLIC)

set(manifest ${work}/files.txt)
function(write_manifest)
  list(JOIN ARGN "\n" listing)
  file(WRITE ${manifest} "${listing}\n")
endfunction()
function(expect_present)
  foreach(path IN LISTS ARGN)
    if(NOT EXISTS ${path} AND NOT IS_SYMLINK ${path})
      message(SEND_ERROR "${path} was removed; it should stay")
    endif()
  endforeach()
endfunction()
function(expect_gone)
  foreach(path IN LISTS ARGN)
    if(EXISTS ${path} OR IS_SYMLINK ${path})
      message(SEND_ERROR "${path} is still there; it should be gone")
    endif()
  endforeach()
endfunction()

# A folder reached through a link is left whole.
write_manifest(DAT/OLD.DAT)
reader_drop_stale_outputs(${work}/issue-link ${manifest} DAT/KEEP.DAT)
expect_present(${issue}/DAT/OLD.DAT)

write_manifest(DAT/KEEP.DAT DAT/OLD.DAT GFX/OLD.PCX LINKED/X.DAT DAT/LINK.DAT ../outside/ESCAPE.DAT
  ${outside}/ESCAPE.DAT GFX/OLD DAT//KEEP.DAT)
reader_drop_stale_outputs(${issue} ${manifest} DAT/KEEP.DAT MENU.TXT)
# Made before and gone now: removed.
expect_gone(${issue}/DAT/OLD.DAT ${issue}/GFX/OLD.PCX)
# Still made, never made (the reader's settings and printout), a folder,
# anything behind a link or outside the folder: kept.
expect_present(${issue}/DAT/KEEP.DAT ${issue}/REVO6.CFG ${issue}/LPT1.PRN ${issue}/GFX/OLD
  ${issue}/LINKED ${outside}/X.DAT ${issue}/DAT/LINK.DAT ${outside}/TARGET.DAT ${outside}/ESCAPE.DAT)
# The manifest now lists what is made.
file(STRINGS ${manifest} listed)
if(NOT listed STREQUAL "DAT/KEEP.DAT;MENU.TXT")
  message(SEND_ERROR "the manifest lists ${listed}")
endif()
# With no manifest yet (a build folder of before), nothing is removed.
file(REMOVE ${manifest})
reader_drop_stale_outputs(${issue} ${manifest} MENU.TXT)
expect_present(${issue}/DAT/KEEP.DAT)
file(REMOVE_RECURSE ${work})
