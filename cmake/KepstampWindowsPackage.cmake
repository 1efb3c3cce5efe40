# `cpack -G ZIP` for Windows: kepstamp.exe at the top of the zip, beside the
# README, the licence and the scheduling examples for Windows.
install(FILES README.md DESTINATION .)
install(FILES LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY contrib/windows/ DESTINATION contrib/windows)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kepstamp)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME kepstamp-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
