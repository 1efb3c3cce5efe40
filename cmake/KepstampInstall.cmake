# What `cmake --install` puts in place: the program, kepstamp-all, the
# manual pages, the README, the licence, the news and the scheduling
# examples.
#
# The examples and kepstamp-all name the installed program by its full path
# (cron and systemd do not search the user's PATH), so they are made from
# their templates at install time, for the prefix being installed to:
# `cmake --install build --prefix P` gives examples that name P/bin/kepstamp.

# The uninstall (build/uninstall.cmake) removes what the record of an
# install (cmake/InstallRecord.cmake, first and last of the install rules)
# says it put under a prefix.
configure_file(cmake/Uninstall.cmake uninstall.cmake @ONLY)
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
  COMMENT "Removing what the install to ${CMAKE_INSTALL_PREFIX} put there")

# The manual pages name the program and its version in their footer, from
# the project's one version: the pages in doc/ have a bare .Os (man
# ./doc/kepstamp.1 shows the system's name there), given the version here.
set(KEPSTAMP_MAN_PAGES kepstamp.1 kepstamp-all.1)
foreach(page ${KEPSTAMP_MAN_PAGES})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS doc/${page})
  file(READ doc/${page} text)
  string(REGEX REPLACE "\n\\.Os\n" "\n.Os kepstamp ${PROJECT_VERSION}\n"
         versioned "${text}")
  if(versioned STREQUAL text)
    message(FATAL_ERROR "doc/${page} has no bare .Os line for the version")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/man/${page} "${versioned}")
  install(FILES ${PROJECT_BINARY_DIR}/man/${page}
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
# The README holds what the manual pages leave out: scheduling, pruning and
# restoring copies, the file systems that behave differently.
install(FILES LICENSE NEWS README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(CODE "
  set(KEPSTAMP_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(KEPSTAMP_STAGING_DIR \"${PROJECT_BINARY_DIR}/installed-examples\")
  set(KEPSTAMP_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(KEPSTAMP_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallExamples.cmake\")
")
