# `cpack -G ZIP` for Windows: kepstamp.exe at the top of the zip, beside the
# README, the licence and the scheduling examples for Windows, with every
# file the README links to under the name it links to, and the manual page
# as text (doc/kepstamp.txt), which stands in for `man kepstamp`.
install(FILES README.md LICENSE NEWS DESTINATION .)
install(FILES doc/internals.md doc/performance.md DESTINATION doc)
install(FILES contrib/README.md DESTINATION contrib)
install(DIRECTORY contrib/windows/ DESTINATION contrib/windows)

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
set(CPACK_PACKAGE_FILE_NAME kepstamp-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
