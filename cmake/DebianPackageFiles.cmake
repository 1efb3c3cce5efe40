# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the package's staging directory:
# turns the installed documentation into what a Debian package carries.
# LICENSE becomes the machine-readable copyright file, NEWS the changelog
# (changelog.gz, the name for a native package), and the manual pages, the
# README and the changelog are compressed with gzip -9n (no name, no time
# stamp).
cmake_policy(VERSION 3.16)

set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docdir "${root}/${CPACK_KEPSTAMP_DOCDIR}")
set(mandir "${root}/${CPACK_KEPSTAMP_MANDIR}")
foreach(staged LICENSE NEWS README.md)
  if(NOT EXISTS "${docdir}/${staged}")
    message(FATAL_ERROR "no ${staged} staged in ${docdir}")
  endif()
endforeach()

function(gzip_file path)
  execute_process(COMMAND gzip -9nf "${path}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n ${path} failed: ${status}")
  endif()
endfunction()

# copyright, from LICENSE: its notice line and its permission text.
file(STRINGS "${docdir}/LICENSE" licence)
set(holder "")
set(text "")
set(in_text FALSE)
foreach(line IN LISTS licence)
  if(line MATCHES "^Copyright \\(c\\) (.+)$")
    set(holder "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^Permission is hereby granted")
    set(in_text TRUE)
  endif()
  if(in_text)
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endif()
endforeach()
if(holder STREQUAL "" OR text STREQUAL "")
  message(FATAL_ERROR "LICENSE: no copyright line or no permission text")
endif()
file(WRITE "${docdir}/copyright"
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
  "Upstream-Name: kepstamp\n"
  "\n"
  "Files: *\n"
  "Copyright: ${holder}\n"
  "License: Expat\n"
  "${text}")
file(REMOVE "${docdir}/LICENSE")

# The weekday of a date, for the changelog's date lines.
function(weekday_name year month day out)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR number
       "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${number} name)
  set(${out} ${name} PARENT_SCOPE)
endfunction()

# changelog, from NEWS: each "kepstamp VERSION (YYYY-MM-DD)" heading and the
# items under it become one entry, signed by the package's maintainer. A
# first heading "kepstamp VERSION (not yet released)" becomes an entry for
# the distribution UNRELEASED, as Debian marks a version still being made,
# dated when the package is built (SOURCE_DATE_EPOCH, when set).
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
file(STRINGS "${docdir}/NEWS" news)
set(changelog "")
set(body "")
set(trailer "")
macro(end_entry)
  if(NOT trailer STREQUAL "")
    string(REGEX REPLACE "^\n+" "" body "${body}")
    string(REGEX REPLACE "\n+$" "" body "${body}")
    string(APPEND changelog "${heading}\n\n${body}\n\n${trailer}\n\n")
  endif()
endmacro()
foreach(line IN LISTS news)
  if(line MATCHES "^kepstamp ([^ ]+) \\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    set(version "${CMAKE_MATCH_1}")
    set(year "${CMAKE_MATCH_2}")
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    end_entry()  # after the matches are read: its own regular expressions
    weekday_name(${year} ${month} ${day} weekday)
    math(EXPR index "${month} - 1")
    list(GET months ${index} month_name)
    set(heading "kepstamp (${version}) unstable; urgency=medium")
    set(trailer " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${weekday}, ${day} ${month_name} ${year} 00:00:00 +0000")
    set(body "")
  elseif(line MATCHES "^kepstamp ([^ ]+) \\(not yet released\\)$")
    if(NOT changelog STREQUAL "" OR NOT trailer STREQUAL "")
      message(FATAL_ERROR "NEWS: only the first version can be unreleased")
    endif()
    set(version "${CMAKE_MATCH_1}")
    string(TIMESTAMP now "%a, %d %b %Y %H:%M:%S +0000" UTC)
    set(heading "kepstamp (${version}) UNRELEASED; urgency=medium")
    set(trailer " -- ${CPACK_DEBIAN_PACKAGE_MAINTAINER}  ${now}")
    set(body "")
  else()
    string(APPEND body "${line}\n")
  endif()
endforeach()
end_entry()
if(changelog STREQUAL "")
  message(FATAL_ERROR "NEWS: no \"kepstamp VERSION (YYYY-MM-DD)\" heading")
endif()
string(REGEX REPLACE "\n\n$" "\n" changelog "${changelog}")
file(WRITE "${docdir}/changelog" "${changelog}")
file(REMOVE "${docdir}/NEWS")
gzip_file("${docdir}/changelog")

# The README, larger than Debian's 4 kB, is compressed as dh_compress
# would; the pages are named, never matched by a pattern.
gzip_file("${docdir}/README.md")
foreach(page IN LISTS CPACK_KEPSTAMP_MAN_PAGES)
  gzip_file("${mandir}/man1/${page}")
endforeach()
