# Removes what an install of this build put under a prefix: its files and
# the folders the install made, once empty. Reads the record that
# cmake/InstallRecord.cmake kept in this build folder for that prefix.
#   cmake -P build/uninstall.cmake                        the build's prefix
#   cmake -D PREFIX=$HOME/.local -P build/uninstall.cmake  another one
# Configured into the build folder as uninstall.cmake.
#
# Nothing else is ever removed: a file only when it is still the regular
# file that was installed there (its recorded SHA-256), reached from the
# prefix through real folders, never through a link; a folder only when it
# is empty (rmdir, never a recursive removal). No path is a pattern.
cmake_minimum_required(VERSION 3.21)
include("@PROJECT_SOURCE_DIR@/cmake/InstallPrefix.cmake")

if(NOT DEFINED PREFIX)
  set(PREFIX "@CMAKE_INSTALL_PREFIX@")
endif()
set(record_dir "@KEPSTAMP_RECORD_DIR@")
kepstamp_prefix_path("$ENV{DESTDIR}${PREFIX}" prefix)
kepstamp_record_of("${record_dir}" "${prefix}" record)
if(NOT EXISTS "${record}.files" OR NOT EXISTS "${record}.folders")
  message(FATAL_ERROR "this build has not installed to ${prefix} (or its "
                      "record in ${record_dir} is gone): nothing removed")
endif()

set(refused "")

# Sets RESULT to the first folder on the way from the prefix to PATH (a
# path under it) that is a link or no folder, or to "" when there is none.
function(reached_without_links path result)
  set(reached "${prefix}")
  string(REPLACE "/" ";" parts "${path}")
  list(POP_BACK parts)
  foreach(part ${parts})
    string(APPEND reached "/${part}")
    if(IS_SYMLINK "${reached}" OR NOT IS_DIRECTORY "${reached}")
      set(${result} "${reached}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} "" PARENT_SCOPE)
endfunction()

# A recorded path is the install's own: relative, and never out of the
# prefix.
function(check_recorded path)
  if(IS_ABSOLUTE "${path}" OR path MATCHES "(^|/)\\.\\.(/|$)")
    message(FATAL_ERROR "the record ${record}.files names ${path}, which is "
                        "not under the prefix: nothing removed")
  endif()
endfunction()

if(IS_SYMLINK "${prefix}" OR NOT IS_DIRECTORY "${prefix}")
  message(FATAL_ERROR "${prefix} is no longer a folder: nothing removed")
endif()

file(STRINGS "${record}.files" entries)
foreach(entry ${entries})
  if(NOT entry MATCHES "^([0-9a-f]+) (.+)$")
    message(FATAL_ERROR "the record ${record}.files holds no SHA-256 for "
                        "${entry} (an earlier version's record?): install to "
                        "${prefix} again, then uninstall: nothing removed")
  endif()
  check_recorded("${CMAKE_MATCH_2}")
endforeach()
foreach(entry ${entries})
  string(REGEX MATCH "^([0-9a-f]+) (.+)$" entry "${entry}")
  set(hash "${CMAKE_MATCH_1}")
  set(path "${prefix}/${CMAKE_MATCH_2}")
  reached_without_links("${CMAKE_MATCH_2}" link)
  if(NOT link STREQUAL "")
    message(STATUS "Kept: ${path} (reached through ${link}, which is a link "
                   "or no folder)")
    list(APPEND refused "${path}")
    continue()
  endif()
  if(IS_SYMLINK "${path}")
    message(STATUS "Kept: ${path} (a link now, not the file installed)")
    list(APPEND refused "${path}")
    continue()
  endif()
  if(NOT EXISTS "${path}")
    continue()  # removed already
  endif()
  # A FIFO put in its place would block the hash: regular files only.
  execute_process(COMMAND test -f "${path}" RESULT_VARIABLE regular)
  if(NOT regular EQUAL 0)
    message(STATUS "Kept: ${path} (not a regular file now)")
    list(APPEND refused "${path}")
    continue()
  endif()
  file(SHA256 "${path}" now)
  if(NOT now STREQUAL hash)
    message(STATUS "Kept: ${path} (changed since it was installed)")
    continue()
  endif()
  file(REMOVE "${path}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Kept: ${path} (it could not be removed)")
    list(APPEND refused "${path}")
  else()
    message(STATUS "Removed: ${path}")
  endif()
endforeach()

# The folders the install made, deepest first (the record lists each
# folder after the one that holds it), each only when empty: one that
# holds something else now is left as it is.
file(STRINGS "${record}.folders" folders)
list(REVERSE folders)
foreach(folder ${folders})
  check_recorded("${folder}")
  if(folder STREQUAL ".")
    set(path "${prefix}")
  else()
    set(path "${prefix}/${folder}")
    reached_without_links("${folder}" link)
    if(NOT link STREQUAL "" OR IS_SYMLINK "${path}")
      continue()  # not the folder the install made
    endif()
  endif()
  if(NOT IS_DIRECTORY "${path}")
    continue()
  endif()
  execute_process(COMMAND rmdir -- "${path}" RESULT_VARIABLE status
                  OUTPUT_QUIET ERROR_QUIET)
  if(status EQUAL 0)
    message(STATUS "Removed: ${path}/")
  endif()
endforeach()

if(refused STREQUAL "")
  file(REMOVE "${record}.files" "${record}.folders" "${record}.prefix")
else()
  list(JOIN refused "\n  " refused)
  message(FATAL_ERROR "kept what the uninstall could not check or remove "
                      "(the record stays, for another try):\n  ${refused}")
endif()
