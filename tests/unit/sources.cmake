# The unit tests, one list for the native and the Windows test builds: the
# tests of the shared code, one file per source file, and those of each
# system's own side.
set(KEPSTAMP_UNIT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/activity_log_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calendar_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/catch_up_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/copy_loop_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/copy_plan_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/date_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/failure_diagnostic_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/failure_report_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/member_rules_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_characters_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/name_check_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/period_dates_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/period_end_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_problems_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/preview_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/repeated_weekly_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/run_sequence_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shown_name_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/target_base_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/warnings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/win32_text_test.cpp)
set(KEPSTAMP_POSIX_UNIT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/posix_copy_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posix_errno_failures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/posix_regular_file_test.cpp)
set(KEPSTAMP_WINDOWS_UNIT_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/../windows/win32_diagnostics_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../windows/win32_system_test.cpp)
