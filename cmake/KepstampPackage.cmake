# `cpack -G DEB`: a Debian package that installs under /usr and needs only
# libc. scripts/package builds it; the Debian files (copyright, changelog,
# compressed manual pages) are made in the package's staging directory by
# DebianPackageFiles.cmake, so that a plain install keeps LICENSE and NEWS.
# Its build (the package preset) is hardened as Debian builds are
# (KepstampHardening.cmake).
set(KEPSTAMP_MAINTAINER "kepstamp developers <kepstamp@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kepstamp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KEPSTAMP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libc version is read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
# The synopsis above comes first; this is the extended description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Started every day in the directory of the data, kepstamp copies the data
members of a file set to date-coded names on the day that closes the
period (every day, every Saturday, or the last day of the month), and
records each copying run in an activity log. Copies are made in-process
and are always whole; on other days it writes nothing.")
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianPackageFiles.cmake)
set(CPACK_KEPSTAMP_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_KEPSTAMP_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_KEPSTAMP_MAN_PAGES ${KEPSTAMP_MAN_PAGES})
include(CPack)
