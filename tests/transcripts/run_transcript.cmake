# Plays one golden transcript: INPUT.in (NAME.in unless given), its notes taken out, is the
# input of the real binary, run with --lang LANGUAGE if given, whose output must be NAME.chk
# byte for byte, with exit status 0 and nothing on standard error.
#
#   cmake -DBINARY=... -DNAME=... [-DINPUT=...] [-DLANGUAGE=...] -DDIR=<this folder>
#         -DWORK=<scratch folder> -P run_transcript.cmake
#
# With -DUPDATE=ON it writes NAME.chk instead, for when the game's texts change on purpose.
if(NOT INPUT)
  set(INPUT ${NAME})
endif()
set(arguments)
if(LANGUAGE)
  set(arguments --lang ${LANGUAGE})
endif()
file(READ ${DIR}/${INPUT}.in script)
# A note is a line that begins with "#": it goes together with the line end before it.
string(REGEX REPLACE "\n#[^\n]*" "" script "\n${script}")
string(SUBSTRING "${script}" 1 -1 script)
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/${NAME}.input "${script}")

execute_process(COMMAND ${BINARY} ${arguments}
                INPUT_FILE ${WORK}/${NAME}.input
                OUTPUT_FILE ${WORK}/${NAME}.out
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                TIMEOUT 30)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${NAME}: exit status ${status}, expected 0\n${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${NAME}: standard error was not empty:\n${errors}")
endif()

if(UPDATE)
  file(COPY_FILE ${WORK}/${NAME}.out ${DIR}/${NAME}.chk)
  message(STATUS "${NAME}.chk written")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${NAME}.chk ${WORK}/${NAME}.out
                RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${DIR}/${NAME}.chk ${WORK}/${NAME}.out OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${NAME}: the output differs from ${NAME}.chk:\n${diff}")
endif()
