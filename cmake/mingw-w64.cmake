# Cross-compiles kepstamp.exe for 64-bit Windows with mingw-w64 (Debian
# g++-mingw-w64-x86-64-posix): cmake --toolchain cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(KEPSTAMP_MINGW_PREFIX x86_64-w64-mingw32)

# The POSIX threads flavour: its C++ runtime has std::thread and friends,
# which GoogleTest expects. Everything is linked statically either way.
find_program(CMAKE_CXX_COMPILER NAMES ${KEPSTAMP_MINGW_PREFIX}-g++-posix
                                      ${KEPSTAMP_MINGW_PREFIX}-g++ REQUIRED)
# GoogleTest's own project also enables C.
find_program(CMAKE_C_COMPILER NAMES ${KEPSTAMP_MINGW_PREFIX}-gcc-posix
                                    ${KEPSTAMP_MINGW_PREFIX}-gcc REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${KEPSTAMP_MINGW_PREFIX}-windres)
find_program(KEPSTAMP_OBJDUMP NAMES ${KEPSTAMP_MINGW_PREFIX}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${KEPSTAMP_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine.
find_program(KEPSTAMP_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(KEPSTAMP_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${KEPSTAMP_WINE})
endif()

