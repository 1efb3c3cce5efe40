# The sources of the whole-run fuzzer that its replay shares.
set(KEPSTAMP_WHOLE_RUN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/simulated_system.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_run.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_run_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/whole_run_situation.cpp)
