# The project's own compile settings, and kepstamp_library.

# The project's warnings, taken by each of its own targets (GoogleTest's
# code, built here for Windows, is held to its own).
add_library(kepstamp_warnings INTERFACE)
target_compile_options(kepstamp_warnings INTERFACE -Wall -Wextra)
if(KEPSTAMP_WERROR)
  target_compile_options(kepstamp_warnings INTERFACE -Werror)
endif()
if(WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND
   CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # g++ 12 at -O3 warns of overlapping copies inside std::string's own
  # assignment (GCC bug 105329), a false alarm that -Werror would make fatal.
  target_compile_options(kepstamp_warnings INTERFACE -Wno-restrict)
endif()

# The program throws nothing: the runtime's error paths are routed to the
# failure report (app/runtime_failures.cpp), so the exception machinery, and
# the memory pool it sets up at every start, stay out of the binary. The
# library's assertions are on. Each function and datum has a section of its
# own, so that the program's link keeps only what it calls.
set(KEPSTAMP_PROGRAM_OPTIONS -fno-exceptions -D_GLIBCXX_ASSERTIONS
                             -ffunction-sections -fdata-sections)

# kepstamp_library(NAME SOURCES ... DEPENDS ...)
#
# The static library kepstamp_NAME of a folder, built once for the program
# and the tests alike.
function(kepstamp_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(kepstamp_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kepstamp_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(kepstamp_${name} PRIVATE ${KEPSTAMP_PROGRAM_OPTIONS})
  target_link_libraries(kepstamp_${name} PRIVATE kepstamp_warnings)
  foreach(dependency ${ARG_DEPENDS})
    target_link_libraries(kepstamp_${name} PUBLIC kepstamp_${dependency})
  endforeach()
endfunction()
