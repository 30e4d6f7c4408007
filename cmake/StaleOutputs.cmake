# reader_drop_stale_outputs(FOLDER MANIFEST PATH...): a build folder that is
# made from a source folder file by file forgets nothing by itself, so a file
# whose source has gone would stay and be read as if it were still made.
# MANIFEST (outside FOLDER) lists the files, relative to FOLDER, that the
# last configure made there; each one listed that is no longer among the
# PATHs is removed, and MANIFEST then lists the PATHs. Files the build never
# made (the reader's settings and printouts) are in no manifest and stay.
# Nothing is removed through a link: a path that has a link anywhere below
# FOLDER (or FOLDER itself is one) is left alone, and so is a folder.
function(reader_drop_stale_outputs folder manifest)
  set(made ${ARGN})
  set(before "")
  if(EXISTS ${manifest})
    file(STRINGS ${manifest} before)
  endif()
  foreach(path IN LISTS before)
    if(path IN_LIST made)
      continue()
    endif()
    reader_removable_file(${folder} "${path}" removable)
    if(removable)
      file(REMOVE "${folder}/${path}")
      message(STATUS "Dropped ${path} from ${folder}: its source is gone")
    endif()
  endforeach()
  list(JOIN made "\n" listing)
  # Written whole, then renamed over the old one: an interrupted configure
  # leaves the old manifest, never half of one.
  file(WRITE ${manifest}.new "${listing}\n")
  file(RENAME ${manifest}.new ${manifest})
endfunction()

# Sets RESULT to whether PATH (relative, plain names) is a file or other
# non-folder node in FOLDER reached through no link.
function(reader_removable_file folder path result)
  set(${result} FALSE PARENT_SCOPE)
  if(path STREQUAL "" OR IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.?(/|$)|//|\\\\")
    return()
  endif()
  set(at ${folder})
  if(IS_SYMLINK ${at} OR NOT IS_DIRECTORY ${at})
    return()
  endif()
  string(REPLACE "/" ";" names "${path}")
  foreach(name IN LISTS names)
    set(at "${at}/${name}")
    if(IS_SYMLINK "${at}" OR NOT EXISTS "${at}")
      return()
    endif()
  endforeach()
  if(NOT IS_DIRECTORY "${at}")
    set(${result} TRUE PARENT_SCOPE)
  endif()
endfunction()
