# Fails when any source of the game can type into the terminal's input (TIOCSTI): whatever the
# game has read is its own, and a key or a pasted line handed back would be run by the shell.
#   cmake -DROOT=<checkout> -P types_nothing_back.cmake
file(GLOB_RECURSE sources "${ROOT}/src/*.hpp" "${ROOT}/src/*.cpp")
set(bad "")
foreach(source ${sources})
  file(STRINGS "${source}" lines REGEX "TIOCSTI")
  if(lines)
    list(APPEND bad "${source}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " listed)
  message(FATAL_ERROR "these type into the terminal's input:\n  ${listed}")
endif()
