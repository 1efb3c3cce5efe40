# Removes what an install of this build put under a prefix: its files and
# the folders the install made, once empty. Reads the record that
# cmake/InstallRecord.cmake kept in this build folder for that prefix.
#   cmake -P build/uninstall.cmake                        the build's prefix
#   cmake -D PREFIX=$HOME/.local -P build/uninstall.cmake  another one
# Configured into the build folder as uninstall.cmake.

if(NOT DEFINED PREFIX)
  set(PREFIX "@CMAKE_INSTALL_PREFIX@")
endif()
get_filename_component(PREFIX "${PREFIX}" ABSOLUTE)
string(MD5 key "$ENV{DESTDIR}${PREFIX}")
set(record "@KEPSTAMP_RECORD_DIR@/${key}")
if(NOT EXISTS "${record}.files")
  message(FATAL_ERROR "this build has not installed to ${PREFIX}")
endif()

file(STRINGS "${record}.files" files)
foreach(path ${files})
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    file(REMOVE "${path}")
    message(STATUS "Removed: ${path}")
  endif()
endforeach()
# The folders the install made, deepest first, each only when empty: one
# that holds something else now is left as it is.
file(STRINGS "${record}.folders" folders)
list(REVERSE folders)
foreach(path ${folders})
  if(IS_DIRECTORY "${path}")
    file(GLOB left "${path}/*" "${path}/.*")
    if(left STREQUAL "")
      file(REMOVE_RECURSE "${path}")
      message(STATUS "Removed: ${path}/")
    endif()
  endif()
endforeach()
file(REMOVE "${record}.files" "${record}.folders" "${record}.prefix")
