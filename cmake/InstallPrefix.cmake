# The one name of an install prefix, shared by the record of an install
# (InstallRecord.cmake) and the uninstall (Uninstall.cmake), so that both
# speak of the same folder however it was written: DESTDIR and the prefix,
# made absolute against the current folder (where `cmake --install` and
# `cmake -P` run), the part that exists taken as the system reaches it
# (its links and `..` resolved), the part not made yet normalised as text.
# `--prefix ../opt`, `--prefix /srv/a/../opt` and `/srv/opt` are one
# prefix; `/opt/pre[1]` is a name, never a pattern.

# kepstamp_prefix_path(PATH OUT): PATH as that one name.
function(kepstamp_prefix_path path out)
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_CURRENT_SOURCE_DIR}/${path}")
  endif()
  string(REGEX REPLACE "(.)/+$" "\\1" path "${path}")
  # The longest leading part that exists, and what follows it.
  set(head "${path}")
  set(tail "")
  while(NOT EXISTS "${head}")
    string(FIND "${head}" "/" slash REVERSE)
    math(EXPR after "${slash} + 1")
    string(SUBSTRING "${head}" ${after} -1 name)
    set(tail "${name}/${tail}")
    string(SUBSTRING "${head}" 0 ${slash} head)
    if(head STREQUAL "")
      set(head "/")
      break()
    endif()
  endwhile()
  file(REAL_PATH "${head}" real)
  if(NOT tail STREQUAL "")
    string(APPEND real "/${tail}")
  endif()
  cmake_path(NORMAL_PATH real)
  string(REGEX REPLACE "(.)/+$" "\\1" real "${real}")
  set(${out} "${real}" PARENT_SCOPE)
endfunction()

# kepstamp_record_of(PREFIX OUT): the record's path, without its
# extensions, for that prefix (one name, as above) in RECORD_DIR.
function(kepstamp_record_of record_dir prefix out)
  string(MD5 key "${prefix}")
  set(${out} "${record_dir}/${key}" PARENT_SCOPE)
endfunction()
