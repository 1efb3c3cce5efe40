# The resources of kepstamp.exe (app/kepstamp.rc.in): its application
# manifest and its version resource, compiled by the mingw resource compiler
# (x86_64-w64-mingw32-windres) from the project's version and the copyright
# line of LICENSE, so that neither is written down a second time.
#   kepstamp_windows_resources(TARGET)
function(kepstamp_windows_resources target)
  enable_language(RC)
  set(version ${PROJECT_VERSION_MAJOR})
  foreach(part MINOR PATCH TWEAK)
    if("${PROJECT_VERSION_${part}}" STREQUAL "")
      string(APPEND version ",0")
    else()
      string(APPEND version ",${PROJECT_VERSION_${part}}")
    endif()
  endforeach()
  set(KEPSTAMP_VERSION_QUAD ${version})
  string(REPLACE "," "." KEPSTAMP_VERSION_QUAD_DOTS ${version})

  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright
       REGEX "^Copyright \\(c\\) " LIMIT_COUNT 1)
  if(NOT copyright MATCHES "^Copyright \\(c\\) [0-9, -]+ (.+)$")
    message(FATAL_ERROR "LICENSE: no copyright line")
  endif()
  set(KEPSTAMP_COMPANY ${CMAKE_MATCH_1})
  set(KEPSTAMP_COPYRIGHT ${copyright})

  set(KEPSTAMP_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/kepstamp.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/app/kepstamp.manifest.in
                 ${KEPSTAMP_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/app/kepstamp.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/kepstamp.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/kepstamp.rc)
  # The manifest is read by the resource compiler, not by CMake's scanner.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/kepstamp.rc
    PROPERTIES OBJECT_DEPENDS ${KEPSTAMP_MANIFEST})
endfunction()
