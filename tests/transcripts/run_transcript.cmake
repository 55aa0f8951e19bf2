# Plays one golden transcript: NAME.in, its inclusions made and its notes taken out, is the
# input of the real binary, whose output must be NAME.chk byte for byte, with exit status 0 and
# nothing on standard error.
#
#   cmake -DBINARY=... -DNAME=... -DDIR=<this folder> -DWORK=<scratch folder> -P run_transcript.cmake
#
# With -DUPDATE=ON it writes NAME.chk instead, for when the game's texts change on purpose.
file(READ ${DIR}/${NAME}.in script)
# A line "#include FILE" is FILE's lines (FILE relative to this folder): the winning path is
# written once, in tests/walkthrough.keys.
while(script MATCHES "(^|\n)#include ([^\n]*)")
  file(READ ${DIR}/${CMAKE_MATCH_2} included)
  string(REGEX REPLACE "\n$" "" included "${included}")
  string(REPLACE "#include ${CMAKE_MATCH_2}" "${included}" script "${script}")
endwhile()
# A note is a line that begins with "#": it goes together with the line end before it.
string(REGEX REPLACE "\n#[^\n]*" "" script "\n${script}")
string(SUBSTRING "${script}" 1 -1 script)
file(MAKE_DIRECTORY ${WORK})
# With -DLANGUAGE=CODE the same input plays the game in another language (--lang CODE), and its
# golden is NAME_CODE.chk.
set(arguments)
set(golden ${NAME})
if(LANGUAGE)
  set(arguments --lang ${LANGUAGE})
  set(golden ${NAME}_${LANGUAGE})
endif()
file(WRITE ${WORK}/${golden}.input "${script}")

execute_process(COMMAND ${BINARY} ${arguments}
                INPUT_FILE ${WORK}/${golden}.input
                OUTPUT_FILE ${WORK}/${golden}.out
                ERROR_VARIABLE errors
                RESULT_VARIABLE status
                TIMEOUT 30)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${golden}: exit status ${status}, expected 0\n${errors}")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "${golden}: standard error was not empty:\n${errors}")
endif()

if(UPDATE)
  file(COPY_FILE ${WORK}/${golden}.out ${DIR}/${golden}.chk)
  message(STATUS "${golden}.chk written")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${DIR}/${golden}.chk ${WORK}/${golden}.out
                RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u ${DIR}/${golden}.chk ${WORK}/${golden}.out OUTPUT_VARIABLE diff)
  message(FATAL_ERROR "${golden}: the output differs from ${golden}.chk:\n${diff}")
endif()
