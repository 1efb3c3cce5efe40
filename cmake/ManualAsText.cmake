# Run at build time (see KepstampWindowsPackage.cmake): renders the manual
# page as plain text with CR LF line ends, for the Windows zip, since Windows
# has no man: the options, the failure numbers and what each failing-point
# address means, from the one manual page.
# Reads KEPSTAMP_MANDOC, KEPSTAMP_MANUAL (the page), KEPSTAMP_OS (its footer)
# and KEPSTAMP_TEXT (the file to write).
execute_process(
  COMMAND "${KEPSTAMP_MANDOC}" -T ascii -O width=78 -I "os=${KEPSTAMP_OS}"
          "${KEPSTAMP_MANUAL}"
  OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR text STREQUAL "")
  message(FATAL_ERROR "mandoc could not render ${KEPSTAMP_MANUAL}: ${status}")
endif()
# Bold and underlined letters are a letter, a backspace and a letter.
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${KEPSTAMP_TEXT}" "${text}")
