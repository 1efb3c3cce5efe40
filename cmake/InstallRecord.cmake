# Run at install time, first and last (see KepstampInstall.cmake): keeps,
# in the build folder, a record of each prefix installed to, so that
# cmake/Uninstall.cmake can remove exactly what an install there put in
# place, even after installs to other prefixes, and the folders it made.
# Reads KEPSTAMP_RECORD_DIR, KEPSTAMP_RECORD_STAGE ("start" or "end"),
# KEPSTAMP_RECORD_FOLDERS (the prefix-relative folders the install writes
# into) and the install's own CMAKE_INSTALL_PREFIX and manifest.

string(MD5 key "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(record "${KEPSTAMP_RECORD_DIR}/${key}")

if(KEPSTAMP_RECORD_STAGE STREQUAL "start")
  # The folders that are not there yet are the install's own; a later
  # install to the same prefix keeps the first record of them.
  if(NOT EXISTS "${record}.folders")
    set(made "")
    foreach(folder ${KEPSTAMP_RECORD_FOLDERS})
      if(IS_ABSOLUTE "${folder}")
        continue()  # outside the prefix: not this install's to make
      endif()
      set(path "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
      string(REPLACE "/" ";" parts "${folder}")
      foreach(part "" ${parts})
        if(NOT part STREQUAL "")
          set(path "${path}/${part}")
        endif()
        if(NOT IS_DIRECTORY "${path}")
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
  file(WRITE "${record}.prefix" "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}\n")
  file(WRITE "${record}.files" "")
  foreach(path ${CMAKE_INSTALL_MANIFEST_FILES})
    file(APPEND "${record}.files" "${path}\n")
  endforeach()
endif()
