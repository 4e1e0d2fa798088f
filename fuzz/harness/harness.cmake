# The checked run of the program and the fuzz cases, shared by the
# libFuzzer targets (fuzz/), their regression test (tests/fuzz_regressions/)
# and the soak (tests/soak/). Included from each of them; defined once.
if(NOT TARGET giudizio_fuzz_harness)
  add_library(giudizio_fuzz_harness
    ${PROJECT_SOURCE_DIR}/fuzz/harness/checked_run.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/harness/fuzz_cases.cpp
    ${PROJECT_SOURCE_DIR}/fuzz/harness/spreadsheet_case.cpp)
  giudizio_headers(giudizio_fuzz_harness ${PROJECT_SOURCE_DIR}/fuzz/harness)
  target_link_libraries(giudizio_fuzz_harness PUBLIC giudizio_headless_program giudizio_print giudizio_batch_native giudizio_terminal)
endif()
