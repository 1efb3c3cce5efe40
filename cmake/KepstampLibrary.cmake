# The project's own compile settings, and kepstamp_library.

# The project's warnings, taken by each of its own targets (GoogleTest's
# code, built here for Windows, is held to its own). -Wshadow: a name that
# hides another in a wider scope is the other one read by mistake.
add_library(kepstamp_warnings INTERFACE)
target_compile_options(kepstamp_warnings INTERFACE -Wall -Wextra -Wshadow)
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

# Each layer declares the layers it uses. The headers are all included as
# "folder/file.h" from the source root, which every target sees; the test
# Build.EachLayerIncludesOnlyWhatItDeclares (cmake/CheckLayerIncludes.cmake)
# checks that every file includes only headers of its own layer, of core/,
# or of a layer it declares. Each layer is recorded here for it as
# NAME|FOLDER|FILES|DEPENDS, FILES being the layer's own files of the
# folder, or * for all those that no other layer there claims.
function(kepstamp_record_layer name folder files depends)
  if(NOT files)
    set(files "*")
  endif()
  string(REPLACE ";" "," files "${files}")
  string(REPLACE ";" "," depends "${depends}")
  set_property(GLOBAL APPEND PROPERTY KEPSTAMP_LAYERS
               "${name}|${folder}|${files}|${depends}")
endfunction()

# kepstamp_library(NAME SOURCES ... DEPENDS ...)
#
# The static library kepstamp_NAME of the folder NAME, built once for the
# program and the tests alike; DEPENDS names the layers it uses.
function(kepstamp_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(kepstamp_${name} STATIC ${ARG_SOURCES})
  target_include_directories(kepstamp_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(kepstamp_${name} PRIVATE ${KEPSTAMP_PROGRAM_OPTIONS})
  target_link_libraries(kepstamp_${name} PRIVATE kepstamp_warnings)
  foreach(dependency ${ARG_DEPENDS})
    target_link_libraries(kepstamp_${name} PUBLIC kepstamp_${dependency})
  endforeach()
  kepstamp_record_layer(${name} ${name} "" "${ARG_DEPENDS}")
endfunction()

# kepstamp_headers(NAME [FOLDER FOLDER] [HEADERS ...] DEPENDS ...)
#
# A layer of headers alone, kepstamp_NAME: the folder NAME (or FOLDER), or
# only the HEADERS given of it.
function(kepstamp_headers name)
  cmake_parse_arguments(ARG "" "FOLDER" "HEADERS;DEPENDS" ${ARGN})
  if(NOT ARG_FOLDER)
    set(ARG_FOLDER ${name})
  endif()
  add_library(kepstamp_${name} INTERFACE)
  target_include_directories(kepstamp_${name} INTERFACE ${PROJECT_SOURCE_DIR})
  foreach(dependency ${ARG_DEPENDS})
    target_link_libraries(kepstamp_${name} INTERFACE kepstamp_${dependency})
  endforeach()
  kepstamp_record_layer(${name} ${ARG_FOLDER} "${ARG_HEADERS}"
                        "${ARG_DEPENDS}")
endfunction()
