# Runs the crash canary in each mode and checks what the caller sees: the
# program starts, and a crash ends it with a failure status, never with 0.
#   cmake -DPROGRAM=<file> [-DEMULATOR=<command list>] [-DUBSAN=ON] -P check_crash.cmake
# With UBSAN, the program is built so that undefined behaviour stops it.
cmake_minimum_required(VERSION 3.25)
set(cases
  "ok|0"
  "null|crash"
  "abort|crash"
  "throw|crash")
if(UBSAN)
  list(APPEND cases "overflow|crash")
endif()
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 mode)
  list(GET case 1 expect)
  execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${mode}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT out MATCHES "canary: ${mode}\n")
    list(APPEND failures "${mode}: the program did not start (status ${rc}): ${out}${err}")
  elseif(expect STREQUAL "0" AND NOT rc STREQUAL "0")
    list(APPEND failures "${mode}: expected status 0, got ${rc}")
  elseif(expect STREQUAL "crash" AND (rc STREQUAL "0" OR out MATCHES "survived"))
    list(APPEND failures "${mode}: the crash ended with status 0")
  else()
    message(STATUS "${mode}: status ${rc}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message("${text}")
  message(FATAL_ERROR "crash check failed")
endif()
