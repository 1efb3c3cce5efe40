# `cpack -G ZIP` for Windows: one folder, kepstamp, to be unpacked into
# C:\Program Files, with kepstamp.exe at its top beside the Windows README
# (README.txt) and the scheduling examples (kepstamp-all.bat looks for
# kepstamp.exe beside itself), the README, the licence, every file the
# README links to under the name it links to, and the manual page as text
# (doc/kepstamp.txt), which stands in for `man kepstamp`.
install(FILES README.md LICENSE NEWS DESTINATION .)
install(FILES doc/internals.md doc/performance.md DESTINATION doc)
install(FILES contrib/README.md DESTINATION contrib)
install(FILES contrib/windows/README.txt contrib/windows/kepstamp-all.bat
              contrib/windows/kepstamp-list.txt
              contrib/windows/kepstamp-sales.xml
        DESTINATION .)

# Rendered from the manual page at build time: one table of failing points
# and failure numbers, kept in the page alone.
find_program(KEPSTAMP_MANDOC mandoc)
if(KEPSTAMP_MANDOC)
  set(KEPSTAMP_MANUAL_TEXT ${PROJECT_BINARY_DIR}/doc/kepstamp.txt)
  add_custom_command(
    OUTPUT ${KEPSTAMP_MANUAL_TEXT}
    COMMAND ${CMAKE_COMMAND} -DKEPSTAMP_MANDOC=${KEPSTAMP_MANDOC}
            -DKEPSTAMP_MANUAL=${PROJECT_SOURCE_DIR}/doc/kepstamp.1
            "-DKEPSTAMP_OS=kepstamp ${PROJECT_VERSION}"
            -DKEPSTAMP_TEXT=${KEPSTAMP_MANUAL_TEXT}
            -P ${PROJECT_SOURCE_DIR}/cmake/ManualAsText.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/doc/kepstamp.1
            ${PROJECT_SOURCE_DIR}/cmake/ManualAsText.cmake
    VERBATIM)
  add_custom_target(kepstamp_manual_text ALL DEPENDS ${KEPSTAMP_MANUAL_TEXT})
  install(FILES ${KEPSTAMP_MANUAL_TEXT} DESTINATION doc)
else()
  message(WARNING "mandoc (Debian package mandoc) not found: the zip would "
                  "lack doc/kepstamp.txt, the manual page as text")
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kepstamp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The zip is named for its version; the one folder in it is kepstamp, the
# folder's name in C:\Program Files.
set(CPACK_PACKAGE_FILE_NAME kepstamp-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /kepstamp)
include(CPack)
