# Fails when a target links a library it must not, through any library it links: the browser's
# game links nothing of the terminal, of plain text, of the POSIX parts or of the native
# start-up. LINKED is the closure that tests/CMakeLists.txt computed from the targets.
#   cmake -DTARGET=harkimus_wasm -DLINKED=a,b -DFORBIDDEN=c,d -P links_apart.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" LINKED "${LINKED}")
string(REPLACE "," ";" FORBIDDEN "${FORBIDDEN}")
set(bad "")
foreach(library IN LISTS FORBIDDEN)
  if(library IN_LIST LINKED)
    list(APPEND bad ${library})
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "${TARGET} links ${bad} (it links: ${LINKED})")
endif()
message(STATUS "${TARGET} links ${LINKED}: none of ${FORBIDDEN}")
