# Debian's hardening, for the Debian package's build (its preset turns it
# on): the flags that dpkg-buildflags gives with every hardening feature
# asked for, for the preprocessor, the compiler and the linker, as a Debian
# package is built: _FORTIFY_SOURCE=2, -fstack-protector-strong,
# -z relro -z now and the rest of this release's set, and a position
# independent executable. They reach every target built here; the program
# then binds its library symbols at start, not lazily (app/CMakeLists.txt).
option(KEPSTAMP_DEBIAN_HARDENING
       "Build with Debian's hardening flags (dpkg-buildflags)" OFF)
if(NOT KEPSTAMP_DEBIAN_HARDENING)
  return()
endif()

find_program(KEPSTAMP_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KEPSTAMP_DPKG_BUILDFLAGS)
  message(FATAL_ERROR "KEPSTAMP_DEBIAN_HARDENING needs dpkg-buildflags "
                      "(Debian package dpkg-dev)")
endif()
# A packager's own options come first; every hardening feature is added.
set(options "$ENV{DEB_BUILD_MAINT_OPTIONS}")
string(STRIP "${options} hardening=+all" options)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Run from the source: its path is mapped to "." in the debug data.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=${options}"
            ${KEPSTAMP_DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY "${PROJECT_SOURCE_DIR}"
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed: ${status}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(hardening_${kind} ${flags})
endforeach()
add_compile_options(${hardening_CPPFLAGS} ${hardening_CXXFLAGS})
add_link_options(${hardening_LDFLAGS})

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)
