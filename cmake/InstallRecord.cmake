# Run at install time, first and last (see the top CMakeLists.txt): keeps,
# in the build folder, a record of each prefix installed to, so that
# cmake/Uninstall.cmake can remove exactly what an install there put in
# place, even after installs to other prefixes, and the folders it made.
# A record, named after the prefix (InstallPrefix.cmake), holds:
#   .prefix   the prefix, for people reading it;
#   .folders  the folders the first install there made, from the prefix
#             down (".", the prefix itself, when it made that too);
#   .files    each installed file as its SHA-256 and its path under the
#             prefix, so that only a file still as installed is removed.
# Paths are kept relative to the prefix: the uninstall never reaches
# outside it. Reads KEPSTAMP_RECORD_DIR, KEPSTAMP_RECORD_STAGE ("start" or
# "end"), KEPSTAMP_RECORD_FOLDERS (the prefix-relative folders the install
# writes into) and the install's own CMAKE_INSTALL_PREFIX and manifest.
include("${CMAKE_CURRENT_LIST_DIR}/InstallPrefix.cmake")

kepstamp_prefix_path("$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}" prefix)
kepstamp_record_of("${KEPSTAMP_RECORD_DIR}" "${prefix}" record)

if(KEPSTAMP_RECORD_STAGE STREQUAL "start")
  # The folders that are not there yet are the install's own; a later
  # install to the same prefix keeps the first record of them.
  if(NOT EXISTS "${record}.folders")
    set(made "")
    if(NOT IS_DIRECTORY "${prefix}")
      list(APPEND made ".")
    endif()
    foreach(folder ${KEPSTAMP_RECORD_FOLDERS})
      if(IS_ABSOLUTE "${folder}")
        continue()  # outside the prefix: not this install's to make
      endif()
      set(path "")
      string(REPLACE "/" ";" parts "${folder}")
      foreach(part ${parts})
        if(path STREQUAL "")
          set(path "${part}")
        else()
          set(path "${path}/${part}")
        endif()
        if(NOT IS_DIRECTORY "${prefix}/${path}")
          list(APPEND made "${path}")
        endif()
      endforeach()
    endforeach()
    list(REMOVE_DUPLICATES made)
    file(WRITE "${record}.folders" "")
    foreach(path ${made})
      file(APPEND "${record}.folders" "${path}\n")
    endforeach()
  endif()
else()
  file(WRITE "${record}.prefix" "${prefix}\n")
  file(WRITE "${record}.files" "")
  foreach(path ${CMAKE_INSTALL_MANIFEST_FILES})
    # The file's folder as the system reached it, and its own name.
    get_filename_component(folder "${path}" DIRECTORY)
    get_filename_component(name "${path}" NAME)
    kepstamp_prefix_path("${folder}" folder)
    cmake_path(RELATIVE_PATH folder BASE_DIRECTORY "${prefix}" OUTPUT_VARIABLE
               under)
    if(under MATCHES "^\\.\\.(/|$)" OR IS_ABSOLUTE "${under}")
      message(STATUS "Not recorded for the uninstall (outside ${prefix}): "
                     "${path}")
      continue()
    endif()
    if(under STREQUAL "." OR under STREQUAL "")
      set(under "${name}")
    else()
      set(under "${under}/${name}")
    endif()
    file(SHA256 "${path}" hash)
    file(APPEND "${record}.files" "${hash} ${under}\n")
  endforeach()
endif()
