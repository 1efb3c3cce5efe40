# What `cmake --install` puts in place: the program, kepstamp-all, the
# manual pages, the licence, the news and the scheduling examples.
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

install(FILES doc/kepstamp.1 doc/kepstamp-all.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES LICENSE NEWS DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(CODE "
  set(KEPSTAMP_SOURCE_DIR \"${PROJECT_SOURCE_DIR}\")
  set(KEPSTAMP_STAGING_DIR \"${PROJECT_BINARY_DIR}/installed-examples\")
  set(KEPSTAMP_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(KEPSTAMP_INSTALL_DOCDIR \"${CMAKE_INSTALL_DOCDIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/InstallExamples.cmake\")
")
