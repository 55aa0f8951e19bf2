# Checks the manual page: groff renders it without a single warning (-ww), read in the encoding
# its first line names (-k: preconv, as man does), and every option that --help names appears in
# it. With LANG, the page in that language and the help in it, which names the page.
#
#   cmake -DGROFF=... -DPAGE=build/harkimus.6 -DBINARY=build/harkimus [-DLANG=fi] -P man_page.cmake
execute_process(COMMAND ${GROFF} -k -man -Tutf8 -ww -z ${PAGE}
                ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE} (status ${status}):\n${warnings}")
endif()

set(lang_option)
if(LANG)
  set(lang_option --lang ${LANG})
endif()
execute_process(COMMAND ${BINARY} ${lang_option} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --help: exit status ${status}")
endif()
if(LANG AND NOT help MATCHES "man -L ${LANG} 6 harkimus")
  message(FATAL_ERROR "--lang ${LANG} --help does not name the manual page in its language")
endif()
string(REGEX MATCHALL "--[a-z]+" options "${help}")
if(options STREQUAL "")
  message(FATAL_ERROR "--help names no option")
endif()
file(READ ${PAGE} page)
foreach(option IN LISTS options)
  # A minus sign in a manual page is written \-.
  string(REPLACE "-" "\\-" written "${option}")
  string(FIND "${page}" "${written}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manual page does not name ${option}")
  endif()
endforeach()
