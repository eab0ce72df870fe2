# Runs the command-line host once and checks what it did.
#   TKHOST       the program
#   EMULATOR     what runs it, "|"-separated (empty: run it directly)
#   ARGS         its arguments, "|"-separated
#   INPUT        file for standard input (empty: no input at all)
#   EXPECT_RC    the exit status wanted
#   EXPECT_JSON  file: a JSON object; each of its members must equal that
#                member of the document on standard output
#   EXPECT_TEXT  file: standard output must equal it, line by line; the
#                "add-in: ..." line is compared up to its path
#   EXPECT_OUT   regular expression that standard output must match
#   EXPECT_ERR   regular expression that standard error must match
#   EMPTY_OUT    ON: standard output must be empty
string(REPLACE "|" ";" emulator "${EMULATOR}")
string(REPLACE "|" ";" args "${ARGS}")
if(INPUT)
  set(input INPUT_FILE "${INPUT}")
else()
  # An empty file: the program sees the end of its input at once.
  set(empty "${CMAKE_CURRENT_BINARY_DIR}/tkhost_empty_input")
  file(WRITE "${empty}" "")
  set(input INPUT_FILE "${empty}")
endif()

execute_process(COMMAND ${emulator} "${TKHOST}" ${args} ${input}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(failures "")
macro(fail what)
  string(APPEND failures "${what}\n")
endmacro()

if(NOT "${rc}" STREQUAL "${EXPECT_RC}")
  fail("exit status ${rc}, wanted ${EXPECT_RC}")
endif()
if(EMPTY_OUT AND NOT out STREQUAL "")
  fail("standard output is not empty")
endif()
if(DEFINED EXPECT_OUT AND NOT out MATCHES "${EXPECT_OUT}")
  fail("standard output does not match: ${EXPECT_OUT}")
endif()
if(DEFINED EXPECT_ERR AND NOT err MATCHES "${EXPECT_ERR}")
  fail("standard error does not match: ${EXPECT_ERR}")
endif()

if(EXPECT_TEXT)
  file(READ "${EXPECT_TEXT}" want)
  string(REPLACE "\r\n" "\n" want "${want}")
  string(REGEX REPLACE "(^|\n)add-in: [^\n]*" "\\1add-in: *" got "${out}")
  if(NOT got STREQUAL want)
    fail("standard output differs from ${EXPECT_TEXT}")
  endif()
endif()

if(EXPECT_JSON)
  file(READ "${EXPECT_JSON}" want)
  string(JSON type ERROR_VARIABLE json_error TYPE "${out}")
  if(json_error OR NOT type STREQUAL "OBJECT")
    fail("standard output is not a JSON object: ${json_error}")
  else()
    string(JSON n LENGTH "${want}")
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${want}" ${i})
      string(JSON want_value GET "${want}" "${key}")
      string(JSON got_value ERROR_VARIABLE get_error GET "${out}" "${key}")
      if(get_error)
        fail("member \"${key}\" is missing")
        continue()
      endif()
      # GET gives containers as JSON text and scalars as plain text.
      string(JSON want_type TYPE "${want}" "${key}")
      string(JSON got_type TYPE "${out}" "${key}")
      if(want_type STREQUAL got_type AND (want_type STREQUAL "OBJECT" OR want_type STREQUAL "ARRAY"))
        string(JSON same EQUAL "${want_value}" "${got_value}")
      elseif(want_type STREQUAL got_type AND want_value STREQUAL got_value)
        set(same ON)
      else()
        set(same OFF)
      endif()
      if(NOT same)
        fail("member \"${key}\" differs:\n  wanted ${want_value}\n  got    ${got_value}")
      endif()
    endforeach()
  endif()
endif()

if(failures)
  message(FATAL_ERROR "tkhost ${args}\n${failures}--- standard output:\n${out}--- standard error:\n${err}")
endif()
