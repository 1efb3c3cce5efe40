# Run at install time (see KepstampInstall.cmake): makes kepstamp-all and
# the scheduling examples from their templates, naming the program in the
# bin directory of the prefix being installed to, and installs them.
# Reads KEPSTAMP_SOURCE_DIR, KEPSTAMP_STAGING_DIR, KEPSTAMP_INSTALL_BINDIR,
# KEPSTAMP_INSTALL_DOCDIR and the install's own CMAKE_INSTALL_PREFIX.

if(IS_ABSOLUTE "${KEPSTAMP_INSTALL_BINDIR}")
  set(KEPSTAMP_BINDIR "${KEPSTAMP_INSTALL_BINDIR}")
else()
  set(KEPSTAMP_BINDIR "${CMAKE_INSTALL_PREFIX}/${KEPSTAMP_INSTALL_BINDIR}")
endif()
if(IS_ABSOLUTE "${KEPSTAMP_INSTALL_DOCDIR}")
  set(kepstamp_docdir "${KEPSTAMP_INSTALL_DOCDIR}")
else()
  set(kepstamp_docdir "${CMAKE_INSTALL_PREFIX}/${KEPSTAMP_INSTALL_DOCDIR}")
endif()

set(contrib "${KEPSTAMP_SOURCE_DIR}/contrib")
# One staging folder per destination: two installs of one build to two
# prefixes never mix their files.
string(MD5 destination "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(staging "${KEPSTAMP_STAGING_DIR}/${destination}")
file(REMOVE_RECURSE "${staging}")
configure_file("${contrib}/kepstamp-all.in" "${staging}/kepstamp-all" @ONLY)
configure_file("${contrib}/crontab.in" "${staging}/examples/crontab" @ONLY)
foreach(unit kepstamp-sales.service kepstamp-sales.timer kepstamp-all.service
             kepstamp-all.timer)
  configure_file("${contrib}/systemd/${unit}.in" "${staging}/examples/${unit}"
                 @ONLY)
endforeach()
# These name no installed path: copied as they are.
foreach(example kepstamp.list systemd/kepstamp-failure@.service)
  get_filename_component(name "${example}" NAME)
  configure_file("${contrib}/${example}" "${staging}/examples/${name}" COPYONLY)
endforeach()

file(INSTALL "${staging}/kepstamp-all" DESTINATION "${KEPSTAMP_BINDIR}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                      GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL "${staging}/examples/" DESTINATION "${kepstamp_docdir}/examples"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
